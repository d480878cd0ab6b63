/*
 * Holds a small metadata list and the base behaviour of reflected fields. A field stores its owner
 * as a variant, either another field or an object, and ownership questions are answered by walking
 * that chain: GetAuthoredName asks GetOwnerStruct, which casts whatever GetOwnerUObject finds at
 * the end.
 */
#include "UObject/Field.h"

#include "UObject/Class.h"

// -------------------------------------------------------------------------------------------------
// FMetaDataMap

const FString* FMetaDataMap::Find(FName Key) const
{
    for (const FEntry& Entry : Entries)
    {
        if (Entry.Key == Key)
        {
            return &Entry.Value;
        }
    }
    return nullptr;
}

const FString& FMetaDataMap::FindOrEmpty(FName Key) const
{
    // Static, so the reference returned on a miss outlives the call.
    static const FString Empty;
    const FString* Value = Find(Key);
    return Value ? *Value : Empty;
}

void FMetaDataMap::Set(FName Key, const FString& Value)
{
    for (FEntry& Entry : Entries)
    {
        if (Entry.Key == Key)
        {
            // Overwriting in place means Set never adds a second entry for a key.
            Entry.Value = Value;
            return;
        }
    }
    Entries.Add(FEntry{Key, Value});
}

// -------------------------------------------------------------------------------------------------
// FFieldClass

FFieldClass::FFieldClass(const TCHAR* InName, uint64 InCastFlags, FFieldClass* InSuperClass)
    : Name(InName), CastFlags(InCastFlags), SuperClass(InSuperClass)
{
}

// -------------------------------------------------------------------------------------------------
// FField

FFieldClass* FField::StaticClass()
{
    static FFieldClass Class(TEXT("Field"), CASTCLASS_None, nullptr);
    return &Class;
}

FField::FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags)
    : Owner(InOwner), NamePrivate(InName), FlagsPrivate(InFlags)
{
}

FField::~FField() = default;

UObject* FField::GetOwnerUObject() const
{
    FFieldVariant Current = Owner;
    // Stops at the first owner that is not a field, so nested fields resolve to the object holding
    // the outermost one.
    while (Current.ToField())
    {
        Current = Current.ToField()->Owner;
    }
    return Current.ToUObject();
}

UStruct* FField::GetOwnerStruct() const
{
    return Cast<UStruct>(GetOwnerUObject());
}

FString FField::GetAuthoredName() const
{
    const UStruct* OwnerStruct = GetOwnerStruct();
    return OwnerStruct ? OwnerStruct->GetAuthoredNameForField(this) : GetName();
}
