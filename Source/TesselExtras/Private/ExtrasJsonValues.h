// The document a plug-in value stands for, as one engine JSON value, and back; shared by the
// pointer, canonical text, equality and merge patch code.
#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "TesselBPLibrary.h"

namespace TesselExtrasJson
{
/// The root of Value's document: its object, or its array when the object is missing or has no
/// fields and the array has elements (as the plug-in prints it). A value holding only typed arrays
/// gives the array the plug-in builds from them; the empty value gives an empty object. The object
/// is Value's own (shared), an array is a new value over Value's shared elements.
TSharedPtr<FJsonValue> RootOf(const FSJsonObject& Value);

/// A plug-in value for Json: an object form for an object, an array holder (elements and typed
/// arrays) for an array, the empty value for anything else.
FSJsonObject ToValue(const TSharedPtr<FJsonValue>& Json);

/// A copy that shares no object or array with Json; strings, numbers and the like are immutable
/// and stay shared.
TSharedPtr<FJsonValue> DeepCopy(const TSharedPtr<FJsonValue>& Json);

/// Whether Json is an object value that holds an object. Native code can build one that holds
/// none, which every walk here treats as a value of no usable kind.
bool IsObject(const TSharedPtr<FJsonValue>& Json);

/// "null", "string", "number", "boolean", "array", "object" ("none" for a value without a kind).
const TCHAR* KindName(EJson Kind);
} // namespace TesselExtrasJson
