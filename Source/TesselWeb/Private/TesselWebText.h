// Text helpers of the web actions: URLs, the allowed-host rule, the body and the error texts.
#pragma once

#include "CoreMinimal.h"
#include "TesselBPLibrary.h"

namespace TesselWebText
{
struct FURLParts
{
    FString Scheme;   // lower case; empty when the text has no "scheme://"
    FString Host;     // lower case, with its port when the URL names one ("example.com:8080")
    FString HostName; // without the port
};

FURLParts SplitURL(const FString& URL);

/// The engine's rule: no allowed domains admits every host; otherwise "host", "host:port" or a
/// parent domain of the host must be listed.
bool IsHostAllowed(const FURLParts& Parts, const TArray<FString>& AllowedDomains);

/// The compact text of a body; empty for an empty value.
FString BodyText(const FSJsonObject& Body);

/// Seconds as people write them: "30", "0.5".
FString Seconds(float Value);

bool IsBlank(const FString& Text);

/// Reads an answer as JsonStringToObject does; on failure Error is "line:column: message".
bool ParseResponse(const FString& Text, FSJsonObject& Result, FString& Error);
} // namespace TesselWebText
