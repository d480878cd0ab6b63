// TFuture and TPromise: a result handed from the thread that makes it to the one that waits for
// it. The state is shared with atomic counts (std::shared_ptr), unlike TSharedPtr's default mode,
// since the two sides live on different threads.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace StandInPrivate
{
template <typename ResultType>
struct TFutureState
{
    std::mutex Mutex;
    std::condition_variable Ready;
    std::optional<ResultType> Result;

    void Set(ResultType&& Value)
    {
        {
            const std::lock_guard<std::mutex> Lock(Mutex);
            Result.emplace(MoveTemp(Value));
        }
        Ready.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        Ready.wait(Lock, [this] { return Result.has_value(); });
    }
    bool IsSet()
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        return Result.has_value();
    }
};

/// void results carry nothing but the fact.
struct FVoidResult
{
};
} // namespace StandInPrivate

template <typename ResultType>
class TFuture
{
    using FStored =
        std::conditional_t<std::is_void_v<ResultType>, StandInPrivate::FVoidResult, ResultType>;

public:
    TFuture() = default;
    explicit TFuture(std::shared_ptr<StandInPrivate::TFutureState<FStored>> InState)
        : State(MoveTemp(InState))
    {
    }
    TFuture(TFuture&&) = default;
    TFuture& operator=(TFuture&&) = default;
    TFuture(const TFuture&) = delete;
    TFuture& operator=(const TFuture&) = delete;

    bool IsValid() const { return State != nullptr; }
    bool IsReady() const { return State && State->IsSet(); }
    void Wait() const
    {
        check(IsValid());
        State->Wait();
    }
    /// Waits for the result; the future keeps it.
    template <typename R = ResultType, typename = std::enable_if_t<!std::is_void_v<R>>>
    const R& Get() const
    {
        Wait();
        return *State->Result;
    }
    /// Waits for the result and moves it out; the future is then invalid.
    template <typename R = ResultType, typename = std::enable_if_t<!std::is_void_v<R>>>
    R Consume()
    {
        Wait();
        R Value = MoveTemp(*State->Result);
        State.reset();
        return Value;
    }

private:
    std::shared_ptr<StandInPrivate::TFutureState<FStored>> State;
};

template <typename ResultType>
class TPromise
{
    using FStored =
        std::conditional_t<std::is_void_v<ResultType>, StandInPrivate::FVoidResult, ResultType>;

public:
    TPromise() : State(std::make_shared<StandInPrivate::TFutureState<FStored>>()) {}
    TPromise(TPromise&&) = default;
    TPromise& operator=(TPromise&&) = default;

    /// The future of this promise; once.
    TFuture<ResultType> GetFuture()
    {
        check(!bFutureRetrieved);
        bFutureRetrieved = true;
        return TFuture<ResultType>(State);
    }
    template <typename R = ResultType, typename = std::enable_if_t<!std::is_void_v<R>>>
    void SetValue(R&& Value)
    {
        State->Set(MoveTemp(Value));
    }
    template <typename R = ResultType, typename = std::enable_if_t<std::is_void_v<R>>>
    void SetValue()
    {
        State->Set(StandInPrivate::FVoidResult{});
    }

private:
    std::shared_ptr<StandInPrivate::TFutureState<FStored>> State;
    bool bFutureRetrieved = false;
};
