// Whole-file loads and saves: text decoding by byte order mark, each encoding's bytes on disk,
// append and no-replace, size limits, and above all that a save failing at any step (opening,
// part-way through writing, flushing, closing, renaming) leaves the old file and no temporary.
// Saves write through links, keep the replaced file's mode and owner, leave pipes, devices and
// sockets alone, and clear away the temporaries of writers that were killed.
#include "Misc/FileHelper.h"

#include "FileTestSupport.h"
#include "StringTestUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using TesselTest::BytesOf;
using TesselTest::FFaultyFileManager;
using TesselTest::ToUTF8;

// Runs FFileHelper's loads and saves on real files in a throwaway directory and checks the disk
// through separate test helpers. Faults come from an FFaultyFileManager, which takes effect by
// being constructed: a test sets its switches, loads or saves as usual, then compares bytes and
// whole directory listings, where a stray temporary would show. The ownership and killed-writer
// tests fork child processes, since root rights once dropped do not come back and a dead writer
// has to be a process other than the test. Tests that depend on replacing by rename step aside in
// engine-faithful mode, where saves work in place.
class FileHelperTest : public ::testing::Test
{
protected:
    std::filesystem::path At(const char* Name) const { return Temp.Path() / Name; }
    // Returns by value, so the pointer from *Name(...) lasts until the end of the full expression:
    // fine as an argument of a call, but dangling if stored. Tests that reuse a path keep the
    // FString itself.
    static FString Name(const std::filesystem::path& Path) { return FString(Path.c_str()); }

    // GoogleTest builds a new fixture for each test, so listings of this directory hold nothing
    // from other tests.
    TesselTest::FTempDir Temp;
};

TEST(FileHelperBufferTest, ByteOrderMarkChoosesTheDecoding)
{
    const struct
    {
        // A std::string rather than a char pointer, because the UTF-16 cases contain zero bytes
        // and need their length given.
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
        // Starts non-empty, so the cases that decode to nothing also show that the old text is
        // cleared.
        FString Result(TEXT("previous content"));
        FFileHelper::BufferToString(Result, reinterpret_cast<const uint8*>(Case.Bytes.data()),
                                    static_cast<int32>(Case.Bytes.size()));
        EXPECT_TRUE(TesselTest::SameText(Result, FString(Case.Expected))) << Case.Bytes;
    }
}

TEST_F(FileHelperTest, LoadsReadWholeFilesAndLeaveOutputsAloneOnFailure)
{
    // Six bytes: the UTF-16 mark and two characters. The array load returns them as they are,
    // while the string load consumes the mark and decodes "{}".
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
    // Filled beforehand to tell two outcomes apart: an empty file is a successful load that
    // empties the output, whereas a failed load leaves the output as it was.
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
        // What the file manager claims; the file itself keeps its ten bytes throughout.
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
        // 2147483647 bytes still fit an int32 count, so an array load could really set about
        // allocating 2 GiB. The string needs one character more for its zero, which no longer
        // fits.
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

TEST_F(FileHelperTest, ALargeFileLoadsAsTextAsItsWholeBufferDecodes)
{
    // Files are read a piece at a time: characters that straddle any piece boundary (a
    // four-byte UTF-8 sequence, a UTF-16 surrogate pair) come out as the whole buffer gives them.
    std::string Utf8 = "\xef\xbb\xbf";
    std::string Utf16 = "\xff\xfe";
    // Gives 480005 bytes of UTF-8 and 685718 of UTF-16, marks included. Mixing sequences of one,
    // two and four bytes keeps the UTF-8 offsets from following the character index.
    for (int32 Index = 0; Index < 300000; ++Index)
    {
        Utf8 += Index % 7 == 0 ? "\xf0\x9f\x98\x80" : Index % 5 == 0 ? "\xc3\xa9" : "a";
        Utf16 += Index % 7 == 0 ? std::string("\x3d\xd8\x00\xde", 4) : std::string("a\0", 2);
    }
    for (const std::string* Bytes : {&Utf8, &Utf16})
    {
        TesselTest::WriteFileBytes(At("large.txt"), *Bytes);
        // The reference result comes from decoding the same bytes in one call, so the test depends
        // on no particular piece size.
        FString Expected;
        FFileHelper::BufferToString(Expected, reinterpret_cast<const uint8*>(Bytes->data()),
                                    static_cast<int32>(Bytes->size()));
        FString Text;
        ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Name(At("large.txt"))));
        EXPECT_TRUE(TesselTest::SameText(Text, Expected)) << Bytes->size();
    }
}

TEST_F(FileHelperTest, EachEncodingWritesItsBytes)
{
    // Engine-faithful mode chooses ANSI or UTF-16 for AutoDetect, where this table expects UTF-8.
    SKIP_IF_ENGINE_FAITHFUL();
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
        // Compared with the flag rather than required to be true: the question marks of the ANSI
        // case load without error but cannot be turned back into the original text.
        EXPECT_EQ(Loaded.Equals(Text), Case.bReadsBack);
    }
}

TEST_F(FileHelperTest, LongTextKeepsSurrogatePairsWhole)
{
    SKIP_IF_ENGINE_FAITHFUL();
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
        // With 65535 letters before it the pair takes indices 65535 and 65536, one on either side
        // of the first boundary. With 65536 it opens the second piece, and with 131071 it
        // straddles the second boundary. The "b" shows that conversion carries on correctly after
        // the pair.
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
    // The second text is shorter, 6 bytes against 13, so a save that overwrote without truncating
    // would leave a tail.
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second");

    ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("+more"), *Path, &IFileManager::Get(),
                                             FILEWRITE_Append));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more");
    // AutoDetect must add no byte order mark here, as it would land in the middle of the file.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("+text")), *Path,
                                              FFileHelper::EEncodingOptions::AutoDetect,
                                              &IFileManager::Get(), FILEWRITE_Append));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more+text");

    EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Path, &IFileManager::Get(),
                                              FILEWRITE_NoReplaceExisting));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("data.bin")), "second+more+text");
    // The flag refuses an existing file, not the creation of a new one.
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("fresh"), *Name(At("fresh.bin")),
                                             &IFileManager::Get(), FILEWRITE_NoReplaceExisting));
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(BytesOf(""), *Name(At("empty.bin"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(At("empty.bin")), "");

    // The full listing also proves that the successful saves left no temporaries behind.
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()),
              (std::vector<std::string>{"data.bin", "empty.bin", "fresh.bin"}));
}

TEST_F(FileHelperTest, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    // In-place saves empty the target before writing, so they cannot keep the promise tested here.
    SKIP_IF_ENGINE_FAITHFUL();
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
    // Far more than the budget of 5 bytes, so the disk-full case breaks off after a real partial
    // write.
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
            // A new directory for each pairing of fault and save, because the read-only case
            // changes the target's permissions and a leftover of one pairing must not be blamed on
            // the next.
            TesselTest::FTempDir Dir;
            const std::filesystem::path Target = Dir.Path() / "data.json";
            TesselTest::WriteFileBytes(Target, "old content");
            // Declared inside the loop, so the switches set for one case are gone before the next.
            FFaultyFileManager Faults;
            // Runs once the old content is in place, since the read-only case changes the target
            // itself. A rename needs write access to the directory and not to the file it
            // replaces, so the rename alone would not stop that case.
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
    // 300 bytes is beyond the 255 that Linux file systems commonly allow for one name.
    const std::filesystem::path LongName = Temp.Path() / std::string(300, 'x');
    // In turn: a directory that is not empty, a file in a directory that does not exist, a name
    // that is too long, and a path that ends in a separator and so has no file name.
    for (const std::filesystem::path& Target :
         {At("target.json"), At("missing") / "data.json", LongName, Temp.Path() / ""})
    {
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("data"), *Name(Target))) << Target;
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("data"), *Name(Target),
                                                  &IFileManager::Get(), FILEWRITE_Append))
            << Target;
    }
    EXPECT_TRUE(std::filesystem::is_directory(At("target.json") / "inside"));
    // Also shows that the missing parent directory was not created on the way to failing.
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()), std::vector<std::string>{"target.json"});
}

TEST_F(FileHelperTest, SavesRefuseWhatIsNotARegularFileAndLeaveItAlone)
{
    std::vector<std::string> Targets = TesselTest::MakeSpecialFiles(Temp.Path());
    ASSERT_GE(Targets.size(), 3u); // the pipe, the socket and the link need no rights
    std::filesystem::create_directory(At("dir"));
    std::filesystem::create_symlink("dir", At("link-to-dir"));
    Targets.insert(Targets.end(), {"dir", "link-to-dir"});
    // Taken after the targets are made and before the first save, so the comparison at the end
    // catches both lost and added names.
    const std::vector<std::string> Names = TesselTest::NamesIn(Temp.Path());

    for (const std::string& Target : Targets)
    {
        const FString Path = Name(Temp.Path() / Target);
        // Names alone would not reveal a pipe or link that had been swapped for a regular file of
        // the same name, so the identity is compared too.
        const auto Before = TesselTest::Identity(Temp.Path() / Target);
        // The two modes could do different harm: a replacing save might put a regular file in the
        // target's place, an append might write into the target.
        for (const uint32 Flags : {uint32(FILEWRITE_None), uint32(FILEWRITE_Append)})
        {
            EXPECT_FALSE(
                FFileHelper::SaveArrayToFile(BytesOf("data"), *Path, &IFileManager::Get(), Flags))
                << Target << ", flags " << Flags;
            EXPECT_FALSE(FFileHelper::SaveStringToFile(FString(TEXT("text")), *Path,
                                                       FFileHelper::EEncodingOptions::AutoDetect,
                                                       &IFileManager::Get(), Flags))
                << Target << ", flags " << Flags;
        }
        EXPECT_EQ(TesselTest::Identity(Temp.Path() / Target), Before) << Target;
    }
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()), Names);
    EXPECT_TRUE(std::filesystem::is_empty(At("dir")));
    // Stands at the end so that the other kinds are checked in any case; the skip merely reports
    // that the device was not among them.
    if (std::find(Targets.begin(), Targets.end(), "device") == Targets.end())
    {
        GTEST_SKIP() << "no device node can be made here (it needs CAP_MKNOD); the other kinds "
                        "were checked";
    }
}

TEST_F(FileHelperTest, SavesWriteThroughSymbolicLinks)
{
    std::filesystem::create_directory(At("links"));
    std::filesystem::create_directory(At("real"));
    const std::filesystem::path Real = At("real") / "data.json";
    const struct
    {
        const char* Link;
        // The text stored in the link. A relative one is resolved from the link's own directory,
        // not from the working directory.
        std::string LeadsTo;
        std::filesystem::path Written;
    } Cases[] = {
        {"relative.json", "../real/data.json", Real},
        {"absolute.json", Real.string(), Real},
        {"chain.json", "absolute.json", Real},
        // A link to a file not there yet: the save creates that file, as writing through it would.
        {"dangling.json", "../real/new.json", At("real") / "new.json"},
    };
    // The order of the cases matters: "chain.json" points at "absolute.json", which the round
    // before it creates.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Link);
        // Reset in each round; otherwise the "new+more" of an earlier link could hide a save that
        // wrote elsewhere.
        TesselTest::WriteFileBytes(Real, "old");
        const std::filesystem::path Link = At("links") / Case.Link;
        std::filesystem::create_symlink(Case.LeadsTo, Link);
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Name(Link)));
        EXPECT_EQ(TesselTest::ReadFileBytes(Case.Written), "new");
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("+more"), *Name(Link),
                                                 &IFileManager::Get(), FILEWRITE_Append));
        EXPECT_EQ(TesselTest::ReadFileBytes(Case.Written), "new+more");
        EXPECT_TRUE(std::filesystem::is_symlink(Link));
        // The link must still carry the same text, not have been recreated with a resolved path.
        EXPECT_EQ(std::filesystem::read_symlink(Link), Case.LeadsTo);
    }
    // This is where the written files live, so a temporary left beside them would appear here.
    EXPECT_EQ(TesselTest::NamesIn(At("real")), (std::vector<std::string>{"data.json", "new.json"}));

    // Links that lead nowhere a file can be: round in a loop, or into a missing directory.
    std::filesystem::create_symlink("loop-b.json", At("links") / "loop-a.json");
    // Creating a link does not look at its target, so the loop can be closed after the first half
    // already exists.
    std::filesystem::create_symlink("loop-a.json", At("links") / "loop-b.json");
    std::filesystem::create_symlink("../missing/data.json", At("links") / "lost.json");
    for (const char* Link : {"loop-a.json", "lost.json"})
    {
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Name(At("links") / Link)))
            << Link;
        EXPECT_TRUE(std::filesystem::is_symlink(At("links") / Link)) << Link;
    }
    EXPECT_EQ(
        TesselTest::NamesIn(At("links")),
        (std::vector<std::string>{"absolute.json", "chain.json", "dangling.json", "loop-a.json",
                                  "loop-b.json", "lost.json", "relative.json"}));
    EXPECT_FALSE(std::filesystem::exists(At("missing")));
}

TEST_F(FileHelperTest, AReplacedFileKeepsItsModeAndOwnerAndANewOneFollowsTheUmask)
{
    SKIP_IF_ENGINE_FAITHFUL();
    // Giving a file to another user takes root. Without it "theirs.json" falls back to the current
    // ids and becomes a plain check of mode 0640.
    const bool bMaySetOwner = ::geteuid() == 0;
    const struct
    {
        const char* Name;
        mode_t Mode;
        uid_t Owner;
        gid_t Group;
    } Cases[] = {
        {"private.json", 0600, ::geteuid(), ::getegid()},
        {"shared.json", 0664, ::geteuid(), ::getegid()},
        {"script.sh", 0750, ::geteuid(), ::getegid()},
        {"tool", 04755, ::geteuid(), ::getegid()}, // set-id bits stay with an unchanged owner
        {"theirs.json", 0640, bMaySetOwner ? 4321u : ::geteuid(),
         bMaySetOwner ? 4322u : ::getegid()},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const std::filesystem::path Path = At(Case.Name);
        TesselTest::WriteFileBytes(Path, "old");
        // In this order: a change of owner clears set-id bits.
        ASSERT_EQ(::chown(Path.c_str(), Case.Owner, Case.Group), 0);
        ASSERT_EQ(::chmod(Path.c_str(), Case.Mode), 0);
        // At the rename the new content is in a file no more open than the old one.
        mode_t TemporaryMode = 0;
        {
            // Injects no fault. It is used for its hook, which runs while the temporary still
            // exists under its own name, the one moment at which its mode can be read.
            FFaultyFileManager Watch;
            Watch.BeforeMove = [&]
            {
                for (const std::string& Name : TesselTest::NamesIn(Temp.Path()))
                {
                    struct stat Info;
                    if (Name.starts_with(".tessel-") &&
                        ::stat(At(Name.c_str()).c_str(), &Info) == 0)
                    {
                        // The mask keeps the permission, set-id and sticky bits and drops the file
                        // type that st_mode also carries.
                        TemporaryMode = Info.st_mode & 07777;
                    }
                }
            };
            ASSERT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Name(Path)));
        }
        // Still 0 if the hook did not run or found no temporary, and no case has mode 0, so that
        // fails here as well.
        EXPECT_EQ(TemporaryMode, Case.Mode);
        struct stat Info;
        ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
        EXPECT_EQ(Info.st_mode & 07777, Case.Mode);
        EXPECT_EQ(Info.st_uid, Case.Owner);
        EXPECT_EQ(Info.st_gid, Case.Group);
        EXPECT_EQ(TesselTest::ReadFileBytes(Path), "new");
    }

    // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so it is put
    // back before the first ASSERT, which could leave the test early.
    const mode_t Previous = ::umask(027);
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(BytesOf("new"), *Name(At("new.json"))));
    ::umask(Previous);
    struct stat Info;
    ASSERT_EQ(::stat(At("new.json").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
}

TEST_F(FileHelperTest, AProcessThatMayNotKeepTheOwnerReplacesTheFileWithoutItsSetIdBits)
{
    SKIP_IF_ENGINE_FAITHFUL();
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "needs root, to make a file of one user that another replaces";
    }
    // Root's file, which anyone may write, in a folder anyone may write; the user nobody saves an
    // empty content over it (with nothing written, the system clears no set-id bit by itself).
    std::filesystem::create_directory(At("shared"));
    // Set explicitly, because the umask may have taken bits away when the directory was created.
    ASSERT_EQ(::chmod(At("shared").c_str(), 0777), 0);
    const std::filesystem::path Path = At("shared") / "tool";
    TesselTest::WriteFileBytes(Path, "old");
    // Set-user-id and set-group-id on top of 0777; the expected result is the same mode with those
    // two bits gone.
    ASSERT_EQ(::chmod(Path.c_str(), 06777), 0);
    const uid_t Nobody = 65534;
    const pid_t Child = ::fork();
    if (Child == 0)
    {
        // The rights are dropped in a child, as the test process could not regain them. The group
        // goes first: once the user is no longer root, setgid to another group would be refused.
        // The outcome travels back as the exit status, since a failed expectation in the child
        // would not reach the parent's results.
        const bool bSaved = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 &&
                            FFileHelper::SaveArrayToFile(BytesOf(""), *FString(Path.c_str()));
        ::_exit(bSaved ? 0 : 1);
    }
    int Status = -1;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    struct stat Info;
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_size, 0);
    // An unprivileged process cannot give a file to root, so the replacement belongs to the saver.
    // Set-id bits kept on it would lend out that user's rights instead of root's.
    EXPECT_EQ(Info.st_uid, Nobody);
    EXPECT_EQ(Info.st_mode & 07777, 0777u);
}

/// The temporaries in Dir, by name.
std::vector<std::string> TemporariesIn(const std::filesystem::path& Dir)
{
    std::vector<std::string> Names = TesselTest::NamesIn(Dir);
    std::erase_if(Names, [](const std::string& Name) { return !Name.starts_with(".tessel-"); });
    return Names;
}

/// A temporary's name with field Index (0 the machine, 1 the process id, 2 its start time)
/// replaced by Value.
std::string WithField(const std::string& Temporary, int32 Index, const std::string& Value)
{
    size_t Begin = std::strlen(".tessel-");
    for (int32 Field = 0; Field < Index; ++Field)
    {
        // Steps past one dash per field. In ".tessel-ab-12-34-5.tmp" with Index 1, Begin goes from
        // 8 to 11 and the next dash is at 13, so Value "7" gives ".tessel-ab-7-34-5.tmp". The
        // field must be followed by a dash: with none found, the last substr would throw.
        Begin = Temporary.find('-', Begin) + 1;
    }
    return Temporary.substr(0, Begin) + Value + Temporary.substr(Temporary.find('-', Begin));
}

/// A child process saving Content to Target that stops, alive, between its write and its rename,
/// until it is killed.
class FStoppedWriter
{
public:
    FStoppedWriter(const std::filesystem::path& Target, const std::string& Content)
    {
        int Pipe[2];
        if (::pipe(Pipe) != 0)
        {
            return;
        }
        // Parent and child share the pipe from here on. The child sends one byte from the hook
        // that runs before the rename, then sleeps for good; the parent's constructor waits for
        // that byte, so on return the temporary is fully written.
        Pid = ::fork();
        if (Pid == 0)
        {
            ::close(Pipe[0]);
            FFaultyFileManager Stop;
            Stop.BeforeMove = [&]
            {
                const char Ready = 1;
                if (::write(Pipe[1], &Ready, 1) == 1)
                {
                    for (;;)
                    {
                        ::pause();
                    }
                }
            };
            // Does not return once the hook has reported. If the save fails earlier, the child
            // exits and the pipe closes without a byte.
            FFileHelper::SaveArrayToFile(BytesOf(Content), *FString(Target.c_str()));
            ::_exit(1);
        }
        ::close(Pipe[1]);
        char Ready = 0;
        // The parent has closed its own writing end first. Otherwise a child that died early would
        // leave this read waiting for ever instead of seeing the end of the pipe.
        bStopped = Pid > 0 && ::read(Pipe[0], &Ready, 1) == 1;
        ::close(Pipe[0]);
    }
    ~FStoppedWriter() { Kill(); }
    // A copy would hold the same process id, and both destructors would kill and wait for it.
    FStoppedWriter(const FStoppedWriter&) = delete;
    FStoppedWriter& operator=(const FStoppedWriter&) = delete;

    // May be called twice, by the test and then by the destructor. Waiting for the child matters
    // as well as killing it: until it is reaped, a dead process still occupies its id and could
    // pass for a running one.
    void Kill()
    {
        if (Pid > 0)
        {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
            // Makes a second call do nothing. The check for a positive id is essential, because
            // kill with -1 signals every process the caller may signal.
            Pid = -1;
        }
    }

    // True once the child has reported from the hook; it stays false if the pipe, the fork or the
    // save failed, so tests must check it first.
    bool bStopped = false;

private:
    pid_t Pid = -1;
};

TEST_F(FileHelperTest, TheNextSaveRemovesTheTemporariesOfKilledWritersOnly)
{
    SKIP_IF_ENGINE_FAITHFUL();
    const std::filesystem::path Target = At("data.json");
    const std::string NewContent(100000, 'n');
    TesselTest::WriteFileBytes(Target, "old");
    // Saves to a different name in the same directory, which shows that the clearing up is not
    // limited to temporaries of the file being saved.
    auto SaveOther = [&]
    { return FFileHelper::SaveArrayToFile(BytesOf("other"), *Name(At("other.json"))); };

    FStoppedWriter Writer(Target, NewContent);
    ASSERT_TRUE(Writer.bStopped);
    const std::vector<std::string> Left = TemporariesIn(Temp.Path());
    ASSERT_EQ(Left.size(), 1u);
    EXPECT_EQ(TesselTest::ReadFileBytes(At(Left[0].c_str())), NewContent);
    // The writer is alive: its temporary stays.
    ASSERT_TRUE(SaveOther());
    EXPECT_EQ(TemporariesIn(Temp.Path()), Left);

    Writer.Kill();
    // The killed writer had not reached its rename, so the target is untouched. Its death removes
    // nothing by itself; the temporary waits for a later save.
    EXPECT_EQ(TesselTest::ReadFileBytes(Target), "old");
    EXPECT_EQ(TemporariesIn(Temp.Path()), Left);

    // The name a save of this process gives its temporary: this process is running.
    std::string Ours;
    {
        FFaultyFileManager Faults;
        Faults.bFailMove = true;
        // The name is read inside the hook because the failed move makes the save delete its
        // temporary. Afterwards Ours names no file until the loop below creates one.
        Faults.BeforeMove = [&] { Ours = TemporariesIn(Temp.Path()).back(); };
        EXPECT_FALSE(FFileHelper::SaveArrayToFile(BytesOf("x"), *Name(Target)));
    }
    ASSERT_FALSE(Ours.empty());
    // For another machine the process id says nothing here, so age decides: this name gets a fresh
    // file and is kept, while the other gets one 25 hours old and is removed.
    const std::string OtherMachine = WithField(Left[0], 0, "0123456789abcdef");
    const std::string OtherMachineOld = WithField(Left[0], 0, "fedcba9876543210");
    // The id belongs to a running process, this one, but the start time does not match. The writer
    // must therefore have been an earlier process with the same id, and the file is stale.
    const std::string ReusedPid = WithField(Ours, 2, "1");
    const std::vector<std::string> Kept = {
        Ours,         // this process is writing it
        OtherMachine, // written to recently on a system whose processes cannot be seen
        ".tessel-0123456789abcdef-1-2.tmp", // not a temporary's name
        ".tessel-0123456789abcdef-1-2-3.tmp.json",
        ".0123456789abcdef.tmp",
        "notes.tmp",
    };
    for (const std::string& Name : Kept)
    {
        TesselTest::WriteFileBytes(At(Name.c_str()), "kept");
    }
    TesselTest::WriteFileBytes(At(OtherMachineOld.c_str()), "stale");
    // Must follow the write, which would set the time back to now.
    std::filesystem::last_write_time(At(OtherMachineOld.c_str()),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(25));
    TesselTest::WriteFileBytes(At(ReusedPid.c_str()), "stale");
    // Only files go: a directory named like a stale temporary stays.
    const std::string Directory = WithField(Left[0], 2, "7");
    // Carries the dead writer's process id, so a regular file of this name would be removed.
    std::filesystem::create_directory(At(Directory.c_str()));

    ASSERT_TRUE(SaveOther());
    // The two stale names are absent from this list, so comparing the whole directory checks their
    // removal along with what stays.
    std::vector<std::string> Expected = Kept;
    Expected.insert(Expected.end(), {Directory, "data.json", "other.json"});
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(TesselTest::NamesIn(Temp.Path()), Expected);
    for (const std::string& Name : Kept)
    {
        // A name that survives is not enough: the content shows that the save did not reuse or
        // truncate these files.
        EXPECT_EQ(TesselTest::ReadFileBytes(At(Name.c_str())), "kept") << Name;
    }
}
} // namespace
