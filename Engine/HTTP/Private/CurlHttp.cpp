/*
 * Carries a request from the game thread to the curl thread and back. ProcessRequest copies URL,
 * verb, headers and payload as bytes into a new FCurlTransfer and hands it to FCurlHttpThread;
 * while it runs, Tick reads its byte counters and CancelRequest can flag it. FinishRequest takes
 * the transfer back, sets Status and Response, deletes it and fires the delegates. Until then the
 * game thread must leave the rest of the transfer alone, since the curl thread works on it without
 * a lock.
 */
#include "CurlHttp.h"

#include "Containers/StringConv.h"
#include "HttpModule.h"
#include "Misc/FileHelper.h"

namespace
{
std::string ToUTF8(const FString& Text)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
    return Bytes;
}

FString FromUTF8(const std::string& Bytes)
{
    return FString(FUTF8ToTCHAR(Bytes.data(), static_cast<int32>(Bytes.size())).Get());
}

// The first match wins, ignoring case, so of two Set-Cookie headers just the first is found here.
// A missing header and one with an empty value both give an empty string.
FString FindHeader(const TArray<TPair<FString, FString>>& Headers, const FString& Name)
{
    for (const TPair<FString, FString>& Header : Headers)
    {
        if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Header.Value;
        }
    }
    return FString();
}

TArray<FString> JoinHeaders(const TArray<TPair<FString, FString>>& Headers)
{
    TArray<FString> Lines;
    for (const TPair<FString, FString>& Header : Headers)
    {
        Lines.Add(Header.Key + TEXT(": ") + Header.Value);
    }
    return Lines;
}

FString FindURLParameter(const FString& URL, const FString& Name)
{
    FString Path;
    FString Query;
    if (!URL.Split(TEXT("?"), &Path, &Query))
    {
        return FString();
    }
    TArray<FString> Pairs;
    Query.ParseIntoArray(Pairs, TEXT("&"), true);
    for (const FString& Pair : Pairs)
    {
        FString Key;
        FString Value;
        if (!Pair.Split(TEXT("="), &Key, &Value))
        {
            Key = Pair;
        }
        if (Key == Name)
        {
            return Value;
        }
    }
    return FString();
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Response

FCurlHttpResponse::FCurlHttpResponse(FString InURL, int32 InCode,
                                     TArray<TPair<FString, FString>> InHeaders,
                                     TArray<uint8> InContent)
    : URL(MoveTemp(InURL)), Code(InCode), Headers(MoveTemp(InHeaders)), Content(MoveTemp(InContent))
{
}

FString FCurlHttpResponse::GetURLParameter(const FString& ParameterName) const
{
    return FindURLParameter(URL, ParameterName);
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
    return FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
    return JoinHeaders(Headers);
}

FString FCurlHttpResponse::GetContentAsString() const
{
    return FString(
        FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num()).Get());
}

// -------------------------------------------------------------------------------------------------
// Request

FCurlHttpRequest::~FCurlHttpRequest()
{
    // The manager holds every running request, so one is never destroyed with its transfer out.
    check(Transfer == nullptr);
}

FString FCurlHttpRequest::GetURLParameter(const FString& ParameterName) const
{
    return FindURLParameter(URL, ParameterName);
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
    return FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
    return JoinHeaders(Headers);
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
    // AppendAsUTF8 adds to what is there, so the old payload has to go first.
    Payload.Empty();
    StringConv::AppendAsUTF8(Payload, *ContentString, ContentString.Len());
}

// Reads the whole file into Payload now, so later changes to the file don't reach the request.
bool FCurlHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
    return FFileHelper::LoadFileToArray(Payload, *Filename);
}

// Keeps one entry per name, ignoring case: setting "Accept" and then "accept" changes the value
// but leaves the first spelling and position.
void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
    for (TPair<FString, FString>& Header : Headers)
    {
        if (Header.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
        {
            Header.Value = HeaderValue;
            return;
        }
    }
    Headers.Add(TPair<FString, FString>(FString(HeaderName), FString(HeaderValue)));
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName,
                                      const FString& AdditionalHeaderValue)
{
    // "a" followed by "b" gives "a, b"; a header that is absent or empty just takes the new value,
    // with no leading comma.
    const FString Present = GetHeader(HeaderName);
    SetHeader(HeaderName, Present.Len() > 0 ? Present + TEXT(", ") + AdditionalHeaderValue
                                            : AdditionalHeaderValue);
}

bool FCurlHttpRequest::ProcessRequest()
{
    check(IsInGameThread());
    // False here leaves the run in progress untouched. The refusal below returns false too, but by
    // then the request is registered and its completion delegate will still fire.
    if (Status == EHttpRequestStatus::Processing)
    {
        return false;
    }
    FHttpModule& Module = FHttpModule::Get();
    Status = EHttpRequestStatus::Processing;
    Response.Reset();
    bCancelled = false;
    ElapsedTime = 0.0f;
    // The shared reference lets the manager keep the request alive if the caller drops its own.
    // This comes before the URL check so that a refused request is finished by the manager as
    // well.
    Module.GetHttpManager().AddRequest(AsShared());
    if (!FHttpModule::IsURLAllowed(URL, Module.GetAllowedDomains()))
    {
        UE_LOG(LogTemp, Warning,
               TEXT("HTTP: request to '%s' refused: not http or https, or the host is not an "
                    "allowed domain"),
               *URL);
        // Finished by the next tick, as a failed transfer would be.
        return false;
    }
    Transfer = new FCurlTransfer;
    Transfer->URL = ToUTF8(URL);
    Transfer->Verb = ToUTF8(Verb);
    for (const TPair<FString, FString>& Header : Module.GetDefaultHeaders())
    {
        if (GetHeader(Header.Key).Len() == 0)
        {
            Transfer->Headers.push_back(ToUTF8(Header.Key + TEXT(": ") + Header.Value));
        }
    }
    for (const TPair<FString, FString>& Header : Headers)
    {
        Transfer->Headers.push_back(ToUTF8(Header.Key + TEXT(": ") + Header.Value));
    }
    Transfer->Body.assign(reinterpret_cast<const char*>(Payload.GetData()),
                          static_cast<size_t>(Payload.Num()));
    Transfer->CertificateAuthorityFile = ToUTF8(Module.GetCertificateAuthorityFile());
    Transfer->InactivitySeconds = static_cast<long>(Module.GetHttpTimeout());
    Transfer->BufferSize = Module.GetMaxReadBufferSize();
    // The lambda runs on the HTTP thread, so it carries its own copy of the domain list instead of
    // asking the module there.
    Transfer->IsRedirectAllowed = [Domains = Module.GetAllowedDomains()](const std::string& Target)
    { return FHttpModule::IsURLAllowed(FromUTF8(Target), Domains); };
    FCurlHttpThread::Get().Start(Transfer);
    return true;
}

void FCurlHttpRequest::CancelRequest()
{
    check(IsInGameThread());
    if (Status != EHttpRequestStatus::Processing || bCancelled)
    {
        return;
    }
    // Status stays Processing: the request still ends through FinishRequest, where this flag makes
    // it fail even if the transfer had already succeeded.
    bCancelled = true;
    if (Transfer)
    {
        FCurlHttpThread::Get().Cancel(Transfer);
    }
}

void FCurlHttpRequest::Tick(float DeltaSeconds)
{
    if (Status != EHttpRequestStatus::Processing)
    {
        return;
    }
    ElapsedTime += DeltaSeconds;
    if (!Transfer)
    {
        return;
    }
    const int32 Sent = Transfer->BytesSent.load();
    const int32 Received = Transfer->BytesReceived.load();
    if (Sent != LastBytesSent || Received != LastBytesReceived)
    {
        LastBytesSent = Sent;
        LastBytesReceived = Received;
        ProgressDelegate.ExecuteIfBound(AsShared(), Sent, Received);
    }
}

void FCurlHttpRequest::FinishRequest(FCurlTransfer* Done)
{
    check(Done == Transfer);
    Transfer = nullptr;
    // Holds the request through the delegates below, one of which may release another reference to
    // it.
    const TSharedRef<IHttpRequest> Self = AsShared();
    // The transfer counts here, not the HTTP code: a 404 answer still gives true and Succeeded, so
    // callers have to look at the response code.
    const bool bConnected = Done && !bCancelled && Done->Result == CURLE_OK;
    if (bConnected)
    {
        TArray<TPair<FString, FString>> ResponseHeaders;
        for (const auto& [Name, Value] : Done->ResponseHeaders)
        {
            ResponseHeaders.Add(TPair<FString, FString>(FromUTF8(Name), FromUTF8(Value)));
        }
        TArray<uint8> Content;
        Content.Append(reinterpret_cast<const uint8*>(Done->ResponseBody.data()),
                       static_cast<int32>(Done->ResponseBody.size()));
        Response =
            FHttpResponsePtr(new FCurlHttpResponse(URL, static_cast<int32>(Done->ResponseCode),
                                                   MoveTemp(ResponseHeaders), MoveTemp(Content)));
        Status = EHttpRequestStatus::Succeeded;
    }
    else
    {
        // Done is null for a request refused before it started, which ends as plain Failed, as
        // does a timeout.
        const bool bNoConnection = Done && (Done->Result == CURLE_COULDNT_CONNECT ||
                                            Done->Result == CURLE_COULDNT_RESOLVE_HOST ||
                                            Done->Result == CURLE_COULDNT_RESOLVE_PROXY);
        Status =
            bNoConnection ? EHttpRequestStatus::Failed_ConnectionError : EHttpRequestStatus::Failed;
    }
    delete Done;
    if (Response)
    {
        // Headers are reported together once the body is in, before completion. The cut is at the
        // first separator, so "X: a: b" gives "X" and "a: b".
        for (const FString& Line : Response->GetAllHeaders())
        {
            FString Name;
            FString Value;
            Line.Split(TEXT(": "), &Name, &Value);
            HeaderDelegate.ExecuteIfBound(Self, Name, Value);
        }
    }
    CompleteDelegate.ExecuteIfBound(Self, Response, bConnected);
}
