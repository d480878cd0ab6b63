// Small helpers shared by the Json test files: UTF-8 for messages and inputs, the shared data
// files, nested texts.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

/// The .json files of a folder of the shared data (a path relative to it), sorted by name; empty
/// when the folder is not there, for the caller to skip.
inline std::vector<std::filesystem::path> SharedJsonFiles(const std::filesystem::path& Folder)
{
    std::vector<std::filesystem::path> Files;
    const std::filesystem::path Shared = TesselTest::SharedDir();
    std::error_code Error;
    if (Shared.empty())
    {
        return Files;
    }
    for (const auto& Entry : std::filesystem::directory_iterator(Shared / Folder, Error))
    {
        if (Entry.path().extension() == ".json")
        {
            Files.push_back(Entry.path());
        }
    }
    std::sort(Files.begin(), Files.end());
    return Files;
}

/// The .json files of every public conformance suite of the shared data; empty when they are not
/// there.
inline std::vector<std::filesystem::path> ConformanceFiles()
{
    std::vector<std::filesystem::path> Files;
    for (const char* Folder :
         {"conformance/JSONTestSuite/test_parsing", "conformance/JSONTestSuite/test_transform",
          "conformance/jsonchecker", "conformance/roundtrip"})
    {
        const std::vector<std::filesystem::path> InFolder = SharedJsonFiles(Folder);
        Files.insert(Files.end(), InFolder.begin(), InFolder.end());
    }
    return Files;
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
