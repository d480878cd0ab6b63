// Fuzz target: the plug-in's text conversion with and without padding, printing under every flag
// combination, and breaking and making the parsed value.
#include "FuzzSupport.h"
#include "TesselValueChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::Require(TesselChecks::CheckTextConversion(TesselFuzz::TextOf(Data, Size)));
    return 0;
}
