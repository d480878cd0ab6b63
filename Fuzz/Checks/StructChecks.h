// Rules of the struct bridge that hold for every JSON value, over the test struct that has a
// member of every kind the bridge converts. Each check returns what the first broken rule was, or
// an empty text. The registered types must have been processed before the first check.
#pragma once

#include "TesselBPLibrary.h"
#include "TestStructs.h"

#include <string>

namespace TesselChecks
{
/// Something other than the default in every member, containers included, so that a fill has
/// old content to replace or keep.
FStructTestAllKinds HoldingEverything();

/// The struct's JSON object, as StructToJsonObject gives it for a variable holding Value.
FSJsonObject StructToJson(const FStructTestAllKinds& Value);

/// Fills Target from Json through the struct cache, as a prepared FillStructWithJson call does.
void FillStruct(FStructTestAllKinds& Target, const FSJsonObject& Json);

/// The struct to JSON and back into a default struct gives the struct again, but for what JSON
/// cannot hold: a 64-bit integer passes through a double (saturating on the way back; an
/// unsigned one is read as signed), and a fixed-size member keeps only its last element.
std::string CheckStructRoundTrip(const FStructTestAllKinds& Value);

/// FillStructWithJson of Json into a struct whose every member holds something, into one that
/// holds references, and into a default struct, which must then make the round trip.
std::string CheckStructFill(const FSJsonObject& Json);
} // namespace TesselChecks
