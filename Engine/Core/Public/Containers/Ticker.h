// The core ticker: functions called every frame on the game thread (or after a delay), until they
// return false or are removed. FTickerObjectBase registers an object's Tick for its lifetime.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class CORE_API FTicker
{
public:
    static FTicker& GetCoreTicker();

    /// Calls Delegate every Delay seconds (every tick for 0) while it returns true.
    FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float Delay = 0.0f);
    void RemoveTicker(FDelegateHandle Handle);

    /// Advances the clock by DeltaTime and calls the tickers that are due.
    void Tick(float DeltaTime);

private:
    struct FElement
    {
        FDelegateHandle Handle;
        FTickerDelegate Delegate;
        double FireTime = 0.0;
        float Delay = 0.0f;
    };

    double CurrentTime = 0.0;
    TArray<FElement> Elements;
};

/// A base for objects that tick with the core ticker while they exist.
class CORE_API FTickerObjectBase
{
public:
    explicit FTickerObjectBase(float InTickInterval = 0.0f,
                               FTicker& InTicker = FTicker::GetCoreTicker());
    virtual ~FTickerObjectBase();

    FTickerObjectBase(const FTickerObjectBase&) = delete;
    FTickerObjectBase& operator=(const FTickerObjectBase&) = delete;

    /// Called by the ticker; return false to stop ticking.
    virtual bool Tick(float DeltaTime) = 0;

private:
    FTicker& Ticker;
    FDelegateHandle TickHandle;
};
