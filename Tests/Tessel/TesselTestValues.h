// Shorthands of the plug-in suites: JSON text in and out of the library's value, and the shape
// tests that several suites ask of a value.
#pragma once

#include "StringTestUtils.h"
#include "TesselBPLibrary.h"

#include <gtest/gtest.h>

namespace TesselTestValues
{
/// The value of Text parsed without padding handling; fails the test when it does not parse.
inline FSJsonObject Parse(const TCHAR* Text)
{
    bool bSuccessful = false;
    FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, false, bSuccessful);
    EXPECT_TRUE(bSuccessful) << "does not parse";
    return Value;
}

/// Value printed compactly (line breaks and tabs removed); fails the test when printing fails.
inline FString Print(const FSJsonObject& Value)
{
    bool bSuccessful = false;
    FString Text = UTesselBPLibrary::JsonObjectToString(bSuccessful, Value);
    EXPECT_TRUE(bSuccessful) << "does not print";
    return Text;
}

/// The empty value: no object, no element, no padding.
inline bool IsEmptyValue(const FSJsonObject& Value)
{
    return !Value.JsonObject.IsValid() && Value.JsonArray.Num() == 0 &&
           Value.ObjectArray.Num() == 0 && Value.BoolArray.Num() == 0 &&
           Value.NumberArray.Num() == 0 && Value.StringArray.Num() == 0 &&
           Value.PaddingPrefix.IsEmpty() && Value.PaddingSuffix.IsEmpty();
}

/// The four typed maps and four typed arrays that MakeJson_Object takes and BreakJson_Object
/// gives.
struct FJsonParts
{
    TMap<FString, FSJsonObject> ObjectMap;
    TMap<FString, bool> BoolMap;
    TMap<FString, float> NumberMap;
    TMap<FString, FString> StringMap;
    TArray<FSJsonObject> ObjectArray;
    TArray<bool> BoolArray;
    TArray<float> NumberArray;
    TArray<FString> StringArray;
};

inline FJsonParts Break(const FSJsonObject& Value)
{
    FJsonParts Out;
    UTesselBPLibrary::BreakJson_Object(Value, Out.ObjectMap, Out.BoolMap, Out.NumberMap,
                                       Out.StringMap, Out.ObjectArray, Out.BoolArray,
                                       Out.NumberArray, Out.StringArray);
    return Out;
}

inline FSJsonObject Make(const FJsonParts& In)
{
    return UTesselBPLibrary::MakeJson_Object(In.ObjectMap, In.BoolMap, In.NumberMap, In.StringMap,
                                             In.ObjectArray, In.BoolArray, In.NumberArray,
                                             In.StringArray);
}
} // namespace TesselTestValues
