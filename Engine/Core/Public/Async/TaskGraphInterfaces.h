// Named threads and the queue of tasks bound for the game thread. The engine's task graph runs
// work on many threads; the stand-in has the two the plug-in names: the game thread, whose tasks
// run when it processes its queue, and any other thread (a worker of the pool).
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

namespace ENamedThreads
{
enum Type : int32
{
    UnusedAnchor = -1,
    GameThread = 0,
    AnyThread = 0xff,
    AnyBackgroundThreadNormalTask = AnyThread,
};
}

class CORE_API FTaskGraphInterface
{
public:
    static FTaskGraphInterface& Get();

    /// Runs the tasks queued for Thread (the game thread only) until the queue is empty, tasks
    /// queued by those tasks included; call it on that thread.
    void ProcessThreadUntilIdle(ENamedThreads::Type Thread);

    /// Queues Task for Thread: the game thread's queue, or a worker of the pool.
    void QueueTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Task);

    /// Whether tasks wait for the game thread.
    bool HasGameThreadTasks() const;
};
