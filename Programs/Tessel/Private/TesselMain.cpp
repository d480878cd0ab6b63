// The tessel command: runs graphs of the plug-in's reflected functions headless, lists the
// catalogue and reformats JSON files, loading the plug-in by name the way the engine does.
#include "Catalogue.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Dom/JsonObject.h"
#include "Graph.h"
#include "LogCollector.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PrintCommand.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselPlugin.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The example graph, the bytes of Examples/RoundTrip.json.
const char RoundTripGraph[] = {
#include "RoundTripGraph.inc"
};

ETesselExitCode Report(ETesselExitCode Code, const FString& Message)
{
    WriteToStderr(TEXT("tessel: ") + Message + TEXT("\n"));
    return Code;
}

/// Checks and runs the graph; prints {"outputs": ..., "log": [...]}.
ETesselExitCode RunGraph(const FTesselPlugin& Plugin, const FJsonObject& Document)
{
    FTesselGraph Graph(Plugin);
    FString Error;
    if (const ETesselExitCode Checked = Graph.Compile(Document, Error);
        Checked != ETesselExitCode::Success)
    {
        return Report(Checked, Error);
    }
    TArray<TSharedPtr<FJsonValue>> Log;
    {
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
    return ETesselExitCode::Success;
}

/// The graph document of a text; false with a message when it is not one JSON object.
bool ParseGraph(const FString& Text, TSharedPtr<FJsonObject>& OutDocument, FString& OutError)
{
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    if (FJsonSerializer::Deserialize(Reader, OutDocument))
    {
        return true;
    }
    OutError = Reader->GetErrorMessage().IsEmpty() ? FString(TEXT("the root must be an object"))
                                                   : Reader->GetErrorMessage();
    return false;
}

ETesselExitCode RunGraphFile(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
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
    FString ProjectDir = Arguments.ProjectDir;
    if (ProjectDir.IsEmpty())
    {
        ProjectDir = Arguments.File;
        ProjectDir.RemoveFromEnd(FPaths::GetCleanFilename(Arguments.File),
                                 ESearchCase::CaseSensitive);
    }
    FPaths::SetProjectDir(ProjectDir);
    return RunGraph(Plugin, *Document);
}

ETesselExitCode RunExample(const FTesselPlugin& Plugin)
{
    TSharedPtr<FJsonObject> Document;
    FString Error;
    if (!ParseGraph(FString(RoundTripGraph), Document, Error))
    {
        return Report(ETesselExitCode::InternalFailure,
                      TEXT("the built-in example graph does not parse: ") + Error);
    }
    std::error_code FileError;
    std::string Folder =
        (std::filesystem::temp_directory_path(FileError) / "tessel-XXXXXX").string();
    if (FileError || !mkdtemp(Folder.data()))
    {
        return Report(ETesselExitCode::InternalFailure,
                      TEXT("cannot make a temporary project directory"));
    }
    FPaths::SetProjectDir(FString(Folder.c_str()));
    const ETesselExitCode Result = RunGraph(Plugin, *Document);
    std::filesystem::remove_all(Folder, FileError);
    return Result;
}

ETesselExitCode Main(const TArray<FString>& Args)
{
    FTesselArguments Arguments;
    FString Error;
    if (!ParseTesselArguments(Args, Arguments, Error))
    {
        return Report(ETesselExitCode::BadInput,
                      Error + TEXT("\nRun 'tessel --help' for the usage."));
    }
    if (Arguments.bHelp)
    {
        WriteToStdout(GetTesselUsage(Arguments.Command));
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
            WriteToStdout(DescribeCatalogue(Plugin.LibraryClass, Arguments.bJson));
            return ETesselExitCode::Success;
        case ETesselCommand::Print:
            return PrintJson(Arguments);
        default:
            return RunExample(Plugin);
    }
}
} // namespace

int main(int ArgC, char** ArgV)
{
    TArray<FString> Args;
    for (int Index = 1; Index < ArgC; ++Index)
    {
        Args.Add(FString(ArgV[Index]));
    }
    const ETesselExitCode Code = Main(Args);
    FString WriteError;
    if (!FinishStdout(WriteError))
    {
        WriteToStderr(TEXT("tessel: cannot write to standard output: ") + WriteError + TEXT("\n"));
        return static_cast<int>(ETesselExitCode::Unreadable);
    }
    return static_cast<int>(Code);
}
