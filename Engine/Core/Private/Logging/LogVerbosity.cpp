// Verbosity names as log lines show them.
#include "Logging/LogVerbosity.h"

// Maps a verbosity level to a string literal, so callers may keep the pointer and must not free
// it.
const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
    switch (Verbosity)
    {
        case ELogVerbosity::NoLogging:
            return TEXT("NoLogging");
        case ELogVerbosity::Fatal:
            return TEXT("Fatal");
        case ELogVerbosity::Error:
            return TEXT("Error");
        case ELogVerbosity::Warning:
            return TEXT("Warning");
        case ELogVerbosity::Display:
            return TEXT("Display");
        case ELogVerbosity::Log:
            return TEXT("Log");
        case ELogVerbosity::Verbose:
            return TEXT("Verbose");
        case ELogVerbosity::VeryVerbose:
            return TEXT("VeryVerbose");
    }
    // Reached only by a value that matches no case; without a default label, compilers can warn
    // about an enumerator left out.
    return TEXT("Unknown");
}
