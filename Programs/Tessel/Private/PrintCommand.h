// tessel print: a JSON file (or standard input) read, parsed and printed again exactly as the
// plug-in's JsonStringToObject and JsonObjectToString do it.
#pragma once

#include "CommandLine.h"

/// Prints Arguments.File, or standard input when the file is empty or "-". Unreadable input and
/// text that does not parse give one line on standard error, "FILE: message" or
/// "FILE:LINE:COLUMN: message", and exit code 1.
ETesselExitCode PrintJson(const FTesselArguments& Arguments);
