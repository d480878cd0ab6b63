// The fuzzers' sandbox: paths inside its folder work as usual, every other one (outside, climbing
// out with "..", a sibling whose name merely starts the same, relative to a current directory
// outside, a link that leads out) is refused, whichever operation asks.

#include "SandboxFileManager.h"
#include "FileTestSupport.h"
#include "Misc/FileHelper.h"
#include "StringTestUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
FString Text(const std::filesystem::path& Path)
{
    return FString(Path.string().c_str());
}

TEST(SandboxFileManager, WorksInsideItsFolderAndRefusesEveryOtherPath)
{
    const TesselTest::FTempDir Sandbox;
    const TesselTest::FTempDir Outside;
    const std::filesystem::path Root = std::filesystem::canonical(Sandbox.Path());
    const std::filesystem::path Sibling = Root.string() + "-sibling";
    std::filesystem::create_directory(Sibling);
    TesselTest::WriteFileBytes(Outside.Path() / "kept.json", "outside");
    const FSandboxFileManager Manager(Root);

    EXPECT_TRUE(FFileHelper::SaveArrayToFile(TesselTest::BytesOf("in"), *Text(Root / "in.json")));
    EXPECT_TRUE(IFileManager::Get().FileExists(*Text(Root / "in.json")));
    EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Text(Root)));
    TArray<uint8> Bytes;
    EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Text(Root / "." / "in.json")));

    for (const std::filesystem::path& Path :
         {Outside.Path() / "kept.json", Root / ".." / Outside.Path().filename() / "kept.json",
          Sibling / "new.json", std::filesystem::path("relative.json")})
    {
        SCOPED_TRACE(Path.string());
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(TesselTest::BytesOf("new"), *Text(Path)));
        EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *Text(Path)));
        EXPECT_FALSE(IFileManager::Get().FileExists(*Text(Path)));
        EXPECT_FALSE(IFileManager::Get().Delete(*Text(Path)));
        EXPECT_FALSE(IFileManager::Get().Move(*Text(Path), *Text(Root / "in.json")));
        EXPECT_FALSE(IFileManager::Get().Move(*Text(Root / "moved.json"), *Text(Path)));
    }
    // A link inside that leads out is not followed out: nothing is written on either side.
    std::filesystem::create_symlink(Outside.Path() / "kept.json", Root / "out.json");
    EXPECT_FALSE(
        FFileHelper::SaveArrayToFile(TesselTest::BytesOf("new"), *Text(Root / "out.json")));
    EXPECT_TRUE(std::filesystem::is_symlink(Root / "out.json"));
    EXPECT_EQ(TesselTest::NamesIn(Outside.Path()), std::vector<std::string>{"kept.json"});
    std::filesystem::remove(Root / "out.json");
    EXPECT_FALSE(IFileManager::Get().DirectoryExists(*Text(Outside.Path())));
    EXPECT_EQ(TesselTest::ReadFileBytes(Outside.Path() / "kept.json"), "outside");
    EXPECT_TRUE(std::filesystem::is_empty(Sibling));
    EXPECT_FALSE(std::filesystem::exists("relative.json"));
    std::filesystem::remove(Sibling);
}
} // namespace
