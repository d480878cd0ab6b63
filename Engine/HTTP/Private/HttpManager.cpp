/*
 * Keeps the list of running requests and completes them on the game thread. Tick ticks each
 * request, then collects the transfers the HTTP thread has finished and matches them by pointer to
 * the requests that hold them. A matched request leaves the list before its completion runs, and
 * Flush repeats Tick until the list is empty.
 */
#include "HttpManager.h"

#include "CurlHttp.h"

#include <algorithm>
#include <chrono>
#include <thread>

FHttpManager::FHttpManager() = default;

FHttpManager::~FHttpManager() = default;

void FHttpManager::AddRequest(const FHttpRequestRef& Request)
{
    if (!IsValidRequest(&Request.Get()))
    {
        Requests.Add(Request);
    }
}

void FHttpManager::RemoveRequest(const FHttpRequestRef& Request)
{
    Requests.RemoveAll([&](const FHttpRequestRef& Item) { return &Item.Get() == &Request.Get(); });
}

bool FHttpManager::IsValidRequest(const IHttpRequest* RequestPtr) const
{
    return Requests.ContainsByPredicate([RequestPtr](const FHttpRequestRef& Item)
                                        { return &Item.Get() == RequestPtr; });
}

bool FHttpManager::Tick(float DeltaSeconds)
{
    check(IsInGameThread());
    if (Requests.Num() == 0)
    {
        return true;
    }
    // Loops over a copy because a delegate can change Requests; its references also keep every
    // request alive meanwhile.
    const TArray<FHttpRequestRef> Running = Requests;
    for (const FHttpRequestRef& Request : Running)
    {
        Request->Tick(DeltaSeconds);
    }
    const std::vector<FCurlTransfer*> Finished = FCurlHttpThread::Get().TakeFinished();
    for (const FHttpRequestRef& Request : Running)
    {
        FCurlHttpRequest& Curl = static_cast<FCurlHttpRequest&>(Request.Get());
        FCurlTransfer* Transfer = Curl.GetTransfer();
        // A request with no transfer has nothing to wait for, so it completes in this tick.
        const bool bDone = Transfer == nullptr ||
                           std::find(Finished.begin(), Finished.end(), Transfer) != Finished.end();
        if (bDone && IsValidRequest(&Curl))
        {
            // Out of the list first: the delegate may start the request again.
            RemoveRequest(Request);
            Curl.FinishRequest(Transfer);
        }
    }
    return true;
}

void FHttpManager::Flush(bool bShutdown)
{
    if (bShutdown)
    {
        for (const FHttpRequestRef& Request : TArray<FHttpRequestRef>(Requests))
        {
            Request->CancelRequest();
        }
    }
    // Requests that delegates start meanwhile are waited for too.
    while (Requests.Num() > 0)
    {
        Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
