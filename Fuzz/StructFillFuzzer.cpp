// Fuzz target: FillStructWithJson of whatever object the input parses to, into the test struct
// with a member of every kind, and the round trip of the struct it filled.
#include "StructChecks.h"
#include "StructFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const FSJsonObject Json = TesselFuzz::ParseStructInput(Data, Size);
    if (Json.JsonObject.IsValid())
    {
        TesselFuzz::Require(TesselChecks::CheckStructFill(Json));
    }
    return 0;
}
