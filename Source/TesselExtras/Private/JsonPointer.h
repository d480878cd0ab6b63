// JSON Pointer (RFC 6901) over engine JSON values: parsing, lookup, and changes in place.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Dom/JsonValue.h"

namespace TesselExtrasPointer
{
/// The unescaped reference tokens of Pointer ("" gives none); false for a pointer that is not
/// empty and does not start with "/", or holds a "~" not followed by "0" or "1".
bool Parse(const FString& Pointer, TArray<FString>& OutTokens);

/// Token escaped for a pointer: "~" as "~0", "/" as "~1".
FString EscapeToken(const FString& Token);

/// The value Tokens name below Root, or null. Object members are found by their name exactly as
/// written, letter case included (the engine's own lookup ignores case); an array token is a
/// decimal index without leading zeros ("-" names no element). Walked without recursion.
TSharedPtr<FJsonValue> Find(const TSharedPtr<FJsonValue>& Root, const TArray<FString>& Tokens);

/// Sets (Value valid) or removes (Value null) what Tokens name below Root. Objects change in
/// place; an array that changes is rebuilt and stored into its parent. Returns what must take
/// Root's place: Root itself when every change was in place, a new array when Root is an array
/// whose own elements changed, or null when nothing could change (nothing has then). With
/// bCreatePath, missing object members on the way are created as empty objects; a final "-"
/// appends to an array. Refused with a log line: a change that would nest Root deeper than
/// TesselExtrasJson::MaxDepth, a Value that holds an object on the way (which would then hold
/// itself), and a name that an object on the way holds in another letter case.
TSharedPtr<FJsonValue> Edit(const TSharedPtr<FJsonValue>& Root, const TArray<FString>& Tokens,
                            const TSharedPtr<FJsonValue>& Value, bool bCreatePath);
} // namespace TesselExtrasPointer
