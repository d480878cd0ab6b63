/*
 * Does the string work of a web request without touching the request itself. SplitURL yields
 * lower-case parts, which IsHostAllowed relies on when it compares them with the lowered domains.
 * Bodies and answers go through the plug-in's JSON library, and a refused answer is checked a
 * second time to find its position.
 */
#include "TesselWebText.h"

#include "TesselText.h"

namespace TesselWebText
{
FURLParts SplitURL(const FString& URL)
{
    FURLParts Parts;
    FString Scheme;
    FString Rest;
    if (!URL.Split(TEXT("://"), &Scheme, &Rest))
    {
        return Parts;
    }
    Parts.Scheme = Scheme.ToLower();
    int32 End = Rest.Len();
    for (int32 Index = 0; Index < Rest.Len(); ++Index)
    {
        if (Rest[Index] == TEXT('/') || Rest[Index] == TEXT('?') || Rest[Index] == TEXT('#'))
        {
            End = Index;
            break;
        }
    }
    FString Authority = Rest.Left(End).ToLower();
    FString UserInfo;
    FString Host;
    // Searching from the end takes the last "@" as the end of the user info, so an earlier one
    // cannot pass for the start of the host.
    if (Authority.Split(TEXT("@"), &UserInfo, &Host, ESearchCase::CaseSensitive,
                        ESearchDir::FromEnd))
    {
        Authority = Host;
    }
    Parts.Host = Authority;
    // Stays as the result when no port is split off below.
    Parts.HostName = Authority;
    FString Port;
    // A bracketed IPv6 address contains colons of its own, so it is not split at one.
    if (!Authority.StartsWith(TEXT("[")))
    {
        Authority.Split(TEXT(":"), &Parts.HostName, &Port, ESearchCase::CaseSensitive,
                        ESearchDir::FromEnd);
    }
    return Parts;
}

bool IsHostAllowed(const FURLParts& Parts, const TArray<FString>& AllowedDomains)
{
    if (AllowedDomains.Num() == 0)
    {
        return true;
    }
    for (const FString& Allowed : AllowedDomains)
    {
        const FString Domain = Allowed.ToLower();
        // The added dot limits the suffix match to whole labels: "example.com" admits
        // "api.example.com" but not "myexample.com".
        if (Domain == Parts.Host || Domain == Parts.HostName ||
            Parts.HostName.EndsWith(TEXT(".") + Domain))
        {
            return true;
        }
    }
    return false;
}

FString BodyText(const FSJsonObject& Body)
{
    // An object without fields counts as empty, so a body of {} is not sent.
    const bool bEmpty = (!Body.JsonObject.IsValid() || Body.JsonObject->Values.Num() == 0) &&
                        Body.JsonArray.Num() == 0 && Body.ObjectArray.Num() == 0 &&
                        Body.BoolArray.Num() == 0 && Body.NumberArray.Num() == 0 &&
                        Body.StringArray.Num() == 0;
    if (bEmpty)
    {
        return FString();
    }
    bool bPrinted = false;
    FString Text = UTesselBPLibrary::JsonObjectToString(bPrinted, Body, true, false);
    return bPrinted ? Text : FString();
}

FString Seconds(float Value)
{
    FString Text = FString::Printf(TEXT("%.3f"), Value);
    // The three decimals guarantee a point, where the loop stops: 30 goes from "30.000" to "30."
    // and then "30", without losing its own zero.
    while (Text.EndsWith(TEXT("0")))
    {
        Text = Text.LeftChop(1);
    }
    if (Text.EndsWith(TEXT(".")))
    {
        Text = Text.LeftChop(1);
    }
    return Text;
}

// Tests for the four whitespace characters JSON allows; empty text is blank too.
bool IsBlank(const FString& Text)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const TCHAR Unit = Text[Index];
        if (Unit != TEXT(' ') && Unit != TEXT('\t') && Unit != TEXT('\r') && Unit != TEXT('\n'))
        {
            return false;
        }
    }
    return true;
}

bool ParseResponse(const FString& Text, FSJsonObject& Result, FString& Error)
{
    bool bParsed = false;
    Result = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
    if (bParsed)
    {
        return true;
    }
    // Checked again for the reason: the library function reports success only. The plug-in's
    // own check words it the same way on every engine.
    TesselText::FJsonTextError Fault;
    // Without a fault, or with one that has no line, there is no position to report, so the start
    // of the text stands in.
    if (TesselText::CheckJsonText(Text, Fault) || Fault.Line == 0)
    {
        Error = TEXT("1:1: the text is not a JSON object or array");
    }
    else
    {
        Error = FString::Printf(TEXT("%lld:%lld: %s"), static_cast<long long>(Fault.Line),
                                static_cast<long long>(Fault.Column), *Fault.Message);
    }
    return false;
}
} // namespace TesselWebText
