// Shorthands of the extras suite: any JSON text as an engine value, and values compared through
// their canonical text, which ignores key order but not kinds or digits.
#pragma once

#include "CanonicalJson.h"
#include "Dom/JsonValue.h"
#include "ExtrasJsonValues.h"
#include "TesselExtrasBPLibrary.h"
#include "TesselTestValues.h"

#include <gtest/gtest.h>

namespace ExtrasTest
{
/// Any JSON text (an object, an array or a scalar) as one engine value; fails the test when it
/// does not parse.
inline TSharedPtr<FJsonValue> ParseAny(const FString& Text)
{
    const FSJsonObject Wrapped = TesselTestValues::Parse(*(TEXT("[") + Text + TEXT("]")));
    EXPECT_EQ(Wrapped.JsonArray.Num(), 1) << "not one value";
    return Wrapped.JsonArray.Num() == 1 ? Wrapped.JsonArray[0] : nullptr;
}

inline FString Canonical(const TSharedPtr<FJsonValue>& Json)
{
    FString Text;
    EXPECT_TRUE(TesselExtrasCanonical::AppendCanonical(Json, Text)) << "has no canonical text";
    return Text;
}

inline FString Canonical(const FSJsonObject& Value)
{
    return Canonical(TesselExtrasJson::RootOf(Value));
}

/// The canonical text of Text parsed, for expected values written readably.
inline FString CanonicalOf(const FString& Text)
{
    return Canonical(ParseAny(Text));
}
/// FindJsonValue's result and outputs in one place.
struct FFound
{
    bool bFound = false;
    EJsonValueKind Kind = EJsonValueKind::E_Null;
    FString String;
    float Number = 0;
    bool Bool = false;
    FSJsonObject Object;
    FSJsonObject Array;
};

inline FFound FindValue(const FSJsonObject& Value, const FString& Pointer)
{
    FFound Found;
    Found.bFound =
        UTesselExtrasBPLibrary::FindJsonValue(Value, Pointer, Found.Kind, Found.String,
                                              Found.Number, Found.Bool, Found.Object, Found.Array);
    return Found;
}
} // namespace ExtrasTest
