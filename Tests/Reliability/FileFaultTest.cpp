// The file writers under every fault the file system can throw at a save: each writer returns
// false with its one message, the old file keeps its content and no temporary file stays behind.
// Faults come from the failing file manager (open, each point of a write, flush, close, rename)
// and from the targets themselves (read-only, a directory, missing directories, a zero character,
// names and paths beyond the system's limits, a pipe, a socket, a device), with the target a
// file, a link to one or a private file that must stay private.

#include "Containers/StringConv.h"
#include "FileTestSupport.h"
#include "LogCapture.h"
#include "Misc/Base64.h"
#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using TesselTest::FFaultyFileManager;
using TesselTest::ToUTF8;

const std::string OldContent = "{\"old\": true}";

/// How data.json is there: a file, a link to real/data.json, or a file only its owner may use.
enum class EKind
{
    File,
    Link,
    Private,
};

/// A folder holding data.json (OldContent) and the empty folder dir.
struct FTarget
{
    explicit FTarget(EKind Kind)
    {
        std::filesystem::path File = Dir.Path() / "data.json";
        if (Kind == EKind::Link)
        {
            std::filesystem::create_directory(Dir.Path() / "real");
            std::filesystem::create_symlink("real/data.json", File);
            File = Dir.Path() / "real" / "data.json";
        }
        TesselTest::WriteFileBytes(File, OldContent);
        if (Kind == EKind::Private)
        {
            std::filesystem::permissions(File, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
        }
        std::filesystem::create_directory(Dir.Path() / "dir");
    }

    std::string At(const std::string& Relative) const
    {
        return Dir.Path().string() + "/" + Relative;
    }

    TesselTest::FTempDir Dir;
};

/// The whole of Utf8 as text, zero characters included.
FString Text(const std::string& Utf8)
{
    FString Result;
    StringConv::AppendUTF8(Result, Utf8.data(), static_cast<int32>(Utf8.size()));
    return Result;
}

/// Writes its content to an absolute path; the content is as long as the longest write budget.
struct FWriter
{
    const char* Name;
    std::function<bool(const FString& Path)> Write;
    int32 Size;
};

const std::string NewText(64, 'n');
const std::vector<FWriter> Writers = {
    {"writeStringToFile",
     [](const FString& Path)
     {
         return UTesselBPLibrary::writeStringToFile(EJSONDirectoryType::E_ad,
                                                    Text("\"" + NewText + "\""), Path);
     },
     66},
    {"writeBytesToFile",
     [](const FString& Path)
     {
         return UTesselBPLibrary::writeBytesToFile(EJSONDirectoryType::E_ad,
                                                   TesselTest::BytesOf(NewText), Path);
     },
     64},
    {"base64StringToFile",
     [](const FString& Path)
     {
         return UTesselBPLibrary::base64StringToFile(
             EJSONDirectoryType::E_ad, FBase64::Encode(TesselTest::BytesOf(NewText)), Path);
     },
     64},
};

/// One fault: Arrange puts it in place and gives the path to write, Message the line expected.
struct FFault
{
    std::string Name;
    std::function<std::string(FFaultyFileManager&, const FTarget&, const FWriter&)> Arrange;
    std::function<std::string(const FTarget&)> Message;
};

std::vector<FFault> Faults()
{
    auto SaveFails = [](const FTarget& T) { return "Can't save File: " + T.At("data.json"); };
    auto Budget = [](std::function<int64(int32 Size)> Bytes)
    {
        return [Bytes](FFaultyFileManager& Manager, const FTarget& T, const FWriter& Writer)
        {
            Manager.WriteBudget = Bytes(Writer.Size);
            return T.At("data.json");
        };
    };
    auto Fails = [](bool FFaultyFileManager::*Flag)
    {
        return [Flag](FFaultyFileManager& Manager, const FTarget& T, const FWriter&)
        {
            Manager.*Flag = true;
            return T.At("data.json");
        };
    };
    std::vector<FFault> Rows = {
        {"open fails", Fails(&FFaultyFileManager::bFailOpenWrite), SaveFails},
        {"no byte can be written", Budget([](int32) { return 0; }), SaveFails},
        {"the write stops after one byte", Budget([](int32) { return 1; }), SaveFails},
        {"the write stops half-way", Budget([](int32 Size) { return Size / 2; }), SaveFails},
        {"the write stops before the last byte", Budget([](int32 Size) { return Size - 1; }),
         SaveFails},
        {"flush fails", Fails(&FFaultyFileManager::bFailFlush), SaveFails},
        {"close fails", Fails(&FFaultyFileManager::bFailClose), SaveFails},
        {"rename fails", Fails(&FFaultyFileManager::bFailMove), SaveFails},
        {"the target is read-only",
         [](FFaultyFileManager&, const FTarget& T, const FWriter&)
         {
             std::filesystem::permissions(T.At("data.json"), std::filesystem::perms::owner_read);
             return T.At("data.json");
         },
         SaveFails},
        {"the target is a directory",
         [](FFaultyFileManager&, const FTarget& T, const FWriter&) { return T.At("dir"); },
         [](const FTarget& T) { return "Can't save File: " + T.At("dir"); }},
        {"the path goes through a missing directory",
         [](FFaultyFileManager&, const FTarget& T, const FWriter&)
         { return T.At("missing/deeper/data.json"); },
         [](const FTarget& T) { return "Directory not exists: " + T.At("missing/deeper/"); }},
        // Cut at the zero, the path would name data.json; the message shows it up to the zero.
        {"the path holds a zero character",
         [](FFaultyFileManager&, const FTarget& T, const FWriter&)
         { return T.At(std::string("data.json\0.new", 14)); },
         [](const FTarget& T) { return "Directory not exists: " + T.At("data.json"); }},
        {"the name is longer than the system allows",
         [](FFaultyFileManager&, const FTarget& T, const FWriter&)
         { return T.At(std::string(300, 'x')); },
         [](const FTarget& T) { return "Can't save File: " + T.At(std::string(300, 'x')); }},
    };
    // Longer than any path the system takes, through directories that do not exist.
    std::string Deep;
    for (int32 Level = 0; Level < 40; ++Level)
    {
        Deep += std::string(120, static_cast<char>('a' + Level % 26)) + "/";
    }
    Rows.push_back({"the path is longer than the system allows",
                    [Deep](FFaultyFileManager&, const FTarget& T, const FWriter&)
                    { return T.At(Deep + "data.json"); },
                    [Deep](const FTarget& T) { return "Directory not exists: " + T.At(Deep); }});
    return Rows;
}

TEST(FileFaults, EveryWriterFailsWithItsMessageAndLosesNothing)
{
    const struct
    {
        const char* Name;
        EKind Kind;
        std::vector<std::string> Names;
    } Kinds[] = {
        {"a file", EKind::File, {"data.json", "dir"}},
        {"a link", EKind::Link, {"data.json", "dir", "real"}},
        {"a private file", EKind::Private, {"data.json", "dir"}},
    };
    for (const auto& Kind : Kinds)
    {
        for (const FFault& Fault : Faults())
        {
            for (const FWriter& Writer : Writers)
            {
                SCOPED_TRACE(Fault.Name + ", " + Writer.Name + ", on " + Kind.Name);
                const FTarget Target(Kind.Kind);
                bool bWritten = true;
                TesselTest::FLogCapture Log;
                std::filesystem::perms Mode;
                {
                    FFaultyFileManager Manager;
                    const std::string Path = Fault.Arrange(Manager, Target, Writer);
                    Mode = std::filesystem::status(Target.At("data.json")).permissions();
                    bWritten = Writer.Write(Text(Path));
                }
                EXPECT_FALSE(bWritten);
                ASSERT_EQ(Log.Lines().Num(), 1);
                EXPECT_EQ(ToUTF8(Log.Lines()[0]),
                          "LogTemp: Error: Tessel: " + Fault.Message(Target));
                EXPECT_EQ(TesselTest::ReadFileBytes(Target.At("data.json")), OldContent);
                EXPECT_EQ(std::filesystem::status(Target.At("data.json")).permissions(), Mode);
                EXPECT_EQ(TesselTest::NamesIn(Target.Dir.Path()), Kind.Names);
                EXPECT_TRUE(std::filesystem::is_empty(Target.At("dir")));
                if (Kind.Kind == EKind::Link)
                {
                    EXPECT_TRUE(std::filesystem::is_symlink(Target.At("data.json")));
                    EXPECT_EQ(TesselTest::NamesIn(Target.At("real")),
                              std::vector<std::string>{"data.json"});
                }
            }
        }
    }
}

// The engine's file manager cannot tell a pipe, a socket or a device node from a file, so a save
// never writes into one (it could block, or reach a device): the new file is moved into its place.
TEST(FileFaults, EveryWriterPutsTheFileInPlaceOfPipesSocketsAndDevices)
{
    for (const FWriter& Writer : Writers)
    {
        const TesselTest::FTempDir Dir;
        const std::vector<std::string> Targets = TesselTest::MakeSpecialFiles(Dir.Path());
        ASSERT_GE(Targets.size(), 3u); // the pipe, the socket and the link need no rights
        for (const std::string& Target : Targets)
        {
            SCOPED_TRACE(Target + ", " + Writer.Name);
            const std::filesystem::path Path = Dir.Path() / Target;
            TesselTest::FLogCapture Log;
            EXPECT_TRUE(Writer.Write(Text(Path.string())));
            EXPECT_TRUE(Log.Lines().IsEmpty());
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path)));
            EXPECT_EQ(std::filesystem::file_size(Path), static_cast<uintmax_t>(Writer.Size));
        }
        EXPECT_EQ(TesselTest::NamesIn(Dir.Path()).size(), Targets.size()) << "no temporary left";
    }
}

TEST(FileFaults, EveryReaderRefusesPathsBeyondTheSystemsLimits)
{
    const FTarget Target(EKind::File);
    const std::string LongName = Target.At(std::string(300, 'x'));
    const std::string LongPath = Target.At(std::string(5000, 'p') + "/data.json");
    for (const std::string& Path : {LongName, LongPath})
    {
        TesselTest::FLogCapture Log;
        FString String(TEXT("kept"));
        UTesselBPLibrary::readStringFromFile(EJSONDirectoryType::E_ad, Text(Path), String);
        TArray<uint8> Bytes = {7};
        UTesselBPLibrary::readBytesFromFile(EJSONDirectoryType::E_ad, Text(Path), Bytes);
        FString Base64(TEXT("kept")), Name(TEXT("kept"));
        UTesselBPLibrary::fileToBase64String(EJSONDirectoryType::E_ad, Text(Path), Base64, Name);

        const std::string Line = "LogTemp: Error: Tessel: File not found: " + Path;
        ASSERT_EQ(Log.Lines().Num(), 3);
        for (const FString& Logged : Log.Lines())
        {
            EXPECT_EQ(ToUTF8(Logged), Line);
        }
        EXPECT_EQ(ToUTF8(String) + ToUTF8(Base64) + ToUTF8(Name), "keptkeptkept");
        EXPECT_EQ(Bytes, TArray<uint8>{7});
    }
}
} // namespace
