// UObject: the base of every reflected class. Unlike a plain polymorphic base, each object knows
// its class descriptor, its outer (the object it lives in, up to a package), its flags and its
// name, and it is created and found through the object system rather than by the caller alone.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UFunction;

class COREUOBJECT_API UObject
{
public:
    typedef UObject ThisClass;

    /// Takes class, outer and flags from the construction in progress (FObjectInitializer::Get).
    UObject();
    UObject(const FObjectInitializer& ObjectInitializer);
    /// Hot-reload constructor: builds an unregistered object with no class or outer.
    UObject(FVTableHelper& Helper);
    virtual ~UObject();

    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    EObjectFlags GetFlags() const { return ObjectFlags; }
    bool HasAnyFlags(EObjectFlags Flags) const { return EnumHasAnyFlags(ObjectFlags, Flags); }
    bool HasAllFlags(EObjectFlags Flags) const { return EnumHasAllFlags(ObjectFlags, Flags); }
    void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
    void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }

private:
    EObjectFlags ObjectFlags = RF_NoFlags;
    UClass* ClassPrivate = nullptr;
    UObject* OuterPrivate = nullptr;
};
