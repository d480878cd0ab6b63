// The engine-faithful saves: in place through CreateFileWriter, so a failed save leaves the file
// cut short, and AutoDetect's ANSI or UTF-16 choice.

#include "Misc/FileHelper.h"

#include "FileTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using TesselTest::FFaultyFileManager;

// Checks saves that write straight into the target file, and the bytes they leave there after
// success, a failure part-way, an append and a refused overwrite. An FFaultyFileManager supplies
// the failures just by being constructed, as no save is handed the object. The second test
// compares exact bytes for the encodings chosen by default and by request.
FString Name(const std::filesystem::path& Path)
{
    return FString(Path.c_str());
}

TEST(FaithfulFileHelperTest, SavesInPlaceWithoutATemporaryOrAMove)
{
    TesselTest::FTempDir Temp;
    const std::filesystem::path File = Temp.Path() / "save.json";
    TesselTest::WriteFileBytes(File, "the old text");
    FFaultyFileManager Files;
    // A save that went through a move would both fail and record a test failure from the hook.
    Files.bFailMove = true;
    Files.BeforeMove = [] { ADD_FAILURE() << "a save moved a file"; };
    EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *Name(File)));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "{}");
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()), std::vector<std::string>{"save.json"});

    // A write that fails part-way has already emptied the file.
    Files.WriteBudget = 3;
    // With room for 3 of the 10 bytes, "012" is left and nothing of the former "{}".
    EXPECT_FALSE(FFileHelper::SaveArrayToFile(TesselTest::BytesOf("0123456789"), *Name(File)));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "012");
    // Takes the limit off again, so that the append can write its five bytes.
    Files.WriteBudget = -1;

    EXPECT_TRUE(FFileHelper::SaveArrayToFile(TesselTest::BytesOf("+more"), *Name(File),
                                             &IFileManager::Get(), FILEWRITE_Append));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "012+more");
    EXPECT_FALSE(FFileHelper::SaveArrayToFile(TesselTest::BytesOf("x"), *Name(File),
                                              &IFileManager::Get(), FILEWRITE_NoReplaceExisting));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "012+more");
}

TEST(FaithfulFileHelperTest, AutoDetectWritesAnsiOrUtf16WithAMark)
{
    TesselTest::FTempDir Temp;
    const std::filesystem::path File = Temp.Path() / "text.json";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"a\": 1}"), *Name(File)));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "{\"a\": 1}");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[\"\u00e9\"]"), *Name(File)));
    // The explicit length keeps the embedded zeros: 2 bytes of mark plus 5 characters of 2 bytes
    // make 12.
    EXPECT_EQ(TesselTest::ReadFileBytes(File), std::string("\xff\xfe[\0\"\0\xe9\0\"\0]\0", 12));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[\"\u00e9\"]"), *Name(File),
                                              FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
    EXPECT_EQ(TesselTest::ReadFileBytes(File), "[\"\xc3\xa9\"]");
}
} // namespace
