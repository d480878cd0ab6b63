// Type descriptors: structs, script structs, classes, enums and functions, each itself an object
// registered in a package, with the members and metadata the header tool recorded for it.
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

#include <type_traits>

class FName;
class FProperty;
class UField;
class UStruct;
class UScriptStruct;
class UClass;
class UEnum;
class UFunction;

/// Per-type switches of the native struct operations; specialize TStructOpsTypeTraits for a type
/// to change them. The defaults describe a type with a constructor, destructor and copy of its own.
template <class CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
    enum
    {
        WithZeroConstructor = false,
        WithNoDestructor = false,
        WithCopy = !std::is_trivially_copyable_v<CPPSTRUCT>,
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

/// A reflected field that is itself an object: enums, structs, classes and functions.
class COREUOBJECT_API UField : public UObject
{
    DECLARE_CLASS_INTRINSIC(UField, UObject, CLASS_Abstract, CASTCLASS_UField,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UObject::UObject;
};

/// A type with members: the base of script structs, classes and functions.
class COREUOBJECT_API UStruct : public UField
{
    DECLARE_CLASS_INTRINSIC(UStruct, UField, CLASS_None, CASTCLASS_UStruct,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UField::UField;
};

/// A reflected C++ or Blueprint struct type.
class COREUOBJECT_API UScriptStruct : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UScriptStruct, UStruct, CLASS_None, CASTCLASS_UScriptStruct,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;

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
        bool IsPlainOldData() const override
        {
            return std::is_trivially_copyable_v<CPPSTRUCT> && std::is_standard_layout_v<CPPSTRUCT>;
        }
        bool HasSerializer() const override { return TTraits::WithSerializer; }
        bool HasExportTextItem() const override { return TTraits::WithExportTextItem; }
        bool HasImportTextItem() const override { return TTraits::WithImportTextItem; }

    private:
        static constexpr bool bHashable = requires(const CPPSTRUCT& Value) { GetTypeHash(Value); };
    };

    /// Queues the native operations of the struct registered under Target; the struct takes them
    /// when it is built. Called during static initialisation; takes ownership of InCppStructOps.
    static void DeferCppStructOps(FName Target, ICppStructOps* InCppStructOps);
};

/// A reflected enum: its enumerators with their values and registered names.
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
};

/// A reflected function: its parameters are its properties.
class COREUOBJECT_API UFunction : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UFunction, UStruct, CLASS_None, CASTCLASS_UFunction,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;
};

/// A reflected class.
class COREUOBJECT_API UClass : public UStruct
{
    DECLARE_CLASS_INTRINSIC(UClass, UStruct, CLASS_None, CASTCLASS_UClass,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UStruct::UStruct;

    typedef void (*ClassConstructorType)(const FObjectInitializer&);
    typedef UObject* (*ClassVTableHelperCtorCallerType)(FVTableHelper& Helper);
    typedef UClass* (*StaticClassFunctionType)();
};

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
