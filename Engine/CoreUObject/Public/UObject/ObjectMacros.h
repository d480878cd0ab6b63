// The annotation macros of reflected declarations and the flag types of the object system. The
// annotations expand to nothing for the compiler; the header tool reads them and generates the
// registration code that GENERATED_BODY pulls into each declaration.
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "UObject/Script.h"
#include "UObject/UObjectBase.h"

// -------------------------------------------------------------------------------------------------
// Annotations read by the header tool

#define UENUM(...)
#define UMETA(...)
#define USTRUCT(...)
#define UPROPERTY(...)
#define UCLASS(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UDELEGATE(...)

// The header tool's generated header defines CURRENT_FILE_ID and one body macro per annotated
// declaration, named after the line of its GENERATED_BODY; these pick that macro.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)

// Every annotated header includes its NAME.generated.h last, and its module runs
// tessel_generate_headers on it. The older spellings pick the same macro, so a declaration the
// header tool did not see fails to compile instead of silently losing its generated members.
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()

// -------------------------------------------------------------------------------------------------
// Object flags

/// Flags of an object instance.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0x00000000,
    RF_Public = 0x00000001,
    RF_Standalone = 0x00000002,
    RF_MarkAsNative = 0x00000004,
    RF_Transactional = 0x00000008,
    RF_ClassDefaultObject = 0x00000010,
    RF_ArchetypeObject = 0x00000020,
    RF_Transient = 0x00000040,
    RF_MarkAsRootSet = 0x00000080,
};
ENUM_CLASS_FLAGS(EObjectFlags)

/// Flags of a class.
enum EClassFlags : uint32
{
    CLASS_None = 0x00000000u,
    CLASS_Abstract = 0x00000001u,
    CLASS_DefaultConfig = 0x00000002u,
    CLASS_Config = 0x00000004u,
    CLASS_Transient = 0x00000008u,
    CLASS_MatchedSerializers = 0x00000020u,
    CLASS_Native = 0x00000080u,
    CLASS_NoExport = 0x00000100u,
    CLASS_NotPlaceable = 0x00000200u,
    CLASS_CompiledFromBlueprint = 0x00040000u,
    CLASS_MinimalAPI = 0x00080000u,
    CLASS_RequiredAPI = 0x00100000u,
    CLASS_Deprecated = 0x02000000u,
    CLASS_Intrinsic = 0x10000000u,
    CLASS_Constructed = 0x20000000u,
};
ENUM_CLASS_FLAGS(EClassFlags)

/// Flags of a struct.
enum EStructFlags : uint32
{
    STRUCT_NoFlags = 0x00000000,
    STRUCT_Native = 0x00000001,
    STRUCT_IdenticalNative = 0x00000002,
    STRUCT_NoExport = 0x00000008,
    STRUCT_Atomic = 0x00000010,
    STRUCT_Immutable = 0x00000020,
    STRUCT_RequiredAPI = 0x00000200,
    STRUCT_SerializeNative = 0x00000800,
    STRUCT_CopyNative = 0x00001000,
    STRUCT_IsPlainOldData = 0x00002000,
    STRUCT_NoDestructor = 0x00004000,
    STRUCT_ZeroConstructor = 0x00008000,
    STRUCT_ExportTextItemNative = 0x00010000,
    STRUCT_ImportTextItemNative = 0x00020000,
};
ENUM_CLASS_FLAGS(EStructFlags)

/// Flags of an enum.
enum class EEnumFlags : uint8
{
    None = 0,
    Flags = 0x01,
};
ENUM_CLASS_FLAGS(EEnumFlags)

/// Flags of a package.
enum EPackageFlags : uint32
{
    PKG_None = 0x00000000,
    PKG_CompiledIn = 0x00000010,
};
ENUM_CLASS_FLAGS(EPackageFlags)

/// Flags of a property: its role as a parameter and what its value needs.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 0x0000000000000001,
    CPF_ConstParm = 0x0000000000000002,
    CPF_BlueprintVisible = 0x0000000000000004,
    CPF_BlueprintReadOnly = 0x0000000000000010,
    CPF_Parm = 0x0000000000000080,
    CPF_OutParm = 0x0000000000000100,
    CPF_ZeroConstructor = 0x0000000000000200,
    CPF_ReturnParm = 0x0000000000000400,
    CPF_Transient = 0x0000000000002000,
    CPF_BlueprintAssignable = 0x0000000010000000,
    CPF_ReferenceParm = 0x0000000008000000,
    CPF_IsPlainOldData = 0x0000000040000000,
    CPF_NoDestructor = 0x0000001000000000,
    CPF_UObjectWrapper = 0x0004000000000000,
    CPF_HasGetValueTypeHash = 0x0008000000000000,
    CPF_NativeAccessSpecifierPublic = 0x0010000000000000,
    CPF_NativeAccessSpecifierProtected = 0x0020000000000000,
    CPF_NativeAccessSpecifierPrivate = 0x0040000000000000,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

/// One bit per object and field type, so a kind test is a single mask test.
enum EClassCastFlags : uint64
{
    CASTCLASS_None = 0,
    CASTCLASS_UField = 1ull << 0,
    CASTCLASS_UEnum = 1ull << 1,
    CASTCLASS_UStruct = 1ull << 2,
    CASTCLASS_UScriptStruct = 1ull << 3,
    CASTCLASS_UClass = 1ull << 4,
    CASTCLASS_UFunction = 1ull << 5,
    CASTCLASS_UPackage = 1ull << 6,
    CASTCLASS_FProperty = 1ull << 7,
    CASTCLASS_FNumericProperty = 1ull << 8,
    CASTCLASS_FByteProperty = 1ull << 9,
    CASTCLASS_FInt8Property = 1ull << 10,
    CASTCLASS_FInt16Property = 1ull << 11,
    CASTCLASS_FIntProperty = 1ull << 12,
    CASTCLASS_FInt64Property = 1ull << 13,
    CASTCLASS_FUInt16Property = 1ull << 14,
    CASTCLASS_FUInt32Property = 1ull << 15,
    CASTCLASS_FUInt64Property = 1ull << 16,
    CASTCLASS_FFloatProperty = 1ull << 17,
    CASTCLASS_FDoubleProperty = 1ull << 18,
    CASTCLASS_FBoolProperty = 1ull << 19,
    CASTCLASS_FNameProperty = 1ull << 20,
    CASTCLASS_FStrProperty = 1ull << 21,
    CASTCLASS_FTextProperty = 1ull << 22,
    CASTCLASS_FArrayProperty = 1ull << 23,
    CASTCLASS_FSetProperty = 1ull << 24,
    CASTCLASS_FMapProperty = 1ull << 25,
    CASTCLASS_FObjectPropertyBase = 1ull << 26,
    CASTCLASS_FObjectProperty = 1ull << 27,
    CASTCLASS_FClassProperty = 1ull << 28,
    CASTCLASS_FSoftObjectProperty = 1ull << 29,
    CASTCLASS_FEnumProperty = 1ull << 30,
    CASTCLASS_FStructProperty = 1ull << 31,
    CASTCLASS_FMulticastDelegateProperty = 1ull << 32,
    CASTCLASS_FMulticastInlineDelegateProperty = 1ull << 33,
};
ENUM_CLASS_FLAGS(EClassCastFlags)

// -------------------------------------------------------------------------------------------------
// Class declaration helpers used by generated code (and by the hand-registered engine classes)

/// The static flags of a compiled-in class: it is built by code, so it is intrinsic from its first
/// construction.
#define COMPILED_IN_FLAGS(TStaticFlags) (TStaticFlags | CLASS_Intrinsic)

/// Declares StaticClass and the Super/ThisClass names inside a class. TRequiredAPI is the export
/// macro of the module defining the class (or nothing).
#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TStaticCastFlags, TPackage, TRequiredAPI) \
private:                                                                                           \
    TRequiredAPI static UClass* GetPrivateStaticClass();                                           \
                                                                                                   \
public:                                                                                            \
    static constexpr EClassFlags StaticClassFlags = EClassFlags(TStaticFlags);                     \
    typedef TSuperClass Super;                                                                     \
    typedef TClass ThisClass;                                                                      \
    static UClass* StaticClass()                                                                   \
    {                                                                                              \
        return GetPrivateStaticClass();                                                            \
    }                                                                                              \
    static const TCHAR* StaticPackage()                                                            \
    {                                                                                              \
        return TPackage;                                                                           \
    }                                                                                              \
    static constexpr EClassCastFlags StaticClassCastFlags()                                        \
    {                                                                                              \
        return TStaticCastFlags;                                                                   \
    }

/// Names the class an object of this class must live in (inherited; UObject declares UObject).
#define DECLARE_WITHIN(TWithinClass) typedef TWithinClass WithinClass;

/// Declares and defines the hot-reload constructor for a class that does not write its own.
#define DECLARE_VTABLE_PTR_HELPER_CTOR(TRequiredAPI, TClass)                                       \
    TRequiredAPI TClass(FVTableHelper& Helper);
#define DEFINE_VTABLE_PTR_HELPER_CTOR(TClass)                                                      \
    TClass::TClass(FVTableHelper& Helper) : Super(Helper) {}

/// Defines StaticClass (built on first use by GetPrivateStaticClassBody) and queues the class for
/// registration. The class must declare a static StaticRegisterNatives<TClass>() that registers
/// its native functions.
#define IMPLEMENT_CLASS(TClass)                                                                    \
    static TClassCompiledInDefer<TClass> AutoInitialize##TClass(TEXT(#TClass), sizeof(TClass));    \
    UClass* TClass::GetPrivateStaticClass()                                                        \
    {                                                                                              \
        static UClass* PrivateStaticClass = nullptr;                                               \
        if (!PrivateStaticClass)                                                                   \
        {                                                                                          \
            GetPrivateStaticClassBody(                                                             \
                StaticPackage(), &TEXT(#TClass)[1], PrivateStaticClass,                            \
                &TClass::StaticRegisterNatives##TClass, sizeof(TClass), alignof(TClass),           \
                TClass::StaticClassFlags, TClass::StaticClassCastFlags(),                          \
                TClass::StaticConfigName(), &InternalConstructor<TClass>,                          \
                &InternalVTableHelperCtorCaller<TClass>, &TClass::Super::StaticClass,              \
                &TClass::WithinClass::StaticClass);                                                \
        }                                                                                          \
        return PrivateStaticClass;                                                                 \
    }

/// A class registered by hand rather than from generated records: no native functions, no
/// reflected properties. Declare inside the class; IMPLEMENT_INTRINSIC_CLASS in one source file
/// defines its StaticClass and its Z_Construct_UClass_<TClass>() registration function.
#define DECLARE_CLASS_INTRINSIC(TClass, TSuperClass, TStaticFlags, TStaticCastFlags, TPackage,     \
                                TRequiredAPI)                                                      \
    DECLARE_CLASS(TClass, TSuperClass, COMPILED_IN_FLAGS(TStaticFlags | CLASS_Native),             \
                  TStaticCastFlags, TPackage, TRequiredAPI)                                        \
    static void StaticRegisterNatives##TClass() {}

#define IMPLEMENT_INTRINSIC_CLASS(TClass, TRequiredAPI)                                            \
    IMPLEMENT_CLASS(TClass)                                                                        \
    TRequiredAPI UClass* Z_Construct_UClass_##TClass()                                             \
    {                                                                                              \
        static UClass* Class = nullptr;                                                            \
        if (!Class)                                                                                \
        {                                                                                          \
            Class = TClass::StaticClass();                                                         \
            UObjectConstructIntrinsicClass(Class);                                                 \
        }                                                                                          \
        return Class;                                                                              \
    }                                                                                              \
    static FCompiledInDefer Z_CompiledInDefer_UClass_##TClass(                                     \
        &Z_Construct_UClass_##TClass, &TClass::StaticClass, TClass::StaticPackage(),               \
        TEXT(#TClass), false);
