// The six file helpers: every failure in its order with its exact log line and outcome, path
// resolution against the project directory and the current directory, and round trips of text,
// every byte value, empty and large files, through bytes and through Base64.

#include "Containers/StringConv.h"
#include "FileTestSupport.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using TesselTest::BytesOf;
using TesselTest::FFaultyFileManager;
using TesselTest::SameText;
using TesselTest::ToUTF8;

namespace
{
// Game and Absolute pick the base a path is resolved against. Game paths are appended to the
// project directory even when they start with a slash, while Absolute paths start at the current
// directory unless they are already rooted.
constexpr EJSONDirectoryType Game = EJSONDirectoryType::E_gd;
constexpr EJSONDirectoryType Absolute = EJSONDirectoryType::E_ad;

// Thirteen bytes long. WithFailingLoad derives its false size from this length, and the failure
// test compares data.json with it after each row, so a changed text needs no other edit as long as
// it is not empty.
const std::string OldContent = "{\"old\": true}";

/// A fresh project directory, made the project directory while the object lives, holding the file
/// data.json (OldContent) and the empty directory dir.
class FProject
{
public:
    // The former project directory is read in the initializer list, before the body sets the new
    // one, so the destructor has the right value to put back.
    FProject() : PreviousProjectDir(FPaths::ProjectDir())
    {
        // The slash at the end lets At build a path by plain concatenation. The expected log
        // messages compare such paths character by character, so it must be there exactly once.
        Root = Temp.Path().string() + "/";
        FPaths::SetProjectDir(FString(Root.c_str()));
        TesselTest::WriteFileBytes(Temp.Path() / "data.json", OldContent);
        std::filesystem::create_directory(Temp.Path() / "dir");
    }
    // Runs before the members are destroyed, so the project directory points back to its former
    // place before Temp removes the folder. It also undoes a later SetProjectDir made by a test
    // during the object's life.
    ~FProject() { FPaths::SetProjectDir(PreviousProjectDir); }
    FProject(const FProject&) = delete;
    FProject& operator=(const FProject&) = delete;

    const std::filesystem::path& Path() const { return Temp.Path(); }

    /// The absolute path of Relative inside the project, as text.
    std::string At(const std::string& Relative) const { return Root + Relative; }

private:
    TesselTest::FTempDir Temp;
    FString PreviousProjectDir;
    std::string Root;
};

/// The whole of Utf8 as text, zero characters included.
FString Text(const std::string& Utf8)
{
    // The length is passed on explicitly because some rows use paths with a zero character inside.
    // Building the string from a C string would stop at that zero and the row would test a
    // different path.
    FString Result;
    StringConv::AppendUTF8(Result, Utf8.data(), static_cast<int32>(Utf8.size()));
    return Result;
}

// Turns the captured lines into standard strings, whose comparison is exact. FString's own ==
// ignores the case of A-Z and would let a misspelt message through.
std::vector<std::string> Lines(const TesselTest::FLogCapture& Log)
{
    std::vector<std::string> Result;
    for (const FString& Line : Log.Lines())
    {
        Result.push_back(ToUTF8(Line));
    }
    return Result;
}

// Returns a list with a single entry, so comparing it with Lines checks the number of messages as
// well as the wording: a second line fails the test just as a wrong one does.
std::vector<std::string> ErrorLine(const std::string& Message)
{
    return {"LogTemp: Error: Tessel: " + Message};
}

// =================================================================================================
// Failures

/// One failing call: Run makes it (with any fault in place) and checks its own outcome.
struct FFailure
{
    // Shown through SCOPED_TRACE when a check fails, which is how a failure inside the shared loop
    // is traced to its row.
    std::string Name;
    std::function<void(const FProject&)> Run;
    // A function rather than a string because the messages contain the project's path, and each
    // row gets a new temporary project that does not exist yet when the row is built.
    std::function<std::string(const FProject&)> Message; // null: the call logs nothing
};

// Fills the output with a known text first, so a reader that clears or overwrites it before
// noticing the failure is caught.
void ExpectReadStringUntouched(EJSONDirectoryType Type, const std::string& Path)
{
    FString Output(TEXT("caller's text"));
    UTesselBPLibrary::readStringFromFile(Type, Text(Path), Output);
    EXPECT_TRUE(SameText(Output, FString(TEXT("caller's text"))));
}

void ExpectReadBytesUntouched(EJSONDirectoryType Type, const std::string& Path)
{
    TArray<uint8> Output = {4, 2};
    UTesselBPLibrary::readBytesFromFile(Type, Text(Path), Output);
    EXPECT_EQ(Output, (TArray<uint8>{4, 2}));
}

// This reader has two outputs, and both must keep the caller's values. Setting the name before the
// load has succeeded would fail here.
void ExpectBase64Untouched(EJSONDirectoryType Type, const std::string& Path)
{
    FString Base64(TEXT("caller's base64")), Name(TEXT("caller's name"));
    UTesselBPLibrary::fileToBase64String(Type, Text(Path), Base64, Name);
    EXPECT_TRUE(SameText(Base64, FString(TEXT("caller's base64"))));
    EXPECT_TRUE(SameText(Name, FString(TEXT("caller's name"))));
}

using FReader = void (*)(EJSONDirectoryType, const std::string&);
using FWriter = std::function<bool(EJSONDirectoryType, const std::string&)>;

/// Runs a reader while every file read ends short of its size, so the load itself fails.
void WithFailingLoad(FReader Reader, const std::string& Path)
{
    FFaultyFileManager Faults;
    // One byte more than the file holds: 14 claimed for 13 stored. The file is found and opened,
    // but the load cannot get the last byte, which reaches the "Can't read File" branch without
    // needing an unreadable file. The real manager is back once this function returns.
    Faults.ReportedReadSize = static_cast<int64>(OldContent.size()) + 1;
    Reader(Game, Path);
}

/// The same failures for each reader, with their messages.
void AddReaderFailures(std::vector<FFailure>& Rows, const char* Name, FReader Reader)
{
    // The rows run long after this function has returned, so their lambdas capture by value. A
    // reference to Reader or another local would dangle by then.
    const std::string Prefix = std::string(Name) + ": ";
    auto Label = [Prefix](const char* What) { return Prefix + What; };
    Rows.push_back({Label("empty path"), [=](const FProject&) { Reader(Game, ""); },
                    [](const FProject&) { return std::string("FilePath not set."); }});
    Rows.push_back({Label("empty absolute path"), [=](const FProject&) { Reader(Absolute, ""); },
                    [](const FProject&) { return std::string("FilePath not set."); }});
    Rows.push_back({Label("no file"), [=](const FProject&) { Reader(Game, "missing.json"); },
                    [](const FProject& P) { return "File not found: " + P.At("missing.json"); }});
    // The path exists, but only a regular file counts as found, so the message is the same as for
    // a missing one.
    Rows.push_back({Label("a directory is no file"), [=](const FProject&) { Reader(Game, "dir"); },
                    [](const FProject& P) { return "File not found: " + P.At("dir"); }});
    // Spaces are neither trimmed nor taken as empty: the path goes on to the file lookup and
    // appears unchanged in the message.
    Rows.push_back({Label("spaces are a path"), [=](const FProject&) { Reader(Game, "   "); },
                    [](const FProject& P) { return "File not found: " + P.At("   "); }});
    // Cut at the zero the path would name data.json.
    Rows.push_back({Label("zero in the name"),
                    [=](const FProject&) { Reader(Game, std::string("data.json\0.txt", 14)); },
                    [](const FProject& P) { return "File not found: " + P.At("data.json"); }});
    Rows.push_back({Label("load fails"),
                    [=](const FProject&) { WithFailingLoad(Reader, "data.json"); },
                    [](const FProject& P) { return "Can't read File: " + P.At("data.json"); }});
}

/// The failures every writer shares once its content check has passed.
void AddWriterFailures(std::vector<FFailure>& Rows, const char* Name, FWriter Writer)
{
    const std::string Prefix = std::string(Name) + ": ";
    auto Label = [Prefix](const char* What) { return Prefix + What; };
    // Wraps the writer so that each row also checks the returned false. It holds its own copy of
    // Writer, and the rows copy it in turn, so nothing refers back to this call.
    auto Fails = [Writer](EJSONDirectoryType Type, const std::string& Path)
    { EXPECT_FALSE(Writer(Type, Path)); };
    Rows.push_back({Label("empty path"), [=](const FProject&) { Fails(Game, ""); },
                    [](const FProject&) { return std::string("FilePath not set."); }});
    // The message names the directory part alone, with its closing slash: "missing/out.json" gives
    // "missing/". Writers do not create directories on the way.
    Rows.push_back({Label("missing directory"),
                    [=](const FProject&) { Fails(Game, "missing/out.json"); },
                    [](const FProject& P) { return "Directory not exists: " + P.At("missing/"); }});
    Rows.push_back({Label("missing absolute directory"),
                    [=](const FProject& P) { Fails(Absolute, P.At("missing/out/file.json")); },
                    [](const FProject& P)
                    { return "Directory not exists: " + P.At("missing/out/"); }});
    // Two bytes is less than the content of any of the three writers: the JSON text has ten, the
    // byte array three, and the Base64 text decodes to three. Each save therefore breaks off
    // midway, and the loop's later checks prove that data.json was not cut short and no partial
    // file stayed behind.
    Rows.push_back({Label("save fails"),
                    [=](const FProject&)
                    {
                        FFaultyFileManager Faults;
                        Faults.WriteBudget = 2;
                        Fails(Game, "data.json");
                    },
                    [](const FProject& P) { return "Can't save File: " + P.At("data.json"); }});
    // Here the new content is written in full and only the last step fails. The old file must
    // survive, and the temporary one must be gone from the folder.
    Rows.push_back({Label("rename fails"),
                    [=](const FProject&)
                    {
                        FFaultyFileManager Faults;
                        Faults.bFailMove = true;
                        Fails(Game, "data.json");
                    },
                    [](const FProject& P) { return "Can't save File: " + P.At("data.json"); }});
    // The move claims success but the new file is lost. The target is a name not yet in use, since
    // with data.json the old file would still be found there afterwards. This is the one writer
    // failure that returns false without logging, hence the null message.
    Rows.push_back({Label("no file after a reported save"),
                    [=](const FProject&)
                    {
                        FFaultyFileManager Faults;
                        Faults.bLoseMovedFile = true;
                        Fails(Game, "new.json");
                    },
                    nullptr});
    // Ending with a separator, the path has no name to remove: the directory is the path itself.
    Rows.push_back({Label("path ends with a separator"),
                    [=](const FProject&) { Fails(Game, "dir/"); },
                    [](const FProject& P) { return "Can't save File: " + P.At("dir/"); }});
    // The directory part is the project itself, which exists, so the directory check passes and
    // the failure comes from the save.
    Rows.push_back({Label("target is a directory"), [=](const FProject&) { Fails(Game, "dir"); },
                    [](const FProject& P) { return "Can't save File: " + P.At("dir"); }});
    // Cut at the zero the path would name another file: it names no directory (and prints as far
    // as the zero).
    Rows.push_back({Label("zero in the name"),
                    [=](const FProject&) { Fails(Game, std::string("out.json\0.txt", 13)); },
                    [](const FProject& P) { return "Directory not exists: " + P.At("out.json"); }});
    Rows.push_back({Label("zero in the directory"),
                    [=](const FProject&) { Fails(Game, std::string("dir\0/out.json", 14)); },
                    [](const FProject& P) { return "Directory not exists: " + P.At("dir"); }});
}

TEST(FileHelpersTest, EveryFailureLogsItsOneLineAndKeepsEverythingAsItWas)
{
    std::vector<FFailure> Rows;
    AddReaderFailures(Rows, "readStringFromFile", ExpectReadStringUntouched);
    AddReaderFailures(Rows, "readBytesFromFile", ExpectReadBytesUntouched);
    AddReaderFailures(Rows, "fileToBase64String", ExpectBase64Untouched);

    // The writer lambdas below capture Json and Bytes by reference and use them only when the rows
    // run, so both must live until the loop has ended.
    const FString Json(TEXT("{\"new\": 1}"));
    const TArray<uint8> Bytes = {1, 2, 3};
    AddWriterFailures(Rows, "writeStringToFile",
                      [&](EJSONDirectoryType Type, const std::string& Path)
                      { return UTesselBPLibrary::writeStringToFile(Type, Json, Text(Path)); });
    AddWriterFailures(Rows, "writeBytesToFile",
                      [&](EJSONDirectoryType Type, const std::string& Path)
                      { return UTesselBPLibrary::writeBytesToFile(Type, Bytes, Text(Path)); });
    // "AQID" decodes to the bytes 1, 2, 3, so the decoding step succeeds and the shared rows reach
    // the save.
    AddWriterFailures(
        Rows, "base64StringToFile",
        [](EJSONDirectoryType Type, const std::string& Path)
        { return UTesselBPLibrary::base64StringToFile(Type, FString(TEXT("AQID")), Text(Path)); });

    // The content is tested before the path, and decoding only once the directory is found.
    Rows.push_back(
        {"writeStringToFile: empty text",
         [](const FProject&)
         { EXPECT_FALSE(UTesselBPLibrary::writeStringToFile(Game, FString(), FString())); },
         [](const FProject&) { return std::string("JSON String is empty."); }});
    Rows.push_back(
        {"writeBytesToFile: no bytes",
         [](const FProject&)
         { EXPECT_FALSE(UTesselBPLibrary::writeBytesToFile(Game, TArray<uint8>(), FString())); },
         [](const FProject&) { return std::string("JSON Byte Array is empty."); }});
    Rows.push_back(
        {"base64StringToFile: empty text",
         [](const FProject&)
         { EXPECT_FALSE(UTesselBPLibrary::base64StringToFile(Game, FString(), FString())); },
         [](const FProject&) { return std::string("Base64String not set."); }});
    // The exclamation mark is outside the Base64 alphabet. The target is an existing file, so the
    // loop's content check also shows that a failed decode leaves it alone.
    Rows.push_back(
        {"base64StringToFile: not Base64",
         [](const FProject&)
         {
             EXPECT_FALSE(UTesselBPLibrary::base64StringToFile(Game, FString(TEXT("not base64!")),
                                                               FString(TEXT("data.json"))));
         },
         [](const FProject& P) { return "Base64 decode failed: " + P.At("data.json"); }});
    // Both the text and the directory are bad here. Only the directory may be reported, which
    // fixes the order of the two checks.
    Rows.push_back({"base64StringToFile: not Base64 into a missing directory",
                    [](const FProject&)
                    {
                        EXPECT_FALSE(UTesselBPLibrary::base64StringToFile(
                            Game, FString(TEXT("not base64!")), FString(TEXT("missing/x.bin"))));
                    },
                    [](const FProject& P) { return "Directory not exists: " + P.At("missing/"); }});

    for (const FFailure& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        // Each row gets its own project, so a file damaged or left behind by one row cannot affect
        // the next. The log capture is created after it and therefore goes away first.
        const FProject Project;
        TesselTest::FLogCapture Log;
        // Faults are local to Run, so the real file manager is installed again before the folder
        // is inspected below.
        Row.Run(Project);
        EXPECT_EQ(Lines(Log),
                  Row.Message ? ErrorLine(Row.Message(Project)) : std::vector<std::string>());
        EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "data.json"), OldContent);
        // The names come sorted, so the list can be compared as it is. A temporary file left by a
        // failed save would show up as an extra name.
        EXPECT_EQ(TesselTest::NamesIn(Project.Path()),
                  (std::vector<std::string>{"data.json", "dir"}));
        // Needed besides the check above because a writer given "dir/" could leave its temporary
        // file inside that folder.
        EXPECT_TRUE(std::filesystem::is_empty(Project.Path() / "dir"));
    }
}

// =================================================================================================
// Path resolution

TEST(FileHelpersTest, GameDirectoryPathsAreJoinedToTheProjectDirectoryAsText)
{
    const FProject Project;
    std::filesystem::create_directories(Project.Path() / "Saved" / "Pictures");
    TesselTest::FLogCapture Log;

    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Game, FString(TEXT("{}")),
                                                    FString(TEXT("Saved/data.json"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "Saved" / "data.json"), "{}");

    // Any value but E_ad, even one outside the enum, means the project directory.
    EXPECT_TRUE(UTesselBPLibrary::writeBytesToFile(static_cast<EJSONDirectoryType>(7),
                                                   BytesOf("png"),
                                                   FString(TEXT("Saved\\Pictures\\shot.png"))));
    FString Base64, Name;
    // The file was written with backslashes and is read with slashes and a "./" step, so both
    // spellings must lead to the same file. "png" is the bytes 70 6E 67, which encode to "cG5n".
    UTesselBPLibrary::fileToBase64String(Game, FString(TEXT("Saved/Pictures/./shot.png")), Base64,
                                         Name);
    EXPECT_TRUE(SameText(Name, FString(TEXT("shot.png"))));
    EXPECT_TRUE(SameText(Base64, FString(TEXT("cG5n"))));
    EXPECT_TRUE(Log.Lines().IsEmpty());

    // An absolute path is still appended to the project directory, not used as it is.
    const TesselTest::FTempDir Elsewhere;
    const std::string Outside = (Elsewhere.Path() / "x.json").string();
    // The file really exists at its absolute path, so a reader that used the path as it stands
    // would succeed and the test would notice.
    TesselTest::WriteFileBytes(Outside, "{}");
    FString Output(TEXT("kept"));
    UTesselBPLibrary::readStringFromFile(Game, Text(Outside), Output);
    // Outside starts with a slash and the project path already ends with one, so the first
    // character is dropped: "/tmp/a/x.json" is expected as the project path followed by
    // "tmp/a/x.json".
    EXPECT_EQ(Lines(Log), ErrorLine("File not found: " + Project.At(Outside.substr(1))));
    EXPECT_TRUE(SameText(Output, FString(TEXT("kept"))));
}

TEST(FileHelpersTest, ARelativeProjectDirectoryFollowsTheCurrentDirectory)
{
    const FProject Project;
    std::filesystem::create_directories(Project.Path() / "Game" / "Saved");
    // Declared after Project so that the current directory is restored before the temporary folder
    // is removed.
    const TesselTest::FScopedCurrentDir InProject(Project.Path());
    // Relative and without a closing slash: the helpers must supply the separator themselves.
    // Project's destructor later restores the directory that was set before the test.
    FPaths::SetProjectDir(FString(TEXT("Game")));
    TesselTest::FLogCapture Log;

    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Game, FString(TEXT("{}")),
                                                    FString(TEXT("Saved/data.json"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "Game" / "Saved" / "data.json"), "{}");
    FString Output;
    UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("missing.json")), Output);
    // Taken from the system rather than from Project.Path(), because the temporary folder may be
    // reached through a link and the current directory is reported with links resolved.
    const std::string Cwd = std::filesystem::current_path().string();
    EXPECT_EQ(Lines(Log), ErrorLine("File not found: " + Cwd + "/Game/missing.json"));
}

TEST(FileHelpersTest, AbsoluteDirectoryPathsResolveAgainstTheCurrentDirectory)
{
    const FProject Project;
    const TesselTest::FTempDir Work;
    const TesselTest::FScopedCurrentDir InWork(Work.Path());
    TesselTest::FLogCapture Log;

    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Absolute, FString(TEXT("[1]")),
                                                    FString(TEXT("rel.json"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Work.Path() / "rel.json"), "[1]");
    // Project is alive only to make this check possible: a file resolved against the wrong base
    // would land there.
    EXPECT_FALSE(std::filesystem::exists(Project.Path() / "rel.json"));

    FString Output;
    UTesselBPLibrary::readStringFromFile(Absolute, Text(Project.At("dir/../data.json")), Output);
    EXPECT_EQ(ToUTF8(Output), OldContent);

    FString Base64, Name;
    // The returned name is the last part of the path, "data.json", whatever steps come before it.
    UTesselBPLibrary::fileToBase64String(Absolute, Text(Project.At("dir/../data.json")), Base64,
                                         Name);
    EXPECT_TRUE(SameText(Name, FString(TEXT("data.json"))));
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

// =================================================================================================
// Round trips

TEST(FileHelpersTest, TextIsWrittenAsUtf8AndUtf16FilesReadBack)
{
    const FProject Project;
    TesselTest::FLogCapture Log;
    const FString Json(u"{\"name\": \"J\u00fcrgen \u2603 \U0001F600\"}");
    // The expected bytes are spelled out so the check does not depend on the converter being
    // tested. The three non-ASCII characters take two, three and four bytes, and the last is a
    // surrogate pair in the UTF-16 text above.
    const std::string Utf8 = "{\"name\": \"J\xc3\xbcrgen \xe2\x98\x83 \xf0\x9f\x98\x80\"}";

    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Game, Json, FString(TEXT("text.json"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "text.json"), Utf8) << "UTF-8, no mark";
    FString Output(TEXT("replaced"));
    UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("text.json")), Output);
    EXPECT_TRUE(SameText(Output, Json));

    // The same text as UTF-16 with a byte order mark, both byte orders.
    for (const bool bBigEndian : {false, true})
    {
        std::string Utf16 = bBigEndian ? "\xfe\xff" : "\xff\xfe";
        for (const TCHAR Unit : Json)
        {
            // Splits each 16-bit unit into bytes. The snowman, 0x2603, becomes 26 03 in big endian
            // and 03 26 in little endian. In a surrogate pair only the bytes within each unit
            // change places; the high unit still comes first.
            const char High = static_cast<char>(Unit >> 8), Low = static_cast<char>(Unit & 0xff);
            Utf16 += bBigEndian ? std::string{High, Low} : std::string{Low, High};
        }
        TesselTest::WriteFileBytes(Project.Path() / "utf16.json", Utf16);
        UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("utf16.json")), Output);
        EXPECT_TRUE(SameText(Output, Json)) << (bBigEndian ? "big endian" : "little endian");
    }

    // The new content is far shorter than the old, so bytes left over from the previous file would
    // show.
    EXPECT_TRUE(
        UTesselBPLibrary::writeStringToFile(Game, FString(TEXT("{}")), FString(TEXT("text.json"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "text.json"), "{}") << "replaced";
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

TEST(FileHelpersTest, ALongTextIsWrittenWithEveryPairWhole)
{
    // Long text is encoded a piece at a time: a surrogate pair across any piece boundary is
    // still one four-byte character, and the file reads back as the text.
    const FProject Project;
    TesselTest::FLogCapture Log;
    FString Json;
    std::string Utf8;
    for (int32 Index = 0; Index < 200000; ++Index)
    {
        // Two rounds add three units, a pair and an "a", so high surrogates sit at multiples of
        // three. 65535 is 3 * 21845, which puts the pair across units 65535 and 65536, on either
        // side of the 64K boundary. The whole text has 300000 units and 500000 bytes.
        const bool bPair = Index % 2 == 0; // a high surrogate at unit 65535
        Json += bPair ? FString(u"\U0001F600") : FString(TEXT("a"));
        Utf8 += bPair ? "\xf0\x9f\x98\x80" : "a";
    }
    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Game, Json, FString(TEXT("long.json"))));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both half-megabyte strings on a
    // mismatch.
    EXPECT_TRUE(TesselTest::ReadFileBytes(Project.Path() / "long.json") == Utf8);
    FString Output;
    UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("long.json")), Output);
    EXPECT_TRUE(SameText(Output, Json));
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

TEST(FileHelpersTest, EveryByteValueSurvivesBytesAndBase64)
{
    const FProject Project;
    TesselTest::FLogCapture Log;
    TArray<uint8> All;
    for (int32 Value = 0; Value < 256; ++Value)
    {
        All.Add(static_cast<uint8>(Value));
    }

    EXPECT_TRUE(UTesselBPLibrary::writeBytesToFile(Game, All, FString(TEXT("all.bin"))));
    // Starts with a stray byte to show that a successful read replaces the array and does not
    // append to it.
    TArray<uint8> Read = {9};
    UTesselBPLibrary::readBytesFromFile(Game, FString(TEXT("all.bin")), Read);
    EXPECT_EQ(Read, All);

    FString Base64, Name;
    // 256 bytes are 85 groups of three and one left over, so the encoded text ends in padding and
    // the way back has to handle it.
    UTesselBPLibrary::fileToBase64String(Game, FString(TEXT("all.bin")), Base64, Name);
    EXPECT_TRUE(SameText(Name, FString(TEXT("all.bin"))));
    EXPECT_TRUE(UTesselBPLibrary::base64StringToFile(Game, Base64, FString(TEXT("dir/copy.bin"))));
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "dir" / "copy.bin"),
              TesselTest::ReadFileBytes(Project.Path() / "all.bin"));

    // Over an existing file, its content is replaced.
    EXPECT_TRUE(UTesselBPLibrary::base64StringToFile(Game, FString(TEXT("AAE=")),
                                                     FString(TEXT("data.json"))));
    // "AAE=" decodes to the two bytes 0 and 1. The length is given because the first byte is a
    // zero, at which a plain literal would end.
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "data.json"), std::string("\0\1", 2));
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

TEST(FileHelpersTest, AnEmptyFileReadsAsNothingWithoutAMessage)
{
    const FProject Project;
    TesselTest::WriteFileBytes(Project.Path() / "empty.json", "");
    TesselTest::FLogCapture Log;

    // An empty file is a success, not a failure: the outputs are cleared here, whereas the failing
    // reads above must leave them alone. The file name is still reported.
    FString Output(TEXT("previous"));
    UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("empty.json")), Output);
    EXPECT_TRUE(Output.IsEmpty());
    TArray<uint8> Bytes = {1};
    UTesselBPLibrary::readBytesFromFile(Game, FString(TEXT("empty.json")), Bytes);
    EXPECT_TRUE(Bytes.IsEmpty());
    FString Base64(TEXT("previous")), Name;
    UTesselBPLibrary::fileToBase64String(Game, FString(TEXT("empty.json")), Base64, Name);
    EXPECT_TRUE(Base64.IsEmpty());
    EXPECT_TRUE(SameText(Name, FString(TEXT("empty.json"))));
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

TEST(FileHelpersTest, ALargeFileRoundTripsWhole)
{
    const FProject Project;
    TesselTest::FLogCapture Log;
    TArray<uint8> Large;
    // 50331649 bytes, one more than a multiple of three, so the Base64 text ends in a padded
    // group. The array starts out uninitialized, and the loop below must set each byte before it
    // is used.
    Large.SetNumUninitialized(48 * 1024 * 1024 + 1);
    uint32 State = 12345;
    for (uint8& Byte : Large)
    {
        // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps by
        // definition, and the top byte is taken because the low bits of such a generator repeat
        // after short cycles.
        State = State * 1664525u + 1013904223u;
        Byte = static_cast<uint8>(State >> 24);
    }

    EXPECT_TRUE(UTesselBPLibrary::writeBytesToFile(Game, Large, FString(TEXT("large.bin"))));
    TArray<uint8> Read;
    UTesselBPLibrary::readBytesFromFile(Game, FString(TEXT("large.bin")), Read);
    EXPECT_TRUE(Read == Large);

    FString Base64, Name;
    UTesselBPLibrary::fileToBase64String(Game, FString(TEXT("large.bin")), Base64, Name);
    // Each started group of three bytes gives four characters: (50331649 + 2) / 3 is 16777217,
    // times 4 is 67108868.
    EXPECT_EQ(Base64.Len(), (Large.Num() + 2) / 3 * 4);
    EXPECT_TRUE(UTesselBPLibrary::base64StringToFile(Game, Base64, FString(TEXT("copy.bin"))));
    // Emptied so that the comparison below can only pass on what the second read delivers, not on
    // the bytes still held from the first.
    Read.Empty();
    UTesselBPLibrary::readBytesFromFile(Game, FString(TEXT("copy.bin")), Read);
    EXPECT_TRUE(Read == Large);

    // The Base64 text is itself tens of megabytes of text through the string functions.
    EXPECT_TRUE(UTesselBPLibrary::writeStringToFile(Game, Base64, FString(TEXT("large.txt"))));
    FString Loaded;
    UTesselBPLibrary::readStringFromFile(Game, FString(TEXT("large.txt")), Loaded);
    EXPECT_TRUE(Loaded.Equals(Base64, ESearchCase::CaseSensitive));
    EXPECT_TRUE(Log.Lines().IsEmpty());
}

// The engine's file manager has no way to follow a link, so a save replaces the link itself with
// the new file; the file it led to keeps its content.
TEST(FileHelpersTest, WritersReplaceALinkWithTheNewFile)
{
    const FProject Project;
    std::filesystem::create_directory(Project.Path() / "Saved");
    std::filesystem::create_directory(Project.Path() / "synced");
    const std::filesystem::path Link = Project.Path() / "Saved" / "config.json";
    const std::filesystem::path Real = Project.Path() / "synced" / "config.json";
    const FString Path(TEXT("Saved/config.json"));
    // One entry for each writer. The lambdas capture Path by reference, and Written is what the
    // file must then hold; "W10=" decodes to "[]".
    const struct
    {
        std::function<bool()> Write;
        std::string Written;
    } Writes[] = {
        {[&] { return UTesselBPLibrary::writeStringToFile(Game, FString(TEXT("{}")), Path); },
         "{}"},
        {[&] { return UTesselBPLibrary::writeBytesToFile(Game, BytesOf("{\"a\":1}"), Path); },
         "{\"a\":1}"},
        {[&] { return UTesselBPLibrary::base64StringToFile(Game, FString(TEXT("W10=")), Path); },
         "[]"},
    };
    TesselTest::FLogCapture Log;
    for (const auto& Write : Writes)
    {
        SCOPED_TRACE(Write.Written);
        // Removes the link or the file that replaced it in the previous round, never the link's
        // target. In the first round there is nothing to remove, which is not an error.
        std::filesystem::remove(Link);
        // A relative link target is resolved from the folder that holds the link, so it leads from
        // Saved to synced.
        std::filesystem::create_symlink("../synced/config.json", Link);
        TesselTest::WriteFileBytes(Real, OldContent);
        EXPECT_TRUE(Write.Write());
        EXPECT_FALSE(std::filesystem::is_symlink(Link));
        EXPECT_EQ(TesselTest::ReadFileBytes(Link), Write.Written);
        EXPECT_EQ(TesselTest::ReadFileBytes(Real), OldContent);
        EXPECT_EQ(TesselTest::NamesIn(Project.Path() / "Saved"),
                  std::vector<std::string>{"config.json"});
    }
    EXPECT_TRUE(Log.Lines().IsEmpty());
}
} // namespace
