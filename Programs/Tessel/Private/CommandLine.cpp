// Parsing the command line and the usage texts.
#include "CommandLine.h"

namespace
{
// Turns the argument list into an FTesselArguments, or into a one-line error, and holds the usage
// texts. Two tables drive the parsing: Commands says which operand each command takes, Options
// which options belong to it. ParseTesselArguments deals with help and the version first, finds
// the command's row, and passes the rest to ParseCommandArguments, which calls ParseOption for
// each option. Values are stored through the member pointers in the rows, so the parsing code
// names no command's fields itself. Failures travel back as false with OutError set, and the
// caller adds the command's name.
struct FCommandInfo
{
    const TCHAR* Name;
    ETesselCommand Command;
    /// The operand as the usage names it, and where it goes.
    const TCHAR* OperandName;
    // A pointer to member lets one line of the parser fill File, FunctionName or OutputDir,
    // depending on the row.
    FString FTesselArguments::*Operand;
    // When false, a missing operand is accepted and the member keeps its initial value.
    bool bOperandRequired;
    const TCHAR* Usage;
};

// The row order is also the order in which an unknown command's message lists the names. The first
// row that matches wins in every lookup.
const FCommandInfo Commands[] = {
    {TEXT("run"), ETesselCommand::Run, TEXT("GRAPH.json"), &FTesselArguments::File, true,
     TEXT("Usage: tessel run GRAPH.json [--project DIR] [--trace]\n"
          "\n"
          "Checks the whole graph file, then runs its nodes in order through the plug-in's\n"
          "Blueprint functions, and prints {\"outputs\": {...}, \"log\": [...]} to standard "
          "output.\n"
          "Log lines also go to standard error as they happen.\n"
          "\n"
          "  --project DIR  the project directory that game-directory paths start from; it must\n"
          "                 exist (default: a fresh temporary directory, removed afterwards)\n"
          "  --trace        write each node to standard error as it runs, with its inputs\n"
          "                 before the call and its outputs after it\n"
          "\n"
          "Exit codes: 0 the graph ran, 2 a bad command line or a bad graph (nothing was run),\n"
          "3 an internal failure.\n")},
    {TEXT("functions"), ETesselCommand::Functions, TEXT("NAME"), &FTesselArguments::FunctionName,
     false,
     TEXT("Usage: tessel functions [NAME] [--json]\n"
          "\n"
          "Lists the plug-in's functions by category, each with its kind, pins and tooltip;\n"
          "with NAME, only that function.\n"
          "\n"
          "  --json  one JSON document: {\"functions\": [{\"name\", \"library\", \"category\",\n"
          "          \"pure\", \"callable\", \"flags\", \"params\", \"metadata\"}]} in "
          "registration order\n"
          "\n"
          "Exit codes: 0 listed, 2 a bad command line or an unknown NAME, 3 an internal "
          "failure.\n")},
    {TEXT("print"), ETesselCommand::Print, TEXT("FILE"), &FTesselArguments::File, false,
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
    {TEXT("docs"), ETesselCommand::Docs, TEXT("OUTDIR"), &FTesselArguments::OutputDir, true,
     TEXT("Usage: tessel docs OUTDIR\n"
          "\n"
          "Writes OUTDIR/index.html, a reference of every registered function: a picture of its\n"
          "Blueprint node, its category, tooltip and pins, what it gives on failure and the log\n"
          "lines it can write, and the enums with their enumerators. OUTDIR is made when\n"
          "missing.\n"
          "\n"
          "Exit codes: 0 written, 2 a bad command line, 3 the reference could not be written.\n")},
};

// A row must set exactly one of Flag and Value. ParseOption tests Flag first and otherwise writes
// through Value without a further check, so a row with neither would dereference a null member
// pointer.
struct FOptionInfo
{
    // An option is known only to this command: --json after run is refused, although functions
    // takes it. An option shared by two commands would need two rows.
    ETesselCommand Command;
    const TCHAR* Name;
    /// A flag, or an option with a value (then ValueName says what the value is).
    bool FTesselArguments::*Flag;
    FString FTesselArguments::*Value;
    // Completes the message "--project needs a directory"; it is not read for flags, whose rows
    // leave it null.
    const TCHAR* ValueName;
};

const FOptionInfo Options[] = {
    {ETesselCommand::Run, TEXT("--project"), nullptr, &FTesselArguments::ProjectDir,
     TEXT("a directory")},
    {ETesselCommand::Run, TEXT("--trace"), &FTesselArguments::bTrace, nullptr, nullptr},
    {ETesselCommand::Functions, TEXT("--json"), &FTesselArguments::bJson, nullptr, nullptr},
    {ETesselCommand::Print, TEXT("--compact"), &FTesselArguments::bCompact, nullptr, nullptr},
    {ETesselCommand::Print, TEXT("--padding"), &FTesselArguments::bPadding, nullptr, nullptr},
};

// Written by hand and not built from the tables, so a new command or option has to be added here
// as well as to its row.
const TCHAR* const ProgramUsage =
    TEXT("Usage: tessel [COMMAND] [OPTIONS]\n"
         "\n"
         "Runs graphs of the Tessel plug-in's Blueprint functions without the engine.\n"
         "\n"
         "  tessel                          run the built-in example graph (also kept as\n"
         "                                  Examples/RoundTrip.json) in a fresh temporary\n"
         "                                  project directory and print what each step gave\n"
         "  tessel run GRAPH.json [--project DIR] [--trace]\n"
         "                                  run a graph file\n"
         "  tessel functions [NAME] [--json]\n"
         "                                  list the plug-in's functions, or one of them\n"
         "  tessel print [FILE] [--compact] [--padding]\n"
         "                                  parse a JSON file (or standard input) and print it\n"
         "                                  again\n"
         "  tessel docs OUTDIR              write an HTML reference of the functions\n"
         "  tessel help [COMMAND]           the usage of one command (also COMMAND --help)\n"
         "  tessel --version                the version\n"
         "\n"
         "Options take their value as the next argument or after '=' (--project=DIR); '--'\n"
         "ends the options.\n"
         "\n"
         "Exit codes: 0 success, 1 (print) unreadable or unparsable file, or the output could\n"
         "not be written, 2 a bad command line or graph, 3 an internal failure.\n");

// Covers the dashed forms only. The bare word help counts just as the first argument, so "tessel
// print help" reads a file called help.
bool IsHelp(const FString& Arg)
{
    return Arg.Equals(TEXT("--help")) || Arg.Equals(TEXT("-h"));
}

// Its result is always false, which lets callers set the message and leave in a single return
// statement.
bool Fail(FString& OutError, FString Message)
{
    OutError = MoveTemp(Message);
    return false;
}

// The result points into the static table, so it stays valid; null means no such command. help and
// --version have no row and are handled elsewhere.
const FCommandInfo* FindCommand(const FString& Name)
{
    for (const FCommandInfo& Info : Commands)
    {
        if (Name.Equals(Info.Name))
        {
            return &Info;
        }
    }
    return nullptr;
}

// Each name is followed by a comma and a space, and the format adds the final help, which has no
// row: "(run, functions, print, docs, help)".
FString DescribeUnknownCommand(const FString& Name)
{
    FString Known;
    for (const FCommandInfo& Info : Commands)
    {
        Known += Info.Name;
        Known += TEXT(", ");
    }
    return FString::Printf(TEXT("'%s' is not a command (%shelp)"), *Name, *Known);
}

/// One option of a command: a flag, or an option with its value after '=' or as the next
/// argument. Index moves past the value it takes.
bool ParseOption(const FCommandInfo& Info, const TArray<FString>& Args, int32& Index,
                 TArray<FString>& Seen, FTesselArguments& Out, FString& OutError)
{
    const FString& Arg = Args[Index];
    // Name starts as the whole argument because Split leaves its outputs alone when there is no
    // equals sign.
    FString Name = Arg;
    FString Value;
    // Splits at the first equals sign, so --project=a=b gives the value a=b.
    const bool bHasValue = Arg.Split(TEXT("="), &Name, &Value);
    const FOptionInfo* Option = nullptr;
    for (const FOptionInfo& Candidate : Options)
    {
        // Matching the command too is what keeps another command's options out.
        if (Candidate.Command == Info.Command && Name.Equals(Candidate.Name))
        {
            Option = &Candidate;
        }
    }
    if (!Option)
    {
        return Fail(OutError,
                    FString::Printf(TEXT("'%s' is not an option of this command"), *Name));
    }
    // Seen holds names without their values, so "--project=a --project b" is caught as a repeat.
    // The check comes before the value is taken.
    if (Seen.Contains(Name))
    {
        return Fail(OutError, FString::Printf(TEXT("%s is given twice"), *Name));
    }
    Seen.Add(Name);
    if (Option->Flag)
    {
        // Tested on the sign and not on the text after it, so "--json=" is refused as well.
        if (bHasValue)
        {
            return Fail(OutError, FString::Printf(TEXT("%s takes no value"), *Name));
        }
        Out.*(Option->Flag) = true;
        return true;
    }
    if (!bHasValue && Index + 1 < Args.Num())
    {
        // Moving the caller's index on keeps the value from being read again as an operand. The
        // next argument is taken as it stands, even when it begins with a dash.
        Value = Args[++Index];
    }
    // One test covers three cases: nothing follows the option, the next argument is empty, or the
    // text after the equals sign is empty.
    if (Value.IsEmpty())
    {
        return Fail(OutError, FString::Printf(TEXT("%s needs %s"), *Name, Option->ValueName));
    }
    Out.*(Option->Value) = Value;
    return true;
}

/// The options and the operand of one command, after its name.
bool ParseCommandArguments(const FCommandInfo& Info, const TArray<FString>& Args,
                           FTesselArguments& Out, FString& OutError)
{
    TArray<FString> Seen;
    bool bOptionsEnded = false;
    bool bHaveOperand = false;
    // Starts at 1 because Args[0] is the command's name. ParseOption may advance Index as well,
    // when an option takes the next argument.
    for (int32 Index = 1; Index < Args.Num(); ++Index)
    {
        const FString& Arg = Args[Index];
        // Only the first "--" is swallowed. After it every argument is an operand, so "docs --
        // -out" writes to a folder named -out, and a second "--" would be an operand itself.
        if (!bOptionsEnded && Arg.Equals(TEXT("--")))
        {
            bOptionsEnded = true;
            continue;
        }
        // A lone "-" is an operand: standard input for print.
        if (!bOptionsEnded && Arg.StartsWith(TEXT("-")) && !Arg.Equals(TEXT("-")))
        {
            if (!ParseOption(Info, Args, Index, Seen, Out, OutError))
            {
                return false;
            }
            continue;
        }
        // A separate flag records that an operand was given, because an empty string is a possible
        // operand and could not be told from none.
        if (bHaveOperand)
        {
            return Fail(OutError, FString::Printf(TEXT("takes one %s, '%s' is a second one"),
                                                  Info.OperandName, *Arg));
        }
        Out.*(Info.Operand) = Arg;
        bHaveOperand = true;
    }
    if (!bHaveOperand && Info.bOperandRequired)
    {
        return Fail(OutError, FString::Printf(TEXT("%s is missing"), Info.OperandName));
    }
    return true;
}

/// help [COMMAND], --help [COMMAND].
bool ParseHelp(const TArray<FString>& Args, FTesselArguments& Out, FString& OutError)
{
    Out.bHelp = true;
    // Help alone leaves Command as the caller's reset set it.
    if (Args.Num() == 1)
    {
        return true;
    }
    const FCommandInfo* Info = FindCommand(Args[1]);
    // "help help" is let through although help has no row in the table.
    if (!Info && !Args[1].Equals(TEXT("help")))
    {
        return Fail(OutError, TEXT("tessel help: ") + DescribeUnknownCommand(Args[1]));
    }
    // The usage of help is the program's.
    Out.Command = Info ? Info->Command : ETesselCommand::Example;
    // Args[2] is read only when there are at least three arguments: a single one has returned
    // above and two end the test here.
    return Args.Num() == 2 ||
           Fail(OutError, FString::Printf(TEXT("tessel help: '%s' after %s"), *Args[2], *Args[1]));
}
} // namespace

bool ParseTesselArguments(const TArray<FString>& Args, FTesselArguments& OutArguments,
                          FString& OutError)
{
    // Clears whatever the caller's object held, so an earlier parse cannot leave options behind.
    OutArguments = FTesselArguments();
    // No arguments is a success with the default values, not an error.
    if (Args.IsEmpty())
    {
        return true;
    }
    if (IsHelp(Args[0]) || Args[0].Equals(TEXT("help")))
    {
        return ParseHelp(Args, OutArguments, OutError);
    }
    if (Args[0].Equals(TEXT("--version")))
    {
        OutArguments.Command = ETesselCommand::Version;
        // The count is tested first, so Args[1] is read only when it exists.
        return Args.Num() == 1 ||
               Fail(OutError, FString::Printf(TEXT("tessel: '%s' after --version"), *Args[1]));
    }
    const FCommandInfo* Info = FindCommand(Args[0]);
    if (!Info)
    {
        return Fail(OutError, TEXT("tessel: ") + DescribeUnknownCommand(Args[0]));
    }
    OutArguments.Command = Info->Command;
    // Looks for a help request before the real parse, so "tessel run --help" works without the
    // required graph file, and mistakes elsewhere on the line are not reported.
    for (const FString& Arg : Args)
    {
        // Past "--" a help word is an ordinary operand: "tessel print -- --help" names a file.
        if (Arg.Equals(TEXT("--")))
        {
            break;
        }
        if (IsHelp(Arg))
        {
            OutArguments.bHelp = true;
            return true;
        }
    }
    if (!ParseCommandArguments(*Info, Args, OutArguments, OutError))
    {
        // The inner functions leave the command out of their messages; here "GRAPH.json is
        // missing" becomes "tessel run: GRAPH.json is missing".
        OutError = FString::Printf(TEXT("tessel %s: "), Info->Name) + OutError;
        return false;
    }
    return true;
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
    // Reached for commands without a row, such as Example and Version, which therefore share the
    // program's usage.
    return ProgramUsage;
}

FString GetTesselVersion()
{
    // The literals are joined at compile time, so both macros must expand to string literals.
    return TEXT("tessel " TESSEL_VERSION
                " (the Tessel plug-in for Unreal Engine " TESSEL_ENGINE_VERSION ")\n");
}
