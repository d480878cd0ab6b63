// UObject: the base of every reflected class. Unlike a plain polymorphic base, each object knows
// its class descriptor, its outer (the object it lives in, up to a package), its flags and its
// name, and it is created and found through the object system rather than by the caller alone.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

class UClass;
class UFunction;
class UPackage;

/// Registration function of UObject's class, for the dependency lists of generated classes.
COREUOBJECT_API UClass* Z_Construct_UClass_UObject();

/// Objects are owned by the object system: NewObject registers them and they live until the
/// process ends (or until deleted, which unregisters them). Copying is not allowed.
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
    /// Hot-reload constructor: builds an unregistered object with no class, outer or name.
    UObject(FVTableHelper& Helper);
    virtual ~UObject();

    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    /// The names of the outers from the package down to this object, joined by '.'
    /// ("/Script/Tessel.TesselBPLibrary.MakeString").
    FString GetPathName() const;
    /// The package at the end of the outer chain (the object itself for a package).
    UPackage* GetOutermost() const;
    /// Position in the object registry; INDEX_NONE for an unregistered object.
    int32 GetUniqueID() const { return InternalIndex; }

    EObjectFlags GetFlags() const { return ObjectFlags; }
    bool HasAnyFlags(EObjectFlags Flags) const { return EnumHasAnyFlags(ObjectFlags, Flags); }
    bool HasAllFlags(EObjectFlags Flags) const { return EnumHasAllFlags(ObjectFlags, Flags); }
    void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
    void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }

    /// Whether the object's class is SomeBase or derives from it.
    bool IsA(const UClass* SomeBase) const;
    template <class T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }

    /// The reflected function of the object's class (or a base class) named InName, or null.
    UFunction* FindFunction(FName InName) const;

    /// Calls Function on this object. For a native function Parms is its parameter buffer (laid
    /// out by its parameter properties, constructed by the caller, return value included): the
    /// thunk reads the inputs from it and writes outputs and the return value into it. For a
    /// script function Parms holds all its variables (its properties), which the byte code
    /// reads and writes in place.
    virtual void ProcessEvent(UFunction* Function, void* Parms);

    /// The thunk of every script function: runs its byte code in a new frame over the variables.
    DECLARE_FUNCTION(ProcessInternal);

    /// Objects live in blocks from FMemory sized by their class; deleting one frees its block.
    static void* operator new(SIZE_T Size);
    static void operator delete(void* Memory);
    static void* operator new(SIZE_T Size, void* Place) { return ::operator new(Size, Place); }

private:
    friend class FUObjectArray;

    EObjectFlags ObjectFlags = RF_NoFlags;
    int32 InternalIndex = INDEX_NONE;
    UClass* ClassPrivate = nullptr;
    FName NamePrivate;
    UObject* OuterPrivate = nullptr;
};
