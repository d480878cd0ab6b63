// FField: a reflected member that is not an object (properties). Unlike a UObject it is owned by
// the struct or property it belongs to, is never looked up by path, and its kind is tested with
// CastField through one bit mask per kind rather than a class walk.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

#include <type_traits>

class FField;
class UObject;
class UStruct;

/// Ordered key-value metadata of a field, object or property (`ToolTip`, `Category`...). Keys
/// compare like names (ignoring the case of A-Z); entries keep the order they were set in.
class COREUOBJECT_API FMetaDataMap
{
public:
    struct FEntry
    {
        FName Key;
        FString Value;
    };

    /// The value under Key, or null.
    const FString* Find(FName Key) const;
    /// The value under Key, or an empty string.
    const FString& FindOrEmpty(FName Key) const;
    /// Sets Key to Value, replacing an entry with that key.
    void Set(FName Key, const FString& Value);
    const TArray<FEntry>& GetEntries() const { return Entries; }

private:
    TArray<FEntry> Entries;
};

/// The run-time descriptor of one field kind (IntProperty, ArrayProperty...): its name, its cast
/// flags (its own and those of every base kind) and its base kind.
class COREUOBJECT_API FFieldClass
{
public:
    FFieldClass(const TCHAR* InName, uint64 InCastFlags, FFieldClass* InSuperClass);
    FFieldClass(const FFieldClass&) = delete;
    FFieldClass& operator=(const FFieldClass&) = delete;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    uint64 GetCastFlags() const { return CastFlags; }
    bool HasAnyCastFlags(const uint64 InCastFlags) const { return (CastFlags & InCastFlags) != 0; }
    bool HasAllCastFlags(const uint64 InCastFlags) const
    {
        return (CastFlags & InCastFlags) == InCastFlags;
    }
    FFieldClass* GetSuperClass() const { return SuperClass; }

private:
    FName Name;
    uint64 CastFlags;
    FFieldClass* SuperClass;
};

/// The owner of a field: a struct (UObject) or, for the elements of a container property, that
/// property.
class COREUOBJECT_API FFieldVariant
{
public:
    FFieldVariant() = default;
    FFieldVariant(const FField* InField) : Field(const_cast<FField*>(InField)) {}
    FFieldVariant(const UObject* InObject) : Object(const_cast<UObject*>(InObject)) {}

    bool IsUObject() const { return Object != nullptr; }
    bool IsValid() const { return Object || Field; }
    UObject* ToUObject() const { return Object; }
    FField* ToField() const { return Field; }

private:
    UObject* Object = nullptr;
    FField* Field = nullptr;
};

/// Declares the kind-test members of a field class. TStaticFlags is the class's own cast flag.
#define DECLARE_FIELD(TClass, TSuperClass, TStaticFlags)                                           \
public:                                                                                            \
    typedef TSuperClass Super;                                                                     \
    typedef TClass ThisClass;                                                                      \
    static constexpr uint64 StaticClassCastFlagsPrivate()                                          \
    {                                                                                              \
        return uint64(TStaticFlags);                                                               \
    }                                                                                              \
    static constexpr uint64 StaticClassCastFlags()                                                 \
    {                                                                                              \
        return uint64(TStaticFlags) | Super::StaticClassCastFlags();                               \
    }                                                                                              \
    static FFieldClass* StaticClass();                                                             \
    FFieldClass* GetClass() const override                                                         \
    {                                                                                              \
        return StaticClass();                                                                      \
    }

/// Defines StaticClass of a field class declared with DECLARE_FIELD; its name drops the "F".
#define IMPLEMENT_FIELD(TClass)                                                                    \
    FFieldClass* TClass::StaticClass()                                                             \
    {                                                                                              \
        static FFieldClass Class(&TEXT(#TClass)[1], TClass::StaticClassCastFlags(),                \
                                 TClass::Super::StaticClass());                                    \
        return &Class;                                                                             \
    }

/// Base of all properties. Owns nothing but its own metadata; its owner deletes it.
class COREUOBJECT_API FField
{
public:
    typedef FField ThisClass;

    FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags);
    virtual ~FField();
    FField(const FField&) = delete;
    FField& operator=(const FField&) = delete;

    static constexpr uint64 StaticClassCastFlagsPrivate() { return uint64(CASTCLASS_None); }
    static constexpr uint64 StaticClassCastFlags() { return uint64(CASTCLASS_None); }
    static FFieldClass* StaticClass();
    virtual FFieldClass* GetClass() const { return StaticClass(); }

    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    /// The member name as its author wrote it: for a field of a Blueprint-defined struct, without
    /// the suffix the engine appends internally.
    FString GetAuthoredName() const;
    EObjectFlags GetFlags() const { return FlagsPrivate; }

    FFieldVariant GetOwnerVariant() const { return Owner; }
    /// The nearest owning object (a struct, class or function), through owning properties.
    UObject* GetOwnerUObject() const;
    /// The struct this field belongs to, directly or through the property that contains it.
    UStruct* GetOwnerStruct() const;

    bool HasMetaData(const TCHAR* Key) const { return HasMetaData(FName(Key)); }
    bool HasMetaData(const FName& Key) const { return MetaData.Find(Key) != nullptr; }
    /// The value under Key; an empty string when there is none.
    const FString& GetMetaData(const TCHAR* Key) const { return GetMetaData(FName(Key)); }
    const FString& GetMetaData(const FName& Key) const { return MetaData.FindOrEmpty(Key); }
    void SetMetaData(const TCHAR* Key, const TCHAR* Value) { SetMetaData(FName(Key), Value); }
    void SetMetaData(const FName& Key, const FString& Value) { MetaData.Set(Key, Value); }
    const FMetaDataMap& GetMetaDataMap() const { return MetaData; }

    template <typename FieldType>
    bool IsA() const
    {
        return GetClass()->HasAnyCastFlags(FieldType::StaticClassCastFlagsPrivate());
    }

    /// The next field of the same owner.
    FField* Next = nullptr;

private:
    FFieldVariant Owner;
    FName NamePrivate;
    EObjectFlags FlagsPrivate;
    FMetaDataMap MetaData;
};

/// The field as FieldType when it is of that kind (or derives from it), else null.
template <typename FieldType>
FieldType* CastField(FField* Src)
{
    if constexpr (std::is_same_v<FieldType, FField>)
    {
        return Src;
    }
    else
    {
        return Src && Src->IsA<FieldType>() ? static_cast<FieldType*>(Src) : nullptr;
    }
}

template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
    return CastField<FieldType>(const_cast<FField*>(Src));
}

/// CastField that fails a check instead of giving null.
template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
    FieldType* Result = CastField<FieldType>(Src);
    check(Result != nullptr);
    return Result;
}
