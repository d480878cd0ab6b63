// FHttpManager: the requests in flight. It ticks with the core ticker on the game thread, and
// each tick finishes the requests the HTTP thread is done with, firing their delegates.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

class HTTP_API FHttpManager : public FTickerObjectBase
{
public:
    FHttpManager();
    ~FHttpManager() override;

    bool Tick(float DeltaSeconds) override;

    /// Waits for every request in flight to finish (cancelling them all when bShutdown),
    /// ticking meanwhile.
    void Flush(bool bShutdown);

    void AddRequest(const FHttpRequestRef& Request);
    void RemoveRequest(const FHttpRequestRef& Request);
    bool IsValidRequest(const IHttpRequest* RequestPtr) const;

#if STANDIN_EXTRAS
    int32 GetNumRequests() const
    {
        return Requests.Num();
    }
#endif

private:
    TArray<FHttpRequestRef> Requests;
};
