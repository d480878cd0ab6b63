// What a request ends with: which delegate fires and with what. Reading an answer is apart from
// the request so that it can be checked on any status, headers and body.
#pragma once

#include "CoreMinimal.h"
#include "TesselWebActions.h"

struct FJsonRequestOutcome
{
    bool bSuccess = false;
    FSJsonObject Response;
    int32 StatusCode = 0;
    FJsonResponseHeaders ResponseHeaders;
    FString ResponseText;
    FString Error;
};

namespace TesselWebResponse
{
/// A request that got no answer (or one that does not count).
FJsonRequestOutcome Failed(FString Error);

FJsonRequestOutcome TooLarge(int32 MaxResponseBytes);

/// An answer: its status, its headers as "Name: Value" lines, its size in bytes and its text.
/// Success is a 2xx status with a JSON or empty body; a JSON body is kept on failures too.
FJsonRequestOutcome Read(int32 StatusCode, const TArray<FString>& HeaderLines, int32 ContentBytes,
                         FString Text, int32 MaxResponseBytes);
} // namespace TesselWebResponse
