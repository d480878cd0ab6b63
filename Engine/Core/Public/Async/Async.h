// Running a function elsewhere: AsyncTask queues it for a named thread; Async runs it on a worker
// and hands its result back through a TFuture, then runs the optional completion on the worker.
#pragma once

#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "CoreTypes.h"
#include "Templates/Function.h"

#include <type_traits>

enum class EAsyncExecution
{
    TaskGraph,
    TaskGraphMainThread,
    Thread,
    ThreadPool,
};

inline void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
    FTaskGraphInterface::Get().QueueTask(Thread, MoveTemp(Function));
}

template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable,
           TUniqueFunction<void()> CompletionCallback = nullptr)
    -> TFuture<std::invoke_result_t<CallableType>>
{
    using ResultType = std::invoke_result_t<CallableType>;
    TPromise<ResultType> Promise;
    TFuture<ResultType> Future = Promise.GetFuture();
    const ENamedThreads::Type Thread = Execution == EAsyncExecution::TaskGraphMainThread
                                           ? ENamedThreads::GameThread
                                           : ENamedThreads::AnyThread;
    FTaskGraphInterface::Get().QueueTask(
        Thread,
        [Function = std::decay_t<CallableType>(Forward<CallableType>(Callable)),
         Promise = MoveTemp(Promise), Completion = MoveTemp(CompletionCallback)]() mutable
        {
            if constexpr (std::is_void_v<ResultType>)
            {
                Function();
                Promise.SetValue();
            }
            else
            {
                Promise.SetValue(Function());
            }
            if (Completion)
            {
                Completion();
            }
        });
    return Future;
}
