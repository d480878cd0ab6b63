// Fuzz target: reading a web answer. The input is a status (its first two bytes), header lines up
// to an empty line, then the body; the outcome must be one delegate's, consistent with the status,
// and a body read as JSON must be one the library parses too.
#include "FuzzSupport.h"
#include "TesselWebResponse.h"

#include <string_view>

namespace
{
void Check(bool bHolds, const char* Rule)
{
    TesselFuzz::Require(bHolds ? std::string() : std::string(Rule));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::KeepLogOffStderr();
    if (Size < 2)
    {
        return 0;
    }
    const int32 Status = (Data[0] << 8 | Data[1]) % 1000;
    const std::string_view Rest(reinterpret_cast<const char*>(Data + 2), Size - 2);
    const size_t Split = Rest.find("\n\n");
    const std::string_view Head = Rest.substr(0, Split);
    const std::string_view Body = Split == std::string_view::npos ? "" : Rest.substr(Split + 2);
    TArray<FString> Lines;
    TesselFuzz::TextOf(reinterpret_cast<const uint8*>(Head.data()), Head.size())
        .ParseIntoArray(Lines, TEXT("\n"), true);
    const FString Text =
        TesselFuzz::TextOf(reinterpret_cast<const uint8*>(Body.data()), Body.size());
    const int32 MaxBytes = 1 << 16;

    const FJsonRequestOutcome Outcome =
        TesselWebResponse::Read(Status, Lines, static_cast<int32>(Body.size()), Text, MaxBytes);
    Check(Outcome.bSuccess == (Outcome.Error.Len() == 0),
          "a failure has an error and a success none");
    if (static_cast<int32>(Body.size()) > MaxBytes)
    {
        Check(!Outcome.bSuccess && Outcome.StatusCode == 0,
              "a body past the limit fails without a status");
        return 0;
    }
    Check(Outcome.StatusCode == Status, "the status is passed on");
    Check(!Outcome.bSuccess || (Status >= 200 && Status < 300), "only a 2xx answer succeeds");
    Check(Outcome.ResponseText.Equals(Text, ESearchCase::CaseSensitive), "the text is passed on");
    Check(Outcome.ResponseHeaders.Headers.Num() <= Lines.Num(),
          "each header line gives at most one header");
    bool bParsed = false;
    UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
    if (Outcome.bSuccess)
    {
        int32 First = 0;
        while (First < Text.Len() && (Text[First] == TEXT(' ') || Text[First] == TEXT('\t') ||
                                      Text[First] == TEXT('\r') || Text[First] == TEXT('\n')))
        {
            ++First;
        }
        Check(bParsed || First == Text.Len(), "a JSON body of a success parses");
    }
    return 0;
}
