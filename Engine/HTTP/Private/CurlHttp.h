// The curl backend's request and response. A request lives on the game thread; while it runs,
// its transfer belongs to the HTTP thread, and FHttpManager::Tick takes it back and finishes the
// request there.
#pragma once

#include "CoreMinimal.h"
#include "CurlHttpThread.h"
#include "Interfaces/IHttpRequest.h"

// Holds the game thread's side of an HTTP exchange. The response is a fixed snapshot, built once a
// transfer has succeeded. The request is filled by its setters, started by ProcessRequest and
// ended by FinishRequest, which creates the response and fires the delegates; after that it can be
// started again. Setters called during a run don't reach the transfer, which works on copies.
class FCurlHttpResponse final : public IHttpResponse
{
public:
    FCurlHttpResponse(FString InURL, int32 InCode, TArray<TPair<FString, FString>> InHeaders,
                      TArray<uint8> InContent);

    FString GetURL() const override { return URL; }
    FString GetURLParameter(const FString& ParameterName) const override;
    FString GetHeader(const FString& HeaderName) const override;
    TArray<FString> GetAllHeaders() const override;
    FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
    // Counts the bytes received, whatever a Content-Length header says.
    int32 GetContentLength() const override { return Content.Num(); }
    const TArray<uint8>& GetContent() const override { return Content; }
    int32 GetResponseCode() const override { return Code; }
    FString GetContentAsString() const override;

private:
    FString URL;
    int32 Code;
    // Kept in arrival order with repeated names, unlike the request's headers, where SetHeader
    // replaces a name already there.
    TArray<TPair<FString, FString>> Headers;
    TArray<uint8> Content;
};

// Status tells whether a run is on: ProcessRequest sets it to Processing and FinishRequest moves
// it on. The setters don't check it.
class FCurlHttpRequest final : public IHttpRequest
{
public:
    ~FCurlHttpRequest() override;

    FString GetURL() const override { return URL; }
    FString GetURLParameter(const FString& ParameterName) const override;
    FString GetHeader(const FString& HeaderName) const override;
    TArray<FString> GetAllHeaders() const override;
    FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
    int32 GetContentLength() const override { return Payload.Num(); }
    const TArray<uint8>& GetContent() const override { return Payload; }

    FString GetVerb() const override { return Verb; }
    // Upper case matters because the curl thread compares the verb exactly: "get" has to become
    // "GET" to be sent without content.
    void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
    void SetURL(const FString& InURL) override { URL = InURL; }
    void SetContent(const TArray<uint8>& ContentPayload) override { Payload = ContentPayload; }
    void SetContentAsString(const FString& ContentString) override;
    bool SetContentAsStreamedFile(const FString& Filename) override;
    void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
    void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;

    bool ProcessRequest() override;
    FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
    FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }
    FHttpRequestHeaderReceivedDelegate& OnHeaderReceived() override { return HeaderDelegate; }
    void CancelRequest() override;

    EHttpRequestStatus::Type GetStatus() const override { return Status; }
    const FHttpResponsePtr GetResponse() const override { return Response; }
    void Tick(float DeltaSeconds) override;
    float GetElapsedTime() const override { return ElapsedTime; }

    /// Called by the manager's tick: the transfer came back from the HTTP thread (or, with
    /// null, the request never reached it).
    void FinishRequest(FCurlTransfer* Transfer);
    // Null when no run is on, and also for a refused request that still waits for FinishRequest.
    FCurlTransfer* GetTransfer() const { return Transfer; }

private:
    FString URL;
    FString Verb = TEXT("GET");
    TArray<TPair<FString, FString>> Headers;
    TArray<uint8> Payload;
    FHttpRequestCompleteDelegate CompleteDelegate;
    FHttpRequestProgressDelegate ProgressDelegate;
    FHttpRequestHeaderReceivedDelegate HeaderDelegate;
    EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
    // Empty unless the last run succeeded; ProcessRequest clears it.
    FHttpResponsePtr Response;
    FCurlTransfer* Transfer = nullptr; // owned by the HTTP thread while Processing
    // The game thread's own mark, besides the one in the transfer; it also works when there is no
    // transfer.
    bool bCancelled = false;
    float ElapsedTime = 0.0f;
    // The counts last given to ProgressDelegate; Tick fires it again when the transfer's counters
    // differ from them.
    int32 LastBytesSent = 0;
    int32 LastBytesReceived = 0;
};
