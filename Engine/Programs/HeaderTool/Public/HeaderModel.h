// What the header tool knows about one annotated header: plain structs filled by the parser and
// read by the emitter. Nothing here is resolved across headers; a type named in a declaration is
// kept as written and classified by its kind only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HeaderTool
{
using int32 = std::int32_t;

/// 1-based line and column; the column counts characters (UTF-8 sequences), not bytes.
struct FSourcePos
{
    int32 Line = 0;
    int32 Column = 0;
};

/// Metadata as the engine stores it: sorted keys, one value each (a key set twice keeps the last).
using FMetaData = std::map<std::string, std::string>;

enum class EAccess
{
    Public,
    Protected,
    Private,
};

/// The reflected kind of a declared type; each maps onto one property kind of the engine.
enum class ETypeKind
{
    Bool,
    Int8,
    Byte,
    Int16,
    Int32,
    Int64,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    Name,
    Text,
    String,
    Array,
    Set,
    Map,
    Struct,
    Enum,              // a UENUM type used directly (enum class over uint8)
    EnumAsByte,        // TEnumAsByte<E>: a byte property carrying the enum
    Object,            // UObject-derived pointer
    Class,             // UClass* or TSubclassOf<X>
    SoftObject,        // TSoftObjectPtr<X>: registered, but no script container reads it
    MulticastDelegate, // a member whose type is a dynamic multicast delegate of the header
};

struct FTypeRef
{
    ETypeKind Kind = ETypeKind::Int32;
    /// The type as C++ spells it (without const or reference), e.g. "TMap<FString, float>".
    std::string CppType;
    /// The named type behind the kind: the struct, the enum, or the object class (for Class, the
    /// meta class: "UObject" for UClass*, X for TSubclassOf<X>).
    std::string TypeName;
    /// Element types of containers: one for TArray and TSet, key and value for TMap.
    std::vector<FTypeRef> Inner;
};

/// A UPROPERTY member or a UFUNCTION parameter (the return value is one too, named ReturnValue).
struct FPropertyDecl
{
    std::string Name;
    FTypeRef Type;
    int32 ArrayDim = 1;     // fixed arrays: int32 Values[3];
    bool bBitField = false; // uint8 bFlag : 1;
    bool bConst = false;
    bool bReference = false;
    /// Default of a parameter as it reads in metadata (a string literal without its quotes).
    std::optional<std::string> Default;
    std::vector<std::string> Specifiers; // flag-like specifiers in source order (EditAnywhere, ...)
    FMetaData Meta;
};

struct FFunctionDecl
{
    std::string Name;
    EAccess Access = EAccess::Public;
    std::vector<FPropertyDecl> Params; // declaration order, without the return value
    std::optional<FPropertyDecl> Return;
    bool bStatic = false;
    bool bConst = false;
    bool bBlueprintCallable = false;
    bool bBlueprintPure = false;
    bool bCustomThunk = false;
    FMetaData Meta;
};

struct FEnumeratorDecl
{
    std::string Name;
};

struct FEnumDecl
{
    std::string Name;
    std::string UnderlyingType;
    ETypeKind UnderlyingKind = ETypeKind::Byte; // an integer kind
    bool bEnumClass = false;
    std::vector<FEnumeratorDecl> Enumerators;
    /// The enum's own entries and each enumerator's, keyed "<Enumerator>.<Key>".
    FMetaData Meta;
};

/// A USTRUCT; also the part a UCLASS shares with it.
struct FStructDecl
{
    std::string Name;
    FSourcePos Pos;
    std::string SuperName;  // empty without a base
    std::string ApiMacro;   // e.g. TESSEL_API; empty when not exported
    bool bNoExport = false; // mirror of a type defined elsewhere: registration only
    int32 GeneratedBodyLine = 0;
    EAccess GeneratedBodyAccess = EAccess::Public; // in force where GENERATED_BODY() stands
    std::vector<FPropertyDecl> Properties;
    FMetaData Meta;
};

struct FClassDecl : FStructDecl
{
    std::string ConfigName;                        // empty: inherited from the super class
    bool bDeclaresObjectConstructor = false;       // any constructor but the hot-reload one
    bool bDeclaresVTableHelperConstructor = false; // Name(FVTableHelper&), for hot reload
    std::vector<FFunctionDecl> Functions;          // declaration order
};

/// DECLARE_DYNAMIC_MULTICAST_DELEGATE_*(Name, Type1, Param1, ...) at file scope.
struct FDelegateDecl
{
    std::string Name;    // the delegate type, e.g. FOnDone
    int32 FirstLine = 0; // the lines the declaration spans: __LINE__ may name any of them
    int32 LastLine = 0;
    std::vector<FPropertyDecl> Params;
};

struct FHeaderModel
{
    std::string FileName;           // e.g. TesselBPLibrary.h
    std::string ModuleRelativePath; // e.g. Public/TesselBPLibrary.h
    std::string IncludePath;        // the path consumers include, e.g. TesselBPLibrary.h
    std::vector<FEnumDecl> Enums;
    std::vector<FStructDecl> Structs;
    std::vector<FClassDecl> Classes;
    std::vector<FDelegateDecl> Delegates;
};
} // namespace HeaderTool
