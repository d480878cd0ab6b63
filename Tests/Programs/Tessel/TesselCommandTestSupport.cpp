// The child process runner and the output parsers of the command tests.
#include "TesselCommandTestSupport.h"

#include "Containers/StringConv.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

// Starts a program as a child process with chosen arguments, environment, folder and streams,
// waits for it to end, and turns what it wrote into strings, JSON objects or name and text pairs.
// A graph test goes through RunGraph to RunTessel and hands the FCommandResult to CondensedOutputs
// or LogLines, which both parse Stdout with ParseJson. The streams pass through files rather than
// pipes, so nothing has to be drained while the child runs. Failures are recorded with
// ADD_FAILURE, which does not stop the test, so callers go on with an empty or default result.
extern char** environ;

namespace TesselCommandTest
{
namespace
{
// Passes the length along with the pointer, so a zero character within the text does not cut it
// short.
std::string ToUTF8(const FString& Text)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
    return Bytes;
}

/// The test's environment with the given entries put in place of those of the same name.
std::vector<std::string> MergeEnvironment(const std::vector<std::string>& Overrides)
{
    std::vector<std::string> Merged;
    for (char** Entry = environ; *Entry; ++Entry)
    {
        const std::string Text = *Entry;
        // The '=' stays part of the name, so that only whole names match: PATH=/bin gives "PATH=",
        // which the override PATH=/x starts with but PATHS=/x does not.
        const std::string Name = Text.substr(0, Text.find('=') + 1);
        bool bOverridden = false;
        for (const std::string& Override : Overrides)
        {
            bOverridden = bOverridden || Override.compare(0, Name.size(), Name) == 0;
        }
        if (!bOverridden)
        {
            Merged.push_back(Text);
        }
    }
    // Overrides go in whether or not the name existed before. One such as LD_LIBRARY_PATH= sets an
    // empty value and does not remove the variable.
    Merged.insert(Merged.end(), Overrides.begin(), Overrides.end());
    return Merged;
}

// The pointers lead into the strings of Texts, so Texts must outlive them and must not change once
// they are taken.
std::vector<char*> PointersTo(std::vector<std::string>& Texts)
{
    std::vector<char*> Pointers;
    for (std::string& Text : Texts)
    {
        Pointers.push_back(Text.data());
    }
    // posix_spawn finds the end of both arrays by this null pointer.
    Pointers.push_back(nullptr);
    return Pointers;
}
} // namespace

FCommandResult RunTessel(const std::vector<std::string>& Args,
                         const std::filesystem::path& WorkingDir,
                         const std::vector<std::string>& Environment, const std::string& Program,
                         const FStreamFiles& Streams)
{
    // The streams go to files beside the working folder, so a test can list the folder itself.
    TesselTest::FTempDir Captured;
    const std::string StdoutPath =
        Streams.Stdout.empty() ? (Captured.Path() / "stdout").string() : Streams.Stdout;
    const std::string StderrPath = (Captured.Path() / "stderr").string();

    std::vector<std::string> Argv{Program};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<std::string> Envp = MergeEnvironment(Environment);
    std::vector<char*> ArgvPointers = PointersTo(Argv);
    std::vector<char*> EnvpPointers = PointersTo(Envp);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // Without an entry for descriptor 0 the child inherits the test's own standard input.
    if (!Streams.Stdin.empty())
    {
        posix_spawn_file_actions_addopen(&Actions, 0, Streams.Stdin.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&Actions, 1, StdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&Actions, 2, StderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so relative stream paths above are resolved
    // in the test's folder, and the child changes to WorkingDir after that.
    posix_spawn_file_actions_addchdir_np(&Actions, WorkingDir.c_str());
    FCommandResult Result;
    pid_t Child = 0;
    // posix_spawn does not search PATH, so Program has to be a path. It returns the error number
    // instead of setting errno.
    const int SpawnError = posix_spawn(&Child, ArgvPointers[0], &Actions, nullptr,
                                       ArgvPointers.data(), EnvpPointers.data());
    posix_spawn_file_actions_destroy(&Actions);
    if (SpawnError != 0)
    {
        ADD_FAILURE() << "cannot start " << Program << ": " << std::strerror(SpawnError);
        // ExitCode is still -1 here, a value that no finished child gives.
        return Result;
    }
    int Status = 0;
    struct rusage Usage = {};
    // wait4 also reports the resource use of this one child, from which the peak memory is taken;
    // Linux counts ru_maxrss in KiB.
    wait4(Child, &Status, 0, &Usage);
    // A child ended by a signal gets the code a shell would show: signal 9 gives 128 + 9 = 137.
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    Result.PeakKiB = Usage.ru_maxrss;
    Result.Stdout = Streams.Stdout.empty() ? TesselTest::ReadFileBytes(StdoutPath) : std::string();
    Result.Stderr = TesselTest::ReadFileBytes(StderrPath);
    return Result;
}

FCommandResult RunGraph(const TesselTest::FTempDir& Dir, const std::string& GraphText)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child reads it.
    std::ofstream(Dir.Path() / "graph.json", std::ios::binary) << GraphText;
    return RunTessel({"run", "graph.json", "--project", Dir.Path().string()}, Dir.Path());
}

TSharedPtr<FJsonObject> ParseJson(const std::string& Text)
{
    TSharedPtr<FJsonObject> Object;
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(FString(Text.c_str()));
    if (!FJsonSerializer::Deserialize(Reader, Object))
    {
        ADD_FAILURE() << "not a JSON object: " << ToUTF8(Reader->GetErrorMessage()) << "\n" << Text;
        return nullptr;
    }
    return Object;
}

std::string Condensed(const TSharedPtr<FJsonValue>& Value)
{
    // Wraps the value in an array so that scalars, arrays and objects all take one path: true is
    // written as [true], and Mid(1, 4) cuts out true again.
    FString Text;
    FJsonSerializer::Serialize(
        TArray<TSharedPtr<FJsonValue>>{Value},
        TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    // Without the brackets of the one-element array around it.
    return ToUTF8(Text.Mid(1, Text.Len() - 2));
}

std::vector<std::pair<std::string, std::string>> CondensedOutputs(const FCommandResult& Result)
{
    std::vector<std::pair<std::string, std::string>> Outputs;
    const TSharedPtr<FJsonObject> Document = ParseJson(Result.Stdout);
    // Set to point at the pointer held inside Document, which therefore has to live until the loop
    // is done.
    const TSharedPtr<FJsonObject>* Object = nullptr;
    if (!Document || !Document->TryGetObjectField(TEXT("outputs"), Object))
    {
        ADD_FAILURE() << "no outputs in: " << Result.Stdout << Result.Stderr;
        return Outputs;
    }
    // Fields come in the order in which they were read, which callers rely on when they compare by
    // position.
    for (const auto& Field : (*Object)->Values)
    {
        Outputs.emplace_back(ToUTF8(Field.Key), Condensed(Field.Value));
    }
    return Outputs;
}

// An empty list means an empty log or output that did not parse; in the second case ParseJson has
// already recorded a failure.
std::vector<std::string> LogLines(const FCommandResult& Result)
{
    std::vector<std::string> Lines;
    const TSharedPtr<FJsonObject> Document = ParseJson(Result.Stdout);
    if (Document)
    {
        for (const TSharedPtr<FJsonValue>& Line : Document->GetArrayField(TEXT("log")))
        {
            Lines.push_back(ToUTF8(Line->AsString()));
        }
    }
    return Lines;
}
} // namespace TesselCommandTest
