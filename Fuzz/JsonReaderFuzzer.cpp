// Fuzz target: the JSON reader and writers. Any text either is refused with a message or parses,
// prints with both policies and reads back as the same document.
#include "FuzzSupport.h"
#include "JsonChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::Require(TesselChecks::CheckJsonRoundTrip(TesselFuzz::TextOf(Data, Size)));
    return 0;
}
