// How important a log line is. Lower is more important: a category lets a line through when the
// line's verbosity is at or below the category's.
#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
enum Type : uint8
{
    NoLogging = 0,
    /// Logged and then the process stops.
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
};
}

/// "Fatal", "Error", "Warning", ...: the name as it appears in a log line.
CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
