// Native delegates, the core ticker, and work handed between the game thread and the pool.
#include "Delegates/Delegate.h"
#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Follows callbacks from binding to call: single and multicast delegates, timed callbacks on the
// core ticker, and tasks and log lines that cross from a pool thread to the game thread. Handlers
// write to the tests' locals through references or raw pointers, so they must be finished with or
// removed before those locals go. The cross-thread tests run on the game thread themselves: work
// queued for it waits until the test pumps the queue, which lets them check the state before and
// after.
DECLARE_DELEGATE_RetVal_TwoParams(int32, FAddDelegate, int32, int32);
DECLARE_DELEGATE_OneParam(FNoteDelegate, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FNoteListeners, int32);

struct FCounter
{
    int32 Total = 0;
    void Add(int32 Value) { Total += Value; }
};
} // namespace

TEST(DelegateTest, SingleCastBindsCallsAndUnbinds)
{
    FAddDelegate Add;
    EXPECT_FALSE(Add.IsBound());
    Add.BindLambda([](int32 A, int32 B) { return A + B; });
    EXPECT_EQ(Add.Execute(2, 3), 5);

    FCounter Counter;
    FNoteDelegate Note = FNoteDelegate::CreateRaw(&Counter, &FCounter::Add);
    EXPECT_TRUE(Note.ExecuteIfBound(4));
    Note.Unbind();
    EXPECT_FALSE(Note.ExecuteIfBound(4));
    EXPECT_EQ(Counter.Total, 4);
}

TEST(DelegateTest, MulticastCallsInOrderAndHandlersMayRemoveThemselves)
{
    FNoteListeners Listeners;
    TArray<int32> Calls;
    FDelegateHandle Second;
    Listeners.AddLambda([&](int32 Value) { Calls.Add(Value); });
    // The handler captures Second by reference because the handle is assigned after AddLambda
    // returns; a copy would still hold the unset handle.
    Second = Listeners.AddLambda(
        [&](int32 Value)
        {
            Calls.Add(Value * 10);
            Listeners.Remove(Second);
        });
    Listeners.Broadcast(1);
    Listeners.Broadcast(2);
    // The first broadcast gives 1 and then 10; the second handler has removed itself by the next
    // one, which adds just 2.
    EXPECT_EQ(Calls, (TArray<int32>{1, 10, 2}));
    Listeners.Clear();
    EXPECT_FALSE(Listeners.IsBound());
}

TEST(TickerTest, TickersRunWhenDueUntilTheyReturnFalse)
{
    int32 Every = 0;
    int32 Delayed = 0;
    FTicker& Ticker = FTicker::GetCoreTicker();
    const FDelegateHandle EveryHandle = Ticker.AddTicker(FTickerDelegate::CreateLambda(
        [&](float)
        {
            ++Every;
            return true;
        }));
    Ticker.AddTicker(FTickerDelegate::CreateLambda(
                         [&](float)
                         {
                             ++Delayed;
                             return false;
                         }),
                     1.0f);
    Ticker.Tick(0.5f);
    EXPECT_EQ(Delayed, 0);
    // The delays add up: 0.5 is short of 1.0, 0.5 + 0.6 = 1.1 is past it. Having returned false,
    // the delayed ticker sits out the 2.0 tick.
    Ticker.Tick(0.6f);
    Ticker.Tick(2.0f);
    EXPECT_EQ(Delayed, 1);
    EXPECT_EQ(Every, 3);
    // The core ticker outlives this test, and the lambda refers to a local of it, so the ticker
    // must be removed here.
    Ticker.RemoveTicker(EveryHandle);
    Ticker.Tick(0.1f);
    EXPECT_EQ(Every, 3);
}

TEST(AsyncTest, PoolWorkAndItsResultComeBackToTheGameThread)
{
    ASSERT_TRUE(IsInGameThread());
    TFuture<int32> Future = Async(EAsyncExecution::ThreadPool,
                                  []
                                  {
                                      EXPECT_FALSE(IsInGameThread());
                                      return 42;
                                  });
    EXPECT_EQ(Future.Get(), 42);

    bool bRan = false;
    TFuture<void> Done =
        Async(EAsyncExecution::ThreadPool, [&bRan]
              { AsyncTask(ENamedThreads::GameThread, [&bRan] { bRan = IsInGameThread(); }); });
    // Waits for the pool's lambda, which merely queues the inner task; bRan must outlive that task
    // as well.
    Done.Wait();
    EXPECT_FALSE(bRan); // queued, not yet run
    FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
    EXPECT_TRUE(bRan);
}

TEST(AsyncTest, LinesLoggedOnAWorkerComeOutOnTheGameThread)
{
    struct FDevice : FOutputDevice
    {
        TArray<bool> OnGameThread;
        void Serialize(const TCHAR*, ELogVerbosity::Type, const FName&) override
        {
            OnGameThread.Add(IsInGameThread());
        }
    } Device;
    GLog->AddOutputDevice(&Device);
    Async(EAsyncExecution::ThreadPool, [] { UE_LOG(LogTemp, Log, TEXT("from a worker")); }).Wait();
    EXPECT_EQ(Device.OnGameThread.Num(), 0);
    // Flush while the device is still registered, or the held line would not reach it; then remove
    // it, as it is a local.
    GLog->FlushThreadedLogs();
    GLog->RemoveOutputDevice(&Device);
    EXPECT_EQ(Device.OnGameThread, (TArray<bool>{true}));
}
