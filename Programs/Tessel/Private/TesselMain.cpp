// The tessel command: runs graphs of the plug-in's reflected functions headless, lists the
// catalogue and reformats JSON files, loading the plug-in by name the way the engine does.
#include "Catalogue.h"
#include "CommandInput.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Containers/StringConv.h"
#include "Docs.h"
#include "Dom/JsonObject.h"
#include "Graph.h"
#include "HAL/UnrealMemory.h"
#include "HttpModule.h"
#include "LogCollector.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PrintCommand.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselPlugin.h"
#include "ValidateCommand.h"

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

// Hands Code back unchanged, so that a caller can write the message and leave with its exit code
// in one return statement.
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
        // The error_code form keeps a missing temporary folder from throwing. FileError is then
        // set and mkdtemp is not tried, since the name would be relative to the working directory.
        std::error_code FileError;
        std::string Folder =
            (std::filesystem::temp_directory_path(FileError) / "tessel-XXXXXX").string();
        // mkdtemp replaces the six X in Folder's own buffer, so Folder holds the real name
        // afterwards. On failure Path stays empty, which tells RunGraph to stop and the destructor
        // to remove nothing.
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
            // A destructor must not throw, so a failed removal ends up in FileError and is
            // ignored.
            std::filesystem::remove_all(Path, FileError);
        }
    }
    // Two objects with the same Path would both remove it, the first while the other may still be
    // using it.
    FTemporaryDirectory(const FTemporaryDirectory&) = delete;
    FTemporaryDirectory& operator=(const FTemporaryDirectory&) = delete;

    /// Empty when the directory could not be made.
    const std::string& GetPath() const { return Path; }

private:
    std::string Path;
};

/// A positive number of seconds, as decimal digits with an optional fraction.
bool ParseSeconds(const FString& Text, double& OutSeconds)
{
    // Scale doubles as the state: 0 until the point is seen, then the weight of the last fraction
    // digit. For "2.05" Value goes 2, 2.0, 2.05 while Scale goes 1, 0.1, 0.01. A second point
    // matches neither branch and is refused, as are signs, spaces and exponents.
    double Value = 0.0;
    double Scale = 0.0;
    bool bDigits = false;
    for (const TCHAR Unit : Text)
    {
        if (Unit == TEXT('.') && Scale == 0.0)
        {
            Scale = 1.0;
        }
        else if (Unit >= TEXT('0') && Unit <= TEXT('9') && Value < 1e9)
        {
            // Scale must shrink before the digit is added, so that the first digit after the point
            // counts tenths. Before the point the factor is 1 and Scale stays 0, which selects the
            // whole-number formula below.
            Scale *= Scale > 0.0 ? 0.1 : 1.0;
            Value =
                Scale > 0.0 ? Value + (Unit - TEXT('0')) * Scale : Value * 10 + (Unit - TEXT('0'));
            bDigits = true;
        }
        else
        {
            return false;
        }
    }
    // Written only once each character has been accepted, so a malformed text leaves the caller's
    // value alone; a zero is still stored although the result is false.
    OutSeconds = Value;
    // bDigits refuses an empty text and a lone point; "5." and ".5" both pass.
    return bDigits && Value > 0.0;
}

/// Checks and runs the graph with game-directory paths starting from ProjectDir (a fresh
/// temporary directory when empty); prints {"outputs": ..., "log": [...]}.
ETesselExitCode RunGraph(const FTesselPlugin& Plugin, const FJsonObject& Document,
                         const FString& ProjectDir, bool bTrace, double TimeoutSeconds = 60.0)
{
    FTesselGraph Graph(Plugin);
    if (bTrace)
    {
        Graph.EnableTrace();
    }
    FString Error;
    // Compiling comes before the project directory is set and before anything runs, so a bad graph
    // is refused without side effects from its nodes.
    if (const ETesselExitCode Checked = Graph.Compile(Document, Error);
        Checked != ETesselExitCode::Success)
    {
        return Report(Checked, Error);
    }
    // Declared at function scope because the directory must last through the run and the rendering
    // of the outputs; it is removed on each return below. It is made even when ProjectDir is
    // given, and then simply goes unused.
    FTemporaryDirectory Temporary;
    if (ProjectDir.IsEmpty())
    {
        if (Temporary.GetPath().empty())
        {
            return Report(ETesselExitCode::InternalFailure,
                          TEXT("cannot make a temporary project directory"));
        }
        // The project directory is a static setting of FPaths, not part of Graph, so it has to be
        // in place before Run for the nodes to resolve their paths against it.
        FPaths::SetProjectDir(FString(Temporary.GetPath().c_str()));
    }
    else
    {
        FPaths::SetProjectDir(ProjectDir);
    }
    TArray<TSharedPtr<FJsonValue>> Log;
    {
        // The collector listens only while this block lasts. Its lines are copied into Log before
        // it goes, and whatever is logged later, for instance while the outputs are rendered, does
        // not appear in the document.
        FLogCollector Collector;
        if (!Graph.Run(TimeoutSeconds, Error))
        {
            // A failed run prints no document at all: standard output gets either the complete
            // JSON or nothing, and the lines collected so far are dropped here.
            return Report(ETesselExitCode::Unreadable, Error);
        }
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
    // The reader works on Text and keeps its own error message, which is why it is a named object
    // that is asked again after Deserialize fails.
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    if (FJsonSerializer::Deserialize(Reader, OutDocument))
    {
        // A parsed object holds one value per key and can no longer show that a key was given
        // twice, so the text itself is checked. OutDocument is already set at this point; callers
        // must go by the result, not by the pointer.
        return FTesselGraph::CheckUniqueKeys(Text, OutError);
    }
    // A reader without a message is taken to have met well-formed JSON of the wrong shape, such as
    // an array at the root.
    OutError = Reader->GetErrorMessage().IsEmpty() ? FString(TEXT("the root must be an object"))
                                                   : Reader->GetErrorMessage();
    return false;
}

// Settles all that can be wrong with the command line and the file before RunGraph is called, so
// that each of these mistakes ends with the bad-input code and no node has run.
ETesselExitCode RunGraphFile(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    // A project directory that is not there would make every game-directory path fail on its
    // own, far from the cause.
    std::error_code FileError;
    // An empty ProjectDir is no mistake: RunGraph then uses a temporary directory. The error_code
    // form turns a failed lookup into false instead of an exception.
    if (!Arguments.ProjectDir.IsEmpty() &&
        !std::filesystem::is_directory(TCHAR_TO_UTF8(*Arguments.ProjectDir), FileError))
    {
        return Report(ETesselExitCode::BadInput,
                      FString::Printf(TEXT("the project directory '%s' does not exist"),
                                      *Arguments.ProjectDir));
    }
    FString Text;
    FString ReadError;
    if (!ReadInputText(Arguments.File, Text, ReadError))
    {
        return Report(ETesselExitCode::BadInput,
                      FString::Printf(TEXT("cannot read the graph file '%s': %s"), *Arguments.File,
                                      *ReadError));
    }
    TSharedPtr<FJsonObject> Document;
    FString Error;
    if (!ParseGraph(Text, Document, Error))
    {
        return Report(
            ETesselExitCode::BadInput,
            FString::Printf(TEXT("%s is not a graph: %s"),
                            Arguments.File.Equals(TEXT("-")) ? TEXT("<stdin>") : *Arguments.File,
                            *Error));
    }
    // Stands when --timeout is absent. The same 60 is the default of RunGraph's parameter and is
    // quoted in the help text of run, so the three have to change together.
    double TimeoutSeconds = 60.0;
    if (!Arguments.Timeout.IsEmpty() && !ParseSeconds(Arguments.Timeout, TimeoutSeconds))
    {
        return Report(ETesselExitCode::BadInput,
                      TEXT("--timeout needs a number of seconds above 0, not ") +
                          Arguments.Timeout);
    }
    // Web requests reach only the hosts named. An empty list would admit every host, so without
    // one the list holds "[]", which names no host a request can reach.
    FHttpModule::Get().SetAllowedDomains(
        Arguments.AllowedHosts.Num() > 0 ? Arguments.AllowedHosts : TArray<FString>{TEXT("[]")});
    // Called last because the nodes send their web requests during the run, when the list of
    // allowed hosts must already be set. Document may be dereferenced since ParseGraph returned
    // true.
    return RunGraph(Plugin, *Document, Arguments.ProjectDir, Arguments.bTrace, TimeoutSeconds);
}

// Listing has two uses: the catalogue text when DescribeCatalogue succeeds, and the message to
// report when it returns false, for example for an unknown name.
ETesselExitCode ListFunctions(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    FString Listing;
    if (!DescribeCatalogue(Plugin.LibraryClasses, Arguments.FunctionName, Arguments.bJson, Listing))
    {
        return Report(ETesselExitCode::BadInput, Listing);
    }
    WriteToStdout(Listing);
    return ETesselExitCode::Success;
}

// Gives PrintJson the signature the command table calls. The plug-in parameter is unnamed because
// PrintJson calls the plug-in's functions directly, but Main has loaded the plug-in by then all
// the same.
ETesselExitCode PrintFile(const FTesselPlugin&, const FTesselArguments& Arguments)
{
    return PrintJson(Arguments);
}

// A reference that cannot be written ends with exit code 1, as the help text of docs promises,
// rather than with the code for a bad command line.
ETesselExitCode WriteReference(const FTesselPlugin& Plugin, const FTesselArguments& Arguments)
{
    FString Error;
    return WriteDocs(Plugin, Arguments.OutputDir, Error)
               ? ETesselExitCode::Success
               : Report(ETesselExitCode::Unreadable, Error);
}

// What tessel does without a command. The example goes through the same ParseGraph and RunGraph as
// a user's file, but a parse failure here counts as internal, since no input of the user's is
// involved.
ETesselExitCode RunExample(const FTesselPlugin& Plugin)
{
    TSharedPtr<FJsonObject> Document;
    FString Error;
    if (!ParseGraph(FString(RoundTripGraph), Document, Error))
    {
        return Report(ETesselExitCode::InternalFailure,
                      TEXT("the built-in example graph does not parse: ") + Error);
    }
    // The empty project directory asks for a temporary one; tracing is off and the default timeout
    // applies.
    const ETesselExitCode Result = RunGraph(Plugin, *Document, FString(), false);
    // An installed tessel has its copy of the example beside it, under share/.
    std::error_code FileError;
    // Dropping the last two parts of the executable's path gives the install prefix:
    // /usr/local/bin/tessel leads to /usr/local/share/tessel/Examples/RoundTrip.json.
    const std::filesystem::path Installed =
        std::filesystem::read_symlink("/proc/self/exe", FileError).parent_path().parent_path() /
        "share/tessel/Examples/RoundTrip.json";
    if (Result == ETesselExitCode::Success &&
        std::filesystem::is_regular_file(Installed, FileError))
    {
        // The hint goes to standard error so that standard output holds nothing but the JSON
        // document and can be piped on. It is written only after a successful run, whose claims it
        // repeats.
        WriteToStderr(FString::Printf(
            TEXT("tessel: ran the built-in example graph, the same as %s,\n"
                 "in a temporary project directory (now removed). Run it yourself with\n"
                 "'tessel run %s --trace'; 'tessel help' lists the commands.\n"),
            UTF8_TO_TCHAR(Installed.c_str()), UTF8_TO_TCHAR(Installed.c_str())));
    }
    else if (Result == ETesselExitCode::Success)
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
    // std::_Exit skips destructors and exit handlers, which could need memory themselves. This
    // handler prints nothing because the allocator has already written its message.
    FMemory::SetOutOfMemoryHandler(
        [](SIZE_T) { std::_Exit(static_cast<int>(ETesselExitCode::InternalFailure)); });
    // Covers operator new, which writes no message of its own. fputs on the unbuffered stderr
    // needs no flush, which matters because std::_Exit need not do one.
    std::set_new_handler(
        []
        {
            std::fputs("Fatal: out of memory\n", stderr);
            std::_Exit(static_cast<int>(ETesselExitCode::InternalFailure));
        });
}

/// The commands, in the order the usage lists them.
const TArray<FTesselCommand>& GetCommands()
{
    // Static, so that a pointer to an entry stays good after parsing. An option names the
    // FTesselArguments member it fills: --trace a bool, --timeout a string that RunGraphFile
    // parses later, --allow-host a list that grows with each use. The help texts, exit codes
    // included, are written by hand and must follow any change in the functions they describe.
    static const TArray<FTesselCommand> Commands = {
        {TEXT("run"),
         TEXT("GRAPH.json"),
         &FTesselArguments::File,
         true,
         {{TEXT("--project"), nullptr, &FTesselArguments::ProjectDir, TEXT("DIR"),
           TEXT("a directory")},
          {TEXT("--trace"), &FTesselArguments::bTrace, nullptr, nullptr, nullptr},
          {TEXT("--timeout"), nullptr, &FTesselArguments::Timeout, TEXT("SECONDS"),
           TEXT("a number of seconds")},
          {TEXT("--allow-host"), nullptr, nullptr, TEXT("HOST[:PORT]"), TEXT("a host"),
           &FTesselArguments::AllowedHosts}},
         TEXT("run a graph file (- reads it from standard input)"),
         TEXT("Checks the whole graph file (standard input for -), then runs its nodes in order\n"
              "through the plug-in's Blueprint functions, and prints\n"
              "{\"outputs\": {...}, \"log\": [...]} to standard output.\n"
              "Log lines also go to standard error as they happen.\n"
              "\n"
              "  --project DIR  the project directory that game-directory paths start from; it "
              "must\n"
              "                 exist (default: a fresh temporary directory, removed "
              "afterwards)\n"
              "  --trace        write each node to standard error as it runs, with its inputs\n"
              "                 before the call and its outputs after it, and each event\n"
              "                 with the outputs it binds\n"
              "  --timeout SECONDS\n"
              "                 how long to wait, after the main list, for asynchronous nodes\n"
              "                 still pending (default 60)\n"
              "  --allow-host HOST[:PORT]\n"
              "                 a host web requests may reach (again for more; none without)\n"
              "\n"
              "Exit codes: 0 the graph ran, 1 asynchronous nodes were still pending at the\n"
              "timeout, 2 a bad command line or a bad graph (nothing was run),\n"
              "3 an internal failure.\n"),
         &RunGraphFile},
        {TEXT("functions"),
         TEXT("NAME"),
         &FTesselArguments::FunctionName,
         false,
         {{TEXT("--json"), &FTesselArguments::bJson, nullptr, nullptr, nullptr}},
         TEXT("list the plug-in's functions, or one of them"),
         TEXT("Lists the plug-in's functions by category, each with its kind, pins and tooltip;\n"
              "with NAME, only that function.\n"
              "\n"
              "  --json  one JSON document: {\"functions\": [{\"name\", \"library\", "
              "\"category\",\n"
              "          \"pure\", \"callable\", \"flags\", \"params\", \"metadata\"}]} in "
              "registration order\n"
              "\n"
              "Exit codes: 0 listed, 2 a bad command line or an unknown NAME, 3 an internal "
              "failure.\n"),
         &ListFunctions},
        {TEXT("print"),
         TEXT("FILE"),
         &FTesselArguments::File,
         false,
         {{TEXT("--compact"), &FTesselArguments::bCompact, nullptr, nullptr, nullptr},
          {TEXT("--padding"), &FTesselArguments::bPadding, nullptr, nullptr, nullptr},
          {TEXT("--as-graph"), &FTesselArguments::bAsGraph, nullptr, nullptr, nullptr}},
         TEXT("parse a JSON file (or standard input) and print it again"),
         TEXT("Reads FILE (standard input when FILE is - or missing and input is piped), parses "
              "it\n"
              "as JSON and prints the document it read to standard output, every element of an\n"
              "array root in order, in the layout of the plug-in's JsonObjectToString: a line\n"
              "feed and one tab per level, one space after a colon and between numbers,\n"
              "booleans and nulls in an array, numbers as printf's %.17g. The root must be an\n"
              "object or an array: a lone string, number, boolean or null is refused. A file is\n"
              "UTF-8 (a byte order mark is skipped) or UTF-16 after its byte order mark.\n"
              "\n"
              "  --compact   remove line breaks and tabs from the printed text\n"
              "  --padding   cut the text around the outermost braces off before parsing and "
              "put\n"
              "              it back around the printed text (JSON with padding)\n"
              "  --as-graph  print what a graph's JsonStringToObject and JsonObjectToString "
              "give:\n"
              "              an array root keeps its objects, strings, booleans and numbers (as\n"
              "              floats), in that order, and loses its nulls and arrays, which\n"
              "              standard error counts\n"
              "\n"
              "Errors are one line on standard error: FILE: message, or FILE:LINE:COLUMN: "
              "message\n"
              "where the text does not parse.\n"
              "\n"
              "Exit codes: 0 it parsed, 1 the file could not be read or did not parse (or the\n"
              "output could not be written), 2 a bad command line, 3 an internal failure.\n"),
         &PrintFile},
        {TEXT("docs"),
         TEXT("OUTDIR"),
         &FTesselArguments::OutputDir,
         true,
         {},
         TEXT("write an HTML reference of the functions"),
         TEXT("Writes OUTDIR/index.html, a reference of every registered function: a picture of "
              "its\n"
              "Blueprint node, its category, tooltip and pins, what it gives on failure and the "
              "log\n"
              "lines it can write, and the types of its pins. OUTDIR is made when missing.\n"
              "\n"
              "Exit codes: 0 written, 1 the reference could not be written, 2 a bad command "
              "line,\n"
              "3 an internal failure.\n"),
         &WriteReference},
        GetValidateCommand(),
    };
    return Commands;
}

ETesselExitCode Main(const TArray<FString>& Args)
{
    FTesselArguments Arguments;
    FString Error;
    if (!ParseTesselArguments(GetCommands(), Args, Arguments, Error))
    {
        // Written directly and not through Report, so the parser's message appears without the
        // "tessel: " prefix.
        WriteToStderr(Error + TEXT("\n"));
        return ETesselExitCode::BadInput;
    }
    // Help and version are answered before the plug-in is loaded, so both work even where it
    // cannot load.
    if (Arguments.bHelp)
    {
        WriteToStdout(GetTesselUsage(GetCommands(), Arguments.Command));
        return ETesselExitCode::Success;
    }
    if (Arguments.bVersion)
    {
        WriteToStdout(GetTesselVersion());
        return ETesselExitCode::Success;
    }
    // Lives until Main returns, because the commands and the graphs they build hold it by
    // reference.
    FTesselPlugin Plugin;
    if (!Plugin.Load(Error))
    {
        return Report(ETesselExitCode::InternalFailure, Error);
    }
    return Arguments.Command ? Arguments.Command->Run(Plugin, Arguments) : RunExample(Plugin);
}
} // namespace

int main(int ArgC, char** ArgV)
{
    // Comes first so that the handlers already cover the allocations made for the arguments.
    ExitThreeOnOutOfMemory();
    TArray<FString> Args;
    for (int Index = 1; Index < ArgC; ++Index)
    {
        Args.Add(FString(ArgV[Index]));
    }
    // Main returns its code instead of exiting, so the plug-in and any temporary directory are
    // cleaned up before standard output is finished.
    const ETesselExitCode Code = Main(Args);
    FString WriteError;
    // A write error may show only when the output is finished, so the check comes after all
    // commands. It replaces whatever code Main gave: a graph that ran with 0 still ends with 1
    // when its document could not be written to a full disk.
    if (!FinishStdout(WriteError))
    {
        WriteToStderr(TEXT("tessel: cannot write to standard output: ") + WriteError + TEXT("\n"));
        return static_cast<int>(ETesselExitCode::Unreadable);
    }
    return static_cast<int>(Code);
}
