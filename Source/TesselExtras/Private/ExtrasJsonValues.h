// The document a plug-in value stands for, as one engine JSON value, and back; shared by the
// pointer, canonical text, equality and merge patch code, with the nesting limit they all keep.
#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "TesselBPLibrary.h"

namespace TesselExtrasJson
{
/// The deepest nesting of objects and arrays the extras walk or build (the root is level 1): what
/// the plug-in prints and reads, so that every value they make prints and reads back. No walk
/// here recurses further, and a value past it is refused with LogTooDeep.
constexpr int32 MaxDepth = 512;

/// The one line a walk logs when it refuses a value nested deeper than MaxDepth.
void LogTooDeep();

/// The root of Value's document: its object, or its array when the object is missing or has no
/// fields and the array has elements (the array as read, in its order, with its nulls and nested
/// arrays). A value holding only typed arrays gives the array the plug-in builds from them; the
/// empty value gives an empty object. The object is Value's own (shared), an array is a new value
/// over Value's shared elements.
TSharedPtr<FJsonValue> RootOf(const FSJsonObject& Value);

/// A plug-in value for Json: an object form for an object; for an array, an array holder (elements
/// and typed arrays) with an empty object, so that JsonObjectToString prints the array as it is
/// rather than regrouped by kind; the empty value (no object) for anything else, and (logged) for
/// an array nested deeper than MaxDepth.
FSJsonObject ToValue(const TSharedPtr<FJsonValue>& Json);

/// A copy that shares no object or array with Json; strings, numbers and the like are immutable
/// and stay shared. Level is the nesting level of Json itself. Null (logged) when Json nests
/// deeper than MaxDepth.
TSharedPtr<FJsonValue> DeepCopy(const TSharedPtr<FJsonValue>& Json, int32 Level = 1);

/// Whether Json is an object value that holds an object. Native code can build one that holds
/// none, which every walk here treats as a value of no usable kind.
bool IsObject(const TSharedPtr<FJsonValue>& Json);

/// Whether Json is an object (holding one) or an array: a value that nests.
bool IsContainer(const TSharedPtr<FJsonValue>& Json);

/// The field of Object that Name names exactly, letter case included, or null. The engine's objects
/// find fields regardless of case; JSON Pointer and equality do not. OutHeldAs, when given, is set
/// to the name of the field Name finds regardless of case (null when there is none), which tells a
/// field of another spelling from a missing one.
const TSharedPtr<FJsonValue>* FindExactField(const FJsonObject& Object, const FString& Name,
                                             const FString** OutHeldAs = nullptr);

enum class ENesting
{
    Fits,
    TooDeep,
    HoldsAvoided
};

/// Whether Json fits in Room levels of nesting (a scalar takes none, an empty object or array one)
/// and holds no path to Avoid (when given). Walked without recursion, each shared object or array
/// once, so any value is measured in time linear in its distinct parts; a value that holds itself
/// never fits.
ENesting MeasureNesting(const TSharedPtr<FJsonValue>& Json, int32 Room,
                        const FJsonObject* Avoid = nullptr);

/// "null", "string", "number", "boolean", "array", "object" ("none" for a value without a kind).
const TCHAR* KindName(EJson Kind);
} // namespace TesselExtrasJson
