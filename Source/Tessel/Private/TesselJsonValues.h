// Small conversions between the library's value struct and engine JSON values, shared by the
// building, text and math code.
#pragma once

#include "TesselBPLibrary.h"

namespace TesselJsonValues
{
/// An object entry: a value whose only content is Object, shared.
FSJsonObject MakeObjectEntry(TSharedPtr<FJsonObject> Object);

/// Appends an object, string, boolean or number element to Holder's typed array of that kind and
/// returns true; returns false, appending nothing, for a null pointer and for the kinds without a
/// typed counterpart (arrays and nulls).
bool AppendTypedElement(FSJsonObject& Holder, const TSharedPtr<FJsonValue>& Element);
} // namespace TesselJsonValues
