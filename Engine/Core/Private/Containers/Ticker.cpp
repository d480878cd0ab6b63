// The core ticker. Tickers added or removed while others run take effect at once: a removed one
// is not called again in the same tick, an added one waits for the next.
#include "Containers/Ticker.h"

#include "CoreGlobals.h"

FTicker& FTicker::GetCoreTicker()
{
    static FTicker* const Ticker = new FTicker;
    return *Ticker;
}

FDelegateHandle FTicker::AddTicker(const FTickerDelegate& Delegate, float Delay)
{
    check(IsInGameThread());
    FElement Element{FDelegateHandle(FDelegateHandle::GenerateNewHandle), Delegate,
                     CurrentTime + Delay, Delay};
    const FDelegateHandle Handle = Element.Handle;
    Elements.Add(MoveTemp(Element));
    return Handle;
}

void FTicker::RemoveTicker(FDelegateHandle Handle)
{
    Elements.RemoveAll([Handle](const FElement& Element) { return Element.Handle == Handle; });
}

void FTicker::Tick(float DeltaTime)
{
    check(IsInGameThread());
    CurrentTime += DeltaTime;
    TArray<FDelegateHandle> Due;
    for (const FElement& Element : Elements)
    {
        if (Element.FireTime <= CurrentTime)
        {
            Due.Add(Element.Handle);
        }
    }
    for (const FDelegateHandle& Handle : Due)
    {
        const int32 Index = Elements.IndexOfByPredicate([Handle](const FElement& Element)
                                                        { return Element.Handle == Handle; });
        if (Index == INDEX_NONE)
        {
            continue; // removed by an earlier ticker of this tick
        }
        // A copy: the call may add or remove tickers, which moves the elements.
        const FTickerDelegate Delegate = Elements[Index].Delegate;
        const bool bKeep = Delegate.IsBound() && Delegate.Execute(DeltaTime);
        const int32 After = Elements.IndexOfByPredicate([Handle](const FElement& Element)
                                                        { return Element.Handle == Handle; });
        if (After == INDEX_NONE)
        {
            continue;
        }
        if (bKeep)
        {
            Elements[After].FireTime = CurrentTime + Elements[After].Delay;
        }
        else
        {
            Elements.RemoveAt(After);
        }
    }
}

FTickerObjectBase::FTickerObjectBase(float InTickInterval, FTicker& InTicker) : Ticker(InTicker)
{
    TickHandle = Ticker.AddTicker(FTickerDelegate::CreateRaw(this, &FTickerObjectBase::Tick),
                                  InTickInterval);
}

FTickerObjectBase::~FTickerObjectBase()
{
    Ticker.RemoveTicker(TickHandle);
}
