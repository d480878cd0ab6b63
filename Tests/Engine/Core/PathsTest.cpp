// Paths: normalisation of absolute and relative paths, the project directory setting, the clean
// file name, and the file and directory questions (a zero inside a path names nothing).
#include "Misc/Paths.h"

#include "FileTestSupport.h"
#include "StringTestUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using TesselTest::FScopedCurrentDir;
using TesselTest::ToUTF8;

// One input with the text expected from it. Inputs are UTF-16 and expectations UTF-8, so results
// go through ToUTF8 before they are compared.
struct FPathCase
{
    const char16_t* Input;
    const char* Expected;
};

// Repeated separators collapse, "." vanishes and ".." removes the segment before it, or nothing at
// the root. In "/a/b/../../.." the first two remove b and a, and the third leaves "/". A trailing
// separator is kept, so "/a/b/../" gives "/a/" but "/a/b/.." gives "/a". Only whole "." and ".."
// segments are special: "..." and "..b" are ordinary names.
TEST(PathsTest, AbsolutePathsAreNormalisedInPlaceOfTheSameLocation)
{
    const FPathCase Cases[] = {
        {u"/a/b.json", "/a/b.json"},
        {u"/", "/"},
        {u"//", "/"},
        {u"/a//b///c", "/a/b/c"},
        {u"/a/./b/.", "/a/b"},
        {u"/a/b/../c", "/a/c"},
        {u"/a/b/..", "/a"},
        {u"/a/b/../../..", "/"},
        {u"/..", "/"},
        {u"/../x", "/x"},
        {u"/a/b/", "/a/b/"},
        {u"/a/b/./", "/a/b/"},
        {u"/a/b/../", "/a/"},
        {u"\\a\\b\\c.txt", "/a/b/c.txt"},
        {u"/a\\..\\b", "/b"},
        {u"/a/.../..b/b..", "/a/.../..b/b.."},
        {u"/a/ /b c", "/a/ /b c"},
        {u"/\u00e9t\u00e9/\U0001F600.json", "/\xc3\xa9t\xc3\xa9/\xf0\x9f\x98\x80.json"},
    };
    for (const FPathCase& Case : Cases)
    {
        const FString Input(Case.Input);
        EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(Input)), Case.Expected) << ToUTF8(Input);
        // The temporary selects the overload for movable strings, if there is one, which has to
        // give the same text as the call on a named string.
        EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(FString(Input))), Case.Expected)
            << ToUTF8(Input) << " (moved in)";
    }
}

TEST(PathsTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
    // Declared before InWork and therefore destroyed after it, so the directory outlives the scope
    // that makes its child current.
    TesselTest::FTempDir Temp;
    std::filesystem::create_directory(Temp.Path() / "work");
    const FScopedCurrentDir InWork(Temp.Path() / "work");
    // Read back from the system instead of being taken from Temp.Path(), because the current
    // directory is reported with symbolic links resolved and the two spellings can differ.
    const std::string Cwd = std::filesystem::current_path().string();
    const std::string Parent = std::filesystem::current_path().parent_path().string();

    // Empty input gives the directory with a trailing separator, while "." gives it without one.
    // Spaces are not trimmed; they form a file name. In "./Saved//x/../data.json" the "." and the
    // doubled separator go, ".." cancels x, and Saved/data.json remains.
    const struct
    {
        const char16_t* Input;
        std::string Expected;
    } Cases[] = {
        {u"data.json", Cwd + "/data.json"},
        {u"Saved/data.json", Cwd + "/Saved/data.json"},
        {u"./Saved//x/../data.json", Cwd + "/Saved/data.json"},
        {u"../other/f", Parent + "/other/f"},
        {u"Saved\\", Cwd + "/Saved/"},
        {u"", Cwd + "/"},
        {u".", Cwd},
        {u"   ", Cwd + "/   "},
        // Not absolute on this platform: a drive letter is just a name.
        {u"C:/x", Cwd + "/C:/x"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(FString(Case.Input))), Case.Expected)
            << ToUTF8(FString(Case.Input));
    }
}

TEST(PathsTest, WithoutACurrentDirectoryRelativePathsStayRelative)
{
    TesselTest::FTempDir Temp;
    std::filesystem::create_directory(Temp.Path() / "gone");
    const FScopedCurrentDir InGone(Temp.Path() / "gone");
    // Removing the directory while it is current leaves the process without a current path to
    // resolve against, which is the state this test needs.
    std::filesystem::remove(Temp.Path() / "gone");

    // Nothing may be invented: the ".." that has nothing before it stays.
    EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(FString(u"a/../../b/./c"))), "../b/c");
    // Here ".." cancels a and nothing is left, so the result is empty text and not ".". In the
    // case above, a cancels only the first ".." and the second one stays in front.
    EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(FString(u"a/.."))), "");
    EXPECT_EQ(ToUTF8(FPaths::ConvertRelativePathToFull(FString(u"/abs/x"))), "/abs/x");
}

TEST(PathsTest, ProjectDirIsASettingThatAlwaysEndsWithASeparator)
{
    // The setting is shared by the whole process, so the old value is kept and put back at the
    // end. The check for "./" holds only if no earlier test has left another value behind.
    const FString Before = FPaths::ProjectDir();
    EXPECT_EQ(ToUTF8(Before), "./") << "the default is the current directory";

    // Setting the directory turns backslashes into slashes and adds a missing final separator, but
    // does not make the path absolute: "..\\Demo" becomes "../Demo/". Empty input returns to the
    // default "./".
    const FPathCase Cases[] = {
        {u"/games/Demo/", "/games/Demo/"},
        {u"/games/Demo", "/games/Demo/"},
        {u"..\\Demo", "../Demo/"},
        {u"relative", "relative/"},
        {u"", "./"},
    };
    for (const FPathCase& Case : Cases)
    {
        FPaths::SetProjectDir(FString(Case.Input));
        EXPECT_EQ(ToUTF8(FPaths::ProjectDir()), Case.Expected) << ToUTF8(FString(Case.Input));
    }
    FPaths::SetProjectDir(Before);
}

TEST(PathsTest, CleanFilenameIsTheLastSegment)
{
    // Everything after the last separator is returned, extensions included. A path that ends in a
    // separator therefore has an empty file name.
    const FPathCase Cases[] = {
        {u"/a/b/shot.png", "shot.png"},
        {u"Saved/Pictures/shot.png", "shot.png"},
        {u"shot.png", "shot.png"},
        {u"/a/archive.tar.gz", "archive.tar.gz"},
        {u"a\\b\\c.txt", "c.txt"},
        {u"/a/b/", ""},
        {u"/", ""},
        {u"", ""},
        {u"/a/.hidden", ".hidden"},
    };
    for (const FPathCase& Case : Cases)
    {
        EXPECT_EQ(ToUTF8(FPaths::GetCleanFilename(FString(Case.Input))), Case.Expected)
            << ToUTF8(FString(Case.Input));
    }
}

TEST(PathsTest, FileAndDirectoryExistenceTellTheKindsApart)
{
    TesselTest::FTempDir Temp;
    TesselTest::WriteFileBytes(Temp.Path() / "file.json", "{}");
    std::filesystem::create_directory(Temp.Path() / "dir");
    const std::string Root = Temp.Path().string();

    // A trailing separator asks for a directory, so "/file.json/" is neither kind although the
    // file exists, while "/dir/" is still a directory.
    const struct
    {
        std::string Path;
        bool bFile;
        bool bDirectory;
    } Cases[] = {
        {Root + "/file.json", true, false},     {Root + "/dir", false, true},
        {Root + "/dir/", false, true},          {Root + "/./dir/../dir", false, true},
        {Root + "/missing.json", false, false}, {Root + "/missing/", false, false},
        {Root + "/file.json/", false, false},   {"", false, false},
    };
    for (const auto& Case : Cases)
    {
        const FString Path(Case.Path.c_str());
        EXPECT_EQ(FPaths::FileExists(Path), Case.bFile) << Case.Path;
        EXPECT_EQ(FPaths::DirectoryExists(Path), Case.bDirectory) << Case.Path;
    }

    // Cut at the zero, these would name the file and the directory; whole, they name nothing.
    const FString File(Root.c_str());
    // The string counts its length, so the zero becomes part of the text and ".txt" follows it. A
    // call that takes a plain C string would stop at the zero.
    FString FileWithZero = File + TEXT("/file.json");
    FileWithZero.AppendChar(0);
    FileWithZero += TEXT(".txt");
    // Here the zero is the last character, so only the length tells this path from the existing
    // "/dir".
    FString DirWithZero = File + TEXT("/dir");
    DirWithZero.AppendChar(0);
    EXPECT_FALSE(FPaths::FileExists(FileWithZero));
    EXPECT_FALSE(FPaths::DirectoryExists(DirWithZero));
}
} // namespace
