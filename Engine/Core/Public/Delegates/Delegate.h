// Delegates with the engine's shapes. Single-cast TBaseDelegate<Ret, Params...> holds one callable,
// multicast TMulticastDelegate<void, Params...> a list of them; both are native (they hold code).
// Dynamic multicast delegates are reflected instead: a list of object and function name pairs
// broadcast through a wrapper the header tool generates (see UObject/ScriptDelegates.h).
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/NameTypes.h"
#include "UObject/ScriptDelegates.h"

#include <atomic>

/// Identifies one binding of a multicast delegate, for its removal.
class FDelegateHandle
{
public:
    // The one-value enum only serves to pick the constructor that takes a fresh ID, so writing
    // FDelegateHandle() by habit cannot use one up.
    enum EGenerateNewHandleType
    {
        GenerateNewHandle
    };

    // Gives an ID of 0, the value for "no binding". Two such handles compare equal, so test
    // IsValid() before taking equality to mean the same binding.
    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }
    bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
    bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }

private:
    // Hands out IDs from one counter shared by all multicast delegates, whatever their signature,
    // so a handle from one delegate does not match a binding in another. fetch_add returns the
    // value before the increment: the first handle gets 1, the next 2. Starting at 1 keeps 0 free
    // for the invalid handle, and the atomic keeps IDs distinct when several threads bind at once.
    static uint64 GenerateNewID()
    {
        static std::atomic<uint64> NextID{1};
        return NextID.fetch_add(1);
    }

    uint64 ID = 0;
};

// -------------------------------------------------------------------------------------------------
// Single-cast

template <typename RetValType, typename... ParamTypes>
class TBaseDelegate
{
public:
    template <typename FunctorType>
    static TBaseDelegate CreateLambda(FunctorType&& Functor)
    {
        TBaseDelegate Result;
        Result.BindLambda(Forward<FunctorType>(Functor));
        return Result;
    }
    template <typename UserClass, typename MethodType>
    static TBaseDelegate CreateUObject(UserClass* Object, MethodType Method)
    {
        TBaseDelegate Result;
        Result.BindUObject(Object, Method);
        return Result;
    }
    template <typename UserClass, typename MethodType>
    static TBaseDelegate CreateRaw(UserClass* Object, MethodType Method)
    {
        TBaseDelegate Result;
        Result.BindRaw(Object, Method);
        return Result;
    }
    static TBaseDelegate CreateStatic(RetValType (*Function)(ParamTypes...))
    {
        TBaseDelegate Result;
        Result.BindStatic(Function);
        return Result;
    }

    template <typename FunctorType>
    void BindLambda(FunctorType&& Functor)
    {
        Callable = Forward<FunctorType>(Functor);
    }
    void BindStatic(RetValType (*Function)(ParamTypes...)) { Callable = Function; }
    // Wraps object and method in a lambda that captures both pointers by value. The delegate
    // neither owns nor tracks the object, so the object must outlive the binding or be unbound
    // first. Forward moves by-value parameters into the call and leaves reference parameters as
    // references. The spelled-out return type matters when RetValType is a reference: plain
    // deduction would drop it and return a copy.
    template <typename UserClass, typename MethodType>
    void BindRaw(UserClass* Object, MethodType Method)
    {
        Callable = [Object, Method](ParamTypes... Params) -> RetValType
        { return (Object->*Method)(Forward<ParamTypes>(Params)...); };
    }
    /// Bound objects are kept alive by their owner (an async action stays registered until it
    /// finishes), so the binding holds the object as BindRaw does.
    template <typename UserClass, typename MethodType>
    void BindUObject(UserClass* Object, MethodType Method)
    {
        BindRaw(Object, Method);
    }
    void Unbind() { Callable = nullptr; }

    bool IsBound() const { return static_cast<bool>(Callable); }

    // Requires a bound delegate. Where nothing may be bound, test IsBound() first or, for a void
    // delegate, call ExecuteIfBound.
    RetValType Execute(ParamTypes... Params) const
    {
        check(IsBound());
        return Callable(Forward<ParamTypes>(Params)...);
    }

    /// Calls the bound function, if any; whether one was called.
    template <typename R = RetValType, typename = std::enable_if_t<std::is_void_v<R>>>
    bool ExecuteIfBound(ParamTypes... Params) const
    {
        if (!IsBound())
        {
            return false;
        }
        // A function's return value could not be told apart from "nothing was bound", which is why
        // this method exists for void delegates alone. The condition tests R, the method's own
        // template parameter, rather than RetValType: tested directly, a non-void RetValType would
        // make the whole class fail to compile instead of just leaving this method out.
        Callable(Forward<ParamTypes>(Params)...);
        return true;
    }

private:
    TFunction<RetValType(ParamTypes...)> Callable;
};

// -------------------------------------------------------------------------------------------------
// Multicast

template <typename RetValType, typename... ParamTypes>
class TMulticastDelegate;

// Only the void form is defined, as several bindings would yield several results with no single
// one to return. Each binding is a single-cast FDelegate paired with the handle that removes it.
// Add refuses unbound delegates, so every stored entry was bound when it went in, and IsBound()
// need only look at the count.
template <typename... ParamTypes>
class TMulticastDelegate<void, ParamTypes...>
{
public:
    typedef TBaseDelegate<void, ParamTypes...> FDelegate;

    // Stores a copy of Delegate, so later changes to the caller's own object do not reach the
    // list. An unbound delegate is not stored and yields an invalid handle. Duplicates are not
    // looked for: adding the same delegate twice gives two handles and two calls per Broadcast.
    FDelegateHandle Add(const FDelegate& Delegate)
    {
        if (!Delegate.IsBound())
        {
            return FDelegateHandle();
        }
        const FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
        Bindings.Add(FBinding{Handle, Delegate});
        return Handle;
    }
    // Keep the returned handle if the lambda must go before the whole list does, since Remove
    // finds bindings by handle and not by the callable.
    template <typename FunctorType>
    FDelegateHandle AddLambda(FunctorType&& Functor)
    {
        return Add(FDelegate::CreateLambda(Forward<FunctorType>(Functor)));
    }
    template <typename UserClass, typename MethodType>
    FDelegateHandle AddUObject(UserClass* Object, MethodType Method)
    {
        return Add(FDelegate::CreateUObject(Object, Method));
    }
    // The object is held by plain pointer, so its owner should keep the handle and call Remove
    // before the object is destroyed.
    template <typename UserClass, typename MethodType>
    FDelegateHandle AddRaw(UserClass* Object, MethodType Method)
    {
        FDelegate Delegate;
        Delegate.BindRaw(Object, Method);
        return Add(Delegate);
    }

    // True when a binding was removed. An invalid handle matches nothing, because stored handles
    // have nonzero IDs, so removing with a default handle or removing twice just returns false.
    bool Remove(FDelegateHandle Handle)
    {
        return Bindings.RemoveAll([Handle](const FBinding& Binding)
                                  { return Binding.Handle == Handle; }) > 0;
    }
    // Handles given out earlier stay valid by IsValid() but no longer match anything, so a later
    // Remove with one returns false.
    void Clear() { Bindings.Empty(); }
    bool IsBound() const { return Bindings.Num() > 0; }

    /// Calls every binding in the order added; handlers may add or remove bindings meanwhile.
    void Broadcast(ParamTypes... Params) const
    {
        // The loop runs over a copy because a handler that adds or removes bindings changes
        // Bindings, which could move or shift the elements being walked. Such changes count from
        // the next Broadcast: a binding added now is not called this time, and one removed now
        // still is if its turn had not come.
        const TArray<FBinding> Snapshot = Bindings;
        for (const FBinding& Binding : Snapshot)
        {
            // Params are passed on without Forward, since every binding needs the same values.
            // Forwarding would let the first handler move them away and leave the rest with
            // emptied arguments.
            Binding.Delegate.ExecuteIfBound(Params...);
        }
    }

private:
    struct FBinding
    {
        FDelegateHandle Handle;
        FDelegate Delegate;
    };
    TArray<FBinding> Bindings;
};

// -------------------------------------------------------------------------------------------------
// Dynamic multicast

/// The base of every DECLARE_DYNAMIC_MULTICAST_DELEGATE type: bindings by function name, added
/// through AddDynamic, which takes the name from the member function's spelling.
template <typename TWeakPtr, typename RetValType, typename... ParamTypes>
class TBaseDynamicMulticastDelegate : public TMulticastScriptDelegate<TWeakPtr>
{
public:
    // The method pointer is unnamed because its value is not used: the binding stores the name
    // alone. Taking it still makes the compiler check that the member exists, which the text in
    // FunctionName could not. The this-> is needed because the base class depends on a template
    // parameter, so its members are not found by bare name.
    template <typename UserClass, typename MethodType>
    void __Internal_AddDynamic(UserClass* Object, MethodType, FName FunctionName)
    {
        this->AddUnique(MakeBinding(Object, FunctionName));
    }
    // Does the same as __Internal_AddDynamic: both go through AddUnique, so repeating an object
    // and function pair leaves one binding under either spelling.
    template <typename UserClass, typename MethodType>
    void __Internal_AddUniqueDynamic(UserClass* Object, MethodType, FName FunctionName)
    {
        this->AddUnique(MakeBinding(Object, FunctionName));
    }
    // No handle is needed here: the pair of object and function name is built again and identifies
    // the binding, so pass the same object and function as when adding.
    template <typename UserClass, typename MethodType>
    void __Internal_RemoveDynamic(UserClass* Object, MethodType, FName FunctionName)
    {
        this->Remove(MakeBinding(Object, FunctionName));
    }
    template <typename UserClass, typename MethodType>
    bool __Internal_IsAlreadyBound(UserClass* Object, MethodType, FName FunctionName) const
    {
        return this->Contains(MakeBinding(Object, FunctionName));
    }

private:
    // Shared by adding, removing and looking up, so that all of them describe a binding in the
    // same way and equal pairs match.
    template <typename UserClass>
    static TScriptDelegate<TWeakPtr> MakeBinding(UserClass* Object, FName FunctionName)
    {
        TScriptDelegate<TWeakPtr> Binding;
        Binding.BindUFunction(Object, FunctionName);
        return Binding;
    }
};

namespace StandInPrivate
{
/// "Class::Function" (or "&Class::Function") to "Function".
inline FName FunctionNameFromSpelling(const TCHAR* Spelling)
{
    const TCHAR* Name = Spelling;
    for (const TCHAR* At = Spelling; *At; ++At)
    {
        // Each separator moves Name to the character after it, so what follows the last one
        // remains. For "&UFoo::Bar", Name goes to index 1 after the '&', then to 6 and 7 after the
        // colons, leaving "Bar". A space counts too, so "& UFoo :: Bar" gives the same result, and
        // a spelling with no separator is returned whole.
        if (*At == TEXT(':') || *At == TEXT('&') || *At == TEXT(' '))
        {
            Name = At + 1;
        }
    }
    return FName(Name);
}
} // namespace StandInPrivate

#define STATIC_FUNCTION_FNAME(Spelling) StandInPrivate::FunctionNameFromSpelling(Spelling)
// Reads like a member call but is a macro, because only the preprocessor can turn the argument
// into text. Delegate.AddDynamic(this, &UFoo::Bar) passes the member pointer and, from the text
// "&UFoo::Bar", the name Bar. Write the function out at the call: a variable holding a member
// pointer would bind the variable's own name.
#define AddDynamic(UserObject, FuncName)                                                           \
    __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName)                                                     \
    __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName)                                                        \
    __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName)                                                       \
    __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// -------------------------------------------------------------------------------------------------
// Declarations

#define FUNC_CONCAT(...) __VA_ARGS__

// These macros make aliases, not new types, so two delegates declared with the same signature are
// interchangeable. A parameter type with a bare comma, such as a two-argument template, needs a
// typedef first, as the preprocessor would split it into two arguments.
#define DECLARE_DELEGATE(DelegateName) typedef TBaseDelegate<void> DelegateName;
#define DECLARE_DELEGATE_OneParam(DelegateName, P1) typedef TBaseDelegate<void, P1> DelegateName;
#define DECLARE_DELEGATE_TwoParams(DelegateName, P1, P2)                                           \
    typedef TBaseDelegate<void, P1, P2> DelegateName;
#define DECLARE_DELEGATE_ThreeParams(DelegateName, P1, P2, P3)                                     \
    typedef TBaseDelegate<void, P1, P2, P3> DelegateName;
#define DECLARE_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4)                                  \
    typedef TBaseDelegate<void, P1, P2, P3, P4> DelegateName;
// The return type comes first, before the delegate's name. Delegates with a non-void result offer
// Execute but not ExecuteIfBound.
#define DECLARE_DELEGATE_RetVal(RetValType, DelegateName)                                          \
    typedef TBaseDelegate<RetValType> DelegateName;
#define DECLARE_DELEGATE_RetVal_OneParam(RetValType, DelegateName, P1)                             \
    typedef TBaseDelegate<RetValType, P1> DelegateName;
#define DECLARE_DELEGATE_RetVal_TwoParams(RetValType, DelegateName, P1, P2)                        \
    typedef TBaseDelegate<RetValType, P1, P2> DelegateName;

// The multicast forms take no return type: void is fixed, matching the only defined form of
// TMulticastDelegate.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<void> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1)                                      \
    typedef TMulticastDelegate<void, P1> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2)                                 \
    typedef TMulticastDelegate<void, P1, P2> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3)                           \
    typedef TMulticastDelegate<void, P1, P2, P3> DelegateName;

/// The class of a dynamic multicast delegate. Broadcast calls the wrapper the header tool
/// generated for it (pulled in by the body macro named after the declaration's line), which packs
/// the arguments into the signature's parameter struct.
#define FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(TWeakPtr, DelegateName, ExecFunction, FuncParams,  \
                                                FuncCallParams, ...)                               \
    class DelegateName : public TBaseDynamicMulticastDelegate<TWeakPtr, __VA_ARGS__>               \
    {                                                                                              \
    public:                                                                                        \
        void Broadcast(FuncParams) const { ExecFunction(FuncCallParams); }                         \
    };

// The empty argument before *this is the parameter list, so Broadcast() takes nothing and hands
// only the delegate to the wrapper. The final void is the return type passed to the base class.
// Since __LINE__ is part of the body macro's name, moving the declaration to another line means
// running the header tool again.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName)                                           \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWeakObjectPtr, DelegateName,                          \
                                            DelegateName##_DelegateWrapper, , *this, void)
// For FOnScore, int32, Score this gives a class derived from
// TBaseDynamicMulticastDelegate<FWeakObjectPtr, void, int32>, whose Broadcast(int32 InParam1)
// calls FOnScore_DelegateWrapper(*this, InParam1). N1 does not appear in the expansion.
// FUNC_CONCAT keeps "*this, InParam1" together as one macro argument; without it InParam1 would
// slip into the variable arguments and become a template argument of the base.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, T1, N1)                          \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWeakObjectPtr, DelegateName,                          \
                                            DelegateName##_DelegateWrapper, T1 InParam1,           \
                                            FUNC_CONCAT(*this, InParam1), void, T1)
// From two parameters on, the parameter list contains a comma as well, so it needs FUNC_CONCAT
// just as the call arguments do.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2)                 \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWeakObjectPtr, DelegateName,                          \
                                            DelegateName##_DelegateWrapper,                        \
                                            FUNC_CONCAT(T1 InParam1, T2 InParam2),                 \
                                            FUNC_CONCAT(*this, InParam1, InParam2), void, T1, T2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3)       \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(                                                       \
        FWeakObjectPtr, DelegateName, DelegateName##_DelegateWrapper,                              \
        FUNC_CONCAT(T1 InParam1, T2 InParam2, T3 InParam3),                                        \
        FUNC_CONCAT(*this, InParam1, InParam2, InParam3), void, T1, T2, T3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4,    \
                                                      N4)                                          \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(                                                       \
        FWeakObjectPtr, DelegateName, DelegateName##_DelegateWrapper,                              \
        FUNC_CONCAT(T1 InParam1, T2 InParam2, T3 InParam3, T4 InParam4),                           \
        FUNC_CONCAT(*this, InParam1, InParam2, InParam3, InParam4), void, T1, T2, T3, T4)
// Each parameter appears in three places that must agree in order: the Broadcast parameter list,
// the wrapper's arguments and the types after void. A form with more parameters has to extend all
// three.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(DelegateName, T1, N1, T2, N2, T3, N3, T4,    \
                                                      N4, T5, N5)                                  \
    BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)                                    \
    FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(                                                       \
        FWeakObjectPtr, DelegateName, DelegateName##_DelegateWrapper,                              \
        FUNC_CONCAT(T1 InParam1, T2 InParam2, T3 InParam3, T4 InParam4, T5 InParam5),              \
        FUNC_CONCAT(*this, InParam1, InParam2, InParam3, InParam4, InParam5), void, T1, T2, T3,    \
        T4, T5)
