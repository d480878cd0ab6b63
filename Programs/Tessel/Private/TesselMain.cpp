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
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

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

/// A fresh temporary directory, removed with everything in it when this goes.
class FTemporaryDirectory
{
public:
    FTemporaryDirectory()
    {
        std::error_code FileError;
        std::string Folder =
            (std::filesystem::temp_directory_path(FileError) / "tessel-XXXXXX").string();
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
            std::filesystem::remove_all(Path, FileError);
        }
    }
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
    if (const ETesselExitCode Checked = Graph.Compile(Document, Error);
        Checked != ETesselExitCode::Success)
    {
        return Report(Checked, Error);
    }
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
        return FTesselGraph::CheckUniqueKeys(Text, OutError);
    }
    OutError = Reader->GetErrorMessage().IsEmpty() ? FString(TEXT("the root must be an object"))
                                                   : Reader->GetErrorMessage();
    return false;
}

ETesselExitCode RunGraphFile(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    // A project directory that is not there would make every game-directory path fail on its
    // own, far from the cause.
    std::error_code FileError;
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
        return Report(ETesselExitCode::InternalFailure,
                      TEXT("the built-in example graph does not parse: ") + Error);
    }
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

/// A small graph of the three plug-in calls that tessel print stands for.
TSharedPtr<FJsonObject> MakePrintGraph(const FTesselArguments& Arguments)
{
    auto MakeNode = [](const TCHAR* Function, TSharedPtr<FJsonObject> In,
                       TSharedPtr<FJsonObject> From, TSharedPtr<FJsonObject> Out)
    {
        TSharedPtr<FJsonObject> Node = MakeShared<FJsonObject>();
        Node->SetStringField(TEXT("call"), Function);
        Node->SetObjectField(TEXT("in"), In);
        Node->SetObjectField(TEXT("from"), From);
        Node->SetObjectField(TEXT("out"), Out);
        return MakeShared<FJsonValueObject>(Node);
    };
    auto Pins = [](std::initializer_list<std::pair<const TCHAR*, TSharedPtr<FJsonValue>>> Entries)
    {
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        for (const auto& Entry : Entries)
        {
            Object->SetField(Entry.first, Entry.second);
        }
        return Object;
    };
    auto Text = [](const FString& Value) -> TSharedPtr<FJsonValue>
    { return MakeShared<FJsonValueString>(Value); };
    auto Flag = [](bool bValue) -> TSharedPtr<FJsonValue>
    { return MakeShared<FJsonValueBoolean>(bValue); };

    TArray<TSharedPtr<FJsonValue>> Nodes;
    Nodes.Add(MakeNode(TEXT("readStringFromFile"),
                       Pins({{TEXT("directoryType"), Text(TEXT("E_ad"))},
                             {TEXT("filePath"), Text(Arguments.File)}}),
                       Pins({}), Pins({{TEXT("JSON_String"), Text(TEXT("text"))}})));
    Nodes.Add(MakeNode(TEXT("JsonStringToObject"),
                       Pins({{TEXT("removeAndSavePadding"), Flag(Arguments.bPadding)}}),
                       Pins({{TEXT("JSON"), Text(TEXT("text"))}}),
                       Pins({{TEXT("ReturnValue"), Text(TEXT("value"))},
                             {TEXT("successful"), Text(TEXT("parsed"))}})));
    Nodes.Add(MakeNode(TEXT("JsonObjectToString"),
                       Pins({{TEXT("removeLineBreaks"), Flag(Arguments.bCompact)},
                             {TEXT("addPadding"), Flag(Arguments.bPadding)}}),
                       Pins({{TEXT("mainObject"), Text(TEXT("value"))}}),
                       Pins({{TEXT("ReturnValue"), Text(TEXT("printed"))},
                             {TEXT("successful"), Text(TEXT("printedOk"))}})));
    TArray<TSharedPtr<FJsonValue>> Outputs;
    for (const TCHAR* Name :
         {TEXT("text"), TEXT("value"), TEXT("parsed"), TEXT("printed"), TEXT("printedOk")})
    {
        Outputs.Add(Text(Name));
    }
    TSharedPtr<FJsonObject> Graph = MakeShared<FJsonObject>();
    Graph->SetArrayField(TEXT("nodes"), Nodes);
    Graph->SetArrayField(TEXT("outputs"), Outputs);
    return Graph;
}

/// The reader's message for the text that was parsed, with its position moved back to where it
/// is in the file when padding was cut off in front of it.
FString DescribeParseError(const FString& Parsed, const FString& PaddingPrefix)
{
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Parsed);
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
    }
    FString Message = Reader->GetErrorMessage();
    const int32 Line = Reader->GetLineNumber();
    const int32 Column = Reader->GetCharacterNumber();
    if (PaddingPrefix.IsEmpty() ||
        !Message.RemoveFromEnd(FString::Printf(TEXT(" (line %d, column %d)"), Line, Column),
                               ESearchCase::CaseSensitive))
    {
        return Message;
    }
    int32 LastLineFeed = INDEX_NONE;
    const int32 PrefixLines =
        static_cast<int32>(std::count(PaddingPrefix.begin(), PaddingPrefix.end(), TEXT('\n')));
    PaddingPrefix.FindLastChar(TEXT('\n'), LastLineFeed);
    const int32 FileColumn = Line == 1 ? Column + PaddingPrefix.Len() - (LastLineFeed + 1) : Column;
    return Message + FString::Printf(TEXT(" (line %d, column %d)"), Line + PrefixLines, FileColumn);
}

ETesselExitCode PrintFile(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    FTesselGraph Graph(Plugin);
    FString Error;
    if (const ETesselExitCode Checked = Graph.Compile(*MakePrintGraph(Arguments), Error);
        Checked != ETesselExitCode::Success)
    {
        return Report(ETesselExitCode::InternalFailure, Error);
    }
    int32 NumReadErrors = 0;
    {
        FLogCollector Collector;
        Graph.Run();
        NumReadErrors = Collector.GetLines().Num();
    }
    if (NumReadErrors > 0)
    {
        // The reader has said why on standard error.
        return ETesselExitCode::Unreadable;
    }
    // The texts and the document are read in place: rendering them as outputs would copy them all.
    if (!Graph.GetVariable<bool>(TEXT("parsed")))
    {
        const TSharedPtr<FJsonValue> Rendered = Graph.RenderVariable(TEXT("value"));
        const TSharedPtr<FJsonObject>& Value = Rendered->AsObject();
        const FString& Text = Graph.GetVariable<FString>(TEXT("text"));
        const FString Prefix = Value->GetStringField(TEXT("PaddingPrefix"));
        const FString Suffix = Value->GetStringField(TEXT("PaddingSuffix"));
        const FString Parsed = Text.Mid(Prefix.Len(), Text.Len() - Prefix.Len() - Suffix.Len());
        return Report(ETesselExitCode::Unreadable,
                      FString::Printf(TEXT("%s does not parse as JSON: %s"), *Arguments.File,
                                      *DescribeParseError(Parsed, Prefix)));
    }
    if (!Graph.GetVariable<bool>(TEXT("printedOk")))
    {
        return Report(ETesselExitCode::InternalFailure,
                      FString::Printf(TEXT("%s parsed but could not be printed"), *Arguments.File));
    }
    WriteToStdout(Graph.GetVariable<FString>(TEXT("printed")));
    WriteToStdout(TEXT("\n"));
    return ETesselExitCode::Success;
}

/// Running out of memory ends the command with its internal-failure code, after the allocator's
/// message, instead of an abort.
void ExitThreeOnOutOfMemory()
{
    FMemory::SetOutOfMemoryHandler(
        [](SIZE_T) { std::_Exit(static_cast<int>(ETesselExitCode::InternalFailure)); });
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
            if (!DescribeCatalogue(Plugin.LibraryClasses, Arguments.FunctionName, Arguments.bJson,
                                   Listing))
            {
                return Report(ETesselExitCode::BadInput, Listing);
            }
            WriteToStdout(Listing);
            return ETesselExitCode::Success;
        }
        case ETesselCommand::Print:
            return PrintFile(Plugin, Arguments);
        case ETesselCommand::Docs:
            return WriteDocs(Plugin, Arguments.OutputDir, Error)
                       ? ETesselExitCode::Success
                       : Report(ETesselExitCode::InternalFailure, Error);
        default:
            return RunExample(Plugin);
    }
}
} // namespace

int main(int ArgC, char** ArgV)
{
    ExitThreeOnOutOfMemory();
    TArray<FString> Args;
    for (int Index = 1; Index < ArgC; ++Index)
    {
        Args.Add(FString(ArgV[Index]));
    }
    return static_cast<int>(Main(Args));
}
