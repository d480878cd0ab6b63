// What the library header registers, as graphs and the script VM see it: the two enums, the two
// opaque structs, the class, and all reflected functions with their kinds, categories, parameter
// names, order, directions, types and metadata. Graphs bind pins by these names, so every
// spelling is checked exactly.

#include "TesselBPLibrary.h"
#include "StringTestUtils.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using TesselTest::ToUTF8;

namespace
{
// Compares what UTesselBPLibrary, its two enums and its two structs register with the engine
// against literal tables. Catalogue is the main table: one test matches it against the function
// count and each function's flags, category and pins, another derives the expected thunk order
// from it, and a third uses it to pair comments with tooltips. The helpers reduce flags, types and
// metadata to short strings or an EKind, so that a mismatch prints as readable text. The fixture
// finishes registration once, before the first test; the tests then only read the registered data
// and can run in any order.
class TesselRegistrationTest : public ::testing::Test
{
protected:
    // Static initializers only queue the compiled-in types, so this has to run before a test looks
    // up a class, enum or function. GoogleTest calls it once for the whole suite.
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

/// The object flags of every type and function the generated code registers.
constexpr EObjectFlags NativeObjectFlags = RF_Public | RF_Transient | RF_MarkAsNative;

// Serves enums, structs, classes and functions. The "<absent>" marker keeps a missing key apart
// from a key with an empty value, and tables can expect it like any other text.
std::string Meta(const UField& Field, const TCHAR* Key)
{
    return Field.HasMetaData(Key) ? ToUTF8(Field.GetMetaData(Key)) : "<absent>";
}

// Properties are FFields and share no base with UField, so they need an overload of their own. The
// marker matters most here: NativeConst is present with an empty value, which must not look like a
// missing key.
std::string Meta(const FField& Field, const TCHAR* Key)
{
    return Field.HasMetaData(Key) ? ToUTF8(Field.GetMetaData(Key)) : "<absent>";
}

// An unknown name gives null. FName compares without regard to case, so finding a function does
// not prove its spelling; the catalogue test therefore compares GetName() as well.
UFunction* Function(const char* Name)
{
    return UTesselBPLibrary::StaticClass()->FindFunctionByName(FName(FString(Name)));
}

// "in const int32 index, out bool successful, result FString ReturnValue".
std::string DescribeParameters(const UFunction& Function)
{
    std::string Out;
    // The iterator follows declaration order, so the text pins the order of the parameters too.
    // For functions that return something, the tables expect the result last.
    for (TFieldIterator<FProperty> It(&Function); It; ++It)
    {
        const FProperty& Parameter = **It;
        std::string Direction = "in";
        // The order of these checks matters: a return value also carries the out flag, so it has
        // to be recognised first. A parameter with both the out and the const flag reads as "out";
        // "in const" is left for const parameters without the out flag.
        if (Parameter.HasAnyPropertyFlags(CPF_ReturnParm))
        {
            Direction = "result";
        }
        else if (Parameter.HasAnyPropertyFlags(CPF_OutParm))
        {
            Direction = "out";
        }
        else if (Parameter.HasAnyPropertyFlags(CPF_ConstParm))
        {
            Direction = "in const";
        }
        // The separator goes before every parameter but the first, so the text has no trailing
        // comma. For readStringFromFile the loop builds "in EJSONDirectoryType directoryType, in
        // FString filePath, out FString JSON_String".
        Out += (Out.empty() ? "" : ", ") + Direction + " " + ToUTF8(Parameter.GetCPPType()) + " " +
               ToUTF8(Parameter.GetName());
    }
    return Out;
}

// Works on its own copy, so the caller's spelling survives. The thunk order test uses the result
// purely as a sort key.
std::string LowerCase(std::string Text)
{
    // std::tolower returns an int, hence the cast back to char in the lambda.
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](char C) { return static_cast<char>(std::tolower(C)); });
    return Text;
}

// How a graph may use a function, condensed from the pure, callable and has-out-parameters flags.
// KindOf makes the choice.
enum class EKind
{
    // Needs the callable flag as well as the pure one. Out parameters play no part in this kind.
    Pure,
    Callable,
    // A return value alone does not lead here: MakeJson_Object returns a value and is listed as
    // Callable, while JsonObjectToString has the out pin "successful" and is listed with outputs.
    CallableWithOutputs,
    // Not callable from graphs. getTesselBPLibrary is the one catalogue row of this kind.
    NotForGraphs,
};

// Tests the pure flag first, then callable, then out parameters, so each combination of the three
// flags lands in exactly one kind.
EKind KindOf(const UFunction& Function)
{
    if (Function.HasAnyFunctionFlags(FUNC_BlueprintPure))
    {
        // Pure without callable counts as not for graphs, so a function that lost its callable
        // flag fails the comparison with its row instead of still passing as Pure.
        return Function.HasAnyFunctionFlags(FUNC_BlueprintCallable) ? EKind::Pure
                                                                    : EKind::NotForGraphs;
    }
    if (!Function.HasAnyFunctionFlags(FUNC_BlueprintCallable))
    {
        return EKind::NotForGraphs;
    }
    return Function.HasAnyFunctionFlags(FUNC_HasOutParms) ? EKind::CallableWithOutputs
                                                          : EKind::Callable;
}

// One expected function. The fields are compared as whole strings, so case, spaces and commas all
// count.
struct FCatalogueEntry
{
    // Used both to look the function up and, because the lookup ignores case, to check its exact
    // spelling.
    const char* Name;
    EKind Kind;
    // Null means that the function must have no Category metadata at all; the test turns it into
    // the "<absent>" marker.
    const char* Category;
    // Must equal the output of DescribeParameters character for character.
    const char* Parameters;
};

// Short names that keep the rows below readable. NotForGraphs has none, since a single row needs
// it.
constexpr EKind Pure = EKind::Pure;
constexpr EKind Callable = EKind::Callable;
constexpr EKind WithOutputs = EKind::CallableWithOutputs;

// Has to be a string literal, because the rows rely on the compiler joining it with the literals
// next to it. It is undefined again right after the table.
#define OBJECT_MAP "TMap<FString, FSJsonObject>"
// Every function the class declares needs one row, since the number of rows is compared with the
// number of registered functions. The order of the rows is free: lookups go by name and the thunk
// test sorts its own copy. Long parameter texts are split into adjacent literals that join without
// a separator, so the space at the end of a piece is part of the expected text.
const FCatalogueEntry Catalogue[] = {
    {"MakeMapString", Pure, "JSON|Make",
     "in FString Key, in FString Value, result TMap<FString, FString> ReturnValue"},
    {"MakeMapNumber", Pure, "JSON|Make",
     "in FString Key, in float Value, result TMap<FString, float> ReturnValue"},
    {"MakeMapBool", Pure, "JSON|Make",
     "in FString Key, in bool Value, result TMap<FString, bool> ReturnValue"},
    {"MakeMapObject", Pure, "JSON|Make",
     "in FString Key, in FSJsonObject Value, result " OBJECT_MAP " ReturnValue"},
    {"AddMapString", Pure, "JSON|Add",
     "in TMap<FString, FString> map, in FString Key, in FString Value, result "
     "TMap<FString, FString> ReturnValue"},
    {"AddMapNumber", Pure, "JSON|Add",
     "in TMap<FString, float> map, in FString Key, in float Value, result TMap<FString, float> "
     "ReturnValue"},
    {"AddMapBool", Pure, "JSON|Add",
     "in TMap<FString, bool> map, in FString Key, in bool Value, result TMap<FString, bool> "
     "ReturnValue"},
    {"AddMapObject", Pure, "JSON|Add",
     "in " OBJECT_MAP " map, in FString Key, in FSJsonObject Value, result " OBJECT_MAP
     " ReturnValue"},
    {"ChangeMapString", Pure, "JSON|Change",
     "in TMap<FString, FString> map, in FString Key, in FString Value, result "
     "TMap<FString, FString> ReturnValue"},
    {"ChangeMapNumber", Pure, "JSON|Change",
     "in TMap<FString, float> map, in FString Key, in float Value, result TMap<FString, float> "
     "ReturnValue"},
    {"ChangeMapBool", Pure, "JSON|Change",
     "in TMap<FString, bool> map, in FString Key, in bool Value, result TMap<FString, bool> "
     "ReturnValue"},
    {"ChangeMapObject", Pure, "JSON|Change",
     "in " OBJECT_MAP " map, in FString Key, in FSJsonObject Value, result " OBJECT_MAP
     " ReturnValue"},
    {"MakeString", Pure, "JSON|Make", "in FString Value, result FString ReturnValue"},
    {"MakeNumber", Pure, "JSON|Make", "in float Value, result float ReturnValue"},
    {"MakeBool", Pure, "JSON|Make", "in bool Value, result bool ReturnValue"},
    {"MakeJson_Object", Callable, "JSON",
     "in " OBJECT_MAP " ObjectMap, in TMap<FString, bool> BoolMap, in TMap<FString, float> "
     "NumberMap, in TMap<FString, FString> StringMap, in TArray<FSJsonObject> ObjectArray, in "
     "TArray<bool> BoolArray, in TArray<float> NumberArray, in TArray<FString> StringArray, "
     "result FSJsonObject ReturnValue"},
    {"JsonObjectToString", WithOutputs, "JSON",
     "out bool successful, in FSJsonObject mainObject, in bool removeLineBreaks, in bool "
     "addPadding, result FString ReturnValue"},
    {"JsonStringToObject", WithOutputs, "JSON",
     "in FString JSON, in bool removeAndSavePadding, out bool successful, result FSJsonObject "
     "ReturnValue"},
    {"BreakJson_Object", WithOutputs, "JSON",
     "in const FSJsonObject JSONObject, out " OBJECT_MAP " ObjectMap, out TMap<FString, bool> "
     "BoolMap, out TMap<FString, float> NumberMap, out TMap<FString, FString> StringMap, out "
     "TArray<FSJsonObject> ObjectArray, out TArray<bool> BoolArray, out TArray<float> "
     "NumberArray, out TArray<FString> StringArray"},
    {"BreakMixedJSONArray", WithOutputs, "JSON",
     "in const int32 index, in const FSJsonObject JSONObject, out int32 lastIndex, out "
     "EJsonDataType type, out FSJsonObject Object, out bool Bool, out float Number, out FString "
     "String"},
    {"MakeMixedJSONArray", Callable, "JSON",
     "in const FSJsonObject oldJSONMixedArray, in EJsonDataType ChooseOneType, in FSJsonObject "
     "Object, in bool Bool, in float Number, in FString String, result FSJsonObject ReturnValue"},
    {"VectorToJsonObject", Callable, "JSON", "in FVector vector, result FSJsonObject ReturnValue"},
    {"JsonObjectToVector", Callable, "JSON",
     "in FSJsonObject JSONObject, result FVector ReturnValue"},
    {"RotatorToJsonObject", Callable, "JSON",
     "in FRotator rotator, result FSJsonObject ReturnValue"},
    {"JsonObjectToRotator", Callable, "JSON",
     "in FSJsonObject JSONObject, result FRotator ReturnValue"},
    {"TransformToJsonObject", Callable, "JSON",
     "in FTransform transform, result FSJsonObject ReturnValue"},
    {"JsonObjectToTransform", Callable, "JSON",
     "in FSJsonObject JSONObject, result FTransform ReturnValue"},
    {"PrepareStructToFillItWithJson", Callable, "JSON",
     "in UStruct* Struct, result FString ReturnValue"},
    {"StructToJsonObject", Callable, "JSON", "in UStruct* Struct, result FSJsonObject ReturnValue"},
    {"FillStructWithJson", Callable, "JSON", "in FString structID, in FSJsonObject json"},
    {"fileToBase64String", WithOutputs, "JSON|File",
     "in EJSONDirectoryType directoryType, in FString filePath, out FString base64String, out "
     "FString fileName"},
    {"base64StringToFile", Callable, "JSON|File",
     "in EJSONDirectoryType directoryType, in FString base64String, in FString filePath, result "
     "bool ReturnValue"},
    {"readStringFromFile", WithOutputs, "JSON|File",
     "in EJSONDirectoryType directoryType, in FString filePath, out FString JSON_String"},
    {"readBytesFromFile", WithOutputs, "JSON|File",
     "in EJSONDirectoryType directoryType, in FString filePath, out TArray<uint8> bytes"},
    {"writeStringToFile", Callable, "JSON|File",
     "in EJSONDirectoryType directoryType, in FString JSON_String, in FString filePath, result "
     "bool ReturnValue"},
    {"writeBytesToFile", Callable, "JSON|File",
     "in EJSONDirectoryType directoryType, in TArray<uint8> bytes, in FString filePath, result "
     "bool ReturnValue"},
    {"getTesselBPLibrary", EKind::NotForGraphs, nullptr, "result UTesselBPLibrary* ReturnValue"},
};
#undef OBJECT_MAP
} // namespace

// Checks each listed entry by index, then the properties both enums have in common. Saved assets
// and graphs refer to entries by name, so a renamed or moved entry has to show up here.
TEST_F(TesselRegistrationTest, EnumsRegisterQualifiedNamesValuesAndDisplayNames)
{
    struct FCase
    {
        UEnum* Enum;
        // Position of the entry in the enum, which the name, value and metadata lookups take. It
        // equals the value in these rows, but the two are checked separately.
        int32 Index;
        const char* Name;
        int64 Value;
        // The text a graph shows for the entry, which differs from its C++ name: E_gd appears as
        // "Game directory".
        const char* DisplayName;
    };
    UEnum* Directory = StaticEnum<EJSONDirectoryType>();
    UEnum* Data = StaticEnum<EJsonDataType>();
    // Fatal checks, because the table and both loops use these pointers.
    ASSERT_NE(Directory, nullptr);
    ASSERT_NE(Data, nullptr);
    const FCase Cases[] = {
        {Directory, 0, "EJSONDirectoryType::E_gd", 0, "Game directory"},
        {Directory, 1, "EJSONDirectoryType::E_ad", 1, "Absolute directory"},
        {Data, 0, "EJsonDataType::E_String", 0, "String"},
        {Data, 1, "EJsonDataType::E_Number", 1, "Number"},
        {Data, 2, "EJsonDataType::E_Bool", 2, "Bool"},
        {Data, 3, "EJsonDataType::E_Object", 3, "Object"},
    };
    for (const FCase& Case : Cases)
    {
        // All cases share the same source lines, so the trace is what tells a failure's case.
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ToUTF8(Case.Enum->GetNameByIndex(Case.Index).ToString()), Case.Name);
        EXPECT_EQ(Case.Enum->GetValueByIndex(Case.Index), Case.Value);
        EXPECT_EQ(ToUTF8(Case.Enum->GetMetaData(TEXT("DisplayName"), Case.Index)),
                  Case.DisplayName);
        // The entry's metadata repeats the qualified name under the key "Name".
        EXPECT_EQ(ToUTF8(Case.Enum->GetMetaData(TEXT("Name"), Case.Index)), Case.Name);
    }
    for (UEnum* Enum : {Directory, Data})
    {
        EXPECT_EQ(ToUTF8(Enum->GetOutermost()->GetName()), "/Script/Tessel");
        // The enum class form goes with the qualified names above, such as
        // "EJsonDataType::E_Bool"; a plain enum would register its entries without the prefix.
        EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
        EXPECT_EQ(Meta(*Enum, TEXT("BlueprintType")), "true");
        EXPECT_EQ(Meta(*Enum, TEXT("ModuleRelativePath")), "Public/TesselBPLibrary.h");
        EXPECT_EQ(Meta(*Enum, TEXT("ToolTip")), "<absent>");
        // Compared as a whole, so an enum that became a set of flags would fail.
        EXPECT_EQ(Enum->GetEnumFlags(), EEnumFlags::None);
        EXPECT_TRUE(Enum->HasAllFlags(NativeObjectFlags));
    }
}

// Opaque means that graphs can hold and pass the values but see no fields inside. The test checks
// both that and the native traits the engine needs to handle them.
TEST_F(TesselRegistrationTest, StructsAreOpaqueValuesOfTheirNativeLayout)
{
    struct FCase
    {
        UScriptStruct* Struct;
        const char* Name;
        // A literal number of bytes and not sizeof, so that a changed layout is noticed. For the
        // container, the 16 bytes are two pointers of 8 bytes each, which ties the numbers to a
        // 64-bit platform.
        int32 Size;
    };
    const FCase Cases[] = {
        {FSJsonObject::StaticStruct(), "SJsonObject", 128},
        {FSFillStructWithJsonContainer::StaticStruct(), "SFillStructWithJsonContainer", 16},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ASSERT_NE(Case.Struct, nullptr);
        EXPECT_EQ(ToUTF8(Case.Struct->GetName()), Case.Name);
        EXPECT_EQ(ToUTF8(Case.Struct->GetOutermost()->GetName()), "/Script/Tessel");
        EXPECT_EQ(Case.Struct->GetStructureSize(), Case.Size);
        EXPECT_EQ(Case.Struct->GetMinAlignment(), 8);
        EXPECT_EQ(Case.Struct->GetSuperStruct(), nullptr);
        // An exact comparison and not a mask: any further struct flag, for instance one for a
        // custom serializer, makes it fail.
        EXPECT_EQ(Case.Struct->StructFlags, STRUCT_Native);
        EXPECT_TRUE(Case.Struct->HasAllFlags(NativeObjectFlags));
        // The iterator converts to false when it has nothing to visit, so this states that the
        // struct has no reflected property.
        EXPECT_FALSE(TFieldIterator<FProperty>(Case.Struct));
        EXPECT_EQ(Meta(*Case.Struct, TEXT("BlueprintType")), "true");
        EXPECT_EQ(Meta(*Case.Struct, TEXT("ModuleRelativePath")), "Public/TesselBPLibrary.h");
        EXPECT_EQ(Meta(*Case.Struct, TEXT("ToolTip")), "<absent>");
        const UScriptStruct::ICppStructOps* Ops = Case.Struct->GetCppStructOps();
        // Fatal, because the checks below call through the pointer.
        ASSERT_NE(Ops, nullptr);
        // As the structs are not plain old data, the engine has to copy them through their C++
        // operations and not byte by byte.
        EXPECT_FALSE(Ops->IsPlainOldData());
        EXPECT_FALSE(Ops->HasSerializer());
        EXPECT_FALSE(Ops->HasIdentical());
        EXPECT_FALSE(Ops->HasGetTypeHash());
    }
}

// Copies through the reflected struct, the way engine code does that knows the type only at run
// time, and not through C++ assignment written here.
TEST_F(TesselRegistrationTest, StructOperationsCopyValuesSharingTheirObjects)
{
    UScriptStruct* Struct = FSJsonObject::StaticStruct();
    FSJsonObject Source;
    Source.JsonObject = MakeShared<FJsonObject>();
    Source.StringArray = {TEXT("s")};
    FSJsonObject Copies[2];
    // The element count defaults to one, so each call fills a single element: the first writes
    // Copies[0], the second Copies[1].
    Struct->CopyScriptStruct(Copies, &Source);
    Struct->CopyScriptStruct(Copies + 1, &Source);
    for (const FSJsonObject& Copy : Copies)
    {
        // Shared pointers compare by address, so equality means that the copy refers to the very
        // same JSON object. Changing that object through one value is visible in the others.
        EXPECT_EQ(Copy.JsonObject, Source.JsonObject);
        EXPECT_EQ(Copy.StringArray.Num(), 1);
    }
}

// Covers where the class lives, what it derives from and which flags it carries. Its functions are
// left to the tests below.
TEST_F(TesselRegistrationTest, ClassRegistersInThePluginPackage)
{
    UClass* Class = UTesselBPLibrary::StaticClass();
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(ToUTF8(Class->GetPathName()), "/Script/Tessel.TesselBPLibrary");
    EXPECT_EQ(Class->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
    // UObject here means that instances may be created inside any outer object.
    EXPECT_EQ(Class->ClassWithin, UObject::StaticClass());
    EXPECT_TRUE(Class->GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn));
    // Checks that these flags are present and lets others pass, unlike the exact comparison made
    // for the structs.
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_MatchedSerializers |
                                        CLASS_RequiredAPI | CLASS_Intrinsic));
    EXPECT_EQ(ToUTF8(Class->ClassConfigName.ToString()), "Engine");
    EXPECT_EQ(Meta(*Class, TEXT("IncludePath")), "TesselBPLibrary.h");
    EXPECT_EQ(Meta(*Class, TEXT("ModuleRelativePath")), "Public/TesselBPLibrary.h");
    // Compared with sizeof and not with a number, so native members may be added to the class
    // without touching this test.
    EXPECT_EQ(Class->GetStructureSize(), static_cast<int32>(sizeof(UTesselBPLibrary)));
    // ExcludeSuper limits the search to the class itself. Members such as the struct cache are
    // plain C++ data that reflection does not list.
    EXPECT_FALSE(TFieldIterator<FProperty>(Class, EFieldIteratorFlags::ExcludeSuper));
}

// Compares in both directions: the count catches a function without a row, and the lookups catch a
// row without a function.
TEST_F(TesselRegistrationTest, TheCatalogueListsEveryFunctionWithItsPins)
{
    UClass* Class = UTesselBPLibrary::StaticClass();
    int32 Count = 0;
    // Inherited functions must stay out of the count, since the table lists just those the library
    // declares.
    for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        ++Count;
    }
    EXPECT_EQ(Count, static_cast<int32>(std::size(Catalogue)));

    for (const FCatalogueEntry& Entry : Catalogue)
    {
        SCOPED_TRACE(Entry.Name);
        const UFunction* Found = Function(Entry.Name);
        // Stops the whole test at the first missing function, because the checks that follow
        // dereference it.
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(ToUTF8(Found->GetName()), Entry.Name);
        EXPECT_EQ(KindOf(*Found), Entry.Kind);
        // Graphs call the library without an instance, so every function has to be static; native
        // means that a C++ thunk runs it, whose presence is checked below.
        EXPECT_TRUE(
            Found->HasAllFunctionFlags(FUNC_Static | FUNC_Final | FUNC_Native | FUNC_Public));
        EXPECT_FALSE(Found->HasAnyFunctionFlags(FUNC_Net));
        EXPECT_TRUE(Found->HasAllFlags(NativeObjectFlags));
        // A function that overrides another would have the overridden one as its super struct.
        EXPECT_EQ(Found->GetSuperStruct(), nullptr);
        EXPECT_NE(Found->GetNativeFunc(), nullptr);
        EXPECT_EQ(Meta(*Found, TEXT("Category")), Entry.Category ? Entry.Category : "<absent>");
        EXPECT_EQ(Meta(*Found, TEXT("ModuleRelativePath")), "Public/TesselBPLibrary.h");
        EXPECT_EQ(Meta(*Found, TEXT("DisplayName")), "<absent>");
        EXPECT_EQ(DescribeParameters(*Found), Entry.Parameters);
    }
}

// The lookup table is expected in the order of the names without regard to case, each in its
// original spelling.
TEST_F(TesselRegistrationTest, NativeThunksRegisterSortedByName)
{
    const TArray<UClass::FNativeFunctionLookup>& Natives =
        UTesselBPLibrary::StaticClass()->NativeFunctionLookupTable;
    std::vector<std::string> Names;
    for (const UClass::FNativeFunctionLookup& Native : Natives)
    {
        Names.push_back(ToUTF8(Native.Name.ToString()));
    }
    std::vector<std::string> Expected;
    for (const FCatalogueEntry& Entry : Catalogue)
    {
        Expected.emplace_back(Entry.Name);
    }
    // Case has to be folded for the comparison: "base64StringToFile" belongs before
    // "BreakJson_Object" because 'a' precedes 'r', whereas a plain byte comparison would put every
    // capital first. The strings themselves stay unchanged, and no two names differ by case alone,
    // so the order is unambiguous.
    std::sort(Expected.begin(), Expected.end(),
              [](const std::string& A, const std::string& B)
              { return LowerCase(A) < LowerCase(B); });
    // Comparing whole vectors checks number, order and spelling at once.
    EXPECT_EQ(Names, Expected);
}

// Spot checks of keys that change how a node behaves or what it shows, followed by one rule for
// all functions.
TEST_F(TesselRegistrationTest, FunctionsCarryTheirMetadata)
{
    struct FCase
    {
        const char* Function;
        const TCHAR* Key;
        // "<absent>" states that the key must be missing, as for the default value of
        // removeAndSavePadding.
        const char* Value;
    };
    // CPP_Default_ keys carry the default of the parameter they name, AutoCreateRefTerm lists pins
    // that may stay unconnected, and CustomStructureParam names the pin that accepts any struct.
    // These values contain parameter names, so renaming a parameter means changing them too.
    const FCase Cases[] = {
        {"MakeJson_Object", TEXT("AutoCreateRefTerm"),
         "ObjectMap,BoolMap,NumberMap,StringMap,ObjectArray,BoolArray,NumberArray,StringArray"},
        {"JsonObjectToString", TEXT("CPP_Default_removeLineBreaks"), "true"},
        {"JsonObjectToString", TEXT("CPP_Default_addPadding"), "false"},
        {"JsonStringToObject", TEXT("CPP_Default_removeAndSavePadding"), "<absent>"},
        {"PrepareStructToFillItWithJson", TEXT("CustomThunk"), "true"},
        {"PrepareStructToFillItWithJson", TEXT("CustomStructureParam"), "Struct"},
        {"StructToJsonObject", TEXT("CustomThunk"), "true"},
        {"StructToJsonObject", TEXT("CustomStructureParam"), "Struct"},
        {"AddMapString", TEXT("ToolTip"), "add elements to tmap"},
        {"ChangeMapString", TEXT("ToolTip"), "change values in tmap"},
        {"MakeString", TEXT("ToolTip"), "create variables"},
        {"MakeJson_Object", TEXT("ToolTip"), "json stuff"},
        {"fileToBase64String", TEXT("ToolTip"), "File helper"},
        {"JsonObjectToString", TEXT("ToolTip"),
         "Create a JSON String from a JSON Object.\n@param mainObject JSON Object\n@param "
         "removeLineBreaks removes \\r, \\n and \\t\n@param addPadding If there is truncated JSON "
         "padding in the JSON object, it is appended again."},
        {"JsonStringToObject", TEXT("ToolTip"),
         "Create a JSON Object from a JSON String.\n@param JSON JSON String\n@param "
         "removeAndSavePadding If it is JSON with padding, everything before { and after } is "
         "truncated and stored in the JSON object that is returned."},
        {"PrepareStructToFillItWithJson", TEXT("ToolTip"),
         "Caches the struct in order to fill it with JSON data in the next step. Must always be "
         "called before \"Fill Struct With Json\".\n@param Struct The struct to be filled with "
         "the json data."},
        {"StructToJsonObject", TEXT("ToolTip"),
         "Reads a struct and returns a JsonObject that can be processed further\n@param Struct"},
        {"FillStructWithJson", TEXT("ToolTip"),
         "Fills a struct with json data.\n@param structID The StructID from "
         "\"PrepareStructToFillItWithJson\" is used to read the Struct from the cache. After the "
         "ID has been read from the cache, the struct is deleted from the cache.\n@param json The "
         "Json Object with the appropriate data for the Struct"},
        // The comment keeps its markers and the layout it has in the header.
        {"MakeString", TEXT("Comment"), "/** create variables */"},
        {"StructToJsonObject", TEXT("Comment"),
         "/**\n     * Reads a struct and returns a JsonObject that can be processed further\n     "
         "* "
         "@param Struct\n     */"},
        {"AddMapNumber", TEXT("ToolTip"), "<absent>"},
        {"BreakJson_Object", TEXT("ToolTip"), "<absent>"},
        {"getTesselBPLibrary", TEXT("ToolTip"), "<absent>"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Function) + " " + ToUTF8(Case.Key));
        const UFunction* Found = Function(Case.Function);
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(Meta(*Found, Case.Key), Case.Value);
    }

    // A tooltip comes with the comment it was written as.
    for (const FCatalogueEntry& Entry : Catalogue)
    {
        const UFunction* Found = Function(Entry.Name);
        ASSERT_NE(Found, nullptr);
        // Passes when a function has both keys or neither. It compares presence only; the texts
        // are checked by the cases above.
        EXPECT_EQ(Found->HasMetaData(TEXT("Comment")), Found->HasMetaData(TEXT("ToolTip")))
            << Entry.Name;
    }
}

// Const on an input shows up twice, as a parameter flag and as metadata, and both have to be
// there.
TEST_F(TesselRegistrationTest, ConstInputsAreMarkedNativeConst)
{
    struct FCase
    {
        const char* Function;
        const char* Parameter;
    };
    // These are the four parameters that Catalogue describes as "in const", so the two tables have
    // to change together.
    const FCase Cases[] = {
        {"BreakJson_Object", "JSONObject"},
        {"BreakMixedJSONArray", "index"},
        {"BreakMixedJSONArray", "JSONObject"},
        {"MakeMixedJSONArray", "oldJSONMixedArray"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Function) + " " + Case.Parameter);
        const FProperty* Parameter =
            Function(Case.Function)->FindPropertyByName(FName(FString(Case.Parameter)));
        ASSERT_NE(Parameter, nullptr);
        EXPECT_TRUE(Parameter->HasAnyPropertyFlags(CPF_ConstParm));
        // The key is present with an empty value. Without it Meta would return "<absent>", so the
        // empty string is a real check.
        EXPECT_EQ(Meta(*Parameter, TEXT("NativeConst")), "");
    }
    // The counterpart: a non-const input of the same function must not carry the key.
    EXPECT_EQ(Meta(*Function("MakeMixedJSONArray")->FindPropertyByName(FName(TEXT("Object"))),
                   TEXT("NativeConst")),
              "<absent>");
}
