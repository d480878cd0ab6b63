// FArchive's position members: the defaults of a stream without positions, and a file's.

#include "Serialization/Archive.h"
#include "HAL/FileManager.h"

#include "FileTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Covers FArchive's position calls at two extremes: a stub that overrides Serialize and TotalSize
// but leaves Tell and Seek to the base class, and a reader opened on a real four-byte file. The
// stub reports a size of 4, so its AtEnd must cope with a known size and no known position.
class FPositionlessArchive final : public FArchive
{
public:
    void Serialize(void*, int64) override {}
    int64 TotalSize() override { return 4; }
};

TEST(ArchiveTest, AStreamWithoutPositionsIsNeverAtItsEnd)
{
    FPositionlessArchive Archive;
    EXPECT_EQ(Archive.Tell(), INDEX_NONE);
    Archive.Seek(2);
    EXPECT_EQ(Archive.Tell(), INDEX_NONE);
    EXPECT_FALSE(Archive.AtEnd());
    EXPECT_FALSE(Archive.IsError());
}

TEST(ArchiveTest, AFileReaderTellsSeeksAndFindsItsEnd)
{
    TesselTest::FTempDir Temp;
    const std::filesystem::path File = Temp.Path() / "four";
    TesselTest::WriteFileBytes(File, "abcd");
    const std::unique_ptr<FArchive> Reader(
        IFileManager::Get().CreateFileReader(FString(File.c_str()).operator*()));
    ASSERT_TRUE(Reader);
    char Bytes[3] = {};
    Reader->Serialize(Bytes, 3);
    EXPECT_EQ(Reader->Tell(), 3);
    EXPECT_FALSE(Reader->AtEnd());
    // Tell is 3 here, so the reader goes back to 2 and the next two bytes, "cd", end exactly at 4.
    Reader->Seek(Reader->Tell() - 1);
    Reader->Serialize(Bytes, 2);
    EXPECT_EQ(std::string(Bytes, 2), "cd");
    EXPECT_TRUE(Reader->AtEnd());
    // Comes last because it puts the reader into its error state.
    Reader->Seek(-1);
    EXPECT_TRUE(Reader->IsError());
}
} // namespace
