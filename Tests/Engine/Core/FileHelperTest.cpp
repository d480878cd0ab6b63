// Whole-file loads and saves: text decoding by byte order mark, each encoding's bytes on disk,
// append and no-replace, size limits, and above all that a save failing at any step (opening,
// part-way through writing, flushing, closing, renaming) leaves the old file and no temporary.
#include "Misc/FileHelper.h"

#include "FileTestSupport.h"
#include "StringTestUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace
{
using TesselTest::BytesOf;
using TesselTest::FFaultyFileManager;
using TesselTest::ToUTF8;

class FileHelperTest : public ::testing::Test
{
protected:
    std::filesystem::path At(const char* Name) const { return Temp.Path() / Name; }
    static FString Name(const std::filesystem::path& Path) { return FString(Path.c_str()); }

    TesselTest::FTempDir Temp;
};

TEST(FileHelperBufferTest, ByteOrderMarkChoosesTheDecoding)
{
    const struct
    {
        std::string Bytes;
        const char16_t* Expected;
    } Cases[] = {
        {"", u""},
        {"plain {}", u"plain {}"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", u"\u00e9t\u00e9 \u20ac"},
        {"\xef\xbb\xbf", u""},
        {"\xef\xbb\xbf\xc3\xa9", u"\u00e9"},
        {"\xef\xbb", u"\ufffd"}, // a cut mark is just invalid UTF-8
        {"a\xff"
         "b",
         u"a\ufffdb"},
        {"\xff\xfe", u""},
        {std::string("\xff\xfeh\0i\0", 6), u"hi"},
        {std::string("\xfe\xff\0h\0i", 6), u"hi"},
        {std::string("\xff\xfe\x3d\xd8\x00\xde", 6), u"\U0001F600"},
        {std::string("\xfe\xff\xd8\x3d\xde\x00", 6), u"\U0001F600"},
        {std::string("\xff\xfe\x3d\xd8"
                     "A\0",
                     6),
         u"\ufffdA"}, // unpaired surrogate
        {std::string("\xff\xfe"
                     "A\0B",
                     5),
         u"A\ufffd"}, // odd last byte
    };
    for (const auto& Case : Cases)
    {
        FString Result(TEXT("previous content"));
        FFileHelper::BufferToString(Result, reinterpret_cast<const uint8*>(Case.Bytes.data()),
                                    static_cast<int32>(Case.Bytes.size()));
        EXPECT_TRUE(TesselTest::SameText(Result, FString(Case.Expected))) << Case.Bytes;
    }
}

TEST_F(FileHelperTest, LoadsReadWholeFilesAndLeaveOutputsAloneOnFailure)
{
    const std::string Content("\xff\xfe{\0}\0", 6);
    TesselTest::WriteFileBytes(At("data.json"), Content);
    std::filesystem::create_directory(At("dir"));
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0666), 0);

    TArray<uint8> Array;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Array, *Name(At("data.json"))));
    EXPECT_EQ(Array, BytesOf(Content));
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Name(At("data.json"))));
    EXPECT_EQ(ToUTF8(Text), "{}");

    TesselTest::WriteFileBytes(At("empty"), "");
    Array = {1};
    Text = TEXT("x");
    EXPECT_TRUE(FFileHelper::LoadFileToArray(Array, *Name(At("empty"))));
    EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Name(At("empty"))));
    EXPECT_TRUE(Array.IsEmpty());
    EXPECT_TRUE(Text.IsEmpty());

    // A pipe is refused at once rather than waited on.
    for (const char* Bad : {"missing.json", "dir", "pipe"})
    {
        Array = {7};
        Text = TEXT("kept");
        EXPECT_FALSE(FFileHelper::LoadFileToArray(Array, *Name(At(Bad)))) << Bad;
        EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Name(At(Bad)))) << Bad;
        EXPECT_EQ(Array, TArray<uint8>{7}) << Bad;
        EXPECT_EQ(ToUTF8(Text), "kept") << Bad;
    }
}

TEST_F(FileHelperTest, LoadsRefuseSizesBeyondTheirContainersAndShortReads)
{
    TesselTest::WriteFileBytes(At("data.json"), "0123456789");
    const FString Path = Name(At("data.json"));
    FFaultyFileManager Faults;

    const struct
    {
        int64 ReportedSize;
        bool bArrayLoads;
        bool bStringLoads;
    } Cases[] = {
        {10, true, true},
        {11, false, false},               // the file ends before the size it claimed
        {int64(MAX_int32), false, false}, // no room for the string's zero (array not tried)
        {int64(MAX_int32) + 1, false, false},
        {int64(1) << 40, false, false},
    };
    for (const auto& Case : Cases)
    {
        Faults.ReportedReadSize = Case.ReportedSize;
        TArray<uint8> Array = {7};
        FString Text(TEXT("kept"));
        if (Case.ReportedSize != MAX_int32)
        {
            EXPECT_EQ(FFileHelper::LoadFileToArray(Array, *Path), Case.bArrayLoads)
                << Case.ReportedSize;
            EXPECT_EQ(Array, Case.bArrayLoads ? BytesOf("0123456789") : TArray<uint8>{7});
        }
        EXPECT_EQ(FFileHelper::LoadFileToString(Text, *Path), Case.bStringLoads)
            << Case.ReportedSize;
        EXPECT_EQ(ToUTF8(Text), Case.bStringLoads ? "0123456789" : "kept");
    }
}

TEST_F(FileHelperTest, EachEncodingWritesItsBytes)
{
    using EEncoding = FFileHelper::EEncodingOptions;
    const FString Text(u"a\u00e9\U0001F600");
    const std::string Utf8Bytes = "a\xc3\xa9\xf0\x9f\x98\x80";
    const struct
    {
        EEncoding Encoding;
        std::string Expected;
        bool bReadsBack;
    } Cases[] = {
        {EEncoding::AutoDetect, Utf8Bytes, true},
        {EEncoding::ForceUTF8WithoutBOM, Utf8Bytes, true},
        {EEncoding::ForceUTF8, "\xef\xbb\xbf" + Utf8Bytes, true},
        {EEncoding::ForceUnicode,
         std::string("\xff\xfe"
                     "a\0\xe9\0\x3d\xd8\x00\xde",
                     10),
         true},
        {EEncoding::ForceAnsi, "a???", false},
    };
    for (const auto& Case : Cases)
    {
        const std::filesystem::path Path = At("out.txt");
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Name(Path), Case.Encoding));
        EXPECT_EQ(TesselTest::ReadFileBytes(Path), Case.Expected);
        FString Loaded;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Name(Path)));
        EXPECT_EQ(Loaded.Equals(Text), Case.bReadsBack);
    }
}

TEST_F(FileHelperTest, LongTextKeepsSurrogatePairsWhole)
{
    // Text is converted in pieces of 64 Ki characters; put a pair across the first boundary.
    for (const int32 Before : {65535, 65536, 2 * 65536 - 1})
    {
        FString Text;
        std::string Expected;
        for (int32 Index = 0; Index < Before; ++Index)
        {
            Text += TEXT('a');
        }
        Expected.assign(static_cast<size_t>(Before), 'a');
        Text += FString(u"\U0001F600b");
        Expected += "\xf0\x9f\x98\x80"
                    "b";
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Name(At("long.txt"))));
        EXPECT_EQ(TesselTest::ReadFileBytes(At("long.txt")), Expected) << Before;
    }
}

TEST_F(FileHelperTest, SavesReplaceAppendOrRefuseAsAsked)
{
    const FString Path = Name(At("data.bin"));
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("first version"), *Path));
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("second"), *Path));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second");

    ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("+more"), *Path, &IFileManager::Get(),
                                             FILEWRITE_Append));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("+text")), *Path,
                                              FFileHelper::EEncodingOptions::AutoDetect,
                                              &IFileManager::Get(), FILEWRITE_Append));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more+text");

    EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Path, &IFileManager::Get(),
                                              FILEWRITE_NoReplaceExisting));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more+text");
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("fresh"), *Name(At("fresh.bin")),
                                             &IFileManager::Get(), FILEWRITE_NoReplaceExisting));
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(BytesOf(""), *Name(At("empty.bin"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("empty.bin")), "");

    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()),
              (std::vector<std::string>{"data.bin", "empty.bin", "fresh.bin"}));
}

TEST_F(FileHelperTest, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    const struct
    {
        const char* Name;
        std::function<void(FFaultyFileManager&, const std::filesystem::path& Target)> Arrange;
    } Cases[] = {
        {"open fails", [](FFaultyFileManager& F, const auto&) { F.bFailOpenWrite = true; }},
        {"nothing can be written", [](FFaultyFileManager& F, const auto&) { F.WriteBudget = 0; }},
        {"disk full part-way", [](FFaultyFileManager& F, const auto&) { F.WriteBudget = 5; }},
        {"flush fails", [](FFaultyFileManager& F, const auto&) { F.bFailFlush = true; }},
        {"close fails", [](FFaultyFileManager& F, const auto&) { F.bFailClose = true; }},
        {"rename fails", [](FFaultyFileManager& F, const auto&) { F.bFailMove = true; }},
        {"target read-only", [](FFaultyFileManager&, const auto& Target)
         { std::filesystem::permissions(Target, std::filesystem::perms::owner_read); }},
    };
    using FSave = std::function<bool(const FString&)>;
    const std::string NewContent(100000, 'n');
    const std::pair<const char*, FSave> Saves[] = {
        {"array", [&](const FString& Path)
         { return FFileHelper::SaveArrayToFile(BytesOf(NewContent), *Path); }},
        {"string", [&](const FString& Path)
         { return FFileHelper::SaveStringToFile(FString(NewContent.c_str()), *Path); }},
    };
    for (const auto& Case : Cases)
    {
        for (const auto& [SaveName, Save] : Saves)
        {
            TesselTest::FTempDir Dir;
            const std::filesystem::path Target = Dir.Path() / "data.json";
            TesselTest::WriteFileBytes(Target, "old content");
            FFaultyFileManager Faults;
            Case.Arrange(Faults, Target);

            EXPECT_FALSE(Save(Name(Target))) << Case.Name << ", " << SaveName;
            EXPECT_EQ(TesselTest::ReadFileBytes(Target), "old content") << Case.Name;
            EXPECT_EQ(TesselTest::NamesIn(Dir.Path()), std::vector<std::string>{"data.json"})
                << Case.Name << ", " << SaveName;
        }
    }
}

TEST_F(FileHelperTest, SavesThatCannotBeDoneFailCleanly)
{
    std::filesystem::create_directories(At("target.json") / "inside");
    const std::filesystem::path LongName = Temp.Path() / std::string(300, 'x');
    for (const std::filesystem::path& Target :
         {At("target.json"), At("missing") / "data.json", LongName, Temp.Path() / ""})
    {
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("data"), *Name(Target))) << Target;
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("data"), *Name(Target),
                                                  &IFileManager::Get(), FILEWRITE_Append))
            << Target;
    }
    EXPECT_TRUE(std::filesystem::is_directory(At("target.json") / "inside"));
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()), std::vector<std::string>{"target.json"});
}
} // namespace
