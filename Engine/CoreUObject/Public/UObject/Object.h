// UObject: the base of every reflected class. Unlike a plain polymorphic base, each object knows
// its class descriptor, its outer (the object it lives in, up to a package), its flags and its
// name, and it is created and found through the object system rather than by the caller alone.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UFunction;

/// Registration function of UObject's class, for the dependency lists of generated classes.
COREUOBJECT_API UClass* Z_Construct_UClass_UObject();

class COREUOBJECT_API UObject
{
    DECLARE_CLASS_INTRINSIC(UObject, UObject, CLASS_None, CASTCLASS_None,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)
    DECLARE_WITHIN(UObject)

public:
    /// The configuration file a class reads its defaults from, unless it names another.
    static const TCHAR* StaticConfigName() { return TEXT("Engine"); }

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

    /// Objects live in blocks from FMemory sized by their class; deleting one frees its block.
    static void* operator new(SIZE_T Size);
    static void operator delete(void* Memory);
    static void* operator new(SIZE_T Size, void* Place) { return ::operator new(Size, Place); }

private:
    EObjectFlags ObjectFlags = RF_NoFlags;
    UClass* ClassPrivate = nullptr;
    UObject* OuterPrivate = nullptr;
};
