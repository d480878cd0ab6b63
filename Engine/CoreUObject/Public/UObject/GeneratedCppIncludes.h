// What every generated .gen.cpp includes: the object system, the script frame and thunk macros,
// and the registration records. Generated code describes each type as constant data (the records
// below) and hands it to a Construct function here; all logic lives in CoreUObject.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Package.h"
#include "UObject/ScriptMacros.h"
#include "UObject/Stack.h"
#include "UObject/UObjectBase.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <cstddef>

/// Expands to the pointer and count of a metadata table (or nullptr, 0).
#define METADATA_PARAMS(x, y) x, y

// =================================================================================================
// Registration records
//
// Every text is UTF-8 and zero-terminated. A table is given as a pointer and a count (a null pointer
// with a count of 0 for none). Accessor functions ("...Func") are the generated Z_Construct_...
// functions or StaticClass/StaticStruct/StaticEnum accessors; each builds its type on first call
// and returns the same descriptor afterwards, so records may refer to each other in any order.
//
// Usage pattern of a generated file (names as the header tool writes them):
//
//   UPackage* Z_Construct_UPackage__Script_Tessel()
//   {
//       static UPackage* ReturnPackage = nullptr;
//       if (!ReturnPackage)
//       {
//           static const UE4CodeGen_Private::FPackageParams PackageParams = {...};
//           UE4CodeGen_Private::ConstructUPackage(ReturnPackage, PackageParams);
//       }
//       return ReturnPackage;
//   }
//
// and the same shape for ConstructUEnum, ConstructUScriptStruct, ConstructUFunction and
// ConstructUClass. Each Construct function stores the new descriptor into its first argument
// before it builds anything that refers back to it (a function's outer is its class, whose
// construction builds the function), so the recursion ends.

namespace UE4CodeGen_Private
{
/// One metadata entry of a package, type, function or property: key and value as written in the
/// declaration (`ToolTip`, `Category`, `ModuleRelativePath`, `E_gd.Name`...).
struct FMetaDataPairParam
{
    const char* NameUTF8;
    const char* ValueUTF8;
};

/// The kind of a property record, which also says which record struct it is. NativeBool is or-ed
/// onto Bool for a `bool` member (as opposed to a bit-field).
enum class EPropertyGenFlags : uint8
{
    Byte = 0x00,       // FBytePropertyParams (uint8, TEnumAsByte<E>, or a byte enum)
    Int8 = 0x01,       // FGenericPropertyParams
    Int16 = 0x02,      // FGenericPropertyParams
    Int = 0x03,        // FGenericPropertyParams (int32)
    Int64 = 0x04,      // FGenericPropertyParams
    UInt16 = 0x05,     // FGenericPropertyParams
    UInt32 = 0x06,     // FGenericPropertyParams
    UInt64 = 0x07,     // FGenericPropertyParams
    Float = 0x08,      // FGenericPropertyParams
    Double = 0x09,     // FGenericPropertyParams
    Bool = 0x0A,       // FBoolPropertyParams
    Name = 0x0B,       // FGenericPropertyParams (FName)
    Str = 0x0C,        // FGenericPropertyParams (FString)
    Text = 0x0D,       // FGenericPropertyParams (FText)
    Array = 0x0E,      // FArrayPropertyParams; the next record is its element (Inner)
    Set = 0x0F,        // FSetPropertyParams; the next record is its element (ElementProp)
    Map = 0x10,        // FMapPropertyParams; the next two records are its key and its value
    Object = 0x11,     // FObjectPropertyParams (UObject-derived pointer)
    Class = 0x12,      // FClassPropertyParams (UClass* or TSubclassOf<T>)
    SoftObject = 0x13, // FSoftObjectPropertyParams (TSoftObjectPtr<T>)
    Enum = 0x14,   // FEnumPropertyParams (enum class); the next record is its underlying integer
    Struct = 0x15, // FStructPropertyParams
    InlineMulticastDelegate = 0x16, // FMulticastDelegatePropertyParams

    NativeBool = 0x40,
};
ENUM_CLASS_FLAGS(EPropertyGenFlags)

/// The part of every property record. PropertyFlags holds the parameter role for a function's
/// parameters (CPF_Parm, CPF_OutParm, CPF_ReturnParm, CPF_ConstParm, CPF_ReferenceParm) and
/// CPF_Edit, CPF_BlueprintVisible... for members. ArrayDim is the element count of a fixed-size
/// member (`int32 Values[3]` gives 3), 1 otherwise.
struct FPropertyParamsBase
{
    const char* NameUTF8;
    EPropertyFlags PropertyFlags;
    EPropertyGenFlags Flags;
    EObjectFlags ObjectFlags;
    int32 ArrayDim;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

/// Base of every record but bool: Offset is the member's byte offset in its struct, class or
/// parameter struct (offsetof). The element records of a container and the underlying record of
/// an enum have Offset 0.
struct FPropertyParamsBaseWithOffset : FPropertyParamsBase
{
    int32 Offset;
};

/// Int8 ... Double, Name, Str, Text: nothing beyond the offset.
typedef FPropertyParamsBaseWithOffset FGenericPropertyParams;

/// A container: the records of its element(s) follow it directly in the same table (array and set:
/// one record; map: the key's record, then the value's). An element record may itself be a
/// container, followed by its own element records.
typedef FPropertyParamsBaseWithOffset FArrayPropertyParams;
typedef FPropertyParamsBaseWithOffset FSetPropertyParams;
typedef FPropertyParamsBaseWithOffset FMapPropertyParams;

/// uint8, optionally with the enum it holds (TEnumAsByte<E>, or a byte enum); EnumFunc null for
/// a plain byte.
struct FBytePropertyParams : FPropertyParamsBaseWithOffset
{
    UEnum* (*EnumFunc)();
};

/// A bool, native (`bool b;`, Flags Bool | NativeBool) or a bit-field (`uint8 bFlag : 1;`, Flags
/// Bool). There is no offset: SetBitFunc sets the member to true in a zeroed instance of its outer
/// (of SizeOfOuter bytes), and the set bit gives the byte offset and mask. ElementSize is the size
/// of the member's declared type (1 for bool and uint8, 4 for a uint32 bit-field).
struct FBoolPropertyParams : FPropertyParamsBase
{
    uint32 ElementSize;
    SIZE_T SizeOfOuter;
    void (*SetBitFunc)(void* Obj);
};

/// A pointer to an object of ClassFunc's class (`UObject*`, `UStruct*`...).
struct FObjectPropertyParams : FPropertyParamsBaseWithOffset
{
    UClass* (*ClassFunc)();
};

/// A class reference: ClassFunc is UClass's accessor (Z_Construct_UClass_UClass), MetaClassFunc
/// the class it must derive from (`TSubclassOf<T>`: T, with CPF_UObjectWrapper; a plain `UClass*`:
/// UObject).
struct FClassPropertyParams : FPropertyParamsBaseWithOffset
{
    UClass* (*ClassFunc)();
    UClass* (*MetaClassFunc)();
};

/// A soft reference (`TSoftObjectPtr<T>`): ClassFunc gives T.
struct FSoftObjectPropertyParams : FPropertyParamsBaseWithOffset
{
    UClass* (*ClassFunc)();
};

/// An enum class member; the record of its underlying integer (Byte, Int...) follows.
struct FEnumPropertyParams : FPropertyParamsBaseWithOffset
{
    UEnum* (*EnumFunc)();
};

/// A struct member; ScriptStructFunc is the struct's StaticStruct (or Z_Construct) accessor.
struct FStructPropertyParams : FPropertyParamsBaseWithOffset
{
    UScriptStruct* (*ScriptStructFunc)();
};

/// A BlueprintAssignable member: SignatureFunctionFunc builds the delegate's signature function.
struct FMulticastDelegatePropertyParams : FPropertyParamsBaseWithOffset
{
    UFunction* (*SignatureFunctionFunc)();
};

/// A function. PropertyArray lists the parameters in declaration order, the return value last
/// (named "ReturnValue", CPF_ReturnParm). StructureSize is the size of the parameter struct the
/// offsets refer to (0 with no parameters). FunctionFlags: FUNC_Final, FUNC_Native, FUNC_Static,
/// FUNC_Public, FUNC_BlueprintCallable, FUNC_BlueprintPure, FUNC_HasOutParms... OuterFunc is the
/// owning class's Z_Construct function; SuperFunc null unless it overrides a reflected function.
struct FFunctionParams
{
    UObject* (*OuterFunc)();
    UFunction* (*SuperFunc)();
    const char* NameUTF8;
    const FPropertyParamsBase* const* PropertyArray;
    int32 NumProperties;
    int32 StructureSize;
    EObjectFlags ObjectFlags;
    EFunctionFlags FunctionFlags;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

/// One enumerator: its registered name (qualified, "EJsonDataType::E_String", for an enum class or
/// a namespaced enum) and value.
struct FEnumeratorParam
{
    const char* NameUTF8;
    int64 Value;
};

/// An enum. NameUTF8 is the registered name, CppTypeUTF8 the C++ type name; CppForm is a
/// UEnum::ECppForm value.
struct FEnumParams
{
    UObject* (*OuterFunc)();
    const char* NameUTF8;
    const char* CppTypeUTF8;
    const FEnumeratorParam* EnumeratorParams;
    int32 NumEnumerators;
    EObjectFlags ObjectFlags;
    EEnumFlags EnumFlags;
    uint8 CppForm;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

/// A struct. NameUTF8 is the registered name (the C++ name without its leading "F"); its native
/// operations come from UScriptStruct::DeferCppStructOps under that name. PropertyArray lists the
/// members in declaration order (each container followed by its element records). StructFlags
/// holds EStructFlags (STRUCT_Native for a C++ struct).
struct FStructParams
{
    UObject* (*OuterFunc)();
    UScriptStruct* (*SuperFunc)();
    const char* NameUTF8;
    SIZE_T SizeOf;
    SIZE_T AlignOf;
    const FPropertyParamsBase* const* PropertyArray;
    int32 NumProperties;
    EObjectFlags ObjectFlags;
    uint32 StructFlags;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

/// A reflected function of a class: its Z_Construct function and name.
struct FClassFunctionLinkInfo
{
    UFunction* (*CreateFuncPtr)();
    const char* FuncNameUTF8;
};

/// A class. ClassNoRegisterFunc is its StaticClass. The dependency functions (the super class's
/// Z_Construct function, the package's) run first. FunctionLinkArray is in registration order
/// (sorted by name without regard to case); the class keeps that order. ClassFlags (EClassFlags)
/// are added to the static class's flags: CLASS_Native, CLASS_MatchedSerializers,
/// CLASS_RequiredAPI... ClassConfigNameUTF8 null keeps the static class's configuration name.
struct FClassParams
{
    UClass* (*ClassNoRegisterFunc)();
    const char* ClassConfigNameUTF8;
    UObject* (*const* DependencySingletonFuncArray)();
    int32 NumDependencySingletons;
    const FClassFunctionLinkInfo* FunctionLinkArray;
    int32 NumFunctions;
    const FPropertyParamsBase* const* PropertyArray;
    int32 NumProperties;
    uint32 ClassFlags;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

/// A script package ("/Script/Tessel"); PackageFlags holds PKG_CompiledIn.
struct FPackageParams
{
    const char* NameUTF8;
    uint32 PackageFlags;
    const FMetaDataPairParam* MetaDataArray;
    int32 NumMetaData;
};

COREUOBJECT_API void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params);
COREUOBJECT_API void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params);
COREUOBJECT_API void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params);
COREUOBJECT_API void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params);
COREUOBJECT_API void ConstructUClass(UClass*& OutClass, const FClassParams& Params);
} // namespace UE4CodeGen_Private
