// Small helpers shared by the Json test files: UTF-8 for messages and inputs, nested texts.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <string>
#include <string_view>

namespace JsonTest
{
inline std::string ToUtf8(const FString& Text)
{
    return FTCHARToUTF8(*Text, Text.Len()).Get();
}

inline FString FromUtf8(std::string_view Bytes)
{
    FString Text;
    StringConv::AppendUTF8(Text, Bytes.data(), static_cast<int32>(Bytes.size()));
    return Text;
}

/// Depth arrays, each the only element of the one around it: "[[...]]".
inline FString NestedArrays(int32 Depth)
{
    FString Text;
    Text.Reserve(2 * Depth);
    for (int32 Level = 0; Level < Depth; ++Level)
    {
        Text.AppendChar('[');
    }
    for (int32 Level = 0; Level < Depth; ++Level)
    {
        Text.AppendChar(']');
    }
    return Text;
}
} // namespace JsonTest
