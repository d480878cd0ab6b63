// Fuzz target: the JSON reader and writers. Any text either is refused with a message or parses,
// prints with both policies and reads back as the same document; read from an archive in small
// windows, or trickling in a unit at a time, it gives the same events and document.
#include "FuzzSupport.h"
#include "JsonChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const FString Text = TesselFuzz::TextOf(Data, Size);
    TesselFuzz::Require(TesselChecks::CheckJsonRoundTrip(Text));
    TesselFuzz::Require(TesselChecks::CheckArchiveReading(Text, 7, 0));
    TesselFuzz::Require(TesselChecks::CheckArchiveReading(Text, 1, 1));
    return 0;
}
