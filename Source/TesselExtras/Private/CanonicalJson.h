// The JSON Canonicalization Scheme (RFC 8785) and deep equality over engine JSON values.
#pragma once

#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

namespace TesselExtrasCanonical
{
/// Appends the ECMAScript text of a finite Number: the fewest significant digits that read back
/// as Number, in plain form from 1e-6 up to 1e21 and in exponent form ("1e+21") beyond.
void AppendNumber(double Number, FString& Out);

/// Appends Json's canonical text; false (Out then holds a part) for a number that is not finite,
/// a value without a kind, or (logged) a value nested deeper than TesselExtrasJson::MaxDepth.
bool AppendCanonical(const TSharedPtr<FJsonValue>& Json, FString& Out);

/// Same kind and content; object members in any order, their names compared exactly as written
/// (letter case included), numbers compared as doubles. False (logged) where the walk would go
/// deeper than TesselExtrasJson::MaxDepth.
bool DeepEquals(const TSharedPtr<FJsonValue>& A, const TSharedPtr<FJsonValue>& B);

/// Whether A and B hold the same names, compared exactly as written (letter case included): the
/// engine's lookup would match "a" with "A", so equal lookups do not make equal objects.
bool SameNames(const FJsonObject& A, const FJsonObject& B);
} // namespace TesselExtrasCanonical
