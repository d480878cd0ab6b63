// The command line of tessel: the usage of each command and the refusal of anything else.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

using namespace TesselCommandTest;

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
        {{"run", "--help"}, "Usage: tessel run GRAPH.json [--project DIR]"},
        {{"run", "graph.json", "-h"}, "Usage: tessel run GRAPH.json [--project DIR]"},
        {{"functions", "--help"}, "Usage: tessel functions [--json]"},
        {{"print", "--help"}, "Usage: tessel print [FILE] [--compact] [--padding]"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunTessel(Case.Args, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 0) << Case.Args[0];
        EXPECT_EQ(Result.Stdout.rfind(Case.UsageLine, 0), 0u) << Result.Stdout;
        EXPECT_NE(Result.Stdout.find("Exit codes:"), std::string::npos);
        EXPECT_EQ(Result.Stderr, "");
    }
}

TEST(CommandLineTest, BadCommandLinesExitWithTwoAndSayWhy)
{
    TesselTest::FTempDir Dir;
    const struct
    {
        std::vector<std::string> Args;
        const char* Message;
    } Cases[] = {
        {{"frobnicate"}, "'frobnicate' is not a tessel command"},
        {{"run"}, "tessel run needs a file"},
        {{"run", "a.json", "b.json"}, "tessel run takes one file, 'b.json' is a second one"},
        {{"run", "a.json", "--project"}, "--project needs a directory"},
        {{"run", "a.json", "--project", "x", "--project", "y"}, "--project is given twice"},
        {{"run", "a.json", "--json"}, "'--json' is not an option of tessel run"},
        {{"functions", "extra"}, "'extra' is not an option of tessel functions"},
        {{"functions", "--json", "--json"}, "--json is given twice"},
        {{"print", "a.json", "--project", "x"}, "'--project' is not an option of tessel print"},
        {{"--help", "run"}, "'run' after --help"},
        {{"run", "missing.json"}, "cannot read the graph file 'missing.json'"},
    };
    for (const auto& Case : Cases)
    {
        const FCommandResult Result = RunTessel(Case.Args, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 2) << Case.Message;
        EXPECT_NE(Result.Stderr.find(std::string("tessel: ") + Case.Message), std::string::npos)
            << Result.Stderr;
        EXPECT_EQ(Result.Stdout, "");
    }
}
