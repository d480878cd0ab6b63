// Test helpers for FString: a case-sensitive comparison (FString's == ignores the case of A-Z, so
// it cannot tell whether a key kept its spelling) and a printer that shows strings as UTF-8.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace TesselTest
{
inline std::string ToUTF8(const FString& Str)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Str, Str.Len());
    return Bytes;
}

/// EXPECT_TRUE(SameText(A, B)): the two strings hold exactly the same characters.
inline ::testing::AssertionResult SameText(const FString& Actual, const FString& Expected)
{
    if (Actual.Equals(Expected, ESearchCase::CaseSensitive))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << ToUTF8(Actual) << "\" is not exactly \"" << ToUTF8(Expected) << "\"";
}
} // namespace TesselTest

inline void PrintTo(const FString& Str, std::ostream* Out)
{
    *Out << "\"" << TesselTest::ToUTF8(Str) << "\"";
}
