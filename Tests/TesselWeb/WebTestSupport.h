// What the web tests share: the game thread's frame work run until no action is pending.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Containers/StringConv.h"
#include "Containers/Ticker.h"
#include "Kismet/BlueprintAsyncActionBase.h"

#include <chrono>
#include <string>
#include <thread>

namespace TesselWebTest
{
inline FString Wide(const std::string& Text)
{
    return FString(UTF8_TO_TCHAR(Text.c_str()));
}

/// Ticks the core ticker with real time steps and runs the game thread's tasks until no action is
/// pending or Seconds pass; whether all finished.
inline bool PumpUntilIdle(double Seconds = 20.0)
{
    using FClock = std::chrono::steady_clock;
    const FClock::time_point Start = FClock::now();
    FClock::time_point Last = Start;
    while (UBlueprintAsyncActionBase::GetPendingActions().Num() > 0)
    {
        const FClock::time_point Now = FClock::now();
        if (std::chrono::duration<double>(Now - Start).count() > Seconds)
        {
            return false;
        }
        FTicker::GetCoreTicker().Tick(std::chrono::duration<float>(Now - Last).count());
        FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
        Last = Now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace TesselWebTest
