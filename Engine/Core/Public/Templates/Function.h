// Callable wrappers with the engine's names: TFunction (copyable) and TUniqueFunction (move-only,
// so it can own a moved-in value such as a parsed document). An empty wrapper tests false.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <functional>
#include <memory>

// Both wrappers hide a callable's concrete type behind a fixed signature and check that they hold
// one before forwarding a call to it. TFunction leaves storage and copying to std::function, which
// requires a copyable callable. TUniqueFunction builds the callable into a heap model and reaches
// it through a virtual call, so one that can only be moved fits too.
template <typename FuncType>
class TFunction;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
    TFunction() = default;
    TFunction(std::nullptr_t) {}
    // Without the constraint, a non-const TFunction lvalue would match this better than the copy
    // constructor and be wrapped as a functor, so a copy of an empty wrapper would test true.
    template <typename FunctorType,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TFunction>>>
    TFunction(FunctorType&& Functor) : Callable(Forward<FunctorType>(Functor))
    {
    }

    explicit operator bool() const { return static_cast<bool>(Callable); }
    Ret operator()(ParamTypes... Params) const
    {
        check(Callable);
        return Callable(Forward<ParamTypes>(Params)...);
    }

private:
    std::function<Ret(ParamTypes...)> Callable;
};

template <typename FuncType>
class TUniqueFunction;

template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
public:
    TUniqueFunction() = default;
    TUniqueFunction(std::nullptr_t) {}
    template <
        typename FunctorType,
        typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction>>>
    TUniqueFunction(FunctorType&& Functor)
        : Callable(
              std::make_unique<TModel<std::decay_t<FunctorType>>>(Forward<FunctorType>(Functor)))
    {
    }
    TUniqueFunction(TUniqueFunction&&) = default;
    TUniqueFunction& operator=(TUniqueFunction&&) = default;
    TUniqueFunction(const TUniqueFunction&) = delete;
    TUniqueFunction& operator=(const TUniqueFunction&) = delete;

    explicit operator bool() const { return static_cast<bool>(Callable); }
    // Const covers the owning pointer, not the model behind it, so a callable with mutable state
    // can still change it here.
    Ret operator()(ParamTypes... Params) const
    {
        check(Callable);
        return Callable->Call(Forward<ParamTypes>(Params)...);
    }

private:
    struct FConcept
    {
        // The unique_ptr deletes the model through this base, so the destructor must be virtual
        // for the stored functor to be destroyed.
        virtual ~FConcept() = default;
        virtual Ret Call(ParamTypes... Params) = 0;
    };
    template <typename FunctorType>
    struct TModel final : FConcept
    {
        template <typename ArgType>
        explicit TModel(ArgType&& InFunctor) : Functor(Forward<ArgType>(InFunctor))
        {
        }
        Ret Call(ParamTypes... Params) override { return Functor(Forward<ParamTypes>(Params)...); }
        FunctorType Functor;
    };
    std::unique_ptr<FConcept> Callable;
};
