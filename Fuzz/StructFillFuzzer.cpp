// Fuzz target: FillStructWithJson of whatever object the input parses to, into the test struct
// with a member of every kind, and the round trip of the struct it filled.
#include "FuzzSupport.h"
#include "StructChecks.h"
#include "UObject/UObjectGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    static const bool bRegistered = []
    {
        TesselFuzz::KeepLogOffStderr();
        ProcessNewlyLoadedUObjects();
        return true;
    }();
    (void)bRegistered;
    bool bParsed = false;
    const FSJsonObject Json =
        UTesselBPLibrary::JsonStringToObject(TesselFuzz::TextOf(Data, Size), false, bParsed);
    if (Json.JsonObject.IsValid())
    {
        TesselFuzz::Require(TesselChecks::CheckStructFill(Json));
    }
    return 0;
}
