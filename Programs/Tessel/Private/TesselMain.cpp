// The tessel command: runs graphs of the plug-in's reflected functions headless, lists the
// catalogue and reformats JSON files, loading the plug-in by name the way the engine does.
#include "Catalogue.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Containers/StringConv.h"
#include "Docs.h"
#include "Dom/JsonObject.h"
#include "Graph.h"
#include "HAL/UnrealMemory.h"
#include "LogCollector.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PrintCommand.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselPlugin.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace
{
// The example graph, the bytes of Examples/RoundTrip.json.
const char RoundTripGraph[] = {
#include "RoundTripGraph.inc"
};

// Hands Code back unchanged, so that a caller can print its message and return in one statement.
ETesselExitCode Report(ETesselExitCode Code, const FString& Message)
{
    WriteToStderr(TEXT("tessel: ") + Message + TEXT("\n"));
    return Code;
}

/// A fresh temporary directory, removed with everything in it when this goes.
class FTemporaryDirectory
{
public:
    FTemporaryDirectory()
    {
        std::error_code FileError;
        std::string Folder =
            (std::filesystem::temp_directory_path(FileError) / "tessel-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters in Folder itself. Path is set
        // only when that succeeded, so an empty Path means there is no directory and the
        // destructor removes nothing.
        if (!FileError && mkdtemp(Folder.data()))
        {
            Path = MoveTemp(Folder);
        }
    }
    ~FTemporaryDirectory()
    {
        std::error_code FileError;
        if (!Path.empty())
        {
            // The overload taking an error code does not throw on a file system error; an
            // exception leaving a destructor would end the process.
            std::filesystem::remove_all(Path, FileError);
        }
    }
    // A copy would be a second owner, and whichever went first would remove the directory under
    // the other.
    FTemporaryDirectory(const FTemporaryDirectory&) = delete;
    FTemporaryDirectory& operator=(const FTemporaryDirectory&) = delete;

    /// Empty when the directory could not be made.
    const std::string& GetPath() const { return Path; }

private:
    std::string Path;
};

/// Checks and runs the graph with game-directory paths starting from ProjectDir (a fresh
/// temporary directory when empty); prints {"outputs": ..., "log": [...]}.
ETesselExitCode RunGraph(const FTesselPlugin& Plugin, const FJsonObject& Document,
                         const FString& ProjectDir, bool bTrace)
{
    FTesselGraph Graph(Plugin);
    if (bTrace)
    {
        Graph.EnableTrace();
    }
    FString Error;
    // A graph that does not compile returns here, before the project directory is set and before
    // anything runs.
    if (const ETesselExitCode Checked = Graph.Compile(Document, Error);
        Checked != ETesselExitCode::Success)
    {
        return Report(Checked, Error);
    }
    // Declared at function scope so that the directory is still there while the graph runs and its
    // outputs are rendered, and goes on every return path.
    FTemporaryDirectory Temporary;
    if (ProjectDir.IsEmpty())
    {
        if (Temporary.GetPath().empty())
        {
            return Report(ETesselExitCode::InternalFailure,
                          TEXT("cannot make a temporary project directory"));
        }
        FPaths::SetProjectDir(FString(Temporary.GetPath().c_str()));
    }
    else
    {
        FPaths::SetProjectDir(ProjectDir);
    }
    TArray<TSharedPtr<FJsonValue>> Log;
    {
        // The inner block detaches the collector before the outputs are rendered, so the log holds
        // only lines from Run. GetLines returns a reference into the collector, so the lines are
        // copied out before the block ends.
        FLogCollector Collector;
        Graph.Run();
        for (const FString& Line : Collector.GetLines())
        {
            Log.Add(MakeShared<FJsonValueString>(Line));
        }
    }
    TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
    Result->SetObjectField(TEXT("outputs"), Graph.RenderOutputs());
    Result->SetArrayField(TEXT("log"), Log);
    WriteToStdout(PrintJsonDocument(Result));
    // The exit code is Success whatever the run logged; a caller sees logged errors only in the
    // "log" array.
    return ETesselExitCode::Success;
}

/// The graph document of a text; false with a message when it is not one JSON object.
bool ParseGraph(const FString& Text, TSharedPtr<FJsonObject>& OutDocument, FString& OutError)
{
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    if (FJsonSerializer::Deserialize(Reader, OutDocument))
    {
        // Repeated keys are looked for in the text, because a parsed object keeps one value per
        // key: {"a":1,"a":2} would come out with a single "a". OutDocument is already filled when
        // this check fails, so callers must go by the return value.
        return FTesselGraph::CheckUniqueKeys(Text, OutError);
    }
    // The reader has no message of its own when the text is well-formed JSON with the wrong root,
    // such as [1].
    OutError = Reader->GetErrorMessage().IsEmpty() ? FString(TEXT("the root must be an object"))
                                                   : Reader->GetErrorMessage();
    return false;
}

ETesselExitCode RunGraphFile(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    // A project directory that is not there would make every game-directory path fail on its
    // own, far from the cause.
    std::error_code FileError;
    // An empty ProjectDir skips the check, since RunGraph then makes a temporary one. With an
    // error code passed, a path that cannot be examined counts as no directory instead of
    // throwing.
    if (!Arguments.ProjectDir.IsEmpty() &&
        !std::filesystem::is_directory(TCHAR_TO_UTF8(*Arguments.ProjectDir), FileError))
    {
        return Report(ETesselExitCode::BadInput,
                      FString::Printf(TEXT("the project directory '%s' does not exist"),
                                      *Arguments.ProjectDir));
    }
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Arguments.File))
    {
        return Report(ETesselExitCode::BadInput,
                      FString::Printf(TEXT("cannot read the graph file '%s'"), *Arguments.File));
    }
    TSharedPtr<FJsonObject> Document;
    FString Error;
    if (!ParseGraph(Text, Document, Error))
    {
        return Report(ETesselExitCode::BadInput,
                      FString::Printf(TEXT("%s is not a graph: %s"), *Arguments.File, *Error));
    }
    return RunGraph(Plugin, *Document, Arguments.ProjectDir, Arguments.bTrace);
}

ETesselExitCode RunExample(const FTesselPlugin& Plugin)
{
    TSharedPtr<FJsonObject> Document;
    FString Error;
    if (!ParseGraph(FString(RoundTripGraph), Document, Error))
    {
        // The same failure is BadInput for a user's file, but this text is built into the program,
        // so it counts as internal.
        return Report(ETesselExitCode::InternalFailure,
                      TEXT("the built-in example graph does not parse: ") + Error);
    }
    // The empty project directory asks RunGraph for a temporary one, which is gone once it
    // returns, as the note below says. The note goes to standard error to keep standard output
    // pure JSON.
    const ETesselExitCode Result = RunGraph(Plugin, *Document, FString(), false);
    if (Result == ETesselExitCode::Success)
    {
        WriteToStderr(TEXT(
            "tessel: ran the built-in example graph, Examples/RoundTrip.json of the Tessel\n"
            "sources, in a temporary project directory (now removed). Run it yourself with\n"
            "'tessel run Examples/RoundTrip.json --trace'; 'tessel help' lists the commands.\n"));
    }
    return Result;
}

/// Running out of memory ends the command with its internal-failure code, after the allocator's
/// message, instead of an abort.
void ExitThreeOnOutOfMemory()
{
    FMemory::SetOutOfMemoryHandler(
        [](SIZE_T) { std::_Exit(static_cast<int>(ETesselExitCode::InternalFailure)); });
    // Covers operator new, which the standard containers use by default. The handler must not
    // return: operator new would call it and try again without end. _Exit skips destructors and
    // exit handlers, which might need memory themselves.
    std::set_new_handler(
        []
        {
            std::fputs("Fatal: out of memory\n", stderr);
            std::_Exit(static_cast<int>(ETesselExitCode::InternalFailure));
        });
}

ETesselExitCode Main(const TArray<FString>& Args)
{
    FTesselArguments Arguments;
    FString Error;
    if (!ParseTesselArguments(Args, Arguments, Error))
    {
        WriteToStderr(Error + TEXT("\nRun 'tessel help' for the usage.\n"));
        return ETesselExitCode::BadInput;
    }
    // Help and version are answered before the plug-in is loaded, so they work even where loading
    // fails.
    if (Arguments.bHelp)
    {
        WriteToStdout(GetTesselUsage(Arguments.Command));
        return ETesselExitCode::Success;
    }
    if (Arguments.Command == ETesselCommand::Version)
    {
        WriteToStdout(GetTesselVersion());
        return ETesselExitCode::Success;
    }
    FTesselPlugin Plugin;
    if (!Plugin.Load(Error))
    {
        return Report(ETesselExitCode::InternalFailure, Error);
    }
    switch (Arguments.Command)
    {
        case ETesselCommand::Run:
            return RunGraphFile(Plugin, Arguments);
        case ETesselCommand::Functions:
        {
            FString Listing;
            // Listing holds the catalogue on true and the error message on false.
            if (!DescribeCatalogue(Plugin.LibraryClasses, Arguments.FunctionName, Arguments.bJson,
                                   Listing))
            {
                return Report(ETesselExitCode::BadInput, Listing);
            }
            WriteToStdout(Listing);
            return ETesselExitCode::Success;
        }
        case ETesselCommand::Print:
            return PrintJson(Arguments);
        case ETesselCommand::Docs:
            return WriteDocs(Plugin, Arguments.OutputDir, Error)
                       ? ETesselExitCode::Success
                       : Report(ETesselExitCode::InternalFailure, Error);
        // Any command without a case above runs the example, so a new ETesselCommand value needs
        // its own case here.
        default:
            return RunExample(Plugin);
    }
}
} // namespace

int main(int ArgC, char** ArgV)
{
    // Comes first so that the handlers already cover the argument strings built below.
    ExitThreeOnOutOfMemory();
    TArray<FString> Args;
    for (int Index = 1; Index < ArgC; ++Index)
    {
        Args.Add(FString(ArgV[Index]));
    }
    const ETesselExitCode Code = Main(Args);
    FString WriteError;
    // Failed output overrides Code: a run that ended in Success still exits with Unreadable when
    // its result could not be written.
    if (!FinishStdout(WriteError))
    {
        WriteToStderr(TEXT("tessel: cannot write to standard output: ") + WriteError + TEXT("\n"));
        return static_cast<int>(ETesselExitCode::Unreadable);
    }
    return static_cast<int>(Code);
}
