// Running the built tessel command from tests: a child process with its own working folder and
// environment, both output streams captured, and the JSON it prints parsed with the Json module.
#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"
#include "TestSupport.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace TesselCommandTest
{
struct FCommandResult
{
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
    /// The child's peak resident memory.
    long PeakKiB = 0;
};

/// Files in place of the child's standard streams; empty keeps the default (stdin inherited,
/// stdout captured).
struct FStreamFiles
{
    std::string Stdin;
    std::string Stdout;
};

/// Runs tessel (the built one unless Program names another) with Args in WorkingDir. Environment
/// holds NAME=VALUE entries added to (or replacing those of) the test's own environment. Stdout
/// stays empty when Streams sends standard output elsewhere.
FCommandResult RunTessel(const std::vector<std::string>& Args,
                         const std::filesystem::path& WorkingDir,
                         const std::vector<std::string>& Environment = {},
                         const std::string& Program = TESSEL_COMMAND,
                         const FStreamFiles& Streams = {});

/// Writes the graph to graph.json in Dir and runs `tessel run graph.json --project DIR` there.
FCommandResult RunGraph(const TesselTest::FTempDir& Dir, const std::string& GraphText);

/// The JSON object that Text holds; null (with a test failure) when it holds none.
TSharedPtr<FJsonObject> ParseJson(const std::string& Text);

/// The value as condensed JSON text: {"a":[1,true]}.
std::string Condensed(const TSharedPtr<FJsonValue>& Value);

/// The "outputs" of a graph run's document, each condensed; empty (with a test failure) when the
/// run printed no such document.
std::vector<std::pair<std::string, std::string>> CondensedOutputs(const FCommandResult& Result);

/// The "log" lines of a graph run's document.
std::vector<std::string> LogLines(const FCommandResult& Result);
} // namespace TesselCommandTest
