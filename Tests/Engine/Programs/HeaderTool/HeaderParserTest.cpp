// The model the header parser builds from annotated declarations, the metadata it derives, and
// its diagnostics for malformed headers.
#include "HeaderParser.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace HeaderTool;

namespace
{
// Runs the parser on text given as a string, under fixed paths that come back in the results:
// "Public/Test.h" as the ModuleRelativePath metadata, "Test.h" as the IncludePath of a class and
// as the start of each diagnostic. Faults are left in Diagnostics for the caller to judge.
FHeaderModel Parse(const std::string& Text, FDiagnostics& Diagnostics)
{
    return ParseHeader({"Test.h", "Public/Test.h", "Test.h", Text}, Diagnostics);
}

/// Parses text that must be free of faults.
FHeaderModel ParseClean(const std::string& Text)
{
    FDiagnostics Diagnostics;
    FHeaderModel Model = Parse(Text, Diagnostics);
    // ADD_FAILURE does not stop the test, so each fault is shown with its position and the caller
    // still gets the model.
    for (const FDiagnostic& Diagnostic : Diagnostics.GetEntries())
    {
        ADD_FAILURE() << Diagnostic.ToString();
    }
    return Model;
}

// Drops the model and returns the diagnostics as text, in the order they were reported, so a test
// can compare wording, position, order and number at once.
std::vector<std::string> Errors(const std::string& Text)
{
    FDiagnostics Diagnostics;
    Parse(Text, Diagnostics);
    std::vector<std::string> Lines;
    for (const FDiagnostic& Diagnostic : Diagnostics.GetEntries())
    {
        Lines.push_back(Diagnostic.ToString());
    }
    return Lines;
}

/// A class holding the given members, for function and constructor cases.
std::string InClass(const std::string& Members)
{
    return "UCLASS()\nclass UHolder : public UObject\n{\n    GENERATED_BODY()\npublic:\n" +
           Members + "\n};\n";
}

// Returns a reference into Model, so the model has to outlive it and must not be a temporary. The
// size checks do not stop the test, but at() throws on an empty list where an index would read out
// of bounds.
const FFunctionDecl& OnlyFunction(const FHeaderModel& Model)
{
    EXPECT_EQ(Model.Classes.size(), 1u);
    EXPECT_EQ(Model.Classes.at(0).Functions.size(), 1u);
    return Model.Classes.at(0).Functions.at(0);
}

// Keeps a missing key apart from an empty value. The difference matters because an entry without a
// value, such as Hidden, is stored as an empty string.
std::string MetaOf(const FMetaData& Meta, const std::string& Key)
{
    const auto Found = Meta.find(Key);
    return Found == Meta.end() ? "<absent>" : Found->second;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Enums
// ---------------------------------------------------------------------------------------------

TEST(HeaderParserTest, EnumClassRecordsEnumeratorsAndTheirMetadata)
{
    const FHeaderModel Model = ParseClean(R"(
UENUM(BlueprintType)
enum class EJSONDirectoryType : uint8
{
    E_gd UMETA(DisplayName = "Game directory"),
    E_ad = 4 UMETA(DisplayName = "Absolute, \"quoted\" directory", Hidden),
    E_last = (E_ad + 1) << 1
};
)");
    ASSERT_EQ(Model.Enums.size(), 1u);
    const FEnumDecl& Enum = Model.Enums[0];
    EXPECT_EQ(Enum.Name, "EJSONDirectoryType");
    EXPECT_TRUE(Enum.bEnumClass);
    EXPECT_EQ(Enum.UnderlyingType, "uint8");
    EXPECT_EQ(Enum.UnderlyingKind, ETypeKind::Byte);
    ASSERT_EQ(Enum.Enumerators.size(), 3u);
    // The initializer (E_ad + 1) << 1 has to be read past as a whole, without ending the
    // enumerator early or yielding another one.
    EXPECT_EQ(Enum.Enumerators[2].Name, "E_last");
    // The whole map is compared, so an unexpected entry fails too. Enumerator entries share the
    // enum's map under keys prefixed with the enumerator, and an enum class adds its own name to
    // the value: E_gd.Name gives EJSONDirectoryType::E_gd. The comma and the escaped quotes inside
    // a display name belong to the text.
    const FMetaData Expected{
        {"BlueprintType", "true"},
        {"E_ad.DisplayName", "Absolute, \"quoted\" directory"},
        {"E_ad.Hidden", ""},
        {"E_ad.Name", "EJSONDirectoryType::E_ad"},
        {"E_gd.DisplayName", "Game directory"},
        {"E_gd.Name", "EJSONDirectoryType::E_gd"},
        {"E_last.Name", "EJSONDirectoryType::E_last"},
        {"ModuleRelativePath", "Public/Test.h"},
    };
    EXPECT_EQ(Enum.Meta, Expected);
}

TEST(HeaderParserTest, UnscopedEnumRegistersBareEnumeratorNames)
{
    const FHeaderModel Model = ParseClean("UENUM()\nenum EOldStyle : int32 { First, Second, };\n");
    ASSERT_EQ(Model.Enums.size(), 1u);
    EXPECT_FALSE(Model.Enums[0].bEnumClass);
    EXPECT_EQ(Model.Enums[0].UnderlyingKind, ETypeKind::Int32);
    // An unscoped enum gives the plain name, not EOldStyle::Second.
    EXPECT_EQ(MetaOf(Model.Enums[0].Meta, "Second.Name"), "Second");
    // A specifier that was not given leaves no entry at all, rather than one that says false.
    EXPECT_EQ(MetaOf(Model.Enums[0].Meta, "BlueprintType"), "<absent>");
}

// ---------------------------------------------------------------------------------------------
// Struct members
// ---------------------------------------------------------------------------------------------

struct FMemberCase
{
    const char* Declaration;
    ETypeKind Kind;
    // The type as written, but without a leading class keyword and without array bounds, which go
    // to ArrayDim.
    const char* CppType;
    // The struct, enum or class that the type refers to; empty for built-in types and containers.
    const char* TypeName;
    // Kinds of the template arguments of a container; for a map the key comes first, then the
    // value.
    std::vector<ETypeKind> Inner;
    int32 ArrayDim = 1;
    bool bBitField = false;
};

TEST(HeaderParserTest, MemberTypesGiveTheirKinds)
{
    // Some kinds differ from what the spelling suggests. A plain uint8 is a Byte, but a one-bit
    // uint8 or uint32 is a Bool that keeps its written type. UClass* counts as Class with UObject
    // as its type name, the same form as TSubclassOf<UStruct> with UStruct, while other object
    // pointers are Object. Initializers, whether = value or {}, leave the type unchanged.
    const std::vector<FMemberCase> Cases{
        {"bool bValue;", ETypeKind::Bool, "bool", "", {}},
        {"uint8 Byte;", ETypeKind::Byte, "uint8", "", {}},
        {"int8 Small;", ETypeKind::Int8, "int8", "", {}},
        {"int16 Short;", ETypeKind::Int16, "int16", "", {}},
        {"int32 Int;", ETypeKind::Int32, "int32", "", {}},
        {"int64 Long;", ETypeKind::Int64, "int64", "", {}},
        {"uint16 UShort;", ETypeKind::UInt16, "uint16", "", {}},
        {"uint32 UInt;", ETypeKind::UInt32, "uint32", "", {}},
        {"uint64 ULong;", ETypeKind::UInt64, "uint64", "", {}},
        {"float Float;", ETypeKind::Float, "float", "", {}},
        {"double Double;", ETypeKind::Double, "double", "", {}},
        {"FName Name;", ETypeKind::Name, "FName", "", {}},
        {"FText Text;", ETypeKind::Text, "FText", "", {}},
        {"FString String = TEXT(\"x\");", ETypeKind::String, "FString", "", {}},
        {"TArray<int32> Array;", ETypeKind::Array, "TArray<int32>", "", {ETypeKind::Int32}},
        {"TSet<FName> Set;", ETypeKind::Set, "TSet<FName>", "", {ETypeKind::Name}},
        {"TMap<FString, TArray<int32>> Map;",
         ETypeKind::Map,
         "TMap<FString, TArray<int32>>",
         "",
         {ETypeKind::String, ETypeKind::Array}},
        {"FVector Location{};", ETypeKind::Struct, "FVector", "FVector", {}},
        {"EJsonDataType Kind = EJsonDataType::E_Bool;",
         ETypeKind::Enum,
         "EJsonDataType",
         "EJsonDataType",
         {}},
        {"TEnumAsByte<EOldStyle> Old;",
         ETypeKind::EnumAsByte,
         "TEnumAsByte<EOldStyle>",
         "EOldStyle",
         {}},
        {"uint8 bFlag : 1;", ETypeKind::Bool, "uint8", "", {}, 1, true},
        {"uint32 bWide : 1;", ETypeKind::Bool, "uint32", "", {}, 1, true},
        {"int32 Values[3];", ETypeKind::Int32, "int32", "", {}, 3},
        {"UObject* Object = nullptr;", ETypeKind::Object, "UObject*", "UObject", {}},
        {"class UStruct* Elaborated;", ETypeKind::Object, "UStruct*", "UStruct", {}},
        {"UClass* Class;", ETypeKind::Class, "UClass*", "UObject", {}},
        {"TSubclassOf<UStruct> Sub;", ETypeKind::Class, "TSubclassOf<UStruct>", "UStruct", {}},
        {"TSoftObjectPtr<UObject> Soft;",
         ETypeKind::SoftObject,
         "TSoftObjectPtr<UObject>",
         "UObject",
         {}},
    };
    for (const FMemberCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Declaration);
        // Each case gets a header of its own, so a declaration that fails to parse cannot disturb
        // the next one.
        const FHeaderModel Model =
            ParseClean(std::string("USTRUCT()\nstruct FHolder\n{\n") +
                       "    GENERATED_BODY()\n    UPROPERTY()\n    " + Case.Declaration + "\n};\n");
        ASSERT_EQ(Model.Structs.size(), 1u);
        ASSERT_EQ(Model.Structs[0].Properties.size(), 1u);
        const FPropertyDecl& Property = Model.Structs[0].Properties[0];
        EXPECT_EQ(Property.Type.Kind, Case.Kind);
        EXPECT_EQ(Property.Type.CppType, Case.CppType);
        EXPECT_EQ(Property.Type.TypeName, Case.TypeName);
        std::vector<ETypeKind> Inner;
        // One level is collected: TMap<FString, TArray<int32>> gives String and Array, and the
        // int32 inside the array is not looked at.
        for (const FTypeRef& Element : Property.Type.Inner)
        {
            Inner.push_back(Element.Kind);
        }
        EXPECT_EQ(Inner, Case.Inner);
        EXPECT_EQ(Property.ArrayDim, Case.ArrayDim);
        EXPECT_EQ(Property.bBitField, Case.bBitField);
    }
}

TEST(HeaderParserTest, StructKeepsMembersInOrderAndSkipsPlainCode)
{
    // The header surrounds three reflected members with code the parser has to pass over:
    // UPROPERTY inside a macro definition and inside a string, an unannotated template member, a
    // nested struct, a function body with inner braces, and a template specialization after the
    // type. A brace miscounted in any of them would lose members or give faults.
    const FHeaderModel Model = ParseClean(R"(#pragma once
#include "Test.generated.h"
#define NOT_A_UPROPERTY UPROPERTY()

static_assert(sizeof(int) == 4, "UPROPERTY in a string is text");

USTRUCT(BlueprintType, meta = (Atomic))
struct TESTMODULE_API FOrdered : public FBase
{
    GENERATED_BODY()

    /// Not reflected: no annotation.
    TArray<TSharedPtr<FJsonValue>> Plain;
    struct FNested { int32 Inner; };
    void Helper() const { if (Plain.Num() > 0) { return; } }

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Numbers")
    int32 First = 1;
    UPROPERTY() TMap<FString, float> Second;
    UPROPERTY() uint8 bThird : 1;
};

template <>
struct TCanBitwiseRelocate<FOrdered> { static constexpr bool Value = true; };
)");
    ASSERT_EQ(Model.Structs.size(), 1u);
    const FStructDecl& Struct = Model.Structs[0];
    EXPECT_EQ(Struct.Name, "FOrdered");
    EXPECT_EQ(Struct.SuperName, "FBase");
    EXPECT_EQ(Struct.ApiMacro, "TESTMODULE_API");
    EXPECT_EQ(Struct.GeneratedBodyLine, 10);
    EXPECT_EQ(Struct.GeneratedBodyAccess, EAccess::Public);
    ASSERT_EQ(Struct.Properties.size(), 3u);
    EXPECT_EQ(Struct.Properties[0].Name, "First");
    // Category takes a value and is stored as metadata, so it is missing from this list.
    EXPECT_EQ(Struct.Properties[0].Specifiers,
              (std::vector<std::string>{"EditAnywhere", "BlueprintReadWrite"}));
    EXPECT_EQ(Struct.Properties[0].Meta,
              (FMetaData{{"Category", "Numbers"}, {"ModuleRelativePath", "Public/Test.h"}}));
    EXPECT_EQ(Struct.Properties[1].Name, "Second");
    EXPECT_EQ(Struct.Properties[2].Name, "bThird");
    // BlueprintType from the specifier list is stored as "true", whereas Atomic, a bare key inside
    // meta, is stored empty.
    EXPECT_EQ(Struct.Meta, (FMetaData{{"Atomic", ""},
                                      {"BlueprintType", "true"},
                                      {"ModuleRelativePath", "Public/Test.h"}}));
}

TEST(HeaderParserTest, NoExportMirrorNeedsNoGeneratedBody)
{
    const FHeaderModel Model = ParseClean(R"(
USTRUCT(noexport)
struct FVector
{
    UPROPERTY() float X;
    UPROPERTY() float Y;
    UPROPERTY() float Z;
};
)");
    ASSERT_EQ(Model.Structs.size(), 1u);
    EXPECT_TRUE(Model.Structs[0].bNoExport);
    // Zero means that there is no GENERATED_BODY, as real lines start at 1. Without noexport its
    // absence is an error.
    EXPECT_EQ(Model.Structs[0].GeneratedBodyLine, 0);
    EXPECT_EQ(Model.Structs[0].Properties.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Classes and functions
// ---------------------------------------------------------------------------------------------

TEST(HeaderParserTest, ClassRecordsBaseConstructorsAccessAndMetadata)
{
    const FHeaderModel Model = ParseClean(R"(
UCLASS(Config = Game)
class TESTMODULE_API ULibrary : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

    UFUNCTION()
    static void Hidden();

public:
    explicit ULibrary(const FObjectInitializer& ObjectInitializer);
    ~ULibrary();
    DECLARE_FUNCTION(execCustom);

protected:
    UFUNCTION(BlueprintCallable)
    int32 Member(int32 Value) const;
};
)");
    ASSERT_EQ(Model.Classes.size(), 1u);
    const FClassDecl& Class = Model.Classes[0];
    EXPECT_EQ(Class.Name, "ULibrary");
    EXPECT_EQ(Class.SuperName, "UBlueprintFunctionLibrary");
    EXPECT_EQ(Class.ApiMacro, "TESTMODULE_API");
    EXPECT_EQ(Class.ConfigName, "Game");
    // The macro stands before any access label, so it has the default access of a class, which is
    // private; for a struct the same position gives public.
    EXPECT_EQ(Class.GeneratedBodyAccess, EAccess::Private);
    EXPECT_TRUE(Class.bDeclaresObjectConstructor);
    EXPECT_FALSE(Class.bDeclaresVTableHelperConstructor);
    // Config goes to ConfigName and leaves no metadata entry. A class has IncludePath in addition
    // to the path that functions and structs carry.
    EXPECT_EQ(Class.Meta,
              (FMetaData{{"IncludePath", "Test.h"}, {"ModuleRelativePath", "Public/Test.h"}}));
    // Only members marked UFUNCTION are listed, so the constructor, the destructor and
    // DECLARE_FUNCTION add nothing here.
    ASSERT_EQ(Class.Functions.size(), 2u);
    EXPECT_EQ(Class.Functions[0].Access, EAccess::Private);
    EXPECT_TRUE(Class.Functions[0].bStatic);
    EXPECT_FALSE(Class.Functions[0].bBlueprintCallable);
    EXPECT_EQ(Class.Functions[0].Meta, (FMetaData{{"ModuleRelativePath", "Public/Test.h"}}));
    EXPECT_EQ(Class.Functions[1].Access, EAccess::Protected);
    EXPECT_FALSE(Class.Functions[1].bStatic);
    EXPECT_TRUE(Class.Functions[1].bConst);
    // The result is optional and has to be present before it is dereferenced. It has no name in
    // the source and is given the name ReturnValue.
    ASSERT_TRUE(Class.Functions[1].Return);
    EXPECT_EQ(Class.Functions[1].Return->Name, "ReturnValue");
    EXPECT_EQ(Class.Functions[1].Return->Type.Kind, ETypeKind::Int32);
}

TEST(HeaderParserTest, HotReloadConstructorIsToldApart)
{
    // The parameter type decides which constructor flag is set. UHolder2 begins with the class
    // name, yet it is an ordinary function and must set neither flag.
    const FHeaderModel Model =
        ParseClean(InClass("    UHolder(FVTableHelper& Helper);\n    void UHolder2();"));
    ASSERT_EQ(Model.Classes.size(), 1u);
    EXPECT_TRUE(Model.Classes[0].bDeclaresVTableHelperConstructor);
    EXPECT_FALSE(Model.Classes[0].bDeclaresObjectConstructor);
}

TEST(HeaderParserTest, ParametersKeepConstReferencesTemplatesAndDefaults)
{
    // The raw string needs its own delimiter, h, because the default value "a, (b)" contains a
    // closing parenthesis followed by a quote, which would end a plain raw string there.
    const FHeaderModel Model = ParseClean(InClass(R"h(
    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FString Convert(bool& successful, const FSJsonObject JSONObject,
                           const TMap<FString, TArray<int32>>& Lookup, const int32 index,
                           bool removeLineBreaks = true, FString Separator = TEXT("a, (b)"),
                           int32 Count = -1, float Scale = FMath::Max(1.0f, 2.0f),
                           EJsonDataType Kind = EJsonDataType::E_Bool, UStruct* Struct = nullptr);
)h"));
    const FFunctionDecl& Function = OnlyFunction(Model);
    EXPECT_EQ(Function.Name, "Convert");
    ASSERT_TRUE(Function.Return);
    EXPECT_EQ(Function.Return->Type.Kind, ETypeKind::String);

    struct FParamCase
    {
        const char* Name;
        const char* CppType;
        bool bConst;
        bool bReference;
        const char* Default; // null: none
    };
    // CppType leaves out const and the reference sign, which have flags of their own. Commas
    // inside template arguments, calls and strings do not split the parameter list. TEXT(...) is
    // reduced to the string it holds, while other defaults are joined from their tokens, so the
    // space in FMath::Max(1.0f, 2.0f) is gone.
    const std::vector<FParamCase> Expected{
        {"successful", "bool", false, true, nullptr},
        {"JSONObject", "FSJsonObject", true, false, nullptr},
        {"Lookup", "TMap<FString, TArray<int32>>", true, true, nullptr},
        {"index", "int32", true, false, nullptr},
        {"removeLineBreaks", "bool", false, false, "true"},
        {"Separator", "FString", false, false, "a, (b)"},
        {"Count", "int32", false, false, "-1"},
        {"Scale", "float", false, false, "FMath::Max(1.0f,2.0f)"},
        {"Kind", "EJsonDataType", false, false, "EJsonDataType::E_Bool"},
        {"Struct", "UStruct*", false, false, "nullptr"},
    };
    ASSERT_EQ(Function.Params.size(), Expected.size());
    for (size_t Index = 0; Index < Expected.size(); ++Index)
    {
        const FParamCase& Case = Expected[Index];
        const FPropertyDecl& Param = Function.Params[Index];
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Param.Name, Case.Name);
        EXPECT_EQ(Param.Type.CppType, Case.CppType);
        EXPECT_EQ(Param.bConst, Case.bConst);
        EXPECT_EQ(Param.bReference, Case.bReference);
        EXPECT_EQ(Param.Default.value_or("<none>"), Case.Default ? Case.Default : "<none>");
        // Each default is also kept in the metadata of the function, for example CPP_Default_Count
        // with the value -1; a parameter without one must leave no key.
        EXPECT_EQ(MetaOf(Function.Meta, std::string("CPP_Default_") + Case.Name),
                  Case.Default ? Case.Default : "<absent>");
        // Only a const parameter taken by value is a native const one.
        EXPECT_EQ(MetaOf(Param.Meta, "NativeConst"),
                  Case.bConst && !Case.bReference ? "" : "<absent>");
    }
}

TEST(HeaderParserTest, FunctionSpecifiersGiveFlagsAndMetadata)
{
    struct FCase
    {
        const char* Annotation;
        bool bCallable;
        bool bPure;
        bool bCustomThunk;
        FMetaData Meta; // besides ModuleRelativePath
    };
    // BlueprintPure makes a function callable as well, without BlueprintCallable being given.
    // CustomThunk sets the flag both as a specifier and as a metadata entry with the value "true".
    // In the last row it is false: the flag stays off, but the entry is still recorded, and its
    // value is accepted without quotes.
    const std::vector<FCase> Cases{
        {"UFUNCTION()", false, false, false, {}},
        {"UFUNCTION(BlueprintCallable, Category = \"JSON|File\")",
         true,
         false,
         false,
         {{"Category", "JSON|File"}}},
        {"UFUNCTION(BlueprintPure, Category = \"JSON|Make\")",
         true,
         true,
         false,
         {{"Category", "JSON|Make"}}},
        {"UFUNCTION(BlueprintCallable, CustomThunk, Category = \"JSON\", meta = "
         "(CustomStructureParam = \"Struct\"))",
         true,
         false,
         true,
         {{"Category", "JSON"}, {"CustomStructureParam", "Struct"}, {"CustomThunk", "true"}}},
        {"UFUNCTION(BlueprintCallable, meta = (AutoCreateRefTerm = \"A,B\", CustomThunk = "
         "\"true\", CustomStructureParam = \"Struct\"))",
         true,
         false,
         true,
         {{"AutoCreateRefTerm", "A,B"},
          {"CustomStructureParam", "Struct"},
          {"CustomThunk", "true"}}},
        {"UFUNCTION(meta = (DisplayName = \"Shown\", CustomThunk = false))",
         false,
         false,
         false,
         {{"CustomThunk", "false"}, {"DisplayName", "Shown"}}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Annotation);
        const FHeaderModel Model =
            ParseClean(InClass(std::string("    ") + Case.Annotation + "\n    static void F();"));
        const FFunctionDecl& Function = OnlyFunction(Model);
        EXPECT_EQ(Function.bBlueprintCallable, Case.bCallable);
        EXPECT_EQ(Function.bBlueprintPure, Case.bPure);
        EXPECT_EQ(Function.bCustomThunk, Case.bCustomThunk);
        // The path is added to a copy, and the maps are then compared whole, so metadata that no
        // row names is a failure.
        FMetaData Expected = Case.Meta;
        Expected["ModuleRelativePath"] = "Public/Test.h";
        EXPECT_EQ(Function.Meta, Expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Doc comments: ToolTip and Comment
// ---------------------------------------------------------------------------------------------

TEST(HeaderParserTest, DocCommentGivesToolTipAndKeepsItsFormAsComment)
{
    struct FCase
    {
        const char* Name;
        std::string Comment; // written right before the UFUNCTION line
        const char* ToolTip; // null: no tooltip and no comment
        std::string ExpectedComment;
    };
    // The doubled backslashes put a real backslash and a letter into the header text, which must
    // reach the tooltip as they are and not turn into line breaks or tabs.
    const std::string Block = "/**\n\t * Create a JSON String.\n\t * @param removeLineBreaks "
                              "removes \\r, \\n and \\t\n\t *\t@param x  tabbed\n\t */";
    // The tooltip loses comment marks and leading indentation but keeps spacing within a line, as
    // in the two blanks before "tabbed". Comment keeps the source form, marks and tabs included.
    // Only the comment directly above the annotation counts: a blank line or a preprocessor line
    // in between cuts it off, and of two comments the nearer one is taken.
    const std::vector<FCase> Cases{
        {"block with tabs and backslash text", Block,
         "Create a JSON String.\n@param removeLineBreaks removes \\r, \\n and \\t\n@param x  "
         "tabbed",
         Block},
        {"one-line block", "/** add elements to tmap */", "add elements to tmap",
         "/** add elements to tmap */"},
        {"line comments", "// First line.\n\t//   Second line.", "First line.\nSecond line.",
         "// First line.\n\t//   Second line."},
        {"the later of two comments", "// clang-format off\n/** json stuff */", "json stuff",
         "/** json stuff */"},
        {"line comments split by a blank line", "// Old.\n\n// New.", "New.", "// New."},
        {"comment apart from the declaration", "/** Section. */\n", nullptr, ""},
        {"preprocessor line in between", "/** Guarded. */\n#if 1", nullptr, ""},
        {"empty comment", "/** */", nullptr, ""},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The line break added here ends the line of the comment. A comment text that ends in a
        // break of its own therefore leaves a blank line before UFUNCTION, which is what detaches
        // the "Section." case.
        const FHeaderModel Model = ParseClean(
            InClass(Case.Comment + "\n    UFUNCTION(BlueprintCallable)\n    static void F();"));
        const FFunctionDecl& Function = OnlyFunction(Model);
        EXPECT_EQ(MetaOf(Function.Meta, "ToolTip"), Case.ToolTip ? Case.ToolTip : "<absent>");
        EXPECT_EQ(MetaOf(Function.Meta, "Comment"),
                  Case.ToolTip ? Case.ExpectedComment : "<absent>");
    }
}

TEST(HeaderParserTest, TrailingCommentDocumentsNothing)
{
    // The first comment is on the line directly above UFUNCTION, where a doc comment would be, but
    // code precedes it on that line, so it belongs to Plain. The one after F comes too late to
    // count.
    const FHeaderModel Model = ParseClean(InClass(
        "    void Plain(); // about Plain\n    UFUNCTION()\n    static void F(); // about F"));
    EXPECT_EQ(MetaOf(OnlyFunction(Model).Meta, "ToolTip"), "<absent>");
}

TEST(HeaderParserTest, WindowsLineEndsReadAsLineFeeds)
{
    const FHeaderModel Model =
        ParseClean("UCLASS()\r\nclass UHolder : public UObject\r\n{\r\n    GENERATED_BODY()\r\n"
                   "    /**\r\n     * One.\r\n     * Two.\r\n     */\r\n    UFUNCTION()\r\n"
                   "    static void F();\r\n};\r\n");
    const FFunctionDecl& Function = OnlyFunction(Model);
    EXPECT_EQ(MetaOf(Function.Meta, "ToolTip"), "One.\nTwo.");
    EXPECT_EQ(MetaOf(Function.Meta, "Comment"), "/**\n     * One.\n     * Two.\n     */");
    EXPECT_EQ(Model.Classes[0].GeneratedBodyLine, 4);
}

TEST(HeaderParserTest, DocCommentDocumentsTypesAndMembersToo)
{
    const FHeaderModel Model = ParseClean(R"(// File header, not a type's comment.
#pragma once

/** A documented struct. */
USTRUCT()
struct FDocumented
{
    GENERATED_BODY()
    // The count.
    UPROPERTY()
    int32 Count;
};
)");
    ASSERT_EQ(Model.Structs.size(), 1u);
    EXPECT_EQ(MetaOf(Model.Structs[0].Meta, "ToolTip"), "A documented struct.");
    EXPECT_EQ(MetaOf(Model.Structs[0].Properties.at(0).Meta, "ToolTip"), "The count.");
    EXPECT_EQ(MetaOf(Model.Structs[0].Properties.at(0).Meta, "Comment"), "// The count.");
}

// ---------------------------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------------------------

TEST(HeaderParserTest, MalformedDeclarationsAreReportedWithTheirPosition)
{
    struct FCase
    {
        const char* Name;
        std::string Text;
        std::string Expected; // the one diagnostic
    };
    const std::string Struct = "USTRUCT()\nstruct FS\n{\n    GENERATED_BODY()\n";
    // Positions are line and column, both counted from 1. In "    UFUNCTION(" four blanks and nine
    // letters come before the parenthesis, which gives column 14. An unclosed parenthesis is
    // reported where it opens and a missing body macro at the type name. Where another token was
    // expected, the position is that of the token found instead, so UFUNCTION(meta = (A = ))
    // points at the parenthesis in column 27.
    const std::vector<FCase> Cases{
        {"missing GENERATED_BODY", "USTRUCT()\nstruct FS\n{\n    UPROPERTY() int32 X;\n};\n",
         "Test.h:2:8: error: 'FS' has no GENERATED_BODY()"},
        {"missing GENERATED_BODY in a class", "UCLASS()\nclass UC : public UObject\n{\n};\n",
         "Test.h:2:7: error: 'UC' has no GENERATED_BODY()"},
        {"unclosed specifier list",
         InClass("    UFUNCTION(BlueprintCallable, meta = (A = \"b\")\n    static void F();"),
         "Test.h:6:14: error: unbalanced parentheses: '(' is not closed"},
        {"unclosed parameter list", InClass("    UFUNCTION()\n    static void F(int32 A;"),
         "Test.h:7:18: error: unbalanced parentheses: '(' is not closed"},
        {"unclosed template argument",
         InClass("    UFUNCTION()\n    static void F(TArray<int32 A);"),
         "Test.h:7:32: error: expected '>' to close TArray, found 'A'"},
        {"unknown member type", Struct + "    UPROPERTY() int Count;\n};\n",
         "Test.h:5:17: error: unknown type 'int'"},
        {"unknown parameter type", InClass("    UFUNCTION()\n    static void F(std::string S);"),
         "Test.h:7:19: error: unknown type 'std'"},
        {"unknown template", Struct + "    UPROPERTY() TList<int32> Items;\n};\n",
         "Test.h:5:17: error: unknown type 'TList'"},
        {"object by value", Struct + "    UPROPERTY() UObject Object;\n};\n",
         "Test.h:5:25: error: expected '*' after 'UObject': objects are reflected through "
         "pointers only"},
        {"pointer to a number", Struct + "    UPROPERTY() int32* Count;\n};\n",
         "Test.h:5:22: error: pointers to 'int32' are not reflected"},
        {"meta without parentheses",
         InClass("    UFUNCTION(meta = DisplayName = \"x\")\n    static void F();"),
         "Test.h:6:22: error: expected '(' after 'meta =', found 'DisplayName'"},
        {"meta without '='", InClass("    UFUNCTION(meta (A))\n    static void F();"),
         "Test.h:6:20: error: expected '=' after 'meta', found '('"},
        {"meta entry without key", InClass("    UFUNCTION(meta = (= \"x\"))\n    static void F();"),
         "Test.h:6:23: error: expected a metadata key, found '='"},
        {"meta entry without value", InClass("    UFUNCTION(meta = (A = ))\n    static void F();"),
         "Test.h:6:27: error: expected a value after '=', found ')'"},
        {"meta entries without comma",
         InClass("    UFUNCTION(meta = (A \"x\"))\n    static void F();"),
         "Test.h:6:25: error: expected ',' between metadata entries, found '\"x\"'"},
        {"UMETA entry without value",
         "UENUM()\nenum class E : uint8\n{\n    A UMETA(DisplayName =)\n};\n",
         "Test.h:4:26: error: expected a value after '=', found ')'"},
        {"unknown specifier", InClass("    UFUNCTION(BlueprintCallabel)\n    static void F();"),
         "Test.h:6:15: error: unknown UFUNCTION specifier 'BlueprintCallabel'"},
        {"specifier without its value", InClass("    UFUNCTION(Category)\n    static void F();"),
         "Test.h:6:15: error: 'Category' needs a value"},
        {"specifier with a value it does not take",
         InClass("    UFUNCTION(BlueprintPure = true)\n    static void F();"),
         "Test.h:6:15: error: 'BlueprintPure' takes no value"},
        {"enum without underlying type", "UENUM()\nenum class E\n{\n    A\n};\n",
         "Test.h:3:1: error: enum 'E' needs an underlying type, as in 'enum class E : uint8'"},
        {"enum over a float", "UENUM()\nenum class E : float { A };\n",
         "Test.h:2:16: error: the underlying type of enum 'E' must be an integer type, found "
         "'float'"},
        {"wide bit-field", Struct + "    UPROPERTY() uint8 bFlag : 2;\n};\n",
         "Test.h:5:17: error: bit-field 'bFlag' is not reflected: only one-bit uint8, uint32 or "
         "bool fields are"},
        {"fixed array of unknown size", Struct + "    UPROPERTY() int32 Values[Count];\n};\n",
         "Test.h:5:30: error: the size of fixed array 'Values' must be a positive number, found "
         "'Count'"},
        {"soft reference parameter",
         InClass("    UFUNCTION()\n    static void F(TSoftObjectPtr<UObject> Soft);"),
         "Test.h:7:19: error: 'TSoftObjectPtr<UObject>' cannot be a UFUNCTION parameter or "
         "result"},
        {"reference result", InClass("    UFUNCTION()\n    static FString& F();"),
         "Test.h:7:12: error: a UFUNCTION cannot return a reference"},
        {"parameter without a name", InClass("    UFUNCTION()\n    static void F(int32);"),
         "Test.h:7:24: error: expected a parameter name, found ')'"},
        {"UFUNCTION in a struct", Struct + "    UFUNCTION() void F();\n};\n",
         "Test.h:5:5: error: UFUNCTION is not allowed in a USTRUCT"},
        {"UPROPERTY outside a type", "UPROPERTY() int32 Loose;\n",
         "Test.h:1:1: error: UPROPERTY outside a USTRUCT or UCLASS"},
        {"UCLASS without a base", "UCLASS()\nclass UC\n{\n    GENERATED_BODY()\n};\n",
         "Test.h:3:1: error: UCLASS 'UC' must derive from a class"},
        {"second GENERATED_BODY", Struct + "    GENERATED_BODY()\n};\n",
         "Test.h:5:5: error: second GENERATED_BODY() in 'FS'"},
        {"unclosed struct body", Struct + "    UPROPERTY() int32 X;\n",
         "Test.h:2:8: error: expected '}' to close 'FS'"},
        {"unterminated comment", "/** never closed\nUENUM()\n",
         "Test.h:1:1: error: unterminated "
         "comment"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The list must hold exactly one entry, so recovery after a fault is tested too: a second
        // message caused by the first would fail the case.
        EXPECT_EQ(Errors(Case.Text), std::vector<std::string>{Case.Expected});
    }
}

// The string fault comes first although it is further right, at column 26 against 14, so the order
// of the list is not the order of positions.
TEST(HeaderParserTest, UnterminatedStringEndsAtTheLineEnd)
{
    // The literal swallows the rest of its line, ')' included, so the list is unclosed too.
    EXPECT_EQ(Errors(InClass("    UFUNCTION(Category = \"JSON)\n    static void F();")),
              (std::vector<std::string>{
                  "Test.h:6:26: error: unterminated string literal",
                  "Test.h:6:14: error: unbalanced parentheses: '(' is not closed",
              }));
}

TEST(HeaderParserTest, EveryFaultIsReportedAndGoodDeclarationsStillParse)
{
    // Calls Parse directly because both results are needed, the faults and what is left of the
    // model.
    FDiagnostics Diagnostics;
    const FHeaderModel Model = Parse(R"(
UENUM()
enum class EGood : uint8 { A, B };

USTRUCT()
struct FBroken
{
    UPROPERTY() int Count;
    UPROPERTY() int32 Kept;
};

UCLASS()
class UHolder : public UObject
{
    GENERATED_BODY()
public:
    UFUNCTION(BlueprintCallable, meta = (A = ))
    static void First();

    UFUNCTION(BlueprintCallable)
    static void Good(int32 Value);

    UFUNCTION(BlueprintCallable)
    static void Third(FString Text;

    UFUNCTION(BlueprintPure)
    static int32 AlsoGood();
};
)",
                                     Diagnostics);
    std::vector<std::string> Lines;
    for (const FDiagnostic& Diagnostic : Diagnostics.GetEntries())
    {
        Lines.push_back(Diagnostic.ToString());
    }
    EXPECT_EQ(Lines, (std::vector<std::string>{
                         "Test.h:8:17: error: unknown type 'int'",
                         "Test.h:6:8: error: 'FBroken' has no GENERATED_BODY()",
                         "Test.h:17:46: error: expected a value after '=', found ')'",
                         "Test.h:24:22: error: unbalanced parentheses: '(' is not closed",
                     }));
    ASSERT_EQ(Model.Enums.size(), 1u);
    ASSERT_EQ(Model.Structs.size(), 1u);
    // A fault costs only the declaration it is in. FBroken stays in the model without its macro,
    // Count is dropped for its unknown type, and Kept remains.
    ASSERT_EQ(Model.Structs[0].Properties.size(), 1u);
    EXPECT_EQ(Model.Structs[0].Properties[0].Name, "Kept");
    ASSERT_EQ(Model.Classes.size(), 1u);
    std::vector<std::string> Functions;
    for (const FFunctionDecl& Function : Model.Classes[0].Functions)
    {
        Functions.push_back(Function.Name);
    }
    // First and Third are dropped for their faults. The unclosed list of Third must not swallow
    // what follows, or AlsoGood would be missing.
    EXPECT_EQ(Functions, (std::vector<std::string>{"Good", "AlsoGood"}));
}

TEST(HeaderParserTest, ToolTipFromCommentStripsMarkersAndIndentation)
{
    // The second argument is true for block comments and false for line comments. Blank lines at
    // the start and end are removed and those in between kept, so A and B stay one blank line
    // apart. Rows of extra stars or slashes count as marks, and the blank after a mark is
    // optional.
    EXPECT_EQ(ToolTipFromComment("/**\n *\n * Text  \n *\n *\n */", true), "Text");
    EXPECT_EQ(ToolTipFromComment("/*** Banner ***/", true), "Banner");
    EXPECT_EQ(ToolTipFromComment("/** A\n *\n * B */", true), "A\n\nB");
    EXPECT_EQ(ToolTipFromComment("/// Three slashes\n//No space", false),
              "Three slashes\nNo space");
}

TEST(HeaderParserDelegates, ADelegateDeclarationGivesItsParametersAndLines)
{
    const FHeaderModel Model =
        ParseClean("DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDone, const FString&, Text,\n"
                   "    TArray<int32>, Values);\n" +
                   InClass("UPROPERTY(BlueprintAssignable)\nFOnDone OnDone;"));
    ASSERT_EQ(Model.Delegates.size(), 1u);
    const FDelegateDecl& Delegate = Model.Delegates[0];
    EXPECT_EQ(Delegate.Name, "FOnDone");
    // The declaration spans two lines, and both ends are recorded, so LastLine is the line of the
    // closing parenthesis.
    EXPECT_EQ(Delegate.FirstLine, 1);
    EXPECT_EQ(Delegate.LastLine, 2);
    ASSERT_EQ(Delegate.Params.size(), 2u);
    EXPECT_EQ(Delegate.Params[0].Name, "Text");
    // The macro argument const FString& is taken apart into the two flags, as for function
    // parameters.
    EXPECT_TRUE(Delegate.Params[0].bConst && Delegate.Params[0].bReference);
    EXPECT_EQ(Delegate.Params[1].Type.CppType, "TArray<int32>");
    // FOnDone is no built-in type; the parser knows it from the delegate declared earlier in the
    // same text.
    EXPECT_EQ(Model.Classes.at(0).Properties.at(0).Type.Kind, ETypeKind::MulticastDelegate);
}

TEST(HeaderParserDelegates, AParameterCountThatDisagreesWithTheMacroIsAnError)
{
    // TwoParams calls for two pairs of type and name, but one pair is given.
    const std::vector<std::string> Found =
        Errors("DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDone, int32, A);\n");
    ASSERT_EQ(Found.size(), 1u);
    // Looks for part of the message only, so the reported position is not fixed by this test.
    EXPECT_NE(Found[0].find("takes 2 parameters, found 1"), std::string::npos) << Found[0];
}
