// A request: set it up, ProcessRequest, and the completion delegate fires on the game thread when
// it finishes, fails or is cancelled. Request pointers are in the default (not thread-safe) mode;
// response pointers are thread-safe.
#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"
#include "Interfaces/IHttpResponse.h"

class IHttpRequest;

typedef TSharedPtr<IHttpRequest> FHttpRequestPtr;
typedef TSharedRef<IHttpRequest> FHttpRequestRef;
typedef TSharedPtr<IHttpResponse, ESPMode::ThreadSafe> FHttpResponsePtr;
typedef TSharedRef<IHttpResponse, ESPMode::ThreadSafe> FHttpResponseRef;

namespace EHttpRequestStatus
{
enum Type
{
    NotStarted,
    Processing,
    Failed,
    Failed_ConnectionError,
    Succeeded,
};

inline const TCHAR* ToString(Type Status)
{
    switch (Status)
    {
        case NotStarted:
            return TEXT("NotStarted");
        case Processing:
            return TEXT("Processing");
        case Failed:
            return TEXT("Failed");
        case Failed_ConnectionError:
            return TEXT("ConnectionError");
        case Succeeded:
            return TEXT("Succeeded");
    }
    return TEXT("Unknown");
}

inline bool IsFinished(Type Status)
{
    return Status == Failed || Status == Failed_ConnectionError || Status == Succeeded;
}
} // namespace EHttpRequestStatus

DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr, FHttpResponsePtr, bool);
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate, FHttpRequestPtr, int32, int32);
DECLARE_DELEGATE_ThreeParams(FHttpRequestHeaderReceivedDelegate, FHttpRequestPtr, const FString&,
                             const FString&);

class IHttpRequest : public IHttpBase, public TSharedFromThis<IHttpRequest>
{
public:
    virtual FString GetVerb() const = 0;
    virtual void SetVerb(const FString& Verb) = 0;
    virtual void SetURL(const FString& URL) = 0;
    virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
    /// Sent as UTF-8.
    virtual void SetContentAsString(const FString& ContentString) = 0;
    virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;
    virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
    virtual void AppendToHeader(const FString& HeaderName,
                                const FString& AdditionalHeaderValue) = 0;

    /// Starts the request; false when it could not start (its completion still fires).
    virtual bool ProcessRequest() = 0;
    virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
    virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;
    virtual FHttpRequestHeaderReceivedDelegate& OnHeaderReceived() = 0;
    /// Stops the request; the completion delegate fires with no response.
    virtual void CancelRequest() = 0;

    virtual EHttpRequestStatus::Type GetStatus() const = 0;
    virtual const FHttpResponsePtr GetResponse() const = 0;
    virtual void Tick(float DeltaSeconds) = 0;
    virtual float GetElapsedTime() const = 0;
};
