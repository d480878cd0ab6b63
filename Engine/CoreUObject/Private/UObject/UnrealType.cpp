/*
 * Gives reflected properties their type-specific behaviour: how a value known only by its address
 * is constructed, destroyed, copied, hashed and spelled as a C++ type. The public entry points of
 * FProperty make the shared checks and then pass to the Internal overrides. Bools work through
 * their mask, structs forward to their UScriptStruct, and enums treat values as raw bytes but hash
 * through an integer property they own. These operations rely on ElementSize and PropertyFlags,
 * which constructors, SetBoolSize and AddCppProperty fill in, so that set-up must be finished
 * before any value is touched.
 */
#include "UObject/UnrealType.h"
#include "UObject/EnumProperty.h"
#include "UObject/TextProperty.h"

#include "HAL/UnrealMemory.h"

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FMulticastInlineDelegateProperty)

// -------------------------------------------------------------------------------------------------
// FProperty

FProperty::FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
    : FField(InOwner, InName, InObjectFlags)
{
}

// Compares the property class and the C++ type text only. Two bit-field bools with the same
// storage size therefore match even when their masks differ.
bool FProperty::SameType(const FProperty* Other) const
{
    return Other && GetClass() == Other->GetClass() && GetCPPType().Equals(Other->GetCPPType());
}

void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
    // Copying a value onto itself is skipped here, so the Internal overrides never see identical
    // pointers from this path.
    if (Dest != Src)
    {
        CopyValuesInternal(Dest, Src, 1);
    }
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
    if (Dest != Src)
    {
        // Covers the whole static array: a member declared with 4 elements copies 4 values, where
        // CopySingleValue copies one.
        CopyValuesInternal(Dest, Src, ArrayDim);
    }
}

uint32 FProperty::GetValueTypeHash(const void* Src) const
{
    // The flag has to be set during set-up by each property kind that can hash; without it the
    // call stops here instead of reaching the override.
    check(HasAnyPropertyFlags(CPF_HasGetValueTypeHash));
    return GetValueTypeHashInternal(Src);
}

void FProperty::AddCppProperty(FProperty* Property)
{
    (void)Property;
    // Reached only for a property kind that takes no inner property; FEnumProperty overrides this
    // to accept one.
    checkNoEntry();
}

// -------------------------------------------------------------------------------------------------
// Byte and bool

FString FByteProperty::GetCPPType() const
{
    if (!Enum)
    {
        return TEXT("uint8");
    }
    // A native enum that is not an enum class is held through TEnumAsByte; a Blueprint-defined
    // enum is named as it is.
    if (Enum->GetCppForm() != UEnum::ECppForm::EnumClass &&
        Enum->GetClass() == UEnum::StaticClass())
    {
        return TEXT("TEnumAsByte<") + Enum->CppType + TEXT(">");
    }
    return Enum->CppType;
}

FBoolProperty::FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
    : FProperty(InOwner, InName, InObjectFlags)
{
    // Starts out as a native bool; a bit-field needs a further SetBoolSize call with its storage
    // size, byte offset and mask.
    SetBoolSize(sizeof(bool), true);
}

void FBoolProperty::SetBoolSize(uint32 Size, bool bIsNativeBool, uint8 InByteOffset,
                                uint8 InByteMask)
{
    check(Size == 1 || Size == 2 || Size == 4 || Size == 8);
    // A bit-field's byte must lie inside its storage integer and its mask must select something.
    // Size 4, offset 1 and mask 0x04 describe bit 2 of the second byte of a 4-byte integer.
    check(bIsNativeBool ? Size == sizeof(bool) : (InByteOffset < Size && InByteMask != 0));
    ElementSize = static_cast<int32>(Size);
    ByteOffset = bIsNativeBool ? 0 : InByteOffset;
    ByteMask = bIsNativeBool ? 1 : InByteMask;
    FieldMask = bIsNativeBool ? 0xFF : InByteMask;
    PropertyFlags |= CPF_IsPlainOldData | CPF_NoDestructor | CPF_HasGetValueTypeHash;
}

FString FBoolProperty::GetCPPType() const
{
    if (IsNativeBool())
    {
        return TEXT("bool");
    }
    // A bit-field is named after the integer that stores it, so 4 bytes of storage give "uint32".
    switch (ElementSize)
    {
        case 2:
            return TEXT("uint16");
        case 4:
            return TEXT("uint32");
        case 8:
            return TEXT("uint64");
        default:
            return TEXT("uint8");
    }
}

void FBoolProperty::InitializeValueInternal(void* Dest) const
{
    // Only the property's own bit: the other bits of a bit-field belong to other members.
    for (int32 Index = 0; Index < ArrayDim; ++Index)
    {
        SetPropertyValue(static_cast<uint8*>(Dest) + Index * ElementSize, false);
    }
}

void FBoolProperty::DestroyValueInternal(void* Dest) const
{
    (void)Dest;
}

void FBoolProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    // Elements go one at a time through the mask, since a memory copy would also overwrite
    // neighbouring bit-field members in Dest.
    for (int32 Index = 0; Index < Count; ++Index)
    {
        SetPropertyValue(static_cast<uint8*>(Dest) + Index * ElementSize,
                         GetPropertyValue(static_cast<const uint8*>(Src) + Index * ElementSize));
    }
}

uint32 FBoolProperty::GetValueTypeHashInternal(const void* Src) const
{
    // Hashes the logical value rather than the stored byte, so true hashes alike whichever bit
    // holds it.
    return GetTypeHash(GetPropertyValue(Src));
}

// -------------------------------------------------------------------------------------------------
// Object references

FString FObjectPropertyBase::GetClassCPPName() const
{
    return PropertyClass ? FString(PropertyClass->GetPrefixCPP()) + PropertyClass->GetName()
                         : FString(TEXT("UObject"));
}

FClassProperty::FClassProperty(FFieldVariant InOwner, const FName& InName,
                               EObjectFlags InObjectFlags, UClass* InMetaClass)
    : FObjectProperty(InOwner, InName, InObjectFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const
{
    // The wrapper form needs both the flag and a MetaClass; a class named Actor then gives
    // "TSubclassOf<UActor>".
    if (HasAnyPropertyFlags(CPF_UObjectWrapper) && MetaClass)
    {
        return FString(TEXT("TSubclassOf<")) + MetaClass->GetPrefixCPP() + MetaClass->GetName() +
               TEXT(">");
    }
    return TEXT("UClass*");
}

// -------------------------------------------------------------------------------------------------
// Struct

FStructProperty::FStructProperty(FFieldVariant InOwner, const FName& InName,
                                 EObjectFlags InObjectFlags, UScriptStruct* InStruct)
    : FProperty(InOwner, InName, InObjectFlags), Struct(InStruct)
{
    check(Struct != nullptr);
    // Read once, so the struct's size and alignment must be final before this property is created.
    // The size is rounded up to the alignment: 12 bytes of members aligned to 8 give 16.
    ElementSize = Struct->GetStructureSize();
    if (Struct->HasStructTypeHash())
    {
        PropertyFlags |= CPF_HasGetValueTypeHash;
    }
}

int32 FStructProperty::GetMinAlignment() const
{
    return Struct->GetMinAlignment();
}

FString FMulticastDelegateProperty::GetCPPType() const
{
    // The signature is named after the delegate type without its F: "OnDone__DelegateSignature".
    const FString Name = SignatureFunction ? SignatureFunction->GetName() : FString();
    const int32 Suffix = Name.Find(TEXT("__DelegateSignature"));
    // "OnDone__DelegateSignature" has the suffix at index 6, so Left(6) yields "FOnDone". A name
    // without the suffix is kept whole.
    return TEXT("F") + (Suffix == INDEX_NONE ? Name : Name.Left(Suffix));
}

FString FStructProperty::GetCPPType() const
{
    return Struct->GetStructCPPName();
}

bool FStructProperty::Identical(const void* A, const void* B) const
{
    return Struct->CompareScriptStruct(A, B);
}

void FStructProperty::InitializeValueInternal(void* Dest) const
{
    Struct->InitializeStruct(Dest, ArrayDim);
}

void FStructProperty::DestroyValueInternal(void* Dest) const
{
    Struct->DestroyStruct(Dest, ArrayDim);
}

void FStructProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    Struct->CopyScriptStruct(Dest, Src, Count);
}

uint32 FStructProperty::GetValueTypeHashInternal(const void* Src) const
{
    return Struct->GetStructTypeHash(Src);
}

// -------------------------------------------------------------------------------------------------
// Enum

FEnumProperty::FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                             UEnum* InEnum)
    : FProperty(InOwner, InName, InObjectFlags), Enum(InEnum)
{
}

// The underlying property is owned from AddCppProperty onwards; deleting null is harmless if none
// was ever added.
FEnumProperty::~FEnumProperty()
{
    delete UnderlyingProp;
}

void FEnumProperty::AddCppProperty(FProperty* Property)
{
    // Must be called exactly once, with an integer property. Until then the enum has no element
    // size from its underlying type and cannot be hashed.
    check(UnderlyingProp == nullptr);
    UnderlyingProp = CastFieldChecked<FNumericProperty>(Property);
    check(UnderlyingProp->IsInteger());
    ElementSize = UnderlyingProp->ElementSize;
    PropertyFlags |= CPF_IsPlainOldData | CPF_NoDestructor | CPF_HasGetValueTypeHash;
}

FString FEnumProperty::GetCPPType() const
{
    return Enum ? Enum->CppType : UnderlyingProp->GetCPPType();
}

void FEnumProperty::InitializeValueInternal(void* Dest) const
{
    // Every value starts as 0, whether or not the enum has an enumerator with that value.
    FMemory::Memzero(Dest, static_cast<SIZE_T>(GetSize()));
}

void FEnumProperty::DestroyValueInternal(void* Dest) const
{
    (void)Dest;
}

void FEnumProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    // The cast comes before the multiplication so the byte count is computed in SIZE_T; 3 values
    // of a 2-byte enum copy 6 bytes.
    FMemory::Memcpy(Dest, Src, static_cast<SIZE_T>(Count) * ElementSize);
}

uint32 FEnumProperty::GetValueTypeHashInternal(const void* Src) const
{
    return UnderlyingProp->GetValueTypeHash(Src);
}
