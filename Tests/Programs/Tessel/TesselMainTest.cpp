// The built-in example graph and tessel print.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace TesselCommandTest;

namespace
{
/// tessel print of a file in.json holding Content (none when Content is null), in a new folder.
FCommandResult RunPrint(const char* Content, const std::vector<std::string>& Options)
{
    // The folder is new for each call and goes when the function returns, so a case cannot pick up
    // the in.json of the case before it. The child is done by then, since its exit code is part of
    // what RunTessel returns.
    TesselTest::FTempDir Dir;
    // Null and "" are different inputs: null leaves the folder empty, which tests the missing
    // file, while "" makes a file of no bytes, which fails to parse at 1:1.
    if (Content)
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the child opens it. Content is written as a C string, so it ends at its
        // first NUL.
        std::ofstream(Dir.Path() / "in.json", std::ios::binary) << Content;
    }
    std::vector<std::string> Args{"print", "in.json"};
    Args.insert(Args.end(), Options.begin(), Options.end());
    return RunTessel(Args, Dir.Path());
}
} // namespace

TEST(TesselMainTest, ExampleRunsTheRoundTripInATemporaryProject)
{
    TesselTest::FTempDir Dir;
    // TMPDIR gets a folder of its own below the working folder, so that an empty folder afterwards
    // shows that the run removed its temporary project.
    const std::filesystem::path Temp = Dir.Path() / "tmp";
    std::filesystem::create_directory(Temp);
    const FCommandResult Result = RunTessel({}, Dir.Path(), {"TMPDIR=" + Temp.string()});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(Result.Stderr,
              "tessel: ran the built-in example graph, Examples/RoundTrip.json of the Tessel\n"
              "sources, in a temporary project directory (now removed). Run it yourself with\n"
              "'tessel run Examples/RoundTrip.json --trace'; 'tessel help' lists the commands.\n");
    EXPECT_TRUE(LogLines(Result).empty());
    // Each value is condensed JSON, so a text output keeps its quotes and escapes, and the pairs
    // are compared in order. Weight reads 0.10000000149011612 because that is 0.1 held as a 32-bit
    // float and widened to a double, while ratio, 0.25, is exact in binary and stays as written.
    const std::vector<std::pair<std::string, std::string>> Expected = {
        {"sampleWritten", "true"},
        {"sampleText",
         R"("showData({\"name\": \"Tessel\", \"version\": 1, \"ratio\": 0.25, )"
         R"(\"tags\": [\"json\", \"blueprint\"], \"nested\": {\"enabled\": true}});")"},
        {"parsedOk", "true"},
        {"parsed", R"({"JsonObject":{"name":"Tessel","version":1,"ratio":0.25,)"
                   R"("tags":["json","blueprint"],"nested":{"enabled":true}},)"
                   R"("PaddingPrefix":"showData(","PaddingSuffix":");"})"},
        {"changedNumbers", R"({"version":2,"ratio":0.25})"},
        {"rebuiltText", R"("{\"tags\": [\"json\",\"blueprint\"],\"nested\":{\"enabled\": true},)"
                        R"(\"name\": \"Tessel\",\"version\": 2,\"ratio\": 0.25}")"},
        {"parsedText", R"("showData({\"name\": \"Tessel\",\"version\": 1,\"ratio\": 0.25,)"
                       R"(\"tags\": [\"json\",\"blueprint\"],\"nested\":{\"enabled\": true}});")"},
        {"changedWritten", "true"},
        {"readBack", R"("{\"tags\": [\"json\",\"blueprint\"],\"nested\":{\"enabled\": true},)"
                     R"(\"name\": \"Tessel\",\"version\": 2,\"ratio\": 0.25}")"},
        {"itemText", R"("{\"Name\": \"lantern\",\"Count\": 3,\"Weight\": 0.10000000149011612,)"
                     R"(\"Tags\": [\"light\",\"brass\"],\"Kind\": 3,)"
                     R"(\"Position\":{\"X\": 1,\"Y\": 2.5,\"Z\": -3}}")"},
        {"itemCopy",
         R"({"Name":"lantern","Count":3,"Weight":0.10000000149011612,)"
         R"("Tags":["light","brass"],"Kind":"E_Object","Position":{"X":1,"Y":2.5,"Z":-3}})"},
    };
    EXPECT_EQ(CondensedOutputs(Result), Expected);
    // The temporary project goes when the example is done.
    EXPECT_TRUE(std::filesystem::is_empty(Temp));

    // The built-in graph is the example file.
    TesselTest::FTempDir Project;
    // The file run gets an explicit project folder, unlike the run without arguments. Equal
    // standard output from both ties the built-in graph to the file on disk, so changing one
    // without the other shows here.
    const FCommandResult FromFile = RunTessel(
        {"run", TESSEL_EXAMPLES_DIR "/RoundTrip.json", "--project", Project.Path().string()},
        Dir.Path());
    EXPECT_EQ(FromFile.ExitCode, 0) << FromFile.Stderr;
    EXPECT_EQ(FromFile.Stdout, Result.Stdout);

    // Run from the source tree without --project, the example leaves Examples/ as it was.
    const auto ListExamples = []
    {
        std::vector<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(TESSEL_EXAMPLES_DIR))
        {
            Names.push_back(Entry.path().filename().string());
        }
        // The order of directory_iterator is unspecified, so the names are sorted to make two
        // listings comparable.
        std::sort(Names.begin(), Names.end());
        return Names;
    };
    // The listing has to be taken before the run in the source folder. That graph writes files, as
    // its sampleWritten and changedWritten outputs show, and without --project they must land
    // under TMPDIR and be removed, not stay beside the example.
    const std::vector<std::string> Before = ListExamples();
    const FCommandResult InPlace = RunTessel({"run", "Examples/RoundTrip.json"}, TESSEL_SOURCE_DIR,
                                             {"TMPDIR=" + Temp.string()});
    EXPECT_EQ(InPlace.ExitCode, 0) << InPlace.Stderr;
    EXPECT_EQ(InPlace.Stdout, Result.Stdout);
    EXPECT_EQ(ListExamples(), Before);
    EXPECT_TRUE(std::filesystem::is_empty(Temp));
}

TEST(TesselMainTest, TraceWritesEachNodeWithItsInputsAndOutputsToStandardError)
{
    TesselTest::FTempDir Dir;
    // The first node stores its map in the variable numbers, which the second takes through
    // "from". The third has an empty filePath, so it logs an error, and its output is bound to
    // text, a variable declared with the value "kept".
    std::ofstream(Dir.Path() / "graph.json") << R"({
        "variables": {"text": {"type": "FString", "value": "kept"}},
        "nodes": [
            {"call": "MakeMapNumber", "in": {"Key": "a", "Value": 1.5},
             "out": {"ReturnValue": "numbers"}},
            {"call": "MakeJson_Object", "from": {"NumberMap": "numbers"}},
            {"call": "readStringFromFile", "in": {"directoryType": "E_gd", "filePath": ""},
             "out": {"JSON_String": "text"}}],
        "outputs": ["numbers", "text"]})";
    // The same graph runs without and with --trace, so that whatever differs comes from the option
    // alone. The option stands before the file name here, while the example's own message puts it
    // after.
    const FCommandResult Plain = RunTessel({"run", "graph.json"}, Dir.Path());
    const FCommandResult Traced = RunTessel({"run", "--trace", "graph.json"}, Dir.Path());
    ASSERT_EQ(Traced.ExitCode, 0) << Traced.Stderr;
    // Standard output stays the one document.
    EXPECT_EQ(Traced.Stdout, Plain.Stdout);
    // The log line goes to standard error without --trace as well. In the trace it falls between
    // the inputs and the output of node 2, which fixes the order: inputs are written before the
    // node runs, outputs after it.
    EXPECT_EQ(Plain.Stderr, "LogTemp: Error: Tessel: FilePath not set.\n");
    // Inputs that the graph leaves unset are traced too, with their empty defaults:
    // MakeJson_Object is given NumberMap alone, yet its other maps show as {} and its arrays as
    // []. The failed read leaves "kept" as the output of node 2.
    EXPECT_EQ(Traced.Stderr, "node 0: MakeMapNumber\n"
                             "  in  Key = \"a\"\n"
                             "  in  Value = 1.5\n"
                             "  out ReturnValue = {\"a\":1.5}\n"
                             "node 1: MakeJson_Object\n"
                             "  in  ObjectMap = {}\n"
                             "  in  BoolMap = {}\n"
                             "  in  NumberMap = {\"a\":1.5}\n"
                             "  in  StringMap = {}\n"
                             "  in  ObjectArray = []\n"
                             "  in  BoolArray = []\n"
                             "  in  NumberArray = []\n"
                             "  in  StringArray = []\n"
                             "  out ReturnValue = {\"JsonObject\":{\"a\":1.5}}\n"
                             "node 2: readStringFromFile\n"
                             "  in  directoryType = \"E_gd\"\n"
                             "  in  filePath = \"\"\n"
                             "LogTemp: Error: Tessel: FilePath not set.\n"
                             "  out JSON_String = \"kept\"\n");
}

TEST(TesselMainTest, PrintReformatsWhatParses)
{
    // Printed is the whole of standard output, final newline included. With --padding the text
    // around the object survives, spaces too, but the line break between "cb(" and "{" does not. A
    // leading byte order mark is dropped, and 0.1 comes out with 17 significant digits as
    // 0.10000000000000001.
    const struct
    {
        const char* Content;
        std::vector<std::string> Options;
        const char* Printed;
    } Cases[] = {
        {"{\"a\":[1,2],\"b\":\"x\"}", {}, "{\n\t\"a\": [ 1, 2 ],\n\t\"b\": \"x\"\n}\n"},
        {"{\"a\":[1,2],\"b\":\"x\"}", {"--compact"}, "{\"a\": [ 1, 2 ],\"b\": \"x\"}\n"},
        {" cb({\"a\":1}); ", {"--padding"}, " cb({\n\t\"a\": 1\n}); \n"},
        {"cb(\n{\"a\":1});", {"--compact", "--padding"}, "cb({\"a\": 1});\n"},
        // An array root is printed whole, in order, in the plug-in's layout of an array.
        {"[1,\"s\",{\"b\":true},null,[2],false]",
         {"--compact"},
         "[ 1,\"s\",{\"b\": true},null,[ 2 ],false ]\n"},
        {"[[1,2],[3,4]]", {}, "[\n\t[ 1, 2 ],\n\t[ 3, 4 ]\n]\n"},
        {"[]", {}, "[]\n"},
        {"[0.1]", {"--compact"}, "[ 0.10000000000000001 ]\n"},
        {"\xEF\xBB\xBF{\"\xC3\xA9\":0.1}", {"--compact"}, "{\"\xC3\xA9\": 0.10000000000000001}\n"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunPrint(Case.Content, Case.Options);
        EXPECT_EQ(Result.ExitCode, 0) << Case.Content << Result.Stderr;
        EXPECT_EQ(Result.Stdout, Case.Printed) << Case.Content;
        EXPECT_EQ(Result.Stderr, "");
    }
}

TEST(TesselMainTest, PrintAsGraphGivesThePlugInsRoundTripAndCountsWhatItDropped)
{
    // Said is the whole of standard error. In the first case null and [2] are lost, hence 2 of 6,
    // and the rest comes back grouped by kind: object, string, boolean, number. An array that
    // keeps nothing prints as {}, and 0.1 passes through a 32-bit float. The object root keeps its
    // nested null and gets no message.
    const struct
    {
        const char* Content;
        const char* Printed;
        const char* Said;
    } Cases[] = {
        {"[1,\"s\",{\"b\":true},null,[2],false]", "[{\"b\": true},\"s\",false, 1 ]\n",
         "tessel print: in.json: the round trip dropped 2 of the 6 elements of the root array\n"},
        {"[[1,2],[3,4]]", "{}\n",
         "tessel print: in.json: the round trip dropped 2 of the 2 elements of the root array\n"},
        {"[]", "{}\n",
         "tessel print: in.json: the round trip dropped 0 of the 0 elements of the root array\n"},
        {"[0.1]", "[ 0.10000000149011612 ]\n",
         "tessel print: in.json: the round trip dropped 0 of the 1 elements of the root array\n"},
        {"{\"a\":[null]}", "{\"a\": [ null ]}\n", ""},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunPrint(Case.Content, {"--compact", "--as-graph"});
        // Dropped elements are reported but are no failure, so the exit code stays 0 even when the
        // whole root array is lost.
        EXPECT_EQ(Result.ExitCode, 0) << Case.Content;
        EXPECT_EQ(Result.Stdout, Case.Printed) << Case.Content;
        EXPECT_EQ(Result.Stderr, Case.Said) << Case.Content;
    }
}

// Output goes out in pieces; a character outside the basic plane is two UTF-16 units, and a piece
// that ends between them must not split it. The compact text is cut into pieces of 16384 units,
// and the string's faces start at an odd unit here.
TEST(TesselMainTest, PrintKeepsCharactersThatCrossPiecesWhole)
{
    std::string Faces;
    // The faces make 70000 * 4 = 280000 bytes of UTF-8 and 140000 UTF-16 units, so the printed
    // text spans several pieces of 16384 units.
    for (int Index = 0; Index < 70000; ++Index) // past a chunk of the input read at a time
    {
        Faces += "\xF0\x9F\x98\x80"; // U+1F600
    }
    // "xy" sets the offset. The compact output has 13 units before the first face, counting the
    // space added after the colon, so each face starts at an odd unit and a cut at 16384 falls
    // between the two halves of one. Changing the length of the prefix by one would move the cuts
    // to whole characters and test nothing.
    const std::string Content = "{\"a\":[\"xy\",\"" + Faces + "\"]}";
    const FCommandResult Compact = RunPrint(Content.c_str(), {"--compact"});
    EXPECT_EQ(Compact.ExitCode, 0) << Compact.Stderr;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both strings of 280000 bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Compact.Stdout == "{\"a\": [\"xy\",\"" + Faces + "\"]}\n");
    const FCommandResult Pretty = RunPrint(Content.c_str(), {});
    EXPECT_EQ(Pretty.ExitCode, 0) << Pretty.Stderr;
    // In the indented layout 21 units come before the first face, an odd number again.
    EXPECT_TRUE(Pretty.Stdout == "{\n\t\"a\": [\n\t\t\"xy\",\n\t\t\"" + Faces + "\"\n\t]\n}\n");
}

TEST(TesselMainTest, PrintExitsWithOneWhenTheFileCannotBeReadOrParsed)
{
    // Places are line:column, both counted from 1: in {"a" 1} the 1 stands at column 6. Message is
    // a prefix of standard error, so an entry that ends after the place, such as "in.json:1:9: ",
    // fixes where the fault is but not its wording. A plain 5 gets no hint about --padding, as it
    // does not look like a wrapper.
    const struct
    {
        const char* Content;
        std::vector<std::string> Options;
        const char* Message;
    } Cases[] = {
        {"{\"a\" 1}", {}, "in.json:1:6: Expected ':' after the field name\n"},
        {"x\ny({\"a\" 1});", {"--padding"}, "in.json:2:8: Expected ':' after the field name\n"},
        // Text that starts like a wrapper around an object points at the option that cuts it off.
        {"cb({\"a\":1});",
         {},
         "in.json:1:1: The root must be an object or an array (for JSON with padding, add "
         "--padding)\n"},
        {"\xEF\xBB\xBF\n jsonp({});",
         {},
         "in.json:2:2: The root must be an object or an array (for JSON with padding, add "
         "--padding)\n"},
        {"", {}, "in.json:1:1: "},
        {"{\"a\":1} {}", {}, "in.json:1:9: "},
        {"5", {}, "in.json:1:1: The root must be an object or an array\n"},
        {nullptr, {}, "in.json: no such file\n"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunPrint(Case.Content, Case.Options);
        EXPECT_EQ(Result.ExitCode, 1) << Case.Message;
        // One line, from its start.
        EXPECT_EQ(Result.Stderr.rfind(Case.Message, 0), 0u) << Result.Stderr;
        // Exactly one newline means that nothing follows the message, which the prefix comparison
        // alone would let through.
        EXPECT_EQ(std::count(Result.Stderr.begin(), Result.Stderr.end(), '\n'), 1) << Result.Stderr;
        EXPECT_EQ(Result.Stdout, "");
    }
}

// A file is parsed as it is read, a window at a time: a fault far into it, after many lines or on
// one long line, is placed counting all the text before it.
TEST(TesselMainTest, PrintPlacesAFaultFarIntoAFile)
{
    std::string Lines = "[\n";
    std::string Line = "[";
    // Lines gets a line break after each element and Line none, so one tests the line count and
    // the other the column count.
    for (int32 Index = 0; Index < 70000; ++Index)
    {
        Lines += "1,\n";
        Line += "1,";
    }
    for (const auto& Case : {std::pair{Lines + "  x]", "in.json:70002:3: Expected a value\n"},
                             std::pair{Line + "x]", "in.json:1:140002: Expected a value\n"}})
    {
        const FCommandResult Result = RunPrint(Case.first.c_str(), {});
        EXPECT_EQ(Result.ExitCode, 1);
        EXPECT_EQ(Result.Stderr, Case.second);
    }
}

TEST(TesselMainTest, PrintReadsStandardInputLikeAFilter)
{
    TesselTest::FTempDir Dir;
    const std::string Input = (Dir.Path() / "in.json").string();
    std::ofstream(Input, std::ios::binary) << "{\"a\":[1,2]}";
    const char* const Printed = "{\n\t\"a\": [ 1, 2 ]\n}\n";
    // "-", no file at all and /dev/stdin must behave alike, though the last is an ordinary path to
    // open.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"print", "-"}, {"print"}, {"print", "/dev/stdin"}})
    {
        // Input becomes the child's standard input; the empty second name leaves standard output
        // captured.
        const FCommandResult Result = RunTessel(Args, Dir.Path(), {}, TESSEL_COMMAND, {Input, ""});
        EXPECT_EQ(Result.ExitCode, 0) << Args.back() << Result.Stderr;
        EXPECT_EQ(Result.Stdout, Printed) << Args.back();
        EXPECT_EQ(Result.Stderr, "");
    }

    // What does not parse is described at its place in standard input, which was read once.
    std::ofstream(Input, std::ios::binary) << "{\n\"a\" 1}";
    const FCommandResult Bad =
        RunTessel({"print", "-"}, Dir.Path(), {}, TESSEL_COMMAND, {Input, ""});
    EXPECT_EQ(Bad.ExitCode, 1);
    EXPECT_EQ(Bad.Stderr, "<stdin>:2:5: Expected ':' after the field name\n");
}

// A pipe cannot be read twice, yet costs no more memory than the same file named.
TEST(TesselMainTest, APipedPrintPeaksNoHigherThanTheFileNamed)
{
    TesselTest::FTempDir Dir;
    // This is 16 MiB, large enough for a second copy of the text to stand out against the
    // program's own memory.
    constexpr size_t Size = 16 << 20;
    {
        std::ofstream Big(Dir.Path() / "big.json", std::ios::binary);
        Big << "[";
        const std::string Piece = "{\"name\": \"a piece of text\", \"values\": [1.5, 2, 3]},";
        // Written starts at 1 for the "[" already there. The loop ends at the first total of at
        // least Size, so the file may run over by less than one piece.
        for (size_t Written = 1; Written < Size; Written += Piece.size())
        {
            Big << Piece;
        }
        // Every piece ends with a comma, so the array needs one more element before it closes; {}
        // supplies it.
        Big << "{}]";
    }
    // Output goes to /dev/null in both runs, so printing costs the same and this process does not
    // hold the text.
    const FCommandResult Named =
        RunTessel({"print", "big.json"}, Dir.Path(), {}, TESSEL_COMMAND, {"", "/dev/null"});
    // The shell is the program here. A pipeline's exit status is that of its last command, so
    // Piped.ExitCode is the status of print and not of cat. The single quotes keep a command path
    // with spaces in one piece.
    const FCommandResult Piped = RunTessel(
        {"-c", "cat big.json | '" TESSEL_COMMAND "' print > /dev/null"}, Dir.Path(), {}, "/bin/sh");
    EXPECT_EQ(Named.ExitCode, 0);
    EXPECT_EQ(Piped.ExitCode, 0) << Piped.Stderr;
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own memory would dwarf the difference
    // The margin is a quarter of the file: 16777216 / 1024 / 4 = 4096 KiB. Holding the piped text
    // whole would add about 16384 KiB and fail.
    EXPECT_LT(Piped.PeakKiB, Named.PeakKiB + static_cast<long>(Size / 1024 / 4)) << Named.PeakKiB;
#endif
}

TEST(TesselMainTest, PrintWithoutAFileRefusesATerminal)
{
    TesselTest::FTempDir Dir;
    // A pseudo-terminal stands in for a user's terminal. O_NOCTTY keeps it from becoming the
    // test's controlling terminal, and grantpt and unlockpt must both succeed before the other
    // end, named by ptsname, can be opened.
    const int Terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(Terminal, 0);
    ASSERT_EQ(grantpt(Terminal), 0);
    ASSERT_EQ(unlockpt(Terminal), 0);
    const FCommandResult Result =
        RunTessel({"print"}, Dir.Path(), {}, TESSEL_COMMAND, {ptsname(Terminal), ""});
    // This end stays open until the child has finished; closing it earlier would hang up the
    // terminal that the child has as its input.
    close(Terminal);
    // Exit code 2 marks a wrong command line, as opposed to 1 for input that cannot be read or
    // parsed.
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Stderr, "tessel print: needs a FILE, or input on standard input\n");
}

TEST(TesselMainTest, PrintTellsAMissingFileADirectoryAndAnUnreadableFileApart)
{
    TesselTest::FTempDir Dir;
    std::filesystem::create_directory(Dir.Path() / "folder");
    const std::filesystem::path Locked = Dir.Path() / "locked.json";
    std::ofstream(Locked) << "{}";
    std::filesystem::permissions(Locked, std::filesystem::perms::none);
    // The three files fail for different reasons, and the message must name the right one. They
    // are made in Dir by hand because RunPrint can only offer a regular, readable in.json.
    struct
    {
        const char* File;
        const char* Message;
    } Cases[] = {
        {"missing.json", "missing.json: no such file\n"},
        {"folder", "folder: is a directory, not a file\n"},
        {"locked.json", "locked.json: permission denied, the file cannot be read\n"},
    };
    for (const auto& Case : Cases)
    {
        if (geteuid() == 0 && std::string(Case.File) == "locked.json")
        {
            continue; // the superuser reads any file
        }
        const FCommandResult Result = RunTessel({"print", Case.File}, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 1) << Case.File;
        EXPECT_EQ(Result.Stderr, Case.Message);
        EXPECT_EQ(Result.Stdout, "");
    }
}

TEST(TesselMainTest, AFailedWriteToStandardOutputIsAnError)
{
    TesselTest::FTempDir Dir;
    std::ofstream(Dir.Path() / "in.json", std::ios::binary) << "{\"a\":1}";
    // /dev/full can be opened, but writes to it fail with ENOSPC, whose text ends the message. The
    // commands themselves are in order, so exit code 1 comes from the lost output alone.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"print", "in.json"}, {"functions"}, {"--help"}})
    {
        const FCommandResult Result =
            RunTessel(Args, Dir.Path(), {}, TESSEL_COMMAND, {"", "/dev/full"});
        EXPECT_EQ(Result.ExitCode, 1) << Args[0];
        EXPECT_EQ(Result.Stderr,
                  "tessel: cannot write to standard output: No space left on device\n");
    }
}

TEST(TesselMainTest, PrintSaysWhatItsLayoutIs)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunTessel({"print", "--help"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 0);
    // The third part contains a line break, so rewrapping that paragraph of the help breaks this
    // test even if its words stay.
    for (const char* Part :
         {"one tab per level", "%.17g", "The root must be an\nobject or an array"})
    {
        EXPECT_NE(Result.Stdout.find(Part), std::string::npos) << Part;
    }
}

// A document refused for its depth is refused as soon as reading comes to the container too many,
// without reading the rest (64 MiB of "[" here, refused at the 513th, in less memory than the
// file's size, the program's own libraries included; before, the whole file was held about six
// times over). Brackets in strings do not count.
TEST(TesselMainTest, PrintRefusesADeepDocumentWithoutReadingItAll)
{
    TesselTest::FTempDir Dir;
    constexpr size_t Size = 64 << 20;
    {
        // Written in pieces: the child's peak counts this process's own before it starts.
        std::ofstream Deep(Dir.Path() / "deep.json", std::ios::binary);
        // One piece of 65536 brackets is written 1024 times to make 64 MiB.
        const std::string Piece(1 << 16, '[');
        for (size_t Written = 0; Written < Size; Written += Piece.size())
        {
            Deep << Piece;
        }
    }
    const FCommandResult Result = RunTessel({"print", "deep.json"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 1);
    // All brackets are on one line, so the column equals the depth: 512 open containers are
    // accepted, the next is not.
    EXPECT_EQ(Result.Stderr, "deep.json:1:513: Nesting too deep\n");
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own memory would dwarf the figure
    // The bound is 65536 KiB, the size of the file, so reading it whole into memory would already
    // exceed it.
    EXPECT_LT(Result.PeakKiB, static_cast<long>(Size / 1024));
#endif

    const std::string Brackets(1000, '[');
    // Printed holds the expected standard error, and null means that the content must parse. The
    // second case has an escaped quote, which must not end the string, and an escaped backslash
    // before the quote that does. In the fourth, six characters precede the brackets and the outer
    // array is the first level, so the 512th bracket is the one too many, at column 6 + 512 = 518.
    const struct
    {
        std::string Content;
        const char* Printed;
    } Cases[] = {
        {"{\"s\":\"" + Brackets + "\"}", nullptr},
        {"{\"s\":\"\\\"" + Brackets + "\\\\\",\"t\":\"" + Brackets + "\"}", nullptr},
        {std::string(512, '[') + std::string(512, ']'), nullptr},
        {"[\"\\\\\"," + Brackets, "in.json:1:518: Nesting too deep\n"},
        {"[\"\\\\\"" + Brackets, "in.json:1:6: Expected ',' or ']'\n"}, // the first fault
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Other = RunPrint(Case.Content.c_str(), {"--compact"});
        EXPECT_EQ(Other.ExitCode, Case.Printed ? 1 : 0) << Case.Content << Other.Stderr;
        EXPECT_EQ(Other.Stderr, Case.Printed ? Case.Printed : "") << Case.Content;
    }
}

TEST(TesselMainTest, APlugInThatCannotBeLoadedIsAnInternalFailure)
{
    // The module manager looks for the plug-in beside the program; a copy of the program
    // elsewhere finds none.
    TesselTest::FTempDir Dir;
    const std::filesystem::path Copy = Dir.Path() / "tessel";
    // copy_file copies the permissions too, so the copy can be executed.
    std::filesystem::copy_file(TESSEL_COMMAND, Copy);
    const FCommandResult Result = RunTessel({"functions"}, Dir.Path(), {}, Copy.string());
    // Exit code 3 sets a broken installation apart from bad input, 1, and a bad command line, 2.
    EXPECT_EQ(Result.ExitCode, 3);
    // The message is searched for, not compared whole, which leaves room for other lines on
    // standard error.
    EXPECT_NE(Result.Stderr.find("tessel: the plug-in module Tessel could not be loaded\n"),
              std::string::npos)
        << Result.Stderr;
    EXPECT_EQ(Result.Stdout, "");
}
