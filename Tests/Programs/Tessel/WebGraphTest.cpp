// Graphs with asynchronous nodes, run by the built command against a server the test starts on
// 127.0.0.1: events bound by "on" with their outputs, the pumping after the main list and its
// timeout, the allowed hosts, the trace of events, and the node reference.

#include "TesselCommandTestSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace TesselCommandTest;

namespace
{
/// A graph that requests URL and, on either delegate, prints the reply into "text".
std::string FetchGraph(const std::string& URL, const std::string& Timeout = "30")
{
    // URL goes inside a JSON string and Timeout stands bare as a number, both unescaped, so URL
    // must hold no quote or backslash and Timeout must be a valid JSON number. Both delegates
    // write the same "text" variable: its value shows which of them ran, the reply's text for
    // OnSuccess and "failed" for OnFailure.
    return R"({"nodes": [{"call": "RequestJSON",
        "in": {"URL": ")" +
           URL + R"(", "Verb": "E_GET", "TimeoutSeconds": )" + Timeout + R"(},
        "out": {"Response": "reply", "StatusCode": "status", "Error": "error"},
        "on": {"OnSuccess": [{"call": "JsonObjectToString", "from": {"mainObject": "reply"},
                              "out": {"ReturnValue": "text"}}],
               "OnFailure": [{"call": "MakeString", "in": {"Value": "failed"},
                              "out": {"ReturnValue": "text"}}]}}],
      "outputs": ["status", "error", "text"]})";
}

// Writes Graph to graph.json in Dir and runs the command there, so the relative name resolves. A
// second call with the same Dir replaces the file, which lets one test run several graphs.
FCommandResult RunWebGraph(const TesselTest::FTempDir& Dir, const std::string& Graph,
                           std::vector<std::string> Options)
{
    {
        // The stream is a temporary that closes at the end of this statement, so the whole graph
        // is on disk before the command reads it.
        std::ofstream(Dir.Path() / "graph.json") << Graph;
    }
    std::vector<std::string> Args{"run", "graph.json"};
    Args.insert(Args.end(), Options.begin(), Options.end());
    return RunTessel(Args, Dir.Path());
}
} // namespace

TEST(WebGraphTest, AnEventRunsItsNodesWithTheDelegatesOutputs)
{
    TesselWebTest::FTestHttpServer Server;
    TesselTest::FTempDir Dir;
    // The port is only known once the server runs, so the allowed host is put together here, port
    // included.
    const std::string Host = "127.0.0.1:" + std::to_string(Server.Port());
    const FCommandResult Result =
        RunWebGraph(Dir, FetchGraph(Server.URL("/status/204")), {"--allow-host", Host});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // Outputs print as JSON: a number stands bare and a string keeps its quotes, so the empty
    // error is expected as two quote characters. The 204 reply gives "{}" as its text.
    const std::vector<std::pair<std::string, std::string>> Expected{
        {"status", "204"}, {"error", "\"\""}, {"text", "\"{}\""}};
    EXPECT_EQ(CondensedOutputs(Result), Expected);

    // This run also passes the option and its value as one argument joined by "=", where the run
    // above passes them as two.
    const FCommandResult Failed =
        RunWebGraph(Dir, FetchGraph(Server.URL("/status/404")), {"--allow-host=" + Host});
    const std::vector<std::pair<std::string, std::string>> FailedOutputs{
        {"status", "404"}, {"error", "\"HTTP 404\""}, {"text", "\"failed\""}};
    EXPECT_EQ(CondensedOutputs(Failed), FailedOutputs);
}

TEST(WebGraphTest, OnlyTheAllowedHostsAreReached)
{
    TesselWebTest::FTestHttpServer Server;
    TesselTest::FTempDir Dir;
    const std::string Host = "127.0.0.1:" + std::to_string(Server.Port());
    // With no --allow-host the request is refused, yet the refusal arrives through OnFailure like
    // any other error: the run ends with exit code 0 and a status of 0.
    const FCommandResult Result = RunWebGraph(Dir, FetchGraph(Server.URL("/echo")), {});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const std::vector<std::pair<std::string, std::string>> Expected{
        {"status", "0"},
        {"error", "\"network access to " + Host + " is not allowed (tessel run --allow-host " +
                      Host + ")\""},
        {"text", "\"failed\""}};
    EXPECT_EQ(CondensedOutputs(Result), Expected);
    // The error text alone would not prove that nothing was sent; the server's own record does.
    EXPECT_TRUE(Server.Received().empty());
}

TEST(WebGraphTest, ARunThatTimesOutNamesThePendingNodes)
{
    TesselWebTest::FTestHttpServer Server;
    TesselTest::FTempDir Dir;
    // The run's 0.3 s limit is far below the request's own 30 s, so the run gives up first and
    // OnFailure does not get to set "text". The host is given without a port here.
    const FCommandResult Result = RunWebGraph(Dir, FetchGraph(Server.URL("/slow")),
                                              {"--allow-host", "127.0.0.1", "--timeout", "0.3"});
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Stderr,
              "tessel: timed out after 0.3 s with nodes still pending: node 0 (RequestJSON)\n");
    EXPECT_EQ(Result.Stdout, "");
}

TEST(WebGraphTest, TheTraceShowsEachEventWithItsOutputs)
{
    TesselWebTest::FTestHttpServer Server;
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunWebGraph(Dir, FetchGraph(Server.URL("/status/500")),
                                              {"--allow-host", "127.0.0.1", "--trace"});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // One unbroken fragment pins the order: the event, its outputs, then the first node it runs.
    // "0.OnFailure.0" reads as node 0, its delegate, and index 0 in that delegate's list.
    EXPECT_NE(Result.Stderr.find("event: node 0 OnFailure\n"
                                 "  out Response = {\"JsonObject\":{\"status\":500}}\n"
                                 "  out StatusCode = 500\n"
                                 "  out Error = \"HTTP 500\"\n"
                                 "node 0.OnFailure.0: MakeString\n"),
              std::string::npos)
        << Result.Stderr;
}

TEST(WebGraphTest, ParsingOffTheGameThreadRunsItsEventToo)
{
    TesselTest::FTempDir Dir;
    // No server or allowed host is needed, as the text is parsed locally. "text" is written only
    // by the Completed node, so its value shows that the event ran before the outputs were
    // printed.
    const FCommandResult Result = RunWebGraph(Dir, R"({"nodes": [
        {"call": "ParseJsonAsync", "in": {"JSON": "[1, 2]", "removeAndSavePadding": false},
         "out": {"Result": "parsed", "successful": "ok"},
         "on": {"Completed": [{"call": "JsonObjectToString", "from": {"mainObject": "parsed"},
                               "out": {"ReturnValue": "text"}}]}}],
      "outputs": ["ok", "text"]})",
                                              {});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const std::vector<std::pair<std::string, std::string>> Expected{{"ok", "true"},
                                                                    {"text", "\"[ 1, 2 ]\""}};
    EXPECT_EQ(CondensedOutputs(Result), Expected);
}

TEST(WebGraphTest, TheReferenceDrawsAnExecutionOutputPerDelegate)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunTessel({"docs", "out"}, Dir.Path());
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const std::string Page = TesselTest::ReadFileBytes(Dir.Path() / "out" / "index.html");
    const size_t Start = Page.find("aria-label=\"Request JSON node\">");
    ASSERT_NE(Start, std::string::npos);
    // Cuts the page down to this one drawing, so the arrows and labels of other nodes don't count.
    // Start must have been found, since substr throws when given npos.
    const std::string Node = Page.substr(Start, Page.find("</svg>", Start) - Start);
    // In, then, and one for each delegate.
    size_t Arrows = 0;
    // The searched text is the path data of one execution arrow; starting again at At + 1 steps
    // past the match just counted.
    for (size_t At = Node.find("h6 l5 6 l-5 6 h-6 z"); At != std::string::npos;
         At = Node.find("h6 l5 6 l-5 6 h-6 z", At + 1))
    {
        ++Arrows;
    }
    EXPECT_EQ(Arrows, 4u);
    for (const char* Label : {">On Success<", ">On Failure<", ">Response Headers<", ">Error<"})
    {
        EXPECT_NE(Node.find(Label), std::string::npos) << Label;
    }
    // These two pins must not be drawn on the node.
    EXPECT_EQ(Node.find("World Context"), std::string::npos);
    EXPECT_EQ(Node.find("Return Value"), std::string::npos);
}

TEST(WebGraphTest, ADelegateWithoutNodesStillSetsTheOutputs)
{
    TesselTest::FTempDir Dir;
    // There is no "on" here, so "ok" and "parsed" can only come from the event's own outputs. The
    // backslashes belong to the graph's JSON, and the node receives {"a": 1}.
    const FCommandResult Result = RunWebGraph(Dir, R"({"nodes": [
        {"call": "ParseJsonAsync", "in": {"JSON": "{\"a\": 1}", "removeAndSavePadding": false},
         "out": {"Result": "parsed", "successful": "ok"}}],
      "outputs": ["ok", "parsed"]})",
                                              {});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const std::vector<std::pair<std::string, std::string>> Expected{
        {"ok", "true"}, {"parsed", R"({"JsonObject":{"a":1}})"}};
    EXPECT_EQ(CondensedOutputs(Result), Expected);
}
