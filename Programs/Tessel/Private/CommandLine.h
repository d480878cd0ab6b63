// The tessel command line: which command to run and its options. Unlike a general option parser
// it knows each command's options and operand and refuses anything else, so a mistyped option is
// an error rather than a silently ignored word. Options take their value as the next argument or
// after '=' (--project=DIR); "--" ends the options, so an operand may start with '-'.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct FTesselCommand;
struct FTesselPlugin;

/// The process exit codes.
enum class ETesselExitCode : int32
{
    Success = 0,
    /// The input could not be read or did not parse, or the output could not be written.
    Unreadable = 1,
    /// A bad command line or a bad graph; nothing of the graph was run.
    BadInput = 2,
    InternalFailure = 3,
};

struct FTesselArguments
{
    /// Null for none: the built-in example graph, or with bHelp the program's usage.
    const FTesselCommand* Command = nullptr;
    /// Only the usage was asked for (of Command, or of the whole program).
    bool bHelp = false;
    /// --version.
    bool bVersion = false;
    /// The graph of run, the file of print; "-" (or empty, for print) means standard input.
    FString File;
    /// run --project; empty means a fresh temporary project directory.
    FString ProjectDir;
    /// run --trace.
    bool bTrace = false;
    /// run --timeout: seconds to wait for asynchronous nodes after the main list (empty: 60).
    FString Timeout;
    /// run --allow-host, each time it is given: the hosts web requests may reach.
    TArray<FString> AllowedHosts;
    /// functions NAME; empty lists them all.
    FString FunctionName;
    /// functions --json.
    bool bJson = false;
    /// print --compact, --padding and --as-graph.
    bool bCompact = false;
    bool bPadding = false;
    bool bAsGraph = false;
    /// docs OUTDIR.
    FString OutputDir;
    /// validate SCHEMA FILE... and its options.
    FString Schema;
    TArray<FString> Files;
    FString Draft;
    TArray<FString> Resources;
    TArray<FString> ResourceDirs;
    bool bAssertFormats = false;
    bool bLines = false;
};

/// An option of a command: a flag, or an option with a value (then ValueName names the value in
/// the usage, "DIR", and ValueDescription in messages, "a directory").
struct FTesselOption
{
    const TCHAR* Name;
    bool FTesselArguments::*Flag;
    FString FTesselArguments::*Value;
    const TCHAR* ValueName;
    const TCHAR* ValueDescription;
    /// Set for an option that may be given again, each value added here (Value then null).
    TArray<FString> FTesselArguments::*Values = nullptr;
};

/// A row of the command table: how the command is written, what the usage says of it, and the
/// function that runs it once the plug-in is loaded.
struct FTesselCommand
{
    const TCHAR* Name;
    /// The operand as the usage names it, and where it goes.
    const TCHAR* OperandName;
    FString FTesselArguments::*Operand;
    bool bOperandRequired;
    TArray<FTesselOption> Options;
    /// One line for the program's usage.
    const TCHAR* Summary;
    /// The command's usage after its synopsis line: what it does, its options, its exit codes.
    const TCHAR* Details;
    ETesselExitCode (*Run)(const FTesselPlugin& Plugin, const FTesselArguments& Arguments);
    /// Set for a command that takes more operands after the first, added here in order.
    TArray<FString> FTesselArguments::*MoreOperands = nullptr;
};

/// Parses the arguments that follow the program name against the table. False, with a one-line
/// message that names the command ("tessel run: ..."), when they are not a valid command line.
bool ParseTesselArguments(const TArray<FTesselCommand>& Commands, const TArray<FString>& Args,
                          FTesselArguments& OutArguments, FString& OutError);

/// The usage text of a command (null: of the whole program), ending with a line feed.
FString GetTesselUsage(const TArray<FTesselCommand>& Commands, const FTesselCommand* Command);

/// "tessel 1.0 (...)" and a line feed.
FString GetTesselVersion();
