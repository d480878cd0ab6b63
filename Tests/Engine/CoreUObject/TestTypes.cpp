// Hand-written registration records for the test types, laid out as the header tool writes them,
// and a global environment that builds them before the first test.
#include "TestTypes.h"

#include "UObject/GeneratedCppIncludes.h"

#include <gtest/gtest.h>

// Members of a struct with a base are addressed with offsetof as in generated code.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace UE4CodeGen_Private;

namespace
{
// A function-local static is created on first use, so code running during static initialisation
// can log without depending on the order of globals. The log keeps growing, because each
// UTestLibrary constructed later through its object initialiser adds another entry.
TArray<FString>& RegistrationLog()
{
    static TArray<FString> Log;
    return Log;
}

// Holds the copy taken right after the queue was processed, so objects that tests construct later
// do not change what the order checks see.
TArray<FString>& LogAtProcessing()
{
    static TArray<FString> Log;
    return Log;
}
} // namespace

namespace CoreUObjectTest
{
// Empty until the global environment's SetUp has run, and unchanged by this code afterwards.
const TArray<FString>& ProcessingLog()
{
    return LogAtProcessing();
}

// Puts a comma between entries, so a whole log can be compared as one string: "Enum" and "Class"
// become "Enum,Class". An empty array gives an empty string.
FString Join(const TArray<FString>& Strings)
{
    FString Joined;
    for (const FString& String : Strings)
    {
        // The comma depends on whether any text has been gathered yet, not on the index, so empty
        // strings at the start add no comma.
        Joined += Joined.IsEmpty() ? String : TEXT(",") + String;
    }
    return Joined;
}
} // namespace CoreUObjectTest

namespace
{
// Shared by the enum, struct, function and property records below, so that the objects they
// describe carry the same flags.
constexpr EObjectFlags NativeFlags = RF_Public | RF_Transient | RF_MarkAsNative;

// The root that the enum, structs and class of these tests hang under. The static pointer makes
// repeated calls cheap and keeps them returning one package, which matters because several records
// reach it through their outer callback.
UPackage* Z_Construct_UPackage__Script_CoreUObjectTests()
{
    static UPackage* ReturnPackage = nullptr;
    if (!ReturnPackage)
    {
        static const FMetaDataPairParam Meta[] = {{"Purpose", "tests"}};
        static const FPackageParams Params = {"/Script/CoreUObjectTests", PKG_CompiledIn, Meta, 1};
        ConstructUPackage(ReturnPackage, Params);
    }
    return ReturnPackage;
}

// The records want a function returning UObject*. A UPackage* converts to that, but a pointer to a
// function returning UPackage* does not, hence this wrapper.
UObject* PackageOuter()
{
    return Z_Construct_UPackage__Script_CoreUObjectTests();
}

// The class record lists the functions, and each function record comes back here for its outer.
// That circle ends only if the class constructor's static pointer is already set when the
// functions are built; otherwise the two would call each other without end.
UObject* ClassOuter()
{
    return Z_Construct_UClass_UTestLibrary();
}
} // namespace

// -------------------------------------------------------------------------------------------------
// ETestColor

UEnum* Z_Construct_UEnum_ETestColor()
{
    static UEnum* ReturnEnum = nullptr;
    // The static pointer is both cache and guard. ConstructUEnum receives it by reference and
    // fills it, so later calls skip the block and return the same enum.
    if (!ReturnEnum)
    {
        // Blue has the value 5 at index 2, so code that confuses an enumerator's index with its
        // value gives a different answer here.
        static const FEnumeratorParam Enumerators[] = {
            {"ETestColor::Red", 0}, {"ETestColor::Green", 1}, {"ETestColor::Blue", 5}};
        // Keys without a dot belong to the enum itself, while "Red." or "Green." in front ties a
        // key to that enumerator. Blue has no display name, which leaves a case without metadata
        // to look at.
        static const FMetaDataPairParam Meta[] = {{"BlueprintType", "true"},
                                                  {"Red.DisplayName", "Rouge"},
                                                  {"Red.Name", "ETestColor::Red"},
                                                  {"Green.DisplayName", "Vert"}};
        static const FEnumParams Params = {&PackageOuter,
                                           "ETestColor",
                                           "ETestColor",
                                           Enumerators,
                                           UE_ARRAY_COUNT(Enumerators),
                                           NativeFlags,
                                           EEnumFlags::None,
                                           static_cast<uint8>(UEnum::ECppForm::EnumClass),
                                           Meta,
                                           UE_ARRAY_COUNT(Meta)};
        ConstructUEnum(ReturnEnum, Params);
    }
    return ReturnEnum;
}

// Lets templates that know just the C++ type find the enum object. It goes through the guarded
// constructor, so it returns the same object as the queue does, whichever asks first.
template <>
UEnum* StaticEnum<ETestColor>()
{
    return Z_Construct_UEnum_ETestColor();
}

// -------------------------------------------------------------------------------------------------
// Structs

UScriptStruct* Z_Construct_UScriptStruct_FTestInner()
{
    static UScriptStruct* ReturnStruct = nullptr;
    if (!ReturnStruct)
    {
        // The braces nest as in the base records: first the common part with name, property flags,
        // kind, object flags, array size and metadata, then the member's offset. Taking the offset
        // from offsetof keeps the property on the real member when the struct's layout changes.
        static const FGenericPropertyParams Value = {
            {"Value", CPF_Edit, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(FTestInner, Value)};
        static const FGenericPropertyParams Label = {
            {"Label", CPF_Edit, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(FTestInner, Label)};
        static const FPropertyParamsBase* const Props[] = {&Value, &Label};
        // The null after the outer means there is no base struct. The name drops the F of the C++
        // type and must equal the name under which the struct's operations are deferred further
        // down, since they are matched by name.
        static const FStructParams Params = {&PackageOuter,
                                             nullptr,
                                             "TestInner",
                                             sizeof(FTestInner),
                                             alignof(FTestInner),
                                             Props,
                                             UE_ARRAY_COUNT(Props),
                                             NativeFlags,
                                             STRUCT_Native,
                                             nullptr,
                                             0};
        ConstructUScriptStruct(ReturnStruct, Params);
    }
    return ReturnStruct;
}

// Registers the base part on its own. FTestStruct names this function as its base and does not
// list BaseValue again, so the inherited property has a single record.
UScriptStruct* Z_Construct_UScriptStruct_FTestBase()
{
    static UScriptStruct* ReturnStruct = nullptr;
    if (!ReturnStruct)
    {
        static const FGenericPropertyParams BaseValue = {
            {"BaseValue", CPF_Edit, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(FTestBase, BaseValue)};
        static const FPropertyParamsBase* const Props[] = {&BaseValue};
        static const FStructParams Params = {&PackageOuter,
                                             nullptr,
                                             "TestBase",
                                             sizeof(FTestBase),
                                             alignof(FTestBase),
                                             Props,
                                             UE_ARRAY_COUNT(Props),
                                             NativeFlags,
                                             STRUCT_Native,
                                             nullptr,
                                             0};
        ConstructUScriptStruct(ReturnStruct, Params);
    }
    return ReturnStruct;
}

namespace
{
// A bit field has no address and no offsetof, so bool records carry a setter instead. The setter
// is run on a zeroed buffer of the struct's size, and the byte and bit that change tell where the
// member lives. The buffer is raw memory rather than a constructed object, so a setter must do
// nothing but set its own member.
void SetNative(void* Obj)
{
    static_cast<FTestStruct*>(Obj)->bNative = true;
}
void SetBitA(void* Obj)
{
    static_cast<FTestStruct*>(Obj)->bBitA = 1;
}
void SetBitB(void* Obj)
{
    static_cast<FTestStruct*>(Obj)->bBitB = 1;
}
} // namespace

UScriptStruct* Z_Construct_UScriptStruct_FTestStruct()
{
    static UScriptStruct* ReturnStruct = nullptr;
    if (!ReturnStruct)
    {
        static const FMetaDataPairParam IntMeta[] = {{"ToolTip", "An integer"}};
        static const FGenericPropertyParams Int = {
            {"Int", CPF_Edit, EPropertyGenFlags::Int, NativeFlags, 1, IntMeta, 1},
            offsetof(FTestStruct, Int)};
        // The NativeBool flag marks a real bool that owns its byte. The two bit fields after it
        // leave the flag out and give uint8 as their storage size. The second size is that of the
        // whole struct, because the setter needs a buffer large enough to write anywhere in it.
        static const FBoolPropertyParams Native = {
            {"bNative", CPF_Edit, EPropertyGenFlags::Bool | EPropertyGenFlags::NativeBool,
             NativeFlags, 1, nullptr, 0},
            sizeof(bool),
            sizeof(FTestStruct),
            &SetNative};
        static const FBoolPropertyParams BitA = {
            {"bBitA", CPF_Edit, EPropertyGenFlags::Bool, NativeFlags, 1, nullptr, 0},
            sizeof(uint8),
            sizeof(FTestStruct),
            &SetBitA};
        static const FBoolPropertyParams BitB = {
            {"bBitB", CPF_Edit, EPropertyGenFlags::Bool, NativeFlags, 1, nullptr, 0},
            sizeof(uint8),
            sizeof(FTestStruct),
            &SetBitB};
        // The array size of 3 makes the C array one property with three elements, starting at a
        // single offset.
        static const FGenericPropertyParams Fixed = {
            {"Fixed", CPF_Edit, EPropertyGenFlags::Int, NativeFlags, 3, nullptr, 0},
            offsetof(FTestStruct, Fixed)};
        static const FGenericPropertyParams Str = {
            {"Str", CPF_Edit, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(FTestStruct, Str)};
        // Describes the container alone; its element type comes from the record that has to follow
        // it in Props.
        static const FArrayPropertyParams Inners = {
            {"Inners", CPF_Edit, EPropertyGenFlags::Array, NativeFlags, 1, nullptr, 0},
            offsetof(FTestStruct, Inners)};
        // The element property belongs to the array, not to the struct, so its offset is 0 and it
        // has no edit flag. It repeats the container's name, as the set's element and the map's
        // value do.
        static const FStructPropertyParams InnersInner = {
            {{"Inners", CPF_None, EPropertyGenFlags::Struct, NativeFlags, 1, nullptr, 0}, 0},
            &Z_Construct_UScriptStruct_FTestInner};
        static const FMapPropertyParams Scores = {
            {"Scores", CPF_Edit, EPropertyGenFlags::Map, NativeFlags, 1, nullptr, 0},
            offsetof(FTestStruct, Scores)};
        // A map needs two following records, the key first and then the value. Both have offset 0
        // here; their places within a pair are not part of the records.
        static const FGenericPropertyParams ScoresKey = {
            {"Scores_Key", CPF_None, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0}, 0};
        static const FGenericPropertyParams ScoresValue = {
            {"Scores", CPF_None, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0}, 0};
        static const FSetPropertyParams Ids = {
            {"Ids", CPF_Edit, EPropertyGenFlags::Set, NativeFlags, 1, nullptr, 0},
            offsetof(FTestStruct, Ids)};
        static const FGenericPropertyParams IdsElement = {
            {"Ids", CPF_None, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0}, 0};
        // An enum class property keeps the enum and its storage apart: this record names the enum,
        // and the byte record after it gives the underlying integer type.
        static const FEnumPropertyParams Color = {
            {{"Color", CPF_Edit, EPropertyGenFlags::Enum, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, Color)},
            &Z_Construct_UEnum_ETestColor};
        // The null stands where a byte property would name its enum. The enum is already attached
        // to Color, so this one is a bare number.
        static const FBytePropertyParams ColorUnderlying = {
            {{"UnderlyingType", CPF_None, EPropertyGenFlags::Byte, NativeFlags, 1, nullptr, 0}, 0},
            nullptr};
        // The other way to reflect an enum: one byte property that names the enum directly and
        // therefore needs no underlying record.
        static const FBytePropertyParams ColorByte = {
            {{"ColorByte", CPF_Edit, EPropertyGenFlags::Byte, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, ColorByte)},
            &Z_Construct_UEnum_ETestColor};
        // The class is given as a function, not as a pointer, because this static record may be
        // set up before that class object exists.
        static const FObjectPropertyParams Object = {
            {{"Object", CPF_Edit, EPropertyGenFlags::Object, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, Object)},
            &Z_Construct_UClass_UObject};
        // Two classes are needed: the first is the type of the pointed-to object, which is itself
        // a class, and the second is the base that the class held in the member must derive from.
        static const FClassPropertyParams Class = {
            {{"Class", CPF_Edit, EPropertyGenFlags::Class, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, Class)},
            &Z_Construct_UClass_UClass,
            &Z_Construct_UClass_UObject};
        static const FSoftObjectPropertyParams Soft = {
            {{"Soft", CPF_Edit, EPropertyGenFlags::SoftObject, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, Soft)},
            &Z_Construct_UClass_UObject};
        static const FStructPropertyParams Inner = {
            {{"Inner", CPF_Edit, EPropertyGenFlags::Struct, NativeFlags, 1, nullptr, 0},
             offsetof(FTestStruct, Inner)},
            &Z_Construct_UScriptStruct_FTestInner};
        // The order carries meaning: a container or enum property is followed at once by the
        // records it owns. The 20 entries thus describe 15 members plus 5 inner properties: one
        // for the array, two for the map, one for the set and one for the enum. Moving an inner
        // record would attach it to the wrong owner.
        static const FPropertyParamsBase* const Props[] = {
            &Int,         &Native, &BitA,        &BitB,   &Fixed,
            &Str,         &Inners, &InnersInner, &Scores, &ScoresKey,
            &ScoresValue, &Ids,    &IdsElement,  &Color,  &ColorUnderlying,
            &ColorByte,   &Object, &Class,       &Soft,   &Inner};
        static const FMetaDataPairParam Meta[] = {{"BlueprintType", "true"}};
        // Read the fields row by row, from left to right. The second names the base struct's
        // constructor function, so the base can be built on demand even if its own queue entry has
        // not been reached.
        static const FStructParams Params = {
            &PackageOuter,         &Z_Construct_UScriptStruct_FTestBase,
            "TestStruct",          sizeof(FTestStruct),
            alignof(FTestStruct),  Props,
            UE_ARRAY_COUNT(Props), NativeFlags,
            STRUCT_Native,         Meta,
            UE_ARRAY_COUNT(Meta)};
        ConstructUScriptStruct(ReturnStruct, Params);
    }
    return ReturnStruct;
}

// -------------------------------------------------------------------------------------------------
// UTestLibrary: functions, thunks and class

UTestLibrary* UTestLibrary::Singleton = nullptr;
// Filled by the wildcard thunk for tests to inspect. The library does not own what these two point
// to: they refer to the caller's property and variable, so they are valid no longer than the
// caller's function and memory are.
FProperty* UTestLibrary::CapturedProperty = nullptr;
void* UTestLibrary::CapturedAddress = nullptr;

// Logs each construction, which lets the order checks see when an instance was made relative to
// the types. Singleton refers to the instance constructed last, so a later object replaces an
// earlier one.
UTestLibrary::UTestLibrary(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    Singleton = this;
    RegistrationLog().Add(TEXT("Construct"));
}

// Used by the engine to obtain a virtual table, not to make a working object, so it neither logs
// nor touches Singleton.
UTestLibrary::UTestLibrary(FVTableHelper& Helper) : Super(Helper) {}

int32 UTestLibrary::AddNumbers(int32 A, int32 B)
{
    return A + B;
}

// For an index other than 0 the three outputs are left as they were, so a caller sees its own
// earlier values. Entry is taken by value and Label is copied out of it.
void UTestLibrary::ReadEntry(int32 Index, FTestInner Entry, bool& bFound, ETestColor& Color,
                             FString& Label)
{
    if (Index == 0)
    {
        bFound = true;
        Color = ETestColor::Green;
        Label = Entry.Label;
    }
}

// Joins its arguments into one text so that a single result shows whether each arrived intact.
// Prefix "a", values 1 and 2, and a score of 3 for "b" give "a 1 2 b=3", or "A 1 2 B=3" with
// bUpper.
FString UTestLibrary::Describe(FString Prefix, TArray<int32> Values, TMap<FString, int32> Scores,
                               bool bUpper)
{
    FString Result = Prefix;
    for (int32 Value : Values)
    {
        Result += FString::Printf(TEXT(" %d"), Value);
    }
    TArray<FString> Keys;
    // The pairs appear in the map's own iteration order, which matters to a caller that expects an
    // exact text with more than one score.
    Scores.GenerateKeyArray(Keys);
    for (const FString& Key : Keys)
    {
        Result += FString::Printf(TEXT(" %s=%d"), *Key, Scores.FindRef(Key));
    }
    return bUpper ? Result.ToUpper() : Result;
}

// Bridges script and C++: it takes the arguments off the script stack one at a time, closes the
// parameter list, and then calls the plain function. Since the stack has no names, the reads must
// follow the declared parameter order.
DEFINE_FUNCTION(UTestLibrary::execAddNumbers)
{
    (void)Context;
    P_GET_PROPERTY(FIntProperty, Z_Param_A);
    P_GET_PROPERTY(FIntProperty, Z_Param_B);
    // Steps past the end-of-parameters marker, so it must come after the last argument is read and
    // before the native call; otherwise the script would resume at the wrong place.
    P_FINISH;
    P_NATIVE_BEGIN;
    *static_cast<int32*>(RESULT_PARAM) = AddNumbers(Z_Param_A, Z_Param_B);
    P_NATIVE_END;
}

DEFINE_FUNCTION(UTestLibrary::execReadEntry)
{
    (void)Context;
    (void)RESULT_PARAM;
    P_GET_PROPERTY(FIntProperty, Z_Param_Index);
    P_GET_STRUCT(FTestInner, Z_Param_Entry);
    // The three outputs are bound as references, so what ReadEntry assigns lands in the caller's
    // variables. Reading them by value, as with Index and Entry, would lose the results.
    P_GET_UBOOL_REF(Z_Param_Out_bFound);
    P_GET_ENUM_REF(ETestColor, Z_Param_Out_Color);
    P_GET_PROPERTY_REF(FStrProperty, Z_Param_Out_Label);
    P_FINISH;
    P_NATIVE_BEGIN;
    ReadEntry(Z_Param_Index, Z_Param_Entry, Z_Param_Out_bFound, Z_Param_Out_Color,
              Z_Param_Out_Label);
    // Nothing is written to the result slot, because this function returns its data through the
    // output parameters.
    P_NATIVE_END;
}

// The element, key and value types in these macros must agree with the inner property records of
// Describe, because the containers are read as those C++ types. The result slot likewise holds an
// FString, matching the ReturnValue record.
DEFINE_FUNCTION(UTestLibrary::execDescribe)
{
    (void)Context;
    P_GET_PROPERTY(FStrProperty, Z_Param_Prefix);
    P_GET_TARRAY(int32, Z_Param_Values);
    P_GET_TMAP(FString, int32, Z_Param_Scores);
    P_GET_UBOOL(Z_Param_bUpper);
    P_FINISH;
    P_NATIVE_BEGIN;
    *static_cast<FString*>(RESULT_PARAM) =
        Describe(Z_Param_Prefix, Z_Param_Values, Z_Param_Scores, Z_Param_bUpper);
    P_NATIVE_END;
}

DEFINE_FUNCTION(UTestLibrary::execCaptureWildcard)
{
    (void)Context;
    // Cleared first, so that a property left over from an earlier step cannot be taken for this
    // argument.
    Stack.MostRecentProperty = nullptr;
    Stack.MostRecentPropertyAddress = nullptr;
    // The null destination means the argument is evaluated without being copied anywhere. A
    // variable expression still leaves its property and address in the stack frame, and that is
    // how a struct of a type unknown at compile time can be received.
    Stack.StepCompiledIn<FStructProperty>(nullptr);
    // Saved before the thunk goes on with the stack, as these two fields describe just the latest
    // step.
    CapturedProperty = Stack.MostRecentProperty;
    CapturedAddress = Stack.MostRecentPropertyAddress;
    P_FINISH;
    // The result is the name of the captured variable, or an empty string when the argument left
    // no property behind.
    P_NATIVE_BEGIN;
    *static_cast<FString*>(RESULT_PARAM) =
        CapturedProperty ? CapturedProperty->GetName() : FString();
    P_NATIVE_END;
}

namespace
{
// Mirrors the parameter block of the call: the parameters in order, then the return value. The
// records take their offsets and the total size from it, so member types and order must agree with
// the function's signature.
struct TestLibrary_eventAddNumbers_Parms
{
    int32 A;
    int32 B;
    int32 ReturnValue;
};

// The outputs are plain values here although the C++ function takes references; the block needs
// storage for them, and the output flags on their records tell them apart from inputs.
struct TestLibrary_eventReadEntry_Parms
{
    int32 Index;
    FTestInner Entry;
    bool bFound;
    ETestColor Color;
    FString Label;
};

struct TestLibrary_eventDescribe_Parms
{
    FString Prefix;
    TArray<int32> Values;
    TMap<FString, int32> Scores;
    bool bUpper;
    FString ReturnValue;
};

// Struct is a pointer here just to give the wildcard a declared type. The custom thunk never reads
// it as one; it looks at the property of whatever struct variable was passed.
struct TestLibrary_eventCaptureWildcard_Parms
{
    UStruct* Struct;
    FString ReturnValue;
};

constexpr EFunctionFlags StaticFlags = FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public;
// A return value is marked as a parameter and an output as well, since it occupies the parameter
// block and is written by the callee.
constexpr EPropertyFlags ReturnFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm;

// Serves the same search for the bool's position as the struct setters above, but within a
// parameter block. The size given in the bool record must therefore be that of this block.
void SetReadEntryFound(void* Obj)
{
    static_cast<TestLibrary_eventReadEntry_Parms*>(Obj)->bFound = true;
}
void SetDescribeUpper(void* Obj)
{
    static_cast<TestLibrary_eventDescribe_Parms*>(Obj)->bUpper = true;
}
} // namespace

// Follows the same build-once pattern as the types, with the parameter block in the place of the
// struct. The function's outer is the class, so asking for the function alone also leads to the
// class.
UFunction* Z_Construct_UFunction_UTestLibrary_AddNumbers()
{
    static UFunction* ReturnFunction = nullptr;
    if (!ReturnFunction)
    {
        static const FGenericPropertyParams A = {
            {"A", CPF_Parm, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventAddNumbers_Parms, A)};
        static const FGenericPropertyParams B = {
            {"B", CPF_Parm, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventAddNumbers_Parms, B)};
        static const FGenericPropertyParams ReturnValue = {
            {"ReturnValue", ReturnFlags, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventAddNumbers_Parms, ReturnValue)};
        static const FPropertyParamsBase* const Props[] = {&A, &B, &ReturnValue};
        static const FMetaDataPairParam Meta[] = {{"Category", "Math"},
                                                  {"ToolTip", "Adds two numbers"}};
        // The null after the outer means that no parent function is overridden. The name is the
        // one used to bind the native thunk and to look the function up, so it has to match the
        // tables below.
        static const FFunctionParams Params = {&ClassOuter,
                                               nullptr,
                                               "AddNumbers",
                                               Props,
                                               UE_ARRAY_COUNT(Props),
                                               sizeof(TestLibrary_eventAddNumbers_Parms),
                                               NativeFlags,
                                               StaticFlags | FUNC_BlueprintCallable |
                                                   FUNC_BlueprintPure,
                                               Meta,
                                               UE_ARRAY_COUNT(Meta)};
        ConstructUFunction(ReturnFunction, Params);
    }
    return ReturnFunction;
}

UFunction* Z_Construct_UFunction_UTestLibrary_ReadEntry()
{
    static UFunction* ReturnFunction = nullptr;
    if (!ReturnFunction)
    {
        static const FGenericPropertyParams Index = {
            {"Index", CPF_Parm, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventReadEntry_Parms, Index)};
        static const FStructPropertyParams Entry = {
            {{"Entry", CPF_Parm, EPropertyGenFlags::Struct, NativeFlags, 1, nullptr, 0},
             offsetof(TestLibrary_eventReadEntry_Parms, Entry)},
            &Z_Construct_UScriptStruct_FTestInner};
        // An output bool is located by its setter like an input one; CPF_OutParm alone makes the
        // difference for the caller.
        static const FBoolPropertyParams Found = {
            {"bFound", CPF_Parm | CPF_OutParm,
             EPropertyGenFlags::Bool | EPropertyGenFlags::NativeBool, NativeFlags, 1, nullptr, 0},
            sizeof(bool),
            sizeof(TestLibrary_eventReadEntry_Parms),
            &SetReadEntryFound};
        static const FEnumPropertyParams Color = {
            {{"Color", CPF_Parm | CPF_OutParm, EPropertyGenFlags::Enum, NativeFlags, 1, nullptr, 0},
             offsetof(TestLibrary_eventReadEntry_Parms, Color)},
            &Z_Construct_UEnum_ETestColor};
        static const FBytePropertyParams ColorUnderlying = {
            {{"UnderlyingType", CPF_None, EPropertyGenFlags::Byte, NativeFlags, 1, nullptr, 0}, 0},
            nullptr};
        static const FGenericPropertyParams Label = {
            {"Label", CPF_Parm | CPF_OutParm, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventReadEntry_Parms, Label)};
        // ColorUnderlying must stay directly behind Color. It is not a parameter and lacks
        // CPF_Parm, so the function has five parameters although six records are listed.
        static const FPropertyParamsBase* const Props[] = {&Index, &Entry,           &Found,
                                                           &Color, &ColorUnderlying, &Label};
        // FUNC_HasOutParms announces the three records marked CPF_OutParm, so flag and records
        // have to be changed together.
        static const FFunctionParams Params = {&ClassOuter,
                                               nullptr,
                                               "ReadEntry",
                                               Props,
                                               UE_ARRAY_COUNT(Props),
                                               sizeof(TestLibrary_eventReadEntry_Parms),
                                               NativeFlags,
                                               StaticFlags | FUNC_BlueprintCallable |
                                                   FUNC_HasOutParms,
                                               nullptr,
                                               0};
        ConstructUFunction(ReturnFunction, Params);
    }
    return ReturnFunction;
}

UFunction* Z_Construct_UFunction_UTestLibrary_Describe()
{
    static UFunction* ReturnFunction = nullptr;
    if (!ReturnFunction)
    {
        static const FGenericPropertyParams Prefix = {
            {"Prefix", CPF_Parm, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventDescribe_Parms, Prefix)};
        static const FArrayPropertyParams Values = {
            {"Values", CPF_Parm, EPropertyGenFlags::Array, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventDescribe_Parms, Values)};
        static const FGenericPropertyParams ValuesInner = {
            {"Values", CPF_None, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0}, 0};
        static const FMapPropertyParams Scores = {
            {"Scores", CPF_Parm, EPropertyGenFlags::Map, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventDescribe_Parms, Scores)};
        static const FGenericPropertyParams ScoresKey = {
            {"Scores_Key", CPF_None, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0}, 0};
        static const FGenericPropertyParams ScoresValue = {
            {"Scores", CPF_None, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0}, 0};
        static const FBoolPropertyParams Upper = {
            {"bUpper", CPF_Parm, EPropertyGenFlags::Bool | EPropertyGenFlags::NativeBool,
             NativeFlags, 1, nullptr, 0},
            sizeof(bool),
            sizeof(TestLibrary_eventDescribe_Parms),
            &SetDescribeUpper};
        static const FGenericPropertyParams ReturnValue = {
            {"ReturnValue", ReturnFlags, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventDescribe_Parms, ReturnValue)};
        // Eight records for four parameters and a result: the array brings one inner record and
        // the map two, each directly behind its owner.
        static const FPropertyParamsBase* const Props[] = {&Prefix, &Values,     &ValuesInner,
                                                           &Scores, &ScoresKey,  &ScoresValue,
                                                           &Upper,  &ReturnValue};
        static const FFunctionParams Params = {&ClassOuter,
                                               nullptr,
                                               "Describe",
                                               Props,
                                               UE_ARRAY_COUNT(Props),
                                               sizeof(TestLibrary_eventDescribe_Parms),
                                               NativeFlags,
                                               StaticFlags | FUNC_BlueprintCallable,
                                               nullptr,
                                               0};
        ConstructUFunction(ReturnFunction, Params);
    }
    return ReturnFunction;
}

UFunction* Z_Construct_UFunction_UTestLibrary_CaptureWildcard()
{
    static UFunction* ReturnFunction = nullptr;
    if (!ReturnFunction)
    {
        // Declared as an object pointer to UStruct, which is why error messages call the parameter
        // UStruct*, although callers pass a struct variable.
        static const FObjectPropertyParams Struct = {
            {{"Struct", CPF_Parm, EPropertyGenFlags::Object, NativeFlags, 1, nullptr, 0},
             offsetof(TestLibrary_eventCaptureWildcard_Parms, Struct)},
            &Z_Construct_UClass_UStruct};
        static const FGenericPropertyParams ReturnValue = {
            {"ReturnValue", ReturnFlags, EPropertyGenFlags::Str, NativeFlags, 1, nullptr, 0},
            offsetof(TestLibrary_eventCaptureWildcard_Parms, ReturnValue)};
        static const FPropertyParamsBase* const Props[] = {&Struct, &ReturnValue};
        // CustomStructureParam marks the parameter named in its value as the wildcard, so that
        // text must equal the property name "Struct". CustomThunk goes with the hand-written
        // execCaptureWildcard, which reads the argument in its own way.
        static const FMetaDataPairParam Meta[] = {{"CustomThunk", "true"},
                                                  {"CustomStructureParam", "Struct"}};
        static const FFunctionParams Params = {&ClassOuter,
                                               nullptr,
                                               "CaptureWildcard",
                                               Props,
                                               UE_ARRAY_COUNT(Props),
                                               sizeof(TestLibrary_eventCaptureWildcard_Parms),
                                               NativeFlags,
                                               StaticFlags | FUNC_BlueprintCallable,
                                               Meta,
                                               UE_ARRAY_COUNT(Meta)};
        ConstructUFunction(ReturnFunction, Params);
    }
    return ReturnFunction;
}

void UTestLibrary::StaticRegisterNativesUTestLibrary()
{
    // Pairs each name with its thunk. The names must equal those in the function records, because
    // a native function finds its code by name; a function added to the class needs an entry here
    // as well.
    static const FNameNativePtrPair Funcs[] = {
        {"AddNumbers", &UTestLibrary::execAddNumbers},
        {"CaptureWildcard", &UTestLibrary::execCaptureWildcard},
        {"Describe", &UTestLibrary::execDescribe},
        {"ReadEntry", &UTestLibrary::execReadEntry},
    };
    FNativeFunctionRegistrar::RegisterFunctions(StaticClass(), Funcs, UE_ARRAY_COUNT(Funcs));
}

// Supplies the code behind StaticClass and refers to StaticRegisterNativesUTestLibrary by its
// composed name, so that function cannot be renamed on its own.
IMPLEMENT_CLASS(UTestLibrary)

UClass* Z_Construct_UClass_UTestLibrary()
{
    static UClass* OuterClass = nullptr;
    if (!OuterClass)
    {
        // The parent class and the package have to exist before this class is put together. The
        // lambda captures nothing, so it converts to a plain function pointer, and it turns the
        // UClass* result into the UObject* that the table wants.
        static UObject* (*const Dependencies[])() = {
            []() -> UObject* { return Z_Construct_UClass_UBlueprintFunctionLibrary(); },
            &PackageOuter};
        // Links the function constructors to the class under their names. This table creates the
        // function objects, while the one in StaticRegisterNativesUTestLibrary supplies their
        // native code, so both must list the same functions.
        static const FClassFunctionLinkInfo Functions[] = {
            {&Z_Construct_UFunction_UTestLibrary_AddNumbers, "AddNumbers"},
            {&Z_Construct_UFunction_UTestLibrary_CaptureWildcard, "CaptureWildcard"},
            {&Z_Construct_UFunction_UTestLibrary_Describe, "Describe"},
            {&Z_Construct_UFunction_UTestLibrary_ReadEntry, "ReadEntry"},
        };
        static const FGenericPropertyParams Counter = {
            {"Counter", CPF_Edit, EPropertyGenFlags::Int, NativeFlags, 1, nullptr, 0},
            offsetof(UTestLibrary, Counter)};
        static const FPropertyParamsBase* const Props[] = {&Counter};
        static const FMetaDataPairParam Meta[] = {{"IncludePath", "TestTypes.h"}};
        // StaticClass comes first because it provides the bare class object, which ConstructUClass
        // then completes with functions, properties, flags and metadata.
        static const FClassParams Params = {&UTestLibrary::StaticClass,
                                            nullptr,
                                            Dependencies,
                                            UE_ARRAY_COUNT(Dependencies),
                                            Functions,
                                            UE_ARRAY_COUNT(Functions),
                                            Props,
                                            UE_ARRAY_COUNT(Props),
                                            CLASS_Native | CLASS_MatchedSerializers,
                                            Meta,
                                            UE_ARRAY_COUNT(Meta)};
        ConstructUClass(OuterClass, Params);
    }
    return OuterClass;
}

// -------------------------------------------------------------------------------------------------
// Queue, in the order generated code uses: enums, structs with their operations, the class.

namespace
{
// Each instance is a plain function of the type the queue expects, with label and constructor
// fixed at compile time because a function pointer cannot carry data. For FTestInner it logs
// "Struct:TestInner" and passes on the constructor's result.
template <const char* Label, UScriptStruct* (*Construct)()>
UScriptStruct* LoggedStruct()
{
    RegistrationLog().Add(FString(TEXT("Struct:")) + Label);
    return Construct();
}

// The entry marks when the queue asks for the enum, not when it is first built: records that refer
// to the enum call its constructor directly and leave no trace in the log.
UEnum* LoggedEnum()
{
    RegistrationLog().Add(TEXT("Enum"));
    return Z_Construct_UEnum_ETestColor();
}

// Logs before building, so "Class" comes ahead of whatever is logged while the class is being
// constructed.
UClass* LoggedClass()
{
    RegistrationLog().Add(TEXT("Class"));
    return Z_Construct_UClass_UTestLibrary();
}

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char InnerLabel[] = "TestInner";
constexpr char BaseLabel[] = "TestBase";
constexpr char StructLabel[] = "TestStruct";

// Objects in one source file are initialised from top to bottom, so the order of these definitions
// is the order in which the types are queued. Moving one changes the sequence that the log
// reflects.
const FCompiledInDeferEnum DeferColor(&LoggedEnum, TEXT("/Script/CoreUObjectTests"),
                                      TEXT("ETestColor"), false);
const FCompiledInDeferStruct
    DeferInner(&LoggedStruct<InnerLabel, &Z_Construct_UScriptStruct_FTestInner>,
               TEXT("/Script/CoreUObjectTests"), TEXT("TestInner"), false);
// The base is queued ahead of the struct that derives from it. The derived record could also reach
// it through its base callback.
const FCompiledInDeferStruct
    DeferBase(&LoggedStruct<BaseLabel, &Z_Construct_UScriptStruct_FTestBase>,
              TEXT("/Script/CoreUObjectTests"), TEXT("TestBase"), false);
const FCompiledInDeferStruct
    DeferStruct(&LoggedStruct<StructLabel, &Z_Construct_UScriptStruct_FTestStruct>,
                TEXT("/Script/CoreUObjectTests"), TEXT("TestStruct"), false);
// The lambda runs during static initialisation, so the operations are in place before the
// environment processes the queue and the structs look for them. The bool exists just to give the
// call something to initialise.
[[maybe_unused]] const bool bStructOpsDeferred = []
{
    // The names come without the F, exactly as in the struct records. Each operations object is
    // handed over and not deleted here.
    UScriptStruct::DeferCppStructOps(FName(TEXT("TestInner")),
                                     new UScriptStruct::TCppStructOps<FTestInner>);
    UScriptStruct::DeferCppStructOps(FName(TEXT("TestBase")),
                                     new UScriptStruct::TCppStructOps<FTestBase>);
    UScriptStruct::DeferCppStructOps(FName(TEXT("TestStruct")),
                                     new UScriptStruct::TCppStructOps<FTestStruct>);
    return true;
}();
// Takes two functions: one completes the class through its record, the other gives the bare class
// object. Unlike the struct names above, the class name keeps its prefix.
const FCompiledInDefer DeferClass(&LoggedClass, &UTestLibrary::StaticClass,
                                  TEXT("/Script/CoreUObjectTests"), TEXT("UTestLibrary"), false);

/// Builds the queued types once, before any test looks at them.
class FRegistrationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ProcessNewlyLoadedUObjects();
        // Copies the log rather than referring to it, and does so after processing has finished,
        // so the copy holds the complete sequence and nothing from the tests.
        LogAtProcessing() = RegistrationLog();
    }
};

// Registered from a static initialiser because the environment must be known before the tests are
// started. GoogleTest takes ownership of the object and deletes it, so it must not be deleted
// here.
[[maybe_unused]] ::testing::Environment* const RegistrationEnvironment =
    ::testing::AddGlobalTestEnvironment(new FRegistrationEnvironment);
} // namespace
