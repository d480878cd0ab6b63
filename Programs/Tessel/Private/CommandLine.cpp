// Parsing the command line and the usage texts.
#include "CommandLine.h"

namespace
{
struct FCommandInfo
{
    const TCHAR* Name;
    ETesselCommand Command;
    const TCHAR* Usage;
};

const FCommandInfo Commands[] = {
    {TEXT("run"), ETesselCommand::Run,
     TEXT("Usage: tessel run GRAPH.json [--project DIR]\n"
          "\n"
          "Checks the whole graph file, then runs its nodes in order through the plug-in's\n"
          "Blueprint functions, and prints {\"outputs\": {...}, \"log\": [...]} to standard "
          "output.\n"
          "Log lines also go to standard error as they happen.\n"
          "\n"
          "  --project DIR  the project directory that game-directory paths start from\n"
          "                 (default: the folder of GRAPH.json)\n"
          "\n"
          "Exit codes: 0 the graph ran, 2 a bad command line or a bad graph (nothing was run),\n"
          "3 an internal failure.\n")},
    {TEXT("functions"), ETesselCommand::Functions,
     TEXT("Usage: tessel functions [--json]\n"
          "\n"
          "Lists the plug-in's functions by category, each with its kind, pins and tooltip.\n"
          "\n"
          "  --json  one JSON document: {\"functions\": [{\"name\", \"category\", \"pure\",\n"
          "          \"callable\", \"flags\", \"params\", \"metadata\"}]} in registration order\n"
          "\n"
          "Exit codes: 0 listed, 2 a bad command line, 3 an internal failure.\n")},
    {TEXT("print"), ETesselCommand::Print,
     TEXT("Usage: tessel print [FILE] [--compact] [--padding]\n"
          "\n"
          "Reads FILE (standard input when FILE is - or missing and input is piped), parses it\n"
          "as JSON and prints it again to standard output, the way the plug-in's\n"
          "JsonStringToObject and JsonObjectToString do. The layout is the plug-in's own: a\n"
          "line feed and one tab per level, one space after a colon and between numbers,\n"
          "booleans and nulls in an array, numbers as printf's %.17g. The root must be an\n"
          "object or an array: a lone string, number, boolean or null is refused. A file is\n"
          "UTF-8 (a byte order mark is skipped) or UTF-16 after its byte order mark.\n"
          "\n"
          "  --compact  remove line breaks and tabs from the printed text\n"
          "  --padding  cut the text around the outermost braces off before parsing and put it\n"
          "             back around the printed text (JSON with padding)\n"
          "\n"
          "Errors are one line on standard error: FILE: message, or FILE:LINE:COLUMN: message\n"
          "where the text does not parse.\n"
          "\n"
          "Exit codes: 0 it parsed, 1 the file could not be read or did not parse (or the\n"
          "output could not be written), 2 a bad command line, 3 an internal failure.\n")},
};

const TCHAR* const ProgramUsage =
    TEXT("Usage: tessel [COMMAND] [OPTIONS]\n"
         "\n"
         "Runs graphs of the Tessel plug-in's Blueprint functions without the engine.\n"
         "\n"
         "  tessel                          run the built-in example graph (also kept as\n"
         "                                  Examples/RoundTrip.json) in a fresh temporary\n"
         "                                  project directory and print what each step gave\n"
         "  tessel run GRAPH.json [--project DIR]\n"
         "                                  run a graph file\n"
         "  tessel functions [--json]       list the plug-in's functions\n"
         "  tessel print [FILE] [--compact] [--padding]\n"
         "                                  parse a JSON file (or standard input) and print it\n"
         "                                  again\n"
         "  tessel COMMAND --help           the usage of one command\n"
         "\n"
         "Exit codes: 0 success, 1 (print) unreadable or unparsable file, or the output could\n"
         "not be written, 2 a bad command line or graph, 3 an internal failure.\n");

bool IsHelp(const FString& Arg)
{
    return Arg.Equals(TEXT("--help")) || Arg.Equals(TEXT("-h"));
}

bool Fail(FString& OutError, FString Message)
{
    OutError = MoveTemp(Message);
    return false;
}

/// The options of one subcommand after its name: flags, an option with a value, one positional.
bool ParseCommandOptions(const FCommandInfo& Info, const TArray<FString>& Args,
                         FTesselArguments& Out, FString& OutError)
{
    bool bHaveFile = false;
    bool bHaveProject = false;
    for (int32 Index = 1; Index < Args.Num(); ++Index)
    {
        const FString& Arg = Args[Index];
        bool* Flag = nullptr;
        if (Info.Command == ETesselCommand::Functions && Arg.Equals(TEXT("--json")))
        {
            Flag = &Out.bJson;
        }
        else if (Info.Command == ETesselCommand::Print && Arg.Equals(TEXT("--compact")))
        {
            Flag = &Out.bCompact;
        }
        else if (Info.Command == ETesselCommand::Print && Arg.Equals(TEXT("--padding")))
        {
            Flag = &Out.bPadding;
        }
        if (Flag)
        {
            if (*Flag)
            {
                return Fail(OutError, FString::Printf(TEXT("%s is given twice"), *Arg));
            }
            *Flag = true;
            continue;
        }
        if (Info.Command == ETesselCommand::Run && Arg.Equals(TEXT("--project")))
        {
            if (bHaveProject)
            {
                return Fail(OutError, TEXT("--project is given twice"));
            }
            if (Index + 1 >= Args.Num() || Args[Index + 1].IsEmpty())
            {
                return Fail(OutError, TEXT("--project needs a directory"));
            }
            Out.ProjectDir = Args[++Index];
            bHaveProject = true;
            continue;
        }
        const bool bTakesFile =
            Info.Command == ETesselCommand::Run || Info.Command == ETesselCommand::Print;
        // A lone "-" is a file name: standard input.
        if ((Arg.StartsWith(TEXT("-")) && !Arg.Equals(TEXT("-"))) || !bTakesFile)
        {
            return Fail(OutError, FString::Printf(TEXT("'%s' is not an option of tessel %s"), *Arg,
                                                  Info.Name));
        }
        if (bHaveFile)
        {
            return Fail(OutError,
                        FString::Printf(TEXT("tessel %s takes one file, '%s' is a second one"),
                                        Info.Name, *Arg));
        }
        Out.File = Arg;
        bHaveFile = true;
    }
    // print without a file reads standard input (the command refuses a terminal).
    if (!bHaveFile && Info.Command == ETesselCommand::Run)
    {
        return Fail(OutError, FString::Printf(TEXT("tessel %s needs a file"), Info.Name));
    }
    return true;
}
} // namespace

bool ParseTesselArguments(const TArray<FString>& Args, FTesselArguments& OutArguments,
                          FString& OutError)
{
    OutArguments = FTesselArguments();
    if (Args.IsEmpty())
    {
        return true;
    }
    if (IsHelp(Args[0]) || Args[0].Equals(TEXT("help")))
    {
        OutArguments.bHelp = true;
        return Args.Num() == 1 ||
               Fail(OutError, FString::Printf(TEXT("'%s' after %s"), *Args[1], *Args[0]));
    }
    for (const FCommandInfo& Info : Commands)
    {
        if (!Args[0].Equals(Info.Name))
        {
            continue;
        }
        OutArguments.Command = Info.Command;
        for (const FString& Arg : Args)
        {
            if (IsHelp(Arg))
            {
                OutArguments.bHelp = true;
                return true;
            }
        }
        return ParseCommandOptions(Info, Args, OutArguments, OutError);
    }
    return Fail(OutError, FString::Printf(TEXT("'%s' is not a tessel command"), *Args[0]));
}

FString GetTesselUsage(ETesselCommand Command)
{
    for (const FCommandInfo& Info : Commands)
    {
        if (Info.Command == Command)
        {
            return Info.Usage;
        }
    }
    return ProgramUsage;
}
