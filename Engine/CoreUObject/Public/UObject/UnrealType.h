// Property descriptors: one per reflected member or parameter, giving its kind, offset, element
// size and the type-erased operations on its value (construct, copy, destroy, compare, hash). A
// property describes memory it does not own; the value lives in the struct, object or parameter
// buffer that contains it.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Internationalization/Text.h"
#include "Math/UnrealMathUtility.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/NameTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

class UEnum;

// =================================================================================================
// FProperty

/// A reflected member or parameter. ArrayDim elements of ElementSize bytes each lie at
/// Offset_Internal in their container. The value operations work on one complete value
/// (all ArrayDim elements) at an address the caller owns; the _InContainer forms take the
/// address of the container instead.
class COREUOBJECT_API FProperty : public FField
{
    DECLARE_FIELD(FProperty, FField, CASTCLASS_FProperty)

public:
    FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags);

    int32 ArrayDim = 1;
    int32 ElementSize = 0;
    EPropertyFlags PropertyFlags = CPF_None;

    int32 GetSize() const { return ArrayDim * ElementSize; }
    int32 GetOffset_ForInternal() const { return Offset_Internal; }
    void SetOffset_Internal(int32 NewOffset) { Offset_Internal = NewOffset; }
    virtual int32 GetMinAlignment() const = 0;

    bool HasAnyPropertyFlags(EPropertyFlags Flags) const
    {
        return EnumHasAnyFlags(PropertyFlags, Flags);
    }
    bool HasAllPropertyFlags(EPropertyFlags Flags) const
    {
        return EnumHasAllFlags(PropertyFlags, Flags);
    }
    void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
    void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

    /// Address of element ArrayIndex of this member in the container at ContainerPtr.
    template <typename ValueType>
    ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
    {
        check(ContainerPtr != nullptr && ArrayIndex >= 0 && ArrayIndex < ArrayDim);
        return reinterpret_cast<ValueType*>(static_cast<uint8*>(ContainerPtr) + Offset_Internal +
                                            static_cast<SIZE_T>(ElementSize) * ArrayIndex);
    }
    template <typename ValueType>
    const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
    {
        return ContainerPtrToValuePtr<ValueType>(const_cast<void*>(ContainerPtr), ArrayIndex);
    }

    /// The C++ type of the value as declaration text: "int32", "FString", "TMap<FString, float>",
    /// "FSJsonObject", "EJsonDataType", "UObject*".
    virtual FString GetCPPType() const = 0;

    /// True when the property's values have the same C++ type as Other's.
    bool SameType(const FProperty* Other) const;

    /// Constructs the default value (every element) in uninitialised memory.
    void InitializeValue(void* Dest) const { InitializeValueInternal(Dest); }
    void InitializeValue_InContainer(void* Container) const
    {
        InitializeValue(ContainerPtrToValuePtr<void>(Container));
    }
    /// Destroys the value (every element), leaving uninitialised memory.
    void DestroyValue(void* Dest) const { DestroyValueInternal(Dest); }
    void DestroyValue_InContainer(void* Container) const
    {
        DestroyValue(ContainerPtrToValuePtr<void>(Container));
    }
    /// Resets a live value to the default value.
    void ClearValue(void* Data) const
    {
        DestroyValue(Data);
        InitializeValue(Data);
    }

    /// Assigns one element (Dest and Src are live values).
    void CopySingleValue(void* Dest, const void* Src) const;
    /// Assigns every element.
    void CopyCompleteValue(void* Dest, const void* Src) const;
    void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
    {
        CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
    }
    /// The script machine passes values in their native form; only a bit-field bool differs
    /// (it travels as a native bool).
    virtual void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const
    {
        CopyCompleteValue(Dest, Src);
    }
    virtual void CopyCompleteValueFromScriptVM(void* Dest, const void* Src) const
    {
        CopyCompleteValue(Dest, Src);
    }
    /// As CopyCompleteValueToScriptVM, for a value read for the last time: a type that can hand
    /// its contents over moves them, leaving Src in a valid but unspecified state.
    virtual void MoveCompleteValueToScriptVM(void* Dest, void* Src) const
    {
        CopyCompleteValueToScriptVM(Dest, Src);
    }

    /// Whether one element compares equal to another.
    virtual bool Identical(const void* A, const void* B) const = 0;
    bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0) const
    {
        return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex),
                         ContainerPtrToValuePtr<void>(B, ArrayIndex));
    }

    /// Hash of one element; the property must have CPF_HasGetValueTypeHash (checked).
    uint32 GetValueTypeHash(const void* Src) const;

    /// Adds an element property to a container (the key, then the value, of a map) or the
    /// underlying integer of an enum; takes ownership. Fails a check for other kinds.
    virtual void AddCppProperty(FProperty* Property);

protected:
    virtual void InitializeValueInternal(void* Dest) const = 0;
    virtual void DestroyValueInternal(void* Dest) const = 0;
    virtual void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const = 0;
    virtual uint32 GetValueTypeHashInternal(const void* Src) const = 0;

private:
    int32 Offset_Internal = 0;
};

namespace PropertyPrivate
{
/// Equality of two values as the native containers see it (so strings and names ignore the case
/// of A-Z); text, which has no ==, compares its display strings exactly.
template <typename T>
bool ValuesIdentical(const T& A, const T& B)
{
    if constexpr (std::is_same_v<T, FText>)
    {
        return A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive);
    }
    else
    {
        return A == B;
    }
}
} // namespace PropertyPrivate

namespace StandInPrivate
{
/// Converts between numeric types without undefined behaviour: integers wrap to the target width,
/// floating values saturate into an integer target (NaN gives 0), and a double narrows to the
/// nearest float (an infinity beyond its range).
template <typename To, typename From>
To ConvertNumeric(From Value)
{
    if constexpr (std::is_floating_point_v<To>)
    {
        if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>)
        {
            return NarrowToFloat(Value);
        }
        else
        {
            return static_cast<To>(Value);
        }
    }
    else if constexpr (std::is_floating_point_v<From>)
    {
        if (std::isnan(Value))
        {
            return 0;
        }
        if (Value >= static_cast<From>(std::numeric_limits<To>::max()))
        {
            return std::numeric_limits<To>::max();
        }
        if (Value <= static_cast<From>(std::numeric_limits<To>::lowest()))
        {
            return std::numeric_limits<To>::lowest();
        }
        return static_cast<To>(Value);
    }
    else
    {
        return static_cast<To>(Value);
    }
}
} // namespace StandInPrivate

#if STANDIN_EXTRAS
namespace PropertyPrivate
{
using StandInPrivate::ConvertNumeric;
}
#endif

/// The value operations of a property whose values are the C++ type InTCppType.
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
    typedef InTCppType TCppType;

    TProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
        : TInPropertyBaseClass(InOwner, InName, InObjectFlags)
    {
        this->ElementSize = sizeof(TCppType);
        if constexpr (TypeHashPrivate::THasTypeHash<TCppType>::value)
        {
            this->PropertyFlags |= CPF_HasGetValueTypeHash;
        }
        if constexpr (std::is_trivially_copyable_v<TCppType>)
        {
            this->PropertyFlags |= CPF_IsPlainOldData | CPF_NoDestructor;
        }
    }

    static const TCppType& GetPropertyValue(const void* A)
    {
        return *static_cast<const TCppType*>(A);
    }
    static void SetPropertyValue(void* A, const TCppType& Value)
    {
        *static_cast<TCppType*>(A) = Value;
    }
    const TCppType& GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const
    {
        return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
    }
    void SetPropertyValue_InContainer(void* A, const TCppType& Value, int32 ArrayIndex = 0) const
    {
        SetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex), Value);
    }

    int32 GetMinAlignment() const override { return alignof(TCppType); }
    bool Identical(const void* A, const void* B) const override
    {
        return PropertyPrivate::ValuesIdentical(GetPropertyValue(A), GetPropertyValue(B));
    }
    void MoveCompleteValueToScriptVM(void* Dest, void* Src) const override
    {
        for (int32 Index = 0; Index < this->ArrayDim; ++Index)
        {
            static_cast<TCppType*>(Dest)[Index] = MoveTemp(static_cast<TCppType*>(Src)[Index]);
        }
    }

protected:
    void InitializeValueInternal(void* Dest) const override
    {
        for (int32 Index = 0; Index < this->ArrayDim; ++Index)
        {
            ::new (static_cast<void*>(static_cast<TCppType*>(Dest) + Index)) TCppType();
        }
    }
    void DestroyValueInternal(void* Dest) const override
    {
        for (int32 Index = 0; Index < this->ArrayDim; ++Index)
        {
            (static_cast<TCppType*>(Dest) + Index)->~TCppType();
        }
    }
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            static_cast<TCppType*>(Dest)[Index] = static_cast<const TCppType*>(Src)[Index];
        }
    }
    uint32 GetValueTypeHashInternal(const void* Src) const override
    {
        if constexpr (TypeHashPrivate::THasTypeHash<TCppType>::value)
        {
            return GetTypeHash(GetPropertyValue(Src));
        }
        else
        {
            checkNoEntry();
        }
    }
};

// =================================================================================================
// Numbers

/// Any integer or floating-point property (byte included). The getters and setters convert to and
/// from the property's own type: see StandInPrivate::ConvertNumeric for out-of-range values.
class COREUOBJECT_API FNumericProperty : public FProperty
{
    DECLARE_FIELD(FNumericProperty, FProperty, CASTCLASS_FNumericProperty)

public:
    using FProperty::FProperty;

    virtual bool IsFloatingPoint() const = 0;
    virtual bool IsInteger() const = 0;
    /// The enum a byte holds; null for every other numeric property.
    virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
    bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }

    virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
    virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
    virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
    virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
    virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
    virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
};

namespace PropertyPrivate
{
template <typename T>
constexpr const TCHAR* NumericTypeName()
{
    if constexpr (std::is_same_v<T, uint8>)
        return TEXT("uint8");
    else if constexpr (std::is_same_v<T, int8>)
        return TEXT("int8");
    else if constexpr (std::is_same_v<T, int16>)
        return TEXT("int16");
    else if constexpr (std::is_same_v<T, int32>)
        return TEXT("int32");
    else if constexpr (std::is_same_v<T, int64>)
        return TEXT("int64");
    else if constexpr (std::is_same_v<T, uint16>)
        return TEXT("uint16");
    else if constexpr (std::is_same_v<T, uint32>)
        return TEXT("uint32");
    else if constexpr (std::is_same_v<T, uint64>)
        return TEXT("uint64");
    else if constexpr (std::is_same_v<T, float>)
        return TEXT("float");
    else
        return TEXT("double");
}
} // namespace PropertyPrivate

template <typename InTCppType>
class TProperty_Numeric : public TProperty<InTCppType, FNumericProperty>
{
public:
    typedef TProperty<InTCppType, FNumericProperty> Super;
    typedef InTCppType TCppType;
    using Super::Super;

    bool IsFloatingPoint() const override { return std::is_floating_point_v<TCppType>; }
    bool IsInteger() const override { return std::is_integral_v<TCppType>; }
    FString GetCPPType() const override { return PropertyPrivate::NumericTypeName<TCppType>(); }

    void SetIntPropertyValue(void* Data, int64 Value) const override
    {
        *static_cast<TCppType*>(Data) = StandInPrivate::ConvertNumeric<TCppType>(Value);
    }
    void SetIntPropertyValue(void* Data, uint64 Value) const override
    {
        *static_cast<TCppType*>(Data) = StandInPrivate::ConvertNumeric<TCppType>(Value);
    }
    void SetFloatingPointPropertyValue(void* Data, double Value) const override
    {
        *static_cast<TCppType*>(Data) = StandInPrivate::ConvertNumeric<TCppType>(Value);
    }
    int64 GetSignedIntPropertyValue(const void* Data) const override
    {
        return StandInPrivate::ConvertNumeric<int64>(*static_cast<const TCppType*>(Data));
    }
    uint64 GetUnsignedIntPropertyValue(const void* Data) const override
    {
        return StandInPrivate::ConvertNumeric<uint64>(*static_cast<const TCppType*>(Data));
    }
    double GetFloatingPointPropertyValue(const void* Data) const override
    {
        return static_cast<double>(*static_cast<const TCppType*>(Data));
    }
};

/// uint8, optionally holding the values of an enum (TEnumAsByte or a Blueprint-defined enum).
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
    DECLARE_FIELD(FByteProperty, TProperty_Numeric<uint8>, CASTCLASS_FByteProperty)

public:
    FByteProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                  UEnum* InEnum = nullptr)
        : Super(InOwner, InName, InObjectFlags), Enum(InEnum)
    {
    }

    UEnum* Enum;

    UEnum* GetIntPropertyEnum() const override { return Enum; }
    FString GetCPPType() const override;
};

#define DECLARE_NUMERIC_PROPERTY(TClass, TCppType)                                                 \
    class COREUOBJECT_API TClass : public TProperty_Numeric<TCppType>                              \
    {                                                                                              \
        DECLARE_FIELD(TClass, TProperty_Numeric<TCppType>, CASTCLASS_##TClass)                     \
                                                                                                   \
    public:                                                                                        \
        using Super::Super;                                                                        \
    };

DECLARE_NUMERIC_PROPERTY(FInt8Property, int8)
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16)
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32)
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64)
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16)
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32)
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64)
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float)
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double)

#undef DECLARE_NUMERIC_PROPERTY

// =================================================================================================
// Bool

/// A native bool or one bit of a bit-field. The value's address is that of the storage unit of
/// ElementSize bytes holding the bit; ByteOffset and ByteMask locate the bit within it (a native
/// bool has the field mask 0xFF and treats any non-zero byte as true).
class COREUOBJECT_API FBoolProperty : public FProperty
{
    DECLARE_FIELD(FBoolProperty, FProperty, CASTCLASS_FBoolProperty)

public:
    typedef bool TCppType;

    /// A native bool until SetBoolSize says otherwise.
    FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags);

    /// Size is the size of the declared storage type; a bit-field names its bit by the byte it is
    /// in (within the storage unit) and the mask within that byte.
    void SetBoolSize(uint32 Size, bool bIsNativeBool, uint8 InByteOffset = 0, uint8 InByteMask = 1);

    bool IsNativeBool() const { return FieldMask == 0xFF; }

    bool GetPropertyValue(const void* A) const
    {
        return (static_cast<const uint8*>(A)[ByteOffset] & FieldMask) != 0;
    }
    void SetPropertyValue(void* A, bool bValue) const
    {
        uint8* Byte = static_cast<uint8*>(A) + ByteOffset;
        *Byte = static_cast<uint8>((*Byte & ~FieldMask) | (bValue ? ByteMask : 0));
    }
    bool GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const
    {
        return GetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex));
    }
    void SetPropertyValue_InContainer(void* A, bool bValue, int32 ArrayIndex = 0) const
    {
        SetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex), bValue);
    }

    int32 GetMinAlignment() const override { return ElementSize; }
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override
    {
        return GetPropertyValue(A) == GetPropertyValue(B);
    }
    void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const override
    {
        *static_cast<bool*>(Dest) = GetPropertyValue(Src);
    }
    void CopyCompleteValueFromScriptVM(void* Dest, const void* Src) const override
    {
        SetPropertyValue(Dest, *static_cast<const bool*>(Src));
    }

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;

private:
    uint8 ByteOffset = 0;
    uint8 ByteMask = 1;
    uint8 FieldMask = 0xFF;
};

// =================================================================================================
// Names and strings (FTextProperty is in UObject/TextProperty.h)

typedef TProperty<FName, FProperty> FNameProperty_Super;

class COREUOBJECT_API FNameProperty : public FNameProperty_Super
{
    DECLARE_FIELD(FNameProperty, FNameProperty_Super, CASTCLASS_FNameProperty)

public:
    using Super::Super;
    FString GetCPPType() const override { return TEXT("FName"); }
};

typedef TProperty<FString, FProperty> FStrProperty_Super;

class COREUOBJECT_API FStrProperty : public FStrProperty_Super
{
    DECLARE_FIELD(FStrProperty, FStrProperty_Super, CASTCLASS_FStrProperty)

public:
    using Super::Super;
    FString GetCPPType() const override { return TEXT("FString"); }
};

// =================================================================================================
// Object references

/// A reference to an object of PropertyClass (or a class derived from it).
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
    DECLARE_FIELD(FObjectPropertyBase, FProperty, CASTCLASS_FObjectPropertyBase)

public:
    FObjectPropertyBase(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                        UClass* InClass = nullptr)
        : FProperty(InOwner, InName, InObjectFlags), PropertyClass(InClass)
    {
    }

    UClass* PropertyClass;

    virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
    virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;

protected:
    /// "UName" of PropertyClass.
    FString GetClassCPPName() const;
};

/// A plain pointer to an object.
typedef TProperty<UObject*, FObjectPropertyBase> FObjectProperty_Super;

class COREUOBJECT_API FObjectProperty : public FObjectProperty_Super
{
    DECLARE_FIELD(FObjectProperty, FObjectProperty_Super, CASTCLASS_FObjectProperty)

public:
    FObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                    UClass* InClass)
        : Super(InOwner, InName, InObjectFlags)
    {
        PropertyClass = InClass;
    }

    FString GetCPPType() const override { return GetClassCPPName() + TEXT("*"); }
    UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override
    {
        return GetPropertyValue(PropertyValueAddress);
    }
    void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override
    {
        SetPropertyValue(PropertyValueAddress, Value);
    }
};

/// A pointer to a class that derives from MetaClass (UClass* or TSubclassOf<MetaClass>, the
/// latter marked CPF_UObjectWrapper).
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
    DECLARE_FIELD(FClassProperty, FObjectProperty, CASTCLASS_FClassProperty)

public:
    FClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                   UClass* InMetaClass);

    UClass* MetaClass;

    FString GetCPPType() const override;
};

/// A soft reference: an object path resolved on use. Neither an object nor a class reference for
/// the kind tests.
typedef TProperty<FSoftObjectPtr, FObjectPropertyBase> FSoftObjectProperty_Super;

class COREUOBJECT_API FSoftObjectProperty : public FSoftObjectProperty_Super
{
    DECLARE_FIELD(FSoftObjectProperty, FSoftObjectProperty_Super, CASTCLASS_FSoftObjectProperty)

public:
    FSoftObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                        UClass* InClass)
        : Super(InOwner, InName, InObjectFlags)
    {
        PropertyClass = InClass;
    }

    FString GetCPPType() const override
    {
        return TEXT("TSoftObjectPtr<") + GetClassCPPName() + TEXT(">");
    }
    UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override
    {
        return GetPropertyValue(PropertyValueAddress).Get();
    }
    void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override
    {
        SetPropertyValue(PropertyValueAddress, FSoftObjectPtr(Value));
    }
};

// =================================================================================================
// Structs (FEnumProperty is in UObject/EnumProperty.h)

/// A struct value of type Struct, constructed, copied and destroyed through the struct.
class COREUOBJECT_API FStructProperty : public FProperty
{
    DECLARE_FIELD(FStructProperty, FProperty, CASTCLASS_FStructProperty)

public:
    FStructProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                    UScriptStruct* InStruct);

    UScriptStruct* Struct;

    int32 GetMinAlignment() const override;
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override;

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// =================================================================================================
// Delegates

/// A dynamic multicast delegate member (UPROPERTY(BlueprintAssignable)). SignatureFunction holds
/// the parameters every bound function takes.
typedef TProperty<FMulticastScriptDelegate, FProperty> FMulticastDelegateProperty_Super;

class COREUOBJECT_API FMulticastDelegateProperty : public FMulticastDelegateProperty_Super
{
    DECLARE_FIELD(FMulticastDelegateProperty, FMulticastDelegateProperty_Super,
                  CASTCLASS_FMulticastDelegateProperty)

public:
    FMulticastDelegateProperty(FFieldVariant InOwner, const FName& InName,
                               EObjectFlags InObjectFlags, UFunction* InSignatureFunction)
        : Super(InOwner, InName, InObjectFlags), SignatureFunction(InSignatureFunction)
    {
    }

    UFunction* SignatureFunction;

    FString GetCPPType() const override;
};

/// The kind of a delegate member declared in a class (the only kind the header tool makes).
class COREUOBJECT_API FMulticastInlineDelegateProperty : public FMulticastDelegateProperty
{
    DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty,
                  CASTCLASS_FMulticastInlineDelegateProperty)

public:
    using FMulticastDelegateProperty::FMulticastDelegateProperty;
};

// =================================================================================================
// Containers

/// A TArray of Inner's values (the FScriptArray layout).
class COREUOBJECT_API FArrayProperty : public FProperty
{
    DECLARE_FIELD(FArrayProperty, FProperty, CASTCLASS_FArrayProperty)

public:
    FArrayProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags);
    ~FArrayProperty() override;

    FProperty* Inner = nullptr;

    /// Sets the element property; takes ownership.
    void AddCppProperty(FProperty* Property) override;

    int32 GetMinAlignment() const override { return alignof(FScriptArray); }
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override;

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;
};

/// Type-erased access to one array value described by an array property: the very memory of a
/// native TArray member. Elements added through it are default-constructed through the inner
/// property; removed ones are destroyed through it.
class COREUOBJECT_API FScriptArrayHelper
{
public:
    FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray);

    int32 Num() const { return Array->Num(); }
    bool IsValidIndex(int32 Index) const { return Array->IsValidIndex(Index); }
    /// Address of element Index (checked valid; Index 0 of an empty array gives the data pointer).
    uint8* GetRawPtr(int32 Index = 0);

    /// Destroys all elements, keeping room for Slack.
    void EmptyValues(int32 Slack = 0);
    void EmptyAndAddValues(int32 Count);
    /// Appends Count default-constructed elements; returns the index of the first.
    int32 AddValues(int32 Count);
    int32 AddValue() { return AddValues(1); }
    /// Appends Count zero-filled elements the caller constructs; returns the index of the first.
    int32 AddUninitializedValues(int32 Count);
    /// Inserts Count default-constructed elements at Index.
    void InsertValues(int32 Index, int32 Count = 1);
    /// Destroys and removes Count elements at Index.
    void RemoveValues(int32 Index, int32 Count = 1);
    /// Grows with default-constructed or shrinks with destroyed elements to NewNum.
    void Resize(int32 NewNum);

private:
    void ConstructRange(int32 Index, int32 Count);
    void DestructRange(int32 Index, int32 Count);

    const FProperty* InnerProperty;
    FScriptArray* Array;
    int32 ElementSize;
    uint32 ElementAlignment;
};

/// FScriptArrayHelper over the array member of a container.
class FScriptArrayHelper_InContainer : public FScriptArrayHelper
{
public:
    FScriptArrayHelper_InContainer(const FArrayProperty* InProperty, const void* InContainer,
                                   int32 FixedArrayIndex = 0)
        : FScriptArrayHelper(InProperty,
                             InProperty->ContainerPtrToValuePtr<void>(InContainer, FixedArrayIndex))
    {
    }
};

/// A TSet of ElementProp's values (the FScriptSet layout). The element kind must be hashable.
class COREUOBJECT_API FSetProperty : public FProperty
{
    DECLARE_FIELD(FSetProperty, FProperty, CASTCLASS_FSetProperty)

public:
    FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags);
    ~FSetProperty() override;

    FProperty* ElementProp = nullptr;
    FScriptSetLayout SetLayout{};

    /// Sets the element property; takes ownership.
    void AddCppProperty(FProperty* Property) override;

    int32 GetMinAlignment() const override { return alignof(FScriptSet); }
    FString GetCPPType() const override;
    /// Same count and every element of A has an equal one in B.
    bool Identical(const void* A, const void* B) const override;

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;
};

/// A TMap from KeyProp's to ValueProp's values (the FScriptMap layout). The key kind must be
/// hashable.
class COREUOBJECT_API FMapProperty : public FProperty
{
    DECLARE_FIELD(FMapProperty, FProperty, CASTCLASS_FMapProperty)

public:
    FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags);
    ~FMapProperty() override;

    FProperty* KeyProp = nullptr;
    FProperty* ValueProp = nullptr;
    FScriptMapLayout MapLayout{};

    /// Sets the key property, then (on the second call) the value property; takes ownership.
    void AddCppProperty(FProperty* Property) override;

    int32 GetMinAlignment() const override { return alignof(FScriptMap); }
    FString GetCPPType() const override;
    /// Same count and every key of A is in B with an equal value.
    bool Identical(const void* A, const void* B) const override;

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;
};

/// Type-erased access to one set value described by a set property: the very memory of a native
/// TSet member. Elements live in slots up to GetMaxIndex, some of which may be free; iterate with
/// IsValidIndex. Elements added without a rehash are not found until Rehash.
class COREUOBJECT_API FScriptSetHelper
{
public:
    FScriptSetHelper(const FSetProperty* InProperty, const void* InSet);

    int32 Num() const { return Set->Num(); }
    int32 GetMaxIndex() const { return Set->GetMaxIndex(); }
    bool IsValidIndex(int32 Index) const { return Set->IsValidIndex(Index); }
    FProperty* GetElementProperty() const { return ElementProp; }

    /// Address of the element in slot Index (checked live).
    uint8* GetElementPtr(int32 Index);

    /// Destroys all elements, keeping room for Slack.
    void EmptyElements(int32 Slack = 0);
    /// Adds a default-constructed element without hashing it; returns its slot.
    int32 AddDefaultValue_Invalid_NeedsRehash();
    /// Hashes every element again (after AddDefaultValue_Invalid_NeedsRehash).
    void Rehash();
    /// Destroys and removes Count live elements, starting at slot Index.
    void RemoveAt(int32 Index, int32 Count = 1);
    /// The slot of the element equal to ElementToFind, or INDEX_NONE.
    int32 FindElementIndex(const void* ElementToFind) const;
    /// Adds a copy of ElementToAdd, replacing an equal element in its slot; returns the slot.
    int32 AddElement(const void* ElementToAdd);

private:
    FProperty* ElementProp;
    FScriptSet* Set;
    FScriptSetLayout SetLayout;
};

/// Type-erased access to one map value described by a map property: the very memory of a native
/// TMap member. A pair's address is its key's; the value lies MapLayout.ValueOffset further.
class COREUOBJECT_API FScriptMapHelper
{
public:
    FScriptMapHelper(const FMapProperty* InProperty, const void* InMap);

    int32 Num() const { return Map->Num(); }
    int32 GetMaxIndex() const { return Map->GetMaxIndex(); }
    bool IsValidIndex(int32 Index) const { return Map->IsValidIndex(Index); }
    FProperty* GetKeyProperty() const { return KeyProp; }
    FProperty* GetValueProperty() const { return ValueProp; }

    /// Address of the pair (its key) in slot Index (checked live), and of its value.
    uint8* GetPairPtr(int32 Index);
    uint8* GetKeyPtr(int32 Index) { return GetPairPtr(Index); }
    uint8* GetValuePtr(int32 Index) { return GetPairPtr(Index) + MapLayout.ValueOffset; }

    /// Destroys all pairs, keeping room for Slack.
    void EmptyValues(int32 Slack = 0);
    /// Adds a default-constructed pair without hashing it; returns its slot.
    int32 AddDefaultValue_Invalid_NeedsRehash();
    /// Hashes every key again (after AddDefaultValue_Invalid_NeedsRehash).
    void Rehash();
    /// Destroys and removes Count live pairs, starting at slot Index.
    void RemoveAt(int32 Index, int32 Count = 1);
    /// The slot of the pair whose key equals KeyPtr's, or INDEX_NONE.
    int32 FindMapIndexWithKey(const void* KeyPtr) const;
    /// Address of the value stored under KeyPtr's key, or null.
    uint8* FindValueFromKey(const void* KeyPtr);
    /// Adds copies of the key and value; under a present key that entry's key and value are
    /// replaced in its slot, as TMap::Add does. Returns the slot.
    int32 AddPair(const void* KeyPtr, const void* ValuePtr);

private:
    /// Default-constructs, or destroys, the key and the value of the pair at Pair.
    void ConstructPair(void* Pair) const;
    void DestroyPair(void* Pair) const;

    FProperty* KeyProp;
    FProperty* ValueProp;
    FScriptMap* Map;
    FScriptMapLayout MapLayout;
};
