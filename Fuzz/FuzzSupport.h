// What every fuzz target shares: input bytes read as a file's text, a quiet log, and a finding
// turned into a crash that libFuzzer records with the input that caused it.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreGlobals.h"
#include "CoreTypes.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceRedirector.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace TesselFuzz
{
/// The bytes decoded the way a text file is loaded (byte order mark, else UTF-8).
inline FString TextOf(const uint8* Data, size_t Size)
{
    FString Text;
    FFileHelper::BufferToString(Text, Data, static_cast<int32>(Size));
    return Text;
}

/// Keeps the lines that inputs make the library log (millions of them) off standard error.
inline void KeepLogOffStderr()
{
    // Once: each run of an input calls it.
    static const bool bRemoved = []
    {
        GLog->RemoveOutputDevice(GLogConsole);
        return true;
    }();
    (void)bRemoved;
}

/// A broken rule is a finding: say which and stop, so that libFuzzer saves the input.
inline void Require(const std::string& Failure)
{
    if (!Failure.empty())
    {
        std::fprintf(stderr, "broken rule: %s\n", Failure.c_str());
        std::abort();
    }
}
} // namespace TesselFuzz
