// The tessel command line: which subcommand to run and its options. Unlike a general option
// parser it knows the four subcommands and refuses anything they do not take, so a mistyped
// option is an error rather than a silently ignored word.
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
    /// The graph of run, the file of print.
    FString File;
    /// run --project; empty means the graph file's folder.
    FString ProjectDir;
    /// functions --json.
    bool bJson = false;
    /// print --compact and --padding.
    bool bCompact = false;
    bool bPadding = false;
};

/// Parses the arguments that follow the program name. False, with a message, when they are not a
/// valid command line.
bool ParseTesselArguments(const TArray<FString>& Args, FTesselArguments& OutArguments,
                          FString& OutError);

/// The usage text of a subcommand (Example: of the whole program), ending with a line feed.
FString GetTesselUsage(ETesselCommand Command);
