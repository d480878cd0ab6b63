// The command line of tessel: the usage of each command, the version, the forms of options, and
// the refusal of anything else.
#include "Containers/StringConv.h"
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace TesselCommandTest;

// The usage is reached by option or by the help command, before or after the command's name. No
// graph.json is created in the directory, so the row that names one also shows that -h is answered
// without needing the file.
TEST(CommandLineTest, HelpPrintsTheUsageOfEachCommand)
{
    TesselTest::FTempDir Dir;
    const struct
    {
        std::vector<std::string> Args;
        const char* UsageLine;
    } Cases[] = {
        {{"--help"}, "Usage: tessel [COMMAND] [OPTIONS]"},
        {{"help"}, "Usage: tessel [COMMAND] [OPTIONS]"},
        {{"help", "help"}, "Usage: tessel [COMMAND] [OPTIONS]"},
        {{"run", "--help"}, "Usage: tessel run GRAPH.json [--project DIR] [--trace]"},
        {{"run", "graph.json", "-h"}, "Usage: tessel run GRAPH.json [--project DIR] [--trace]"},
        {{"help", "run"}, "Usage: tessel run GRAPH.json [--project DIR] [--trace]"},
        {{"--help", "run"}, "Usage: tessel run GRAPH.json [--project DIR] [--trace]"},
        {{"functions", "--help"}, "Usage: tessel functions [NAME] [--json]"},
        {{"help", "functions"}, "Usage: tessel functions [NAME] [--json]"},
        {{"print", "--help"}, "Usage: tessel print [FILE] [--compact] [--padding]"},
        {{"help", "print"}, "Usage: tessel print [FILE] [--compact] [--padding]"},
        {{"help", "docs"}, "Usage: tessel docs OUTDIR"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunTessel(Case.Args, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 0) << Case.Args.back();
        // rfind with position 0 can match at the very start and nowhere else, so this is a
        // starts-with test; the rest of the usage may follow.
        EXPECT_EQ(Result.Stdout.rfind(Case.UsageLine, 0), 0u) << Result.Stdout;
        EXPECT_NE(Result.Stdout.find("Exit codes:"), std::string::npos);
        EXPECT_EQ(Result.Stderr, "");
    }
}

TEST(CommandLineTest, VersionIsThePlugInDescriptorsVersion)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunTessel({"--version"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 0);
    // The expected version is read from the descriptor in the source tree, so a new version number
    // needs no change here. TESSEL_SOURCE_DIR must be a string literal, because it is joined to
    // the file name by the compiler.
    const TSharedPtr<FJsonObject> Descriptor =
        ParseJson(TesselTest::ReadFileBytes(TESSEL_SOURCE_DIR "/Tessel.uplugin"));
    ASSERT_TRUE(Descriptor);
    // The std::string made from the first converted name copies the text while the temporary
    // behind TCHAR_TO_UTF8 is still alive, and it makes the plus signs concatenate strings.
    EXPECT_EQ(Result.Stdout,
              "tessel " +
                  std::string(TCHAR_TO_UTF8(*Descriptor->GetStringField(TEXT("VersionName")))) +
                  " (the Tessel plug-in for Unreal Engine " +
                  TCHAR_TO_UTF8(*Descriptor->GetStringField(TEXT("EngineVersion"))) + ")\n");
    EXPECT_EQ(Result.Stderr, "");
}

TEST(CommandLineTest, OptionsTakeTheirValueAfterAnEqualsSignAndDoubleDashEndsThem)
{
    TesselTest::FTempDir Dir;
    // A graph whose file name starts with a dash, run with --project=DIR.
    std::ofstream(Dir.Path() / "-graph.json") << R"({"nodes": [
        {"call": "writeStringToFile",
         "in": {"directoryType": "E_gd", "JSON_String": "[1]", "filePath": "data.json"}}]})";
    // A second directory, apart from the one that holds the graph. Finding data.json in it shows
    // that --project decided where the file went.
    TesselTest::FTempDir Project;
    const FCommandResult Result =
        RunTessel({"run", "--project=" + Project.Path().string(), "--", "-graph.json"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(Result.Stderr, "");
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "data.json"), "[1]");
    // After "--", --help is an operand too: the file of that name.
    const FCommandResult NotHelp = RunTessel({"run", "--", "--help"}, Dir.Path());
    // Had --help been taken as an option, the usage and exit code 0 would have come back. The
    // missing file gives 2.
    EXPECT_EQ(NotHelp.ExitCode, 2);
    EXPECT_EQ(NotHelp.Stderr, "tessel: cannot read the graph file '--help': no such file\n");
}

TEST(CommandLineTest, FunctionsNameShowsOneFunction)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Text = RunTessel({"functions", "MakeBool"}, Dir.Path());
    EXPECT_EQ(Text.ExitCode, 0);
    // The whole output is compared. Asking for one function still prints its category heading, and
    // no other function may appear.
    EXPECT_EQ(Text.Stdout, "JSON|Make\n"
                           "  MakeBool (pure)\n"
                           "    in     Value: bool\n"
                           "    return ReturnValue: bool\n"
                           "    library TesselBPLibrary\n");
    EXPECT_EQ(Text.Stderr, "");

    // The option stands before the name here, so the two may come in this order.
    const FCommandResult Json =
        RunTessel({"functions", "--json", "JsonObjectToString"}, Dir.Path());
    EXPECT_EQ(Json.ExitCode, 0);
    const TSharedPtr<FJsonObject> Document = ParseJson(Json.Stdout);
    ASSERT_TRUE(Document);
    // The reference points into Document, which has to outlive it.
    const TArray<TSharedPtr<FJsonValue>>& Functions = Document->GetArrayField(TEXT("functions"));
    // Fatal, because the lines below read Functions[0].
    ASSERT_EQ(Functions.Num(), 1);
    EXPECT_EQ(Condensed(Functions[0]->AsObject()->TryGetField(TEXT("name"))),
              "\"JsonObjectToString\"");
    EXPECT_EQ(Condensed(Functions[0]->AsObject()->TryGetField(TEXT("library"))),
              "\"TesselBPLibrary\"");

    // One letter too many: close enough to MakeBool for a suggestion, but still an error with
    // nothing on standard output.
    const FCommandResult Unknown = RunTessel({"functions", "MakeBools"}, Dir.Path());
    EXPECT_EQ(Unknown.ExitCode, 2);
    EXPECT_EQ(Unknown.Stdout, "");
    EXPECT_EQ(Unknown.Stderr,
              "tessel: no function is named 'MakeBools' (did you mean `MakeBool`?)\n");
}

TEST(CommandLineTest, BadCommandLinesExitWithTwoAndSayWhyOnOneLine)
{
    TesselTest::FTempDir Dir;
    // Messages are stored without the newline, which the loop adds. Some rows pin down finer
    // rules: "--project=" counts as a missing value, and "--project x" with "--project=y" is the
    // same option given twice. a.json does not exist in the directory, so these complaints must
    // come before any attempt to read it.
    const struct
    {
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"frobnicate"},
         "tessel: 'frobnicate' is not a command (run, functions, print, docs, help)"},
        {{"run"}, "tessel run: GRAPH.json is missing"},
        {{"run", "a.json", "b.json"}, "tessel run: takes one GRAPH.json, 'b.json' is a second one"},
        {{"run", "a.json", "--project"}, "tessel run: --project needs a directory"},
        {{"run", "a.json", "--project="}, "tessel run: --project needs a directory"},
        {{"run", "a.json", "--project", "x", "--project=y"},
         "tessel run: --project is given twice"},
        {{"run", "a.json", "--trace=yes"}, "tessel run: --trace takes no value"},
        {{"run", "a.json", "--json"}, "tessel run: '--json' is not an option of this command"},
        {{"functions", "A", "B"}, "tessel functions: takes one NAME, 'B' is a second one"},
        {{"functions", "--json", "--json"}, "tessel functions: --json is given twice"},
        {{"print", "a.json", "--project", "x"},
         "tessel print: '--project' is not an option of this command"},
        {{"docs"}, "tessel docs: OUTDIR is missing"},
        {{"help", "frobnicate"},
         "tessel help: 'frobnicate' is not a command (run, functions, print, docs, help)"},
        {{"help", "run", "print"}, "tessel help: 'print' after run"},
        {{"--version", "run"}, "tessel: 'run' after --version"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunTessel(Case.Args, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 2) << Case.Message;
        // Comparing for equality, not searching, is what holds the error to a single line with
        // nothing before or after it.
        EXPECT_EQ(Result.Stderr, std::string(Case.Message) + "\n");
        EXPECT_EQ(Result.Stdout, "");
    }
    // The command line is well formed here and the file is what fails. The exit code is still 2,
    // but the message starts with "tessel:" and not "tessel run:".
    const FCommandResult Missing = RunTessel({"run", "missing.json"}, Dir.Path());
    EXPECT_EQ(Missing.ExitCode, 2);
    EXPECT_EQ(Missing.Stderr, "tessel: cannot read the graph file 'missing.json': no such file\n");
}
