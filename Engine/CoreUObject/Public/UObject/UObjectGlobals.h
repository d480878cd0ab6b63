// Object construction services. Unlike a plain constructor call, an object is always built in
// memory sized by its class, and the constructor learns its class, outer, name and flags from the
// FObjectInitializer of the construction in progress.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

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
