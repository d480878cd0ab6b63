// Parsing the command line and the usage texts.
#include "CommandLine.h"

namespace
{
/// The synopsis of a command: "tessel run GRAPH.json [--project DIR] [--trace]".
FString GetSynopsis(const FTesselCommand& Command)
{
    FString Synopsis = FString(TEXT("tessel ")) + Command.Name;
    // A required operand is written bare and an optional one in brackets; a command without an
    // operand name gets neither.
    if (Command.OperandName)
    {
        Synopsis += Command.bOperandRequired ? FString::Printf(TEXT(" %s"), Command.OperandName)
                                             : FString::Printf(TEXT(" [%s]"), Command.OperandName);
    }
    for (const FTesselOption& Option : Command.Options)
    {
        Synopsis += Option.Flag ? FString::Printf(TEXT(" [%s]"), Option.Name)
                                : FString::Printf(TEXT(" [%s %s]"), Option.Name, Option.ValueName);
    }
    return Synopsis;
}

FString GetProgramUsage(const TArray<FTesselCommand>& Commands)
{
    // The summaries start in column 34; a longer synopsis has its summary on the next line.
    auto Line = [](const FString& Synopsis, const TCHAR* Summary)
    {
        const FString Start = TEXT("  ") + Synopsis;
        // A start of 33 characters still leaves one space before the summary, while 34 would leave
        // none and so takes the second form. "  tessel --version" has 18 characters and is padded
        // with 16 spaces.
        return Start.Len() < 34 ? FString::Printf(TEXT("%-34s%s\n"), *Start, Summary)
                                : FString::Printf(TEXT("%s\n%34s%s\n"), *Start, TEXT(""), Summary);
    };
    FString Usage = TEXT("Usage: tessel [COMMAND] [OPTIONS]\n"
                         "\n"
                         "Runs graphs of the Tessel plug-in's Blueprint functions without the "
                         "engine.\n"
                         "\n");
    Usage += Line(TEXT("tessel"), TEXT("run the built-in example graph (Examples/RoundTrip.json)"));
    for (const FTesselCommand& Command : Commands)
    {
        Usage += Line(GetSynopsis(Command), Command.Summary);
    }
    Usage += Line(TEXT("tessel help [COMMAND]"), TEXT("the usage of one command (also COMMAND "
                                                      "--help)"));
    Usage += Line(TEXT("tessel --version"), TEXT("the version"));
    Usage += TEXT("\n"
                  "Options take their value as the next argument or after '=' (--project=DIR); "
                  "'--'\n"
                  "ends the options.\n"
                  "\n"
                  "Exit codes: 0 success, 1 unreadable input (or the output could not be "
                  "written),\n"
                  "2 a bad command line or graph, 3 an internal failure.\n");
    return Usage;
}

bool IsHelp(const FString& Arg)
{
    return Arg.Equals(TEXT("--help")) || Arg.Equals(TEXT("-h"));
}

// Stores the message and returns false, so a caller can report an error and leave in one
// expression, also on the right of "||".
bool Fail(FString& OutError, FString Message)
{
    OutError = MoveTemp(Message);
    return false;
}

// Names must match exactly, including case. The result points into Commands and ends up in the
// parsed arguments, so the table must outlive them and must not be changed meanwhile.
const FTesselCommand* FindCommand(const TArray<FTesselCommand>& Commands, const FString& Name)
{
    for (const FTesselCommand& Command : Commands)
    {
        if (Name.Equals(Command.Name))
        {
            return &Command;
        }
    }
    return nullptr;
}

// Each name is followed by a comma, and the format string closes the list with "help", which
// ParseTesselArguments handles itself. With the commands run and print the message ends in "(run,
// print, help)".
FString DescribeUnknownCommand(const TArray<FTesselCommand>& Commands, const FString& Name)
{
    FString Known;
    for (const FTesselCommand& Command : Commands)
    {
        Known += Command.Name;
        Known += TEXT(", ");
    }
    return FString::Printf(TEXT("'%s' is not a command (%shelp)"), *Name, *Known);
}

/// One option of a command: a flag, or an option with its value after '=' or as the next
/// argument. Index moves past the value it takes.
bool ParseOption(const FTesselCommand& Info, const TArray<FString>& Args, int32& Index,
                 TArray<FString>& Seen, FTesselArguments& Out, FString& OutError)
{
    const FString& Arg = Args[Index];
    FString Name = Arg;
    FString Value;
    // The split is at the first '=', so "--project=a=b" gives the value "a=b". Without '=' nothing
    // is written, and Name keeps the whole argument it was set to above.
    const bool bHasValue = Arg.Split(TEXT("="), &Name, &Value);
    const FTesselOption* Option = nullptr;
    for (const FTesselOption& Candidate : Info.Options)
    {
        if (Name.Equals(Candidate.Name))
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
    // Flags are held to the same rule.
    if (Seen.Contains(Name) && !Option->List)
    {
        return Fail(OutError, FString::Printf(TEXT("%s is given twice"), *Name));
    }
    Seen.Add(Name);
    // An option with a Flag member takes no value, so "--trace=1" is refused rather than read as
    // true.
    if (Option->Flag)
    {
        if (bHasValue)
        {
            return Fail(OutError, FString::Printf(TEXT("%s takes no value"), *Name));
        }
        Out.*(Option->Flag) = true;
        return true;
    }
    if (!bHasValue && Index + 1 < Args.Num())
    {
        // Moving Index here keeps the caller's loop from reading the value again as an operand.
        // The argument is taken as it stands, even if it starts with '-'.
        Value = Args[++Index];
    }
    // Reached both when the command line ends after the name and for "--project=", which has a
    // value but an empty one and does not take the next argument instead.
    if (Value.IsEmpty())
    {
        return Fail(OutError,
                    FString::Printf(TEXT("%s needs %s"), *Name, Option->ValueDescription));
    }
    if (Option->List)
    {
        (Out.*(Option->List)).Add(Value);
    }
    else
    {
        Out.*(Option->Value) = Value;
    }
    return true;
}

/// The options and the operand of one command, after its name.
bool ParseCommandArguments(const FTesselCommand& Info, const TArray<FString>& Args,
                           FTesselArguments& Out, FString& OutError)
{
    TArray<FString> Seen;
    bool bOptionsEnded = false;
    bool bHaveOperand = false;
    // Starts at 1 because the first argument is the command's name. ParseOption may move Index
    // forward.
    for (int32 Index = 1; Index < Args.Num(); ++Index)
    {
        const FString& Arg = Args[Index];
        if (!bOptionsEnded && Arg.Equals(TEXT("--")))
        {
            // From here on every argument is an operand, so "print -- -x" names the file "-x", and
            // a second "--" would be an operand itself.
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
        if (bHaveOperand)
        {
            return Fail(OutError, FString::Printf(TEXT("takes one %s, '%s' is a second one"),
                                                  Info.OperandName, *Arg));
        }
        Out.*(Info.Operand) = Arg;
        bHaveOperand = true;
    }
    // This can only be checked after the loop, as the operand may stand before, between or after
    // the options.
    if (!bHaveOperand && Info.bOperandRequired)
    {
        return Fail(OutError, FString::Printf(TEXT("%s is missing"), Info.OperandName));
    }
    return true;
}

/// help [COMMAND], --help [COMMAND].
bool ParseHelp(const TArray<FTesselCommand>& Commands, const TArray<FString>& Args,
               FTesselArguments& Out, FString& OutError)
{
    // Set before anything is checked; "tessel help" alone leaves Command null, which stands for
    // the program's usage.
    Out.bHelp = true;
    if (Args.Num() == 1)
    {
        return true;
    }
    const FTesselCommand* Info = FindCommand(Commands, Args[1]);
    if (!Info && !Args[1].Equals(TEXT("help")))
    {
        return Fail(OutError, TEXT("tessel help: ") + DescribeUnknownCommand(Commands, Args[1]));
    }
    // The usage of help is the program's.
    Out.Command = Info;
    // One command name is the most that help takes: "help run x" fails with "tessel help: 'x'
    // after run".
    return Args.Num() == 2 ||
           Fail(OutError, FString::Printf(TEXT("tessel help: '%s' after %s"), *Args[2], *Args[1]));
}
} // namespace

bool ParseTesselArguments(const TArray<FTesselCommand>& Commands, const TArray<FString>& Args,
                          FTesselArguments& OutArguments, FString& OutError)
{
    // Clears whatever the caller's structure held, so no option carries over from an earlier
    // parse. With no arguments these defaults are the whole result.
    OutArguments = FTesselArguments();
    if (Args.IsEmpty())
    {
        return true;
    }
    // Help and the version are handled before the table is searched, so a table row with one of
    // these names would not be reached.
    if (IsHelp(Args[0]) || Args[0].Equals(TEXT("help")))
    {
        return ParseHelp(Commands, Args, OutArguments, OutError);
    }
    if (Args[0].Equals(TEXT("--version")))
    {
        OutArguments.bVersion = true;
        return Args.Num() == 1 ||
               Fail(OutError, FString::Printf(TEXT("tessel: '%s' after --version"), *Args[1]));
    }
    const FTesselCommand* Info = FindCommand(Commands, Args[0]);
    if (!Info)
    {
        return Fail(OutError, TEXT("tessel: ") + DescribeUnknownCommand(Commands, Args[0]));
    }
    OutArguments.Command = Info;
    // Help is looked for before the options are parsed, so "tessel run --help" works without the
    // required operand, and a wrong option beside it gives the usage instead of an error. The
    // search stops at "--", after which "-h" is an operand.
    for (const FString& Arg : Args)
    {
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
        // The helpers' messages leave out the command, and it is put in front here once for all of
        // them: "tessel run: --trace is given twice".
        OutError = FString::Printf(TEXT("tessel %s: "), Info->Name) + OutError;
        return false;
    }
    return true;
}

// A command's usage is its synopsis, built from the table so that it cannot differ from the
// options the parser accepts, followed by its own Details text.
FString GetTesselUsage(const TArray<FTesselCommand>& Commands, const FTesselCommand* Command)
{
    return Command ? TEXT("Usage: ") + GetSynopsis(*Command) + TEXT("\n\n") + Command->Details
                   : GetProgramUsage(Commands);
}

FString GetTesselVersion()
{
    // The pieces are joined at compile time as neighbouring string literals, so both version
    // macros must expand to quoted strings, not to bare numbers.
    return TEXT("tessel " TESSEL_VERSION
                " (the Tessel plug-in for Unreal Engine " TESSEL_ENGINE_VERSION ")\n");
}
