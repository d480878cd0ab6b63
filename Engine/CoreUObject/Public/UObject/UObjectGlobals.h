// Object construction services. Unlike a plain constructor call, an object is always built in
// memory sized by its class, and the constructor learns its class, outer, name and flags from the
// FObjectInitializer of the construction in progress.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include <new>
#include <type_traits>

class UClass;
class UObject;

/// What a constructor of an object needs to know about the object it is building. Made by the
/// object system only; a constructor receives it by const reference and passes it to its base.
class COREUOBJECT_API FObjectInitializer
{
public:
    FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, EObjectFlags InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    UObject* GetObj() const { return Obj; }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    EObjectFlags GetFlags() const { return Flags; }

    /// The initializer of the innermost construction in progress on this thread; for constructors
    /// declared without one. Fails a check when no construction is in progress.
    static const FObjectInitializer& Get();

private:
    UObject* Obj;
    UClass* Class;
    UObject* Outer;
    EObjectFlags Flags;
    const FObjectInitializer* Previous;
};

/// Marks the hot-reload constructor: it rebuilds an object's virtual table and members without
/// registering the object or touching any state outside it.
struct FVTableHelper
{
};

/// Builds an object of class T in the memory the initializer names, through T's constructor from
/// an FObjectInitializer or, lacking one, its default constructor.
template <class T>
void InternalConstructor(const FObjectInitializer& X)
{
    if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
    {
        ::new (static_cast<void*>(X.GetObj())) T(X);
    }
    else
    {
        ::new (static_cast<void*>(X.GetObj())) T();
    }
}

/// Builds an unregistered object of class T through its hot-reload constructor; the caller
/// deletes it. Null for a class without one.
template <class T>
UObject* InternalVTableHelperCtorCaller(FVTableHelper& Helper)
{
    if constexpr (std::is_constructible_v<T, FVTableHelper&>)
    {
        return new T(Helper);
    }
    else
    {
        (void)Helper;
        return nullptr;
    }
}

/// Completes a hand-registered class (IMPLEMENT_INTRINSIC_CLASS): constructs its super class,
/// links it and marks it constructed.
COREUOBJECT_API void UObjectConstructIntrinsicClass(UClass* Class);
