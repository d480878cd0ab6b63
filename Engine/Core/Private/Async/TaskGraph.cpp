// The game thread's task queue and the worker pool behind AsyncTask and Async. The pool is made
// on first use and never destroyed: its threads wait for work until the process ends.
#include "Async/TaskGraphInterfaces.h"

#include "Containers/Array.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
const std::thread::id GameThreadId = std::this_thread::get_id();

class FTaskQueue
{
public:
    void Push(TUniqueFunction<void()> Task)
    {
        {
            const std::lock_guard<std::mutex> Lock(Mutex);
            Tasks.push_back(MoveTemp(Task));
        }
        Ready.notify_one();
    }

    /// The next task, or an empty function when there is none.
    TUniqueFunction<void()> TryPop()
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        return PopLocked();
    }

    TUniqueFunction<void()> WaitPop()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        Ready.wait(Lock, [this] { return !Tasks.empty(); });
        return PopLocked();
    }

    bool IsEmpty() const
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        return Tasks.empty();
    }

private:
    TUniqueFunction<void()> PopLocked()
    {
        if (Tasks.empty())
        {
            return nullptr;
        }
        TUniqueFunction<void()> Task = MoveTemp(Tasks.front());
        Tasks.pop_front();
        return Task;
    }

    mutable std::mutex Mutex;
    std::condition_variable Ready;
    std::deque<TUniqueFunction<void()>> Tasks;
};

FTaskQueue& GameThreadQueue()
{
    static FTaskQueue* const Queue = new FTaskQueue;
    return *Queue;
}

/// Workers are few: the pool runs parses and file work, not a server's load.
FTaskQueue& WorkerQueue()
{
    static FTaskQueue* const Queue = []
    {
        FTaskQueue* NewQueue = new FTaskQueue;
        const unsigned Count = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
        for (unsigned Index = 0; Index < Count; ++Index)
        {
            std::thread(
                [NewQueue]
                {
                    for (;;)
                    {
                        NewQueue->WaitPop()();
                    }
                })
                .detach();
        }
        return NewQueue;
    }();
    return *Queue;
}
} // namespace

bool IsInGameThread()
{
    return std::this_thread::get_id() == GameThreadId;
}

FTaskGraphInterface& FTaskGraphInterface::Get()
{
    static FTaskGraphInterface Instance;
    return Instance;
}

void FTaskGraphInterface::ProcessThreadUntilIdle(ENamedThreads::Type Thread)
{
    check(Thread == ENamedThreads::GameThread && IsInGameThread());
    for (;;)
    {
        // A task's worker logged before it queued the task: its lines come first.
        GLog->FlushThreadedLogs();
        TUniqueFunction<void()> Task = GameThreadQueue().TryPop();
        if (!Task)
        {
            return;
        }
        Task();
    }
}

void FTaskGraphInterface::QueueTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Task)
{
    (Thread == ENamedThreads::GameThread ? GameThreadQueue() : WorkerQueue()).Push(MoveTemp(Task));
}

bool FTaskGraphInterface::HasGameThreadTasks() const
{
    return !GameThreadQueue().IsEmpty();
}
