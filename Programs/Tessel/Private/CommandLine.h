// The tessel command line: which command to run and its options. Unlike a general option parser
// it knows each command's options and operand and refuses anything else, so a mistyped option is
// an error rather than a silently ignored word. Options take their value as the next argument or
// after '=' (--project=DIR); "--" ends the options, so an operand may start with '-'.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

enum class ETesselCommand : uint8
{
    /// No arguments: the built-in example graph.
    Example,
    Run,
    Functions,
    Print,
    Docs,
    /// --version.
    Version,
};

/// The process exit codes.
enum class ETesselExitCode : int32
{
    Success = 0,
    /// tessel print: the file could not be read or did not parse.
    Unreadable = 1,
    /// A bad command line or a bad graph; nothing of the graph was run.
    BadInput = 2,
    InternalFailure = 3,
};

struct FTesselArguments
{
    ETesselCommand Command = ETesselCommand::Example;
    /// Only the usage was asked for (of Command, or of the whole program for Example).
    bool bHelp = false;
    /// The graph of run; the file of print, where empty or "-" means standard input.
    FString File;
    /// run --project; empty means a fresh temporary project directory.
    FString ProjectDir;
    /// run --trace.
    bool bTrace = false;
    /// functions NAME; empty lists them all.
    FString FunctionName;
    /// functions --json.
    bool bJson = false;
    /// print --compact and --padding.
    bool bCompact = false;
    bool bPadding = false;
    /// docs OUTDIR.
    FString OutputDir;
};

/// Parses the arguments that follow the program name. False, with a one-line message that names
/// the command ("tessel run: ..."), when they are not a valid command line.
bool ParseTesselArguments(const TArray<FString>& Args, FTesselArguments& OutArguments,
                          FString& OutError);

/// The usage text of a command (Example: of the whole program), ending with a line feed.
FString GetTesselUsage(ETesselCommand Command);

/// "tessel 1.0 (...)" and a line feed.
FString GetTesselVersion();
