// Object construction and lookup. Unlike a plain constructor call, an object is always built in
// memory sized by its class, and the constructor learns its class, outer, name and flags from the
// FObjectInitializer of the construction in progress.
#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

#include <new>
#include <type_traits>

class UClass;
class UObject;
class UPackage;

/// What a constructor of an object needs to know about the object it is building. Made by the
/// object system only; a constructor receives it by const reference and passes it to its base.
class COREUOBJECT_API FObjectInitializer
{
public:
    FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName,
                       EObjectFlags InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    /// The memory being constructed (not yet an object until its constructor runs).
    UObject* GetObj() const { return Obj; }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }

    /// The initializer of the innermost construction in progress on this thread; for constructors
    /// declared without one. Fails a check when no construction is in progress.
    static const FObjectInitializer& Get();

private:
    UObject* Obj;
    UClass* Class;
    UObject* Outer;
    FName Name;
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

/// The package of objects that belong to no other ("/Engine/Transient").
COREUOBJECT_API UPackage* GetTransientPackage();

/// The package named PackageName, created when there is none.
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);

/// Outer value of a lookup that searches every package.
#define ANY_PACKAGE (reinterpret_cast<UObject*>(~static_cast<UPTRINT>(0)))

/// Finds an object of class Class (or a derived class unless ExactClass) named Name directly in
/// InOuter; with a null InOuter Name is a path ("/Script/Tessel.SJsonObject", or a package name),
/// with ANY_PACKAGE Name is a plain name looked up in every package. Null when there is none.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name,
                                          bool ExactClass = false);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, ExactClass));
}

/// Creates and registers an object of Class in Outer (null: the transient package, except for a
/// package, which has no outer). A NAME_None name gives a unique one ("Class_0", "Class_1"...); a
/// name already used in Outer fails a check.
COREUOBJECT_API UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name,
                                               EObjectFlags Flags);

template <class T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

template <class T>
T* NewObject(UObject* Outer = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

/// Builds every type queued by static initialisation since the last call, in queue order
/// (classes' static classes with their native functions, then enums, structs with their struct
/// operations, classes with their functions and properties), then constructs the default object
/// of each new class. The module manager calls it after loading a module.
COREUOBJECT_API void ProcessNewlyLoadedUObjects();
