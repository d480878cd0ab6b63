/*
 * Turns the end of a request into the record its delegates are fired with. Failed leaves all but
 * the error at its defaults, so the status stays 0, and TooLarge builds on it. Read applies the
 * size limit first and settles success last, since that needs both status and parse result.
 */
#include "TesselWebResponse.h"

#include "TesselWebText.h"

namespace TesselWebResponse
{
FJsonRequestOutcome Failed(FString Error)
{
    FJsonRequestOutcome Outcome;
    Outcome.Error = MoveTemp(Error);
    return Outcome;
}

FJsonRequestOutcome TooLarge(int32 MaxResponseBytes)
{
    return Failed(FString::Printf(TEXT("the response is larger than %d bytes"), MaxResponseBytes));
}

FJsonRequestOutcome Read(int32 StatusCode, const TArray<FString>& HeaderLines, int32 ContentBytes,
                         FString Text, int32 MaxResponseBytes)
{
    if (ContentBytes > MaxResponseBytes)
    {
        return TooLarge(MaxResponseBytes);
    }
    FJsonRequestOutcome Outcome;
    Outcome.StatusCode = StatusCode;
    for (const FString& Line : HeaderLines)
    {
        FString Name;
        FString Value;
        if (Line.Split(TEXT(":"), &Name, &Value))
        {
            Outcome.ResponseHeaders.Headers.Add(Name.TrimStartAndEnd(), Value.TrimStartAndEnd());
        }
    }
    FString ParseError;
    const bool bEmpty = TesselWebText::IsBlank(Text);
    const bool bJson = !bEmpty && TesselWebText::ParseResponse(Text, Outcome.Response, ParseError);
    const bool bOk = StatusCode >= 200 && StatusCode < 300;
    // 204 without a body succeeds; 404 with JSON fails as "HTTP 404".
    Outcome.bSuccess = bOk && (bEmpty || bJson);
    if (!Outcome.bSuccess)
    {
        Outcome.Error = bOk ? TEXT("the response is not JSON: ") + ParseError
                            : FString::Printf(TEXT("HTTP %d"), StatusCode);
    }
    Outcome.ResponseText = MoveTemp(Text);
    return Outcome;
}
} // namespace TesselWebResponse
