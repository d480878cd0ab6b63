// Type descriptors: structs, script structs, classes, enums and functions, each itself an object
// registered in a package, with the members and metadata the header tool recorded for it (or that
// were built at run time, as for Blueprint-defined structs and script functions).
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/Field.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"
#include "UObject/Script.h"

#include <type_traits>

class FProperty;
class UClass;

/// Plain old data as the engine means it: trivial, default construction included (so a member
/// initializer disqualifies a type), and of standard layout, so a memory copy is a copy.
template <class CPPSTRUCT>
inline constexpr bool TIsPODType =
    std::conjunction_v<std::is_trivial<CPPSTRUCT>, std::is_standard_layout<CPPSTRUCT>>;

/// Per-type switches of the native struct operations; specialize TStructOpsTypeTraits for a type
/// to change them. The defaults describe a type with a constructor, destructor and copy of its own.
template <class CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
    enum
    {
        WithZeroConstructor = false,
        WithNoDestructor = false,
        WithCopy = !TIsPODType<CPPSTRUCT>,
        WithIdentical = false,
        WithSerializer = false,
        WithExportTextItem = false,
        WithImportTextItem = false,
    };
};

template <class CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2<CPPSTRUCT>
{
};

// =================================================================================================
// UField

/// A reflected type or function: an object with metadata.
class COREUOBJECT_API UField : public UObject
{
    DECLARE_CLASS_INTRINSIC(UField, UObject, CLASS_Abstract, CASTCLASS_UField,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UObject::UObject;

    bool HasMetaData(const TCHAR* Key) const { return HasMetaData(FName(Key)); }
    bool HasMetaData(const FName& Key) const { return MetaData.Find(Key) != nullptr; }
    /// The value under Key; an empty string when there is none.
    const FString& GetMetaData(const TCHAR* Key) const { return GetMetaData(FName(Key)); }
    const FString& GetMetaData(const FName& Key) const { return MetaData.FindOrEmpty(Key); }
    void SetMetaData(const TCHAR* Key, const TCHAR* Value) { SetMetaData(FName(Key), Value); }
    void SetMetaData(const FName& Key, const FString& Value) { MetaData.Set(Key, Value); }
    const FMetaDataMap& GetMetaDataMap() const { return MetaData; }

    /// The next field of the same owner (a class's functions).
    UField* Next = nullptr;

private:
    FMetaDataMap MetaData;
};

// =================================================================================================
// UStruct

/// A type with members: the base of script structs, classes and functions. Owns its properties.
class COREUOBJECT_API UStruct : public UField
{
    DECLARE_CLASS_INTRINSIC(UStruct, UField, CLASS_None, CASTCLASS_UStruct,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UField::UField;
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
    /// Whether this struct is SomeBase or derives from it.
    bool IsChildOf(const UStruct* SomeBase) const;

    /// Size of the members in bytes (the native sizeof for a native type).
    int32 GetPropertiesSize() const { return PropertiesSize; }
    void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
    int32 GetMinAlignment() const { return MinAlignment; }
    void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment; }
    /// PropertiesSize rounded up to the alignment: the size of one value in an array.
    int32 GetStructureSize() const;

    /// Appends a property to this struct's own members (declaration order); takes ownership.
    void AddCppProperty(FProperty* Property);
    /// Appends a field (a function of a class) to Children.
    void AddChild(UField* Child);

    /// Prepares the struct for use after its members were added. With bRelinkExistingProperties
    /// the members are laid out after those of the super struct (each at the next offset its
    /// alignment allows) and the size and alignment follow from them, as for a struct built at
    /// run time; otherwise the recorded offsets, size and alignment are kept.
    virtual void StaticLink(bool bRelinkExistingProperties = false);

    /// The own property named Name, or one of a super struct's; null when there is none.
    FProperty* FindPropertyByName(FName Name) const;

    /// The name of a member as its author wrote it (see FField::GetAuthoredName).
    virtual FString GetAuthoredNameForField(const FField* Field) const;

    /// Constructs ArrayDim consecutive values of this struct in uninitialised memory, member by
    /// member; destroys them likewise.
    virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
    virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

    /// The own properties, linked through FField::Next in declaration order.
    FField* ChildProperties = nullptr;
    /// The child fields (a class's functions) in the order they were added.
    UField* Children = nullptr;
    /// Byte code of a script function.
    TArray<uint8> Script;

private:
    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;
};

// =================================================================================================
// UScriptStruct

/// A reflected C++ or Blueprint struct type. A C++ struct has native operations (construct, copy,
/// destroy); a struct built at run time has none and works member by member.
class COREUOBJECT_API UScriptStruct : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UScriptStruct, UStruct, CLASS_None, CASTCLASS_UScriptStruct,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;
    ~UScriptStruct() override;

    /// The native operations of a C++ struct type, so reflection can construct, copy and destroy
    /// values it knows only by their descriptor.
    struct COREUOBJECT_API ICppStructOps
    {
        ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
        virtual ~ICppStructOps() = default;

        virtual bool HasZeroConstructor() const = 0;
        virtual void Construct(void* Dest) = 0;
        virtual bool HasDestructor() const = 0;
        virtual void Destruct(void* Dest) = 0;
        virtual bool HasCopy() const = 0;
        /// Copies ArrayDim consecutive values; false when the type has no copy of its own.
        virtual bool Copy(void* Dest, const void* Src, int32 ArrayDim) = 0;
        virtual bool HasIdentical() const = 0;
        /// Compares with the type's operator== (only when HasIdentical).
        virtual bool Identical(const void* A, const void* B) = 0;
        virtual bool HasGetTypeHash() const = 0;
        virtual uint32 GetStructTypeHash(const void* Src) = 0;
        virtual bool IsPlainOldData() const = 0;
        virtual bool HasSerializer() const = 0;
        virtual bool HasExportTextItem() const = 0;
        virtual bool HasImportTextItem() const = 0;

        int32 GetSize() const { return Size; }
        int32 GetAlignment() const { return Alignment; }

    private:
        int32 Size;
        int32 Alignment;
    };

    template <class CPPSTRUCT>
    struct TCppStructOps final : public ICppStructOps
    {
        typedef TStructOpsTypeTraits<CPPSTRUCT> TTraits;

        TCppStructOps() : ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT)) {}

        bool HasZeroConstructor() const override { return TTraits::WithZeroConstructor; }
        void Construct(void* Dest) override { ::new (Dest) CPPSTRUCT(); }
        bool HasDestructor() const override
        {
            return !TTraits::WithNoDestructor && !std::is_trivially_destructible_v<CPPSTRUCT>;
        }
        void Destruct(void* Dest) override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
        bool HasCopy() const override { return TTraits::WithCopy; }
        bool Copy(void* Dest, const void* Src, int32 ArrayDim) override
        {
            CPPSTRUCT* TypedDest = static_cast<CPPSTRUCT*>(Dest);
            const CPPSTRUCT* TypedSrc = static_cast<const CPPSTRUCT*>(Src);
            for (int32 Index = 0; Index < ArrayDim; ++Index)
            {
                TypedDest[Index] = TypedSrc[Index];
            }
            return TTraits::WithCopy;
        }
        bool HasIdentical() const override { return TTraits::WithIdentical; }
        bool Identical(const void* A, const void* B) override
        {
            if constexpr (TTraits::WithIdentical)
            {
                return *static_cast<const CPPSTRUCT*>(A) == *static_cast<const CPPSTRUCT*>(B);
            }
            else
            {
                (void)A;
                (void)B;
                checkNoEntry();
            }
        }
        bool HasGetTypeHash() const override { return bHashable; }
        uint32 GetStructTypeHash(const void* Src) override
        {
            if constexpr (bHashable)
            {
                return GetTypeHash(*static_cast<const CPPSTRUCT*>(Src));
            }
            else
            {
                (void)Src;
                return 0;
            }
        }
        bool IsPlainOldData() const override { return TIsPODType<CPPSTRUCT>; }
        bool HasSerializer() const override { return TTraits::WithSerializer; }
        bool HasExportTextItem() const override { return TTraits::WithExportTextItem; }
        bool HasImportTextItem() const override { return TTraits::WithImportTextItem; }

    private:
        static constexpr bool bHashable = TypeHashPrivate::THasTypeHash<CPPSTRUCT>::value;
    };

    /// Queues the native operations of the struct registered under Target; the struct takes them
    /// when it is built. Called during static initialisation; takes ownership of InCppStructOps.
    static void DeferCppStructOps(FName Target, ICppStructOps* InCppStructOps);

    EStructFlags StructFlags = STRUCT_NoFlags;

    /// Takes the native operations queued under this struct's name, if any.
    void PrepareCppStructOps();
    /// The native operations, or null for a struct built at run time.
    ICppStructOps* GetCppStructOps() const { return CppStructOps; }

    /// The C++ name of the type: "F" and the registered name.
    FString GetStructCPPName() const;

    void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
    void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
    /// Assigns ArrayDim values (Dest and Src are live values).
    void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
    /// Whether two values are equal: through the native type's operator== when its traits ask for
    /// it, else member by member (a struct without reflected members then has nothing to compare,
    /// so any two of its values are).
    bool CompareScriptStruct(const void* A, const void* B) const;
    /// Whether GetStructTypeHash may be called: the native type has a GetTypeHash.
    bool HasStructTypeHash() const;
    uint32 GetStructTypeHash(const void* Src) const;

private:
    ICppStructOps* CppStructOps = nullptr;
};

// =================================================================================================
// UEnum

/// A reflected enum: its enumerators with their values and registered names, and per-enumerator
/// metadata stored under "<ShortName>.<Key>".
class COREUOBJECT_API UEnum : public UField
{
    DECLARE_CLASS_INTRINSIC(UEnum, UField, CLASS_None, CASTCLASS_UEnum, TEXT("/Script/CoreUObject"),
                            COREUOBJECT_API)

public:
    using UField::UField;

    /// How the enum was declared in C++, which decides how its enumerator names are qualified.
    enum class ECppForm : uint8
    {
        Regular,
        Namespaced,
        EnumClass,
    };

    struct FEnumerator
    {
        FName Name;
        int64 Value;
    };

    /// The C++ type name ("EJsonDataType").
    FString CppType;

    /// Replaces the enumerators; names are as registered (qualified for an enum class).
    void SetEnums(const TArray<FEnumerator>& InNames, ECppForm InCppForm,
                  EEnumFlags InFlags = EEnumFlags::None);

    int32 NumEnums() const { return Names.Num(); }
    ECppForm GetCppForm() const { return CppForm; }
    EEnumFlags GetEnumFlags() const { return EnumFlags; }

    /// The registered name ("EJsonDataType::E_Object") and the short one ("E_Object").
    FName GetNameByIndex(int32 Index) const;
    FString GetNameStringByIndex(int32 Index) const;
    int64 GetValueByIndex(int32 Index) const;
    /// NAME_None (an empty string) when no enumerator has Value.
    FName GetNameByValue(int64 Value) const;
    FString GetNameStringByValue(int64 Value) const;
    /// The index of the enumerator named Name, registered or short; INDEX_NONE when none is.
    int32 GetIndexByName(FName Name) const;
    int32 GetIndexByValue(int64 Value) const;
    /// The value of the enumerator named Name (registered or short); INDEX_NONE when none is.
    int64 GetValueByName(FName Name) const;

    /// The enumerator's DisplayName metadata, or its short name when it has none.
    FText GetDisplayNameTextByIndex(int32 Index) const;
    /// Empty text when no enumerator has Value.
    FText GetDisplayNameTextByValue(int64 Value) const;

    /// Metadata of the enum itself (NameIndex INDEX_NONE) or of one enumerator.
    bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
    const FString& GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
    void SetMetaData(const TCHAR* Key, const TCHAR* Value, int32 NameIndex = INDEX_NONE);

    /// The registered form of a short enumerator name for this enum's C++ form.
    FString GenerateFullEnumName(const TCHAR* InEnumName) const;

private:
    FName GetMetaDataKey(const TCHAR* Key, int32 NameIndex) const;

    TArray<FEnumerator> Names;
    ECppForm CppForm = ECppForm::Regular;
    EEnumFlags EnumFlags = EEnumFlags::None;
};

// =================================================================================================
// UFunction

/// A reflected function. Its parameters are its first properties (CPF_Parm, the return value
/// flagged CPF_ReturnParm); a script function has its other variables as further properties and
/// its byte code in Script.
class COREUOBJECT_API UFunction : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UFunction, UStruct, CLASS_None, CASTCLASS_UFunction,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;

    EFunctionFlags FunctionFlags = FUNC_None;
    /// Counts and sizes computed by StaticLink.
    uint8 NumParms = 0;
    uint16 ParmsSize = 0;
    /// Offset of the return value in the parameter buffer; MAX_uint16 when there is none.
    uint16 ReturnValueOffset = MAX_uint16;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const
    {
        return EnumHasAnyFlags(FunctionFlags, Flags);
    }
    bool HasAllFunctionFlags(EFunctionFlags Flags) const
    {
        return EnumHasAllFlags(FunctionFlags, Flags);
    }

    /// The class the function is declared in.
    UClass* GetOuterUClass() const;
    FProperty* GetReturnProperty() const;

    FNativeFuncPtr GetNativeFunc() const { return Func; }
    void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
    /// Binds the thunk: for a native function the one its class registered under its name (a
    /// check fails when there is none), for a script function UObject::ProcessInternal.
    void Bind();
    /// Calls the thunk with Stack as the caller's frame.
    void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL) const;

    void StaticLink(bool bRelinkExistingProperties = false) override;

private:
    FNativeFuncPtr Func = nullptr;
};

// =================================================================================================
// UClass

/// A reflected class: its functions in registration order, its native thunks by name, its
/// construction and its class default object.
class COREUOBJECT_API UClass : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UClass, UStruct, CLASS_None, CASTCLASS_UClass,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;

    typedef void (*ClassConstructorType)(const FObjectInitializer&);
    typedef UObject* (*ClassVTableHelperCtorCallerType)(FVTableHelper& Helper);
    typedef UClass* (*StaticClassFunctionType)();

    struct FNativeFunctionLookup
    {
        FName Name;
        FNativeFuncPtr Pointer;
    };

    EClassFlags ClassFlags = CLASS_None;
    /// The class's own cast flag and those of its base classes.
    EClassCastFlags ClassCastFlags = CASTCLASS_None;
    UClass* ClassWithin = nullptr;
    FName ClassConfigName;
    ClassConstructorType ClassConstructor = nullptr;
    ClassVTableHelperCtorCallerType ClassVTableHelperCtorCaller = nullptr;
    TArray<FNativeFunctionLookup> NativeFunctionLookupTable;

    UClass* GetSuperClass() const;
    bool HasAnyClassFlags(EClassFlags Flags) const { return EnumHasAnyFlags(ClassFlags, Flags); }
    bool HasAllClassFlags(EClassFlags Flags) const { return EnumHasAllFlags(ClassFlags, Flags); }
    bool HasAnyCastFlag(EClassCastFlags Flags) const
    {
        return EnumHasAnyFlags(ClassCastFlags, Flags);
    }

    /// Registers a native thunk under a function name, replacing one of the same name.
    void AddNativeFunction(const TCHAR* InName, FNativeFuncPtr InPointer);
    FNativeFuncPtr FindNativeFunction(FName InName) const;

    /// Adds a reflected function of this class (after those already added).
    void AddFunction(UFunction* Function);
    /// The function of this class or a base class named InName (ignoring the case of A-Z), or
    /// null.
    UFunction* FindFunctionByName(FName InName) const;

    /// The class default object, constructed (after the super class's) on first request; null
    /// only when bCreateIfNeeded is false and it does not exist yet.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true);
    template <class T>
    T* GetDefaultObject()
    {
        return static_cast<T*>(GetDefaultObject());
    }

    /// The C++ prefix of the class's objects ("U").
    const TCHAR* GetPrefixCPP() const { return TEXT("U"); }

private:
    UObject* ClassDefaultObject = nullptr;
};

/// Registration functions of the hand-registered type classes, for records that refer to them
/// (an object property of class UStruct, a class property).
COREUOBJECT_API UClass* Z_Construct_UClass_UField();
COREUOBJECT_API UClass* Z_Construct_UClass_UStruct();
COREUOBJECT_API UClass* Z_Construct_UClass_UScriptStruct();
COREUOBJECT_API UClass* Z_Construct_UClass_UEnum();
COREUOBJECT_API UClass* Z_Construct_UClass_UFunction();
COREUOBJECT_API UClass* Z_Construct_UClass_UClass();

/// Builds the static class of a compiled-in class on first use (IMPLEMENT_CLASS): name, package,
/// size, alignment, flags, configuration name, constructors, super and within classes, and
/// registers its native functions through RegisterNativeFunc. Stores the class in ReturnClass
/// before asking for the super class, so a class that is its own super (UObject) ends the chain.
COREUOBJECT_API void GetPrivateStaticClassBody(
    const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(),
    uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, EClassCastFlags InClassCastFlags,
    const TCHAR* InConfigName, UClass::ClassConstructorType InClassConstructor,
    UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
    UClass::StaticClassFunctionType InSuperClassFn,
    UClass::StaticClassFunctionType InWithinClassFn);

/// Registers the native thunks of a class by function name; the class's reflected functions bind
/// to them when they are built.
struct COREUOBJECT_API FNativeFunctionRegistrar
{
    static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray,
                                  int32 NumFunctions);
};

// =================================================================================================
// Casts and accessors

/// The object as T when it is a T (or derives from it), else null.
template <class T>
T* Cast(UObject* Src)
{
    return Src && Src->IsA<T>() ? static_cast<T*>(Src) : nullptr;
}

template <class T>
const T* Cast(const UObject* Src)
{
    return Cast<T>(const_cast<UObject*>(Src));
}

/// The descriptors of reflected structs and enums, built on first use; the generated code of each
/// type specializes them.
template <class T>
UScriptStruct* StaticStruct();

template <class T>
UEnum* StaticEnum();

// =================================================================================================
// Iteration

enum class EFieldIteratorFlags
{
    ExcludeSuper,
    IncludeSuper,
};

namespace FieldIteratorPrivate
{
template <class T, typename = void>
struct TIteratedFieldType
{
    typedef FField Type;
};
template <class T>
struct TIteratedFieldType<T, std::enable_if_t<std::is_base_of<UField, T>::value>>
{
    typedef UField Type;
};

inline FField* FirstChild(const UStruct* Struct, const FField*)
{
    return Struct->ChildProperties;
}
inline UField* FirstChild(const UStruct* Struct, const UField*)
{
    return Struct->Children;
}
} // namespace FieldIteratorPrivate

/// Iterates the fields of kind T (properties, or functions) of a struct: its own in declaration
/// (or registration) order, then those of each super struct unless told to exclude them.
template <class T>
class TFieldIterator
{
    typedef typename FieldIteratorPrivate::TIteratedFieldType<T>::Type FBaseFieldType;

public:
    explicit TFieldIterator(const UStruct* InStruct,
                            EFieldIteratorFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
        : Struct(InStruct), bIncludeSuper(SuperFlags == EFieldIteratorFlags::IncludeSuper)
    {
        Field = Struct ? FirstChild(Struct) : nullptr;
        SkipToMatch();
    }

    explicit operator bool() const { return Field != nullptr; }
    TFieldIterator& operator++()
    {
        Field = Field->Next;
        SkipToMatch();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Field); }
    T* operator->() const { return static_cast<T*>(Field); }
    /// The struct that owns the current field.
    const UStruct* GetStruct() const { return Struct; }

private:
    void SkipToMatch()
    {
        for (;;)
        {
            while (Field && !IsMatch(Field))
            {
                Field = Field->Next;
            }
            if (Field || !bIncludeSuper || !Struct)
            {
                return;
            }
            Struct = Struct->GetSuperStruct();
            if (!Struct)
            {
                return;
            }
            Field = FirstChild(Struct);
        }
    }

    static FBaseFieldType* FirstChild(const UStruct* InStruct)
    {
        return FieldIteratorPrivate::FirstChild(InStruct, static_cast<FBaseFieldType*>(nullptr));
    }

    static bool IsMatch(FBaseFieldType* Candidate)
    {
        if constexpr (std::is_same_v<FBaseFieldType, FField>)
        {
            return CastField<T>(Candidate) != nullptr;
        }
        else
        {
            return Cast<T>(Candidate) != nullptr;
        }
    }

    const UStruct* Struct;
    FBaseFieldType* Field = nullptr;
    bool bIncludeSuper;
};
