// The built-in example graph and tessel print.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace TesselCommandTest;

namespace
{
/// tessel print of a file in.json holding Content (none when Content is null), in a new folder.
FCommandResult RunPrint(const char* Content, const std::vector<std::string>& Options)
{
    TesselTest::FTempDir Dir;
    if (Content)
    {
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
    const std::filesystem::path Temp = Dir.Path() / "tmp";
    std::filesystem::create_directory(Temp);
    const FCommandResult Result = RunTessel({}, Dir.Path(), {"TMPDIR=" + Temp.string()});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(Result.Stderr,
              "tessel: ran the built-in example graph, Examples/RoundTrip.json of the Tessel\n"
              "sources, in a temporary project directory (now removed). Run it yourself with\n"
              "'tessel run Examples/RoundTrip.json --trace'; 'tessel help' lists the commands.\n");
    EXPECT_TRUE(LogLines(Result).empty());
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
        std::sort(Names.begin(), Names.end());
        return Names;
    };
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
    std::ofstream(Dir.Path() / "graph.json") << R"({
        "variables": {"text": {"type": "FString", "value": "kept"}},
        "nodes": [
            {"call": "MakeMapNumber", "in": {"Key": "a", "Value": 1.5},
             "out": {"ReturnValue": "numbers"}},
            {"call": "MakeJson_Object", "from": {"NumberMap": "numbers"}},
            {"call": "readStringFromFile", "in": {"directoryType": "E_gd", "filePath": ""},
             "out": {"JSON_String": "text"}}],
        "outputs": ["numbers", "text"]})";
    const FCommandResult Plain = RunTessel({"run", "graph.json"}, Dir.Path());
    const FCommandResult Traced = RunTessel({"run", "--trace", "graph.json"}, Dir.Path());
    ASSERT_EQ(Traced.ExitCode, 0) << Traced.Stderr;
    // Standard output stays the one document.
    EXPECT_EQ(Traced.Stdout, Plain.Stdout);
    EXPECT_EQ(Plain.Stderr, "LogTemp: Error: Tessel: FilePath not set.\n");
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
        {"[1,\"s\",{\"b\":true},null,[2],false]",
         {"--compact"},
         "[{\"b\": true},\"s\",false, 1 ]\n"},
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

TEST(TesselMainTest, PrintExitsWithOneWhenTheFileCannotBeReadOrParsed)
{
    const struct
    {
        const char* Content;
        std::vector<std::string> Options;
        const char* Message;
    } Cases[] = {
        {"{\"a\" 1}", {}, "(line 1, column 6)"},
        {"x\ny({\"a\" 1});", {"--padding"}, "(line 2, column 8)"},
        {"cb({\"a\":1});", {}, "in.json does not parse as JSON: "},
        {"", {}, "in.json does not parse as JSON: "},
        {"{\"a\":1} {}", {}, "in.json does not parse as JSON: "},
        {nullptr, {}, "LogTemp: Error: Tessel: File not found: "},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunPrint(Case.Content, Case.Options);
        EXPECT_EQ(Result.ExitCode, 1) << Case.Message;
        EXPECT_NE(Result.Stderr.find(Case.Message), std::string::npos) << Result.Stderr;
        EXPECT_EQ(Result.Stdout, "");
    }
}

TEST(TesselMainTest, APlugInThatCannotBeLoadedIsAnInternalFailure)
{
    // The module manager looks for the plug-in beside the program; a copy of the program
    // elsewhere finds none.
    TesselTest::FTempDir Dir;
    const std::filesystem::path Copy = Dir.Path() / "tessel";
    std::filesystem::copy_file(TESSEL_COMMAND, Copy);
    const FCommandResult Result = RunTessel({"functions"}, Dir.Path(), {}, Copy.string());
    EXPECT_EQ(Result.ExitCode, 3);
    EXPECT_NE(Result.Stderr.find("tessel: the plug-in module Tessel could not be loaded\n"),
              std::string::npos)
        << Result.Stderr;
    EXPECT_EQ(Result.Stdout, "");
}
