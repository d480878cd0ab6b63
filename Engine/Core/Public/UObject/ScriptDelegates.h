// Delegates that reflection can call: an object and the name of one of its functions, called with
// a parameter buffer through ProcessEvent. Unlike native delegates they hold no code, so Blueprint
// graphs can bind them, and a destroyed object is skipped rather than called.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

class FWeakObjectPtr;

/// One binding. TWeakPtr is the object system's weak pointer (FWeakObjectPtr, in CoreUObject).
template <typename TWeakPtr = FWeakObjectPtr>
class TScriptDelegate
{
public:
    template <typename UObjectTemplate>
    void BindUFunction(UObjectTemplate* InObject, const FName& InFunctionName)
    {
        Object = TWeakPtr(InObject);
        FunctionName = InFunctionName;
    }
    void Unbind()
    {
        Object = TWeakPtr();
        FunctionName = FName();
    }
    bool IsBound() const { return Object.Get() != nullptr && !FunctionName.IsNone(); }
    bool IsBoundToObject(const void* InObject) const
    {
        return InObject != nullptr && Object.Get() == InObject;
    }
    auto* GetUObject() const { return Object.Get(); }
    FName GetFunctionName() const { return FunctionName; }

    bool operator==(const TScriptDelegate& Other) const
    {
        return Object.Get() == Other.Object.Get() && FunctionName == Other.FunctionName;
    }

    /// Calls the bound function with Parameters, its parameter buffer; nothing when the object
    /// is gone.
    template <typename UObjectTemplate>
    void ProcessDelegate(void* Parameters) const
    {
        UObjectTemplate* Target = static_cast<UObjectTemplate*>(Object.Get());
        if (Target == nullptr)
        {
            return;
        }
        if (auto* Function = Target->FindFunction(FunctionName))
        {
            Target->ProcessEvent(Function, Parameters);
        }
    }

private:
    TWeakPtr Object;
    FName FunctionName;
};

/// A list of bindings, each called in the order added.
template <typename TWeakPtr = FWeakObjectPtr>
class TMulticastScriptDelegate
{
public:
    bool IsBound() const
    {
        for (const TScriptDelegate<TWeakPtr>& Binding : InvocationList)
        {
            if (Binding.IsBound())
            {
                return true;
            }
        }
        return false;
    }
    bool Contains(const TScriptDelegate<TWeakPtr>& Binding) const
    {
        return InvocationList.Contains(Binding);
    }
    void AddUnique(const TScriptDelegate<TWeakPtr>& Binding)
    {
        if (!Contains(Binding))
        {
            InvocationList.Add(Binding);
        }
    }
    void Remove(const TScriptDelegate<TWeakPtr>& Binding) { InvocationList.Remove(Binding); }
    void RemoveAll(const void* Object)
    {
        InvocationList.RemoveAll([Object](const TScriptDelegate<TWeakPtr>& Binding)
                                 { return Binding.IsBoundToObject(Object); });
    }
    void Clear() { InvocationList.Empty(); }

    bool operator==(const TMulticastScriptDelegate& Other) const
    {
        if (InvocationList.Num() != Other.InvocationList.Num())
        {
            return false;
        }
        for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
        {
            if (!(InvocationList[Index] == Other.InvocationList[Index]))
            {
                return false;
            }
        }
        return true;
    }

    /// Calls every bound function with the same parameter buffer. A handler may add or remove
    /// bindings, so the calls walk a copy of the list.
    template <typename UObjectTemplate>
    void ProcessMulticastDelegate(void* Parameters) const
    {
        const TArray<TScriptDelegate<TWeakPtr>> Bindings = InvocationList;
        for (const TScriptDelegate<TWeakPtr>& Binding : Bindings)
        {
            Binding.template ProcessDelegate<UObjectTemplate>(Parameters);
        }
    }

protected:
    TArray<TScriptDelegate<TWeakPtr>> InvocationList;
};

typedef TScriptDelegate<> FScriptDelegate;
typedef TMulticastScriptDelegate<> FMulticastScriptDelegate;
