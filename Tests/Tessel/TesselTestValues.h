// Shorthands of the plug-in suites: JSON text in and out of the library's value, and the shape
// tests that several suites ask of a value.
#pragma once

#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TesselParts.h"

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

} // namespace TesselTestValues
