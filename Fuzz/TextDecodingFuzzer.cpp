// Fuzz target: the UTF-8 decoder, with the UTF-16 byte decoders beside it.
#include "EncodingChecks.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::Require(TesselChecks::CheckTextDecoding(Data, static_cast<int32>(Size)));
    return 0;
}
