// Fuzz target: Base64. The input is tried as text twice (each byte one character, and decoded as
// UTF-8, which reaches characters beyond Latin-1) and as bytes to encode.
#include "EncodingChecks.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const int32 Num = static_cast<int32>(Size);
    FString Latin1;
    for (int32 Index = 0; Index < Num; ++Index)
    {
        Latin1.AppendChar(static_cast<TCHAR>(Data[Index]));
    }
    TesselFuzz::Require(TesselChecks::CheckBase64Text(Latin1));
    TesselFuzz::Require(TesselChecks::CheckBase64Text(TesselFuzz::TextOf(Data, Size)));
    TesselFuzz::Require(TesselChecks::CheckBase64Bytes(TArray<uint8>(Data, Num)));
    return 0;
}
