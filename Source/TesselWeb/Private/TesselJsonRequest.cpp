// RequestJSON. The engine's HTTP module follows redirects to any scheme it speaks and has no
// whole-request timeout or size limit, so the action checks the scheme and keeps its own timer
// and byte limit, cancelling the request when either runs out.

#include "Containers/Ticker.h"
#include "HttpModule.h"
#include "TesselWebActions.h"
#include "TesselWebResponse.h"
#include "TesselWebText.h"

namespace
{
// E_GET has no case of its own: it takes the default branch, as would a value outside the enum, so
// the result is never null.
const TCHAR* VerbText(EJsonRequestVerb Verb)
{
    switch (Verb)
    {
        case EJsonRequestVerb::E_POST:
            return TEXT("POST");
        case EJsonRequestVerb::E_PUT:
            return TEXT("PUT");
        case EJsonRequestVerb::E_DELETE:
            return TEXT("DELETE");
        default:
            return TEXT("GET");
    }
}

bool HoldsLineBreak(const FString& Text)
{
    // FindChar needs somewhere to put the position, but only its return value matters here.
    int32 Index = INDEX_NONE;
    return Text.FindChar(TEXT('\r'), Index) || Text.FindChar(TEXT('\n'), Index);
}
} // namespace

UTesselJsonRequest* UTesselJsonRequest::RequestJSON(UObject* WorldContextObject, FString URL,
                                                    EJsonRequestVerb Verb,
                                                    TMap<FString, FString> Headers,
                                                    FSJsonObject Body, float TimeoutSeconds,
                                                    int32 MaxResponseBytes)
{
    UTesselJsonRequest* Action = NewObject<UTesselJsonRequest>();
    Action->URL = MoveTemp(URL);
    Action->Verb = Verb;
    Action->Headers = MoveTemp(Headers);
    Action->Body = MoveTemp(Body);
    Action->TimeoutSeconds = TimeoutSeconds;
    Action->MaxResponseBytes = MaxResponseBytes;
    // Registration keeps the action from being garbage collected while the request is under way;
    // it lasts until Finish calls SetReadyToDestroy.
    Action->RegisterWithGameInstance(WorldContextObject);
    return Action;
}

// Runs the checks that need no network first, each ending in Finish with status 0 and no request
// made. Only then is the request built, bound to its handlers and started; from there on the
// result comes through HandleComplete.
void UTesselJsonRequest::Activate()
{
    const TesselWebText::FURLParts Parts = TesselWebText::SplitURL(URL);
    if (!Parts.Scheme.Equals(TEXT("http")) && !Parts.Scheme.Equals(TEXT("https")))
    {
        Finish(TesselWebResponse::Failed(TEXT("only http and https URLs are allowed")));
        return;
    }
    for (const TPair<FString, FString>& Header : Headers)
    {
        // A CR or LF would end the header line early and turn the rest into further header lines,
        // so names are checked as well as values.
        if (HoldsLineBreak(Header.Key) || HoldsLineBreak(Header.Value))
        {
            Finish(TesselWebResponse::Failed(TEXT("a header value holds a line break")));
            return;
        }
    }
    FHttpModule& Http = FHttpModule::Get();
    if (!TesselWebText::IsHostAllowed(Parts, Http.GetAllowedDomains()))
    {
        Finish(TesselWebResponse::Failed(FString::Printf(
            TEXT("network access to %s is not allowed (tessel run --allow-host %s)"), *Parts.Host,
            *Parts.Host)));
        return;
    }

    Request = Http.CreateRequest();
    Request->SetURL(URL);
    Request->SetVerb(VerbText(Verb));
    bool bHasContentType = false;
    for (const TPair<FString, FString>& Header : Headers)
    {
        Request->SetHeader(Header.Key, Header.Value);
        bHasContentType = bHasContentType || Header.Key.Equals(TEXT("Content-Type"));
    }
    // The engine sends no content with a GET, so none is made for one.
    const FString BodyText =
        Verb == EJsonRequestVerb::E_GET ? FString() : TesselWebText::BodyText(Body);
    if (BodyText.Len() > 0)
    {
        Request->SetContentAsString(BodyText);
        if (!bHasContentType)
        {
            Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
        }
    }
    // The handlers and the timer are in place before ProcessRequest, so no progress or completion
    // can be missed. The bindings hold the action weakly and do not keep it alive.
    Request->OnProcessRequestComplete().BindUObject(this, &UTesselJsonRequest::HandleComplete);
    Request->OnRequestProgress().BindUObject(this, &UTesselJsonRequest::HandleProgress);
    TimeoutHandle = FTicker::GetCoreTicker().AddTicker(
        FTickerDelegate::CreateUObject(this, &UTesselJsonRequest::HandleTimeout), TimeoutSeconds);
    Request->ProcessRequest();
}

void UTesselJsonRequest::HandleProgress(FHttpRequestPtr InRequest, int32 BytesSent,
                                        int32 BytesReceived)
{
    (void)BytesSent;
    // An answer of exactly MaxResponseBytes is still accepted. bTooLarge also keeps later progress
    // calls from cancelling a second time.
    if (!bFinished && BytesReceived > MaxResponseBytes && !bTooLarge)
    {
        // Set before the cancel, so that HandleComplete can tell this cancellation from a broken
        // connection.
        bTooLarge = true;
        InRequest->CancelRequest();
    }
}

bool UTesselJsonRequest::HandleTimeout(float DeltaTime)
{
    (void)DeltaTime;
    // The ticker is firing now and goes away through the false returned below. Clearing the handle
    // first keeps HandleComplete, which the cancel leads to, from removing it again.
    TimeoutHandle.Reset();
    if (Request.IsValid() && !bFinished)
    {
        bTimedOut = true;
        Request->CancelRequest();
    }
    // False makes the ticker one-shot; true would call this again after another TimeoutSeconds.
    return false;
}

// Sorts out why the request ended. The action's own flags come before bConnected, because a
// request it cancelled also looks like a failed connection and would otherwise be reported as one.
void UTesselJsonRequest::HandleComplete(FHttpRequestPtr InRequest, FHttpResponsePtr Response,
                                        bool bConnected)
{
    // Still valid when the request ended before its time limit; the pending timer is dropped so
    // that it does not fire later.
    if (TimeoutHandle.IsValid())
    {
        FTicker::GetCoreTicker().RemoveTicker(TimeoutHandle);
        TimeoutHandle.Reset();
    }
    if (bTimedOut)
    {
        Finish(TesselWebResponse::Failed(TEXT("timed out after ") +
                                         TesselWebText::Seconds(TimeoutSeconds) + TEXT(" s")));
        return;
    }
    if (bTooLarge)
    {
        Finish(TesselWebResponse::TooLarge(MaxResponseBytes));
        return;
    }
    if (!bConnected || !Response.IsValid())
    {
        // Only the engine's connection-error status is worded as a refusal; other failures, such
        // as a connection lost halfway through the answer, get the general text.
        const bool bRefused = InRequest.IsValid() &&
                              InRequest->GetStatus() == EHttpRequestStatus::Failed_ConnectionError;
        Finish(TesselWebResponse::Failed(
            bRefused ? TEXT("connection refused")
                     : TEXT("the connection failed before the response was complete")));
        return;
    }
    Finish(TesselWebResponse::Read(Response->GetResponseCode(), Response->GetAllHeaders(),
                                   Response->GetContentLength(), Response->GetContentAsString(),
                                   MaxResponseBytes));
}

void UTesselJsonRequest::Finish(FJsonRequestOutcome Outcome)
{
    if (bFinished)
    {
        return;
    }
    // Set before the broadcast, so that a Finish reached from a graph handler returns at once and
    // no second delegate fires.
    bFinished = true;
    // The request is done (or was never made) whenever this runs; its delegates stay bound.
    Request.Reset();
    (Outcome.bSuccess ? OnSuccess : OnFailure)
        .Broadcast(MoveTemp(Outcome.Response), Outcome.StatusCode,
                   MoveTemp(Outcome.ResponseHeaders), MoveTemp(Outcome.ResponseText),
                   MoveTemp(Outcome.Error));
    // Comes after the broadcast because it drops the registration that kept the action alive.
    SetReadyToDestroy();
}
