/*
 * Gives objects their identity and finds them again by slot, name or path. StaticConstructObject
 * allocates memory, puts an FObjectInitializer on the stack and runs the class constructor; the
 * UObject constructor copies flags, class, name and outer from that initializer and enters the
 * object in the registry. The registry pairs each slot with a serial number for weak pointers and
 * keeps a list per name for lookups. Soft pointers store a path and resolve it through the same
 * name lists.
 */
#include "UObject/Object.h"

#include "HAL/UnrealMemory.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObjectArray.h"

IMPLEMENT_INTRINSIC_CLASS(UObject, COREUOBJECT_API)

namespace
{
// Innermost initializer on this thread. Each one remembers its predecessor, so a constructor that
// creates another object finds its own initializer current again afterwards.
thread_local const FObjectInitializer* GInitializerInProgress = nullptr;

bool IsPathDelimiter(TCHAR Char)
{
    return Char == TEXT('.') || Char == TEXT(':');
}

bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
{
    return !Class || (bExactClass ? Object->GetClass() == Class : Object->IsA(Class));
}

UObject* FindObjectInOuter(UClass* Class, const UObject* Outer, FName Name, bool bExactClass)
{
    return FUObjectArray::Get().FindNamed(
        Name, [&](const UObject* Object)
        { return Object->GetOuter() == Outer && ClassMatches(Object, Class, bExactClass); });
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Registry

FUObjectArray& FUObjectArray::Get()
{
    // The registry is never deleted, so objects destroyed during static destruction can still
    // unregister.
    static FUObjectArray* Registry = new FUObjectArray;
    return *Registry;
}

void FUObjectArray::Add(UObject* Object)
{
    check(Object->InternalIndex == INDEX_NONE);
    if (FreeIndices.Num() > 0)
    {
        Object->InternalIndex = FreeIndices.Pop();
        Objects[Object->InternalIndex] = Object;
    }
    else
    {
        Object->InternalIndex = Objects.Add(Object);
        // Both arrays grow together, so one index serves both. A reused slot keeps the number that
        // Remove left.
        SerialNumbers.Add(1);
    }
    ObjectsByName.FindOrAdd(Object->GetFName()).Add(Object);
}

void FUObjectArray::Remove(UObject* Object)
{
    check(Objects.IsValidIndex(Object->InternalIndex) && Objects[Object->InternalIndex] == Object);
    Objects[Object->InternalIndex] = nullptr;
    // Outdates weak pointers to this slot: its first occupant is known by serial number 1, and the
    // next one gets 2.
    ++SerialNumbers[Object->InternalIndex];
    FreeIndices.Add(Object->InternalIndex);
    Object->InternalIndex = INDEX_NONE;
    // The list exists because Add made it under this name, so a name must not change while its
    // object is registered. The reference dies with the map entry removed below.
    TArray<UObject*>& Named = *ObjectsByName.Find(Object->GetFName());
    Named.RemoveSingle(Object);
    if (Named.Num() == 0)
    {
        ObjectsByName.Remove(Object->GetFName());
    }
}

FWeakObjectPtr::FWeakObjectPtr(const UObject* Object)
{
    if (Object != nullptr && Object->GetUniqueID() != INDEX_NONE)
    {
        ObjectIndex = Object->GetUniqueID();
        ObjectSerialNumber = FUObjectArray::Get().GetSerialNumber(ObjectIndex);
    }
}

UObject* FWeakObjectPtr::Get() const
{
    return ObjectIndex == INDEX_NONE
               ? nullptr
               : FUObjectArray::Get().GetLive(ObjectIndex, ObjectSerialNumber);
}

// -------------------------------------------------------------------------------------------------
// FObjectInitializer

FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter,
                                       FName InName, EObjectFlags InFlags)
    : Obj(InObj),
      Class(InClass),
      Outer(InOuter),
      Name(InName),
      Flags(InFlags),
      Previous(GInitializerInProgress)
{
    GInitializerInProgress = this;
}

FObjectInitializer::~FObjectInitializer()
{
    GInitializerInProgress = Previous;
}

const FObjectInitializer& FObjectInitializer::Get()
{
    check(GInitializerInProgress != nullptr);
    return *GInitializerInProgress;
}

// -------------------------------------------------------------------------------------------------
// UObject

UObject::UObject() : UObject(FObjectInitializer::Get()) {}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
    : ObjectFlags(ObjectInitializer.GetFlags()),
      ClassPrivate(ObjectInitializer.GetClass()),
      NamePrivate(ObjectInitializer.GetName()),
      OuterPrivate(ObjectInitializer.GetOuter())
{
    // The initializer names the memory it was made for; any other object would take its identity.
    check(ObjectInitializer.GetObj() == this);
    // Comes last because the registry files the object under its name. Lookups can return it from
    // here on, while derived constructors are still running.
    FUObjectArray::Get().Add(this);
}

// Takes no identity and does not register, so the destructor finds INDEX_NONE and leaves the
// registry alone.
UObject::UObject(FVTableHelper& Helper)
{
    (void)Helper;
}

UObject::~UObject()
{
    if (InternalIndex != INDEX_NONE)
    {
        FUObjectArray::Get().Remove(this);
    }
}

// Same allocator as in StaticConstructObject, so a delete expression can release objects made
// there.
void* UObject::operator new(SIZE_T Size)
{
    return FMemory::Malloc(Size);
}

void UObject::operator delete(void* Memory)
{
    FMemory::Free(Memory);
}

// An object Foo_0 in the package /Engine/Transient gives "/Engine/Transient.Foo_0", a form
// StaticFindObject can resolve.
FString UObject::GetPathName() const
{
    return OuterPrivate ? OuterPrivate->GetPathName() + TEXT(".") + GetName() : GetName();
}

UPackage* UObject::GetOutermost() const
{
    const UObject* Top = this;
    while (Top->OuterPrivate)
    {
        Top = Top->OuterPrivate;
    }
    return const_cast<UPackage*>(Cast<UPackage>(Top));
}

bool UObject::IsA(const UClass* SomeBase) const
{
    return ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

UFunction* UObject::FindFunction(FName InName) const
{
    return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

// -------------------------------------------------------------------------------------------------
// Construction and lookup

UPackage* GetTransientPackage()
{
    static UPackage* TransientPackage = CreatePackage(TEXT("/Engine/Transient"));
    return TransientPackage;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
    if (UObject* Existing = FindObjectInOuter(UPackage::StaticClass(), nullptr, PackageName, false))
    {
        return static_cast<UPackage*>(Existing);
    }
    return static_cast<UPackage*>(
        StaticConstructObject(UPackage::StaticClass(), nullptr, PackageName, RF_Public));
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
    check(Name != nullptr);
    if (InOuter == ANY_PACKAGE)
    {
        // Finds objects directly inside a package; deeper ones need their path.
        return FUObjectArray::Get().FindNamed(FName(Name),
                                              [&](const UObject* Object) {
                                                  return Cast<UPackage>(Object->GetOuter()) &&
                                                         ClassMatches(Object, Class, ExactClass);
                                              });
    }
    if (InOuter)
    {
        return FindObjectInOuter(Class, InOuter, Name, ExactClass);
    }
    // A path: the part before the last delimiter names the outer.
    const FString Path(Name);
    int32 Split = Path.Len() - 1;
    while (Split >= 0 && !IsPathDelimiter(Path[Split]))
    {
        --Split;
    }
    if (Split < 0)
    {
        return FindObjectInOuter(Class, nullptr, Name, ExactClass);
    }
    // Resolves the outer first, by recursion and with no class filter. For "A.B:C" Split is 3: the
    // outer "A.B" is looked up, splitting again at 1, and then C is sought in it.
    UObject* Outer = StaticFindObject(nullptr, nullptr, *Path.Left(Split));
    return Outer ? FindObjectInOuter(Class, Outer, FName(*Path.RightChop(Split + 1)), ExactClass)
                 : nullptr;
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    check(Class != nullptr && Class->ClassConstructor != nullptr);
    check(!Class->HasAnyClassFlags(CLASS_Abstract) ||
          EnumHasAnyFlags(Flags, RF_ClassDefaultObject));
    // Packages may lack an outer. Exempting them also keeps GetTransientPackage from calling
    // itself while its static is being initialised.
    if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
    {
        Outer = GetTransientPackage();
    }
    if (Name.IsNone())
    {
        const FString Base = Class->GetName() + TEXT("_");
        for (int32 Suffix = 0;; ++Suffix)
        {
            Name = FName(Base + FString::FromInt(Suffix));
            // A null class means that an object of any class occupies the name. With Foo_0 and
            // Foo_1 present in this outer, the result is Foo_2.
            if (!FindObjectInOuter(nullptr, Outer, Name, false))
            {
                break;
            }
        }
    }
    else
    {
        check(FindObjectInOuter(nullptr, Outer, Name, false) == nullptr);
    }

    const int32 Size = Class->GetPropertiesSize();
    check(Size >= static_cast<int32>(sizeof(UObject)));
    void* Memory =
        FMemory::Malloc(static_cast<SIZE_T>(Size), static_cast<uint32>(Class->GetMinAlignment()));
    UObject* Object = static_cast<UObject*>(Memory);
    // Must live until the constructor returns: the default UObject constructor fetches it through
    // Get, and the address it holds is checked against the object under construction.
    const FObjectInitializer Initializer(Object, Class, Outer, Name, Flags);
    Class->ClassConstructor(Initializer);
    return Object;
}

// -------------------------------------------------------------------------------------------------
// FSoftObjectPtr

FSoftObjectPtr::FSoftObjectPtr(const UObject* Object)
    : ObjectPath(Object ? Object->GetPathName() : FString())
{
}

UObject* FSoftObjectPtr::Get() const
{
    // Looks the path up on each call and caches nothing, so the result follows whichever object
    // holds the path now.
    return ObjectPath.IsEmpty() ? nullptr : StaticFindObject(nullptr, nullptr, *ObjectPath);
}
