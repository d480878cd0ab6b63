// The struct bridge end to end: the cache and its identifiers, the two wildcard functions called
// the way a graph calls them (script byte code passing a variable), and round trips of native and
// Blueprint-defined structs through JSON text.

#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "StructTestSupport.h"
#include "TestStructs.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/Stack.h"
#include "UObject/StructOnScope.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

using StructTest::FCapturedStruct;
using StructTest::SameJson;
using TesselTest::SameText;

namespace
{
// Fixture for tests that act on the library both directly and through FFillGraph. The graph
// fetches the library for itself, so its effects on StructCache show up here only because
// getTesselBPLibrary returns the same object to both. Tests that count cache entries compare
// against the count at their start, so they don't need an empty cache.
class StructBridge : public StructTest::FStructBridgeTest
{
protected:
    void SetUp() override
    {
        Library = UTesselBPLibrary::getTesselBPLibrary();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // Library without checking it again.
        ASSERT_NE(Library, nullptr);
    }

    // Looks the function up by reflection, the way script binds it. A missing function is recorded
    // with EXPECT, since ASSERT cannot be used in a function that returns a value, and null still
    // goes back to the caller.
    static UFunction* LibraryFunction(const TCHAR* Name)
    {
        UFunction* Function = UTesselBPLibrary::StaticClass()->FindFunctionByName(FName(Name));
        EXPECT_NE(Function, nullptr);
        return Function;
    }

    UTesselBPLibrary* Library = nullptr;
};

// Accepts exactly 32 characters, each 0-9 or A-F. Lower-case digits fail here although the cache
// finds them, so this pins down the spelling that preparing returns, not what a lookup accepts.
bool IsStructIdentifier(const FString& Text)
{
    if (Text.Len() != 32)
    {
        return false;
    }
    for (const TCHAR Char : Text)
    {
        if (!((Char >= '0' && Char <= '9') || (Char >= 'A' && Char <= 'F')))
        {
            return false;
        }
    }
    return true;
}

/// A graph of the calls a Blueprint makes to fill a struct variable and read it back: Id =
/// PrepareStructToFillItWithJson(Target); FillStructWithJson(Id, Json); Out =
/// StructToJsonObject(Target). Run runs the compiled function over its own variables.
class FFillGraph
{
public:
    // With bFill false the middle call is left out: the entry made by preparing stays in the
    // cache, Json is not read, and Out shows the struct as it was before any fill.
    FFillGraph(const TCHAR* StructType, bool bFill)
    {
        // Functions are objects of the transient package, each under a name of its own.
        static int32 Graphs = 0;
        FScriptFunctionBuilder Builder(nullptr,
                                       FName(FString::Printf(TEXT("FillGraph%d"), ++Graphs)));
        Target = Builder.AddVariable(FName(TEXT("Target")), StructType);
        Id = Builder.AddVariable(FName(TEXT("Id")), TEXT("FString"));
        Json = Builder.AddVariable(FName(TEXT("Json")), TEXT("FSJsonObject"));
        Out = Builder.AddVariable(FName(TEXT("Out")), TEXT("FSJsonObject"));
        UClass* Class = UTesselBPLibrary::StaticClass();
        // This call has to come first, because its result lands in Id, which the fill call then
        // reads as its argument.
        Builder.BeginCall(Class->FindFunctionByName(FName(TEXT("PrepareStructToFillItWithJson"))));
        Builder.AddVariableArgument(Target);
        Builder.EndCall(Id);
        if (bFill)
        {
            Builder.BeginCall(Class->FindFunctionByName(FName(TEXT("FillStructWithJson"))));
            Builder.AddVariableArgument(Id);
            Builder.AddVariableArgument(Json);
            Builder.EndCall();
        }
        // Reading back comes last, so Out reflects what the fill wrote to Target.
        Builder.BeginCall(Class->FindFunctionByName(FName(TEXT("StructToJsonObject"))));
        Builder.AddVariableArgument(Target);
        Builder.EndCall(Out);
        Function = Builder.Finish();
        EXPECT_TRUE(Builder.GetError().IsEmpty()) << TesselTest::ToUTF8(Builder.GetError());
        // The buffer is laid out from the function's properties, so it can be made only once
        // Finish has produced the function. FStructOnScope initializes the values and destroys
        // them along with the graph.
        Variables = std::make_unique<FStructOnScope>(Function);
    }

    // T must be the exact storage type of the property, as nothing checks the cast. The reference
    // points into the graph's own buffer, so it shows later runs and ends with the graph.
    template <typename T>
    T& Variable(const FProperty* Property)
    {
        return *Property->ContainerPtrToValuePtr<T>(Variables->GetStructMemory());
    }

    // The buffer is kept between runs: a second run starts from the values the first one left and
    // overwrites Id and Out. Copy a result before running again if it is still needed.
    void Run()
    {
        UTesselBPLibrary::getTesselBPLibrary()->ProcessEvent(Function,
                                                             Variables->GetStructMemory());
    }

    // These serve as handles for Variable. Target is also what a captured entry is expected to
    // hold as its Property.
    FProperty* Target = nullptr;
    FProperty* Id = nullptr;
    FProperty* Json = nullptr;
    FProperty* Out = nullptr;

private:
    UFunction* Function = nullptr;
    std::unique_ptr<FStructOnScope> Variables;
};

/// Every supported kind with ordinary values, and with the extremes each kind can carry through
/// JSON text (a fixed-size member holds one value in all elements, since its field holds one).
FStructTestAllKinds MakeEveryKind(bool bExtremes)
{
    FStructTestAllKinds Value;
    Value.BaseValue = bExtremes ? INT32_MAX : 3;
    Value.Byte = bExtremes ? 255 : 17;
    Value.Int8 = bExtremes ? INT8_MIN : -5;
    Value.Int16 = bExtremes ? INT16_MIN : 300;
    Value.Int32 = bExtremes ? INT32_MIN : 7;
    // Up to a magnitude of 2^53 a double holds every integer exactly. The extreme values go past
    // that: UINT64_MAX would round to 2^64 as a double, so it survives only if its digits are kept
    // as an integer.
    Value.Int64 = bExtremes ? INT64_MIN : -(1ll << 53);
    Value.UInt16 = bExtremes ? UINT16_MAX : 9;
    Value.UInt32 = bExtremes ? UINT32_MAX : 10;
    Value.UInt64 = bExtremes ? UINT64_MAX : (1ull << 53);
    // 0.1 has no exact binary form, so the text needs enough digits to give back the same float.
    // -FLT_MAX leaves no room to round outward without overflowing.
    Value.Float = bExtremes ? -FLT_MAX : 0.1f;
    // The smallest positive subnormal double, about 4.9e-324; any loss of exponent range on the
    // way turns it into zero.
    Value.Double = bExtremes ? DBL_TRUE_MIN : 0.1;
    Value.bNative = true;
    Value.bFirstBit = 1;
    // Clear in the ordinary pass while bFirstBit is set, so mixing up the two flags shows in the
    // comparison.
    Value.bThirdBit = bExtremes ? 1 : 0;
    Value.Name = FName(bExtremes ? TEXT("Odd Name/With.Marks") : TEXT("Plain"));
    Value.Text = FText::FromString(bExtremes ? TEXT("\u00e9\u6f22 \"q\"") : TEXT("text"));
    // The newline, tab, quotes and backslash must be escaped in JSON text, and the last character
    // lies outside the basic plane, so it takes two units in UTF-16.
    Value.String = bExtremes ? TEXT("line\nbreak\t\"quoted\" \\ \U0001F600") : TEXT("s");
    Value.Kind = bExtremes ? static_cast<EStructTestKind>(2) : EStructTestKind::Five;
    for (int32& Element : Value.Fixed)
    {
        Element = bExtremes ? -1 : 4;
    }
    Value.Inner = FStructTestInner{6, TEXT("inner")};
    Value.Numbers = {1, -2, 3};
    Value.Inners = {FStructTestInner{1, TEXT("a")}, FStructTestInner{2, TEXT("b")}};
    for (const TCHAR* Tag : {TEXT("x"), TEXT("y"), TEXT("z")})
    {
        Value.Tags.Add(Tag);
        // The argument is computed before the insertion, so x, y and z get 0, 10 and 20.
        Value.Scores.Add(Tag, Value.Scores.Num() * 10);
    }
    // Unreal's sets and maps are sparse, and a removal leaves a hole in the storage. Tags loses
    // its middle element and Scores its first, leaving x and z, and y=10 and z=20, so a conversion
    // that walks raw slots without skipping holes would go wrong.
    Value.Tags.Remove(TEXT("y"));
    Value.Scores.Remove(TEXT("x"));
    // The key is a number, which could not be a JSON field name as it stands; maps are written as
    // arrays of key and value pairs.
    Value.ByNumber.Add(-3, FStructTestInner{3, TEXT("c")});
    Value.Series.Add(TEXT("s"), {0.5f, -1.25f});
    return Value;
}

/// The Blueprint-defined types of the tests, built once: an enum of three enumerators and a struct
/// with a member of every kind a Blueprint struct can hold, a nested Blueprint struct among them.
UUserDefinedStruct* BlueprintStruct()
{
    // A function-local static, so the first call registers the type names and later calls reuse
    // the struct instead of creating the same names again.
    static UUserDefinedStruct* const Struct = []
    {
        // The enum and the inner struct must exist before the outer struct, whose member list
        // refers to them by name. Their returned pointers are therefore not needed.
        UUserDefinedEnum::CreateFromDisplayNames(nullptr, FName(TEXT("StructTestMood")),
                                                 {TEXT("Calm"), TEXT("Busy"), TEXT("Tired")});
        FString Error;
        UUserDefinedStruct::CreateFromMembers(nullptr, FName(TEXT("StructTestBlueprintInner")),
                                              {{TEXT("Note"), TEXT("FString")}}, Error);
        EXPECT_TRUE(Error.IsEmpty()) << TesselTest::ToUTF8(Error);
        UUserDefinedStruct* Outer = UUserDefinedStruct::CreateFromMembers(
            nullptr, FName(TEXT("StructTestBlueprint")),
            {{TEXT("Score"), TEXT("int32")},
             {TEXT("Small"), TEXT("uint8")},
             {TEXT("Big"), TEXT("int64")},
             {TEXT("Ratio"), TEXT("float")},
             {TEXT("Exact"), TEXT("double")},
             {TEXT("Flag"), TEXT("bool")},
             {TEXT("Key"), TEXT("FName")},
             {TEXT("Shown"), TEXT("FText")},
             {TEXT("Label"), TEXT("FString")},
             {TEXT("Mood"), TEXT("StructTestMood")},
             {TEXT("Kind"), TEXT("EStructTestKind")},
             {TEXT("Point"), TEXT("FStructTestInner")},
             {TEXT("Nested"), TEXT("StructTestBlueprintInner")},
             {TEXT("List"), TEXT("TArray<int32>")},
             {TEXT("Points"), TEXT("TArray<FStructTestInner>")},
             {TEXT("Names"), TEXT("TSet<FString>")},
             {TEXT("Lookup"), TEXT("TMap<FString, int32>")}},
            Error);
        EXPECT_TRUE(Error.IsEmpty()) << TesselTest::ToUTF8(Error);
        return Outer;
    }();
    return Struct;
}

/// The member of Struct its author named Authored; a failed check when there is none.
FProperty* MemberProperty(const UStruct* Struct, const TCHAR* Authored)
{
    // Compares the authored name because the internal property name of a Blueprint struct member
    // carries a generated suffix in Unreal. The iterator also visits inherited members.
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        if (SameText(It->GetAuthoredName(), Authored))
        {
            return *It;
        }
    }
    checkNoEntry();
}

// Memory must be an instance of Struct, and T the member's storage type. A Blueprint enum such as
// Mood is accessed as uint8, while the native Kind uses its own enum type.
template <typename T>
T& Member(const UStruct* Struct, void* Memory, const TCHAR* Authored)
{
    return *MemberProperty(Struct, Authored)->ContainerPtrToValuePtr<T>(Memory);
}
} // namespace

TEST_F(StructBridge, TheCacheFindsReplacesAndRemovesEntriesWithoutRegardToLetterCase)
{
    FStructTestInner First;
    FStructTestInner Second;
    FSFillStructWithJsonContainer Container;
    Container.StructMemory = &First;
    const FString Key = TEXT("00000000000000000000000000ABCDEF");
    Library->storeStruct(Key, Container);
    FSFillStructWithJsonContainer* Found = Library->getStruct(Key.ToLower());
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->StructMemory, &First);

    Container.StructMemory = &Second;
    // The same key in the other letter case has to replace the first entry: the lookup below with
    // the upper-case Key must now give &Second.
    Library->storeStruct(TEXT("00000000000000000000000000abcdef"), Container);
    ASSERT_NE(Library->getStruct(Key), nullptr);
    EXPECT_EQ(Library->getStruct(Key)->StructMemory, &Second);

    Library->removeStruct(TEXT("00000000000000000000000000AbCdEf"));
    EXPECT_EQ(Library->getStruct(Key), nullptr);
    // The entry is already gone, so this checks that removing an absent key does no harm.
    Library->removeStruct(Key);
    EXPECT_EQ(Library->getStruct(Key), nullptr);
}

TEST_F(StructBridge, AGraphPreparesFillsAndReadsBackTheVariableItPassed)
{
    FFillGraph Graph(TEXT("FStructTestAllKinds"), true);
    // Names just three members of the struct; the rest should keep the values they had before the
    // fill.
    Graph.Variable<FSJsonObject>(Graph.Json) =
        TesselTestValues::Parse(TEXT(R"({"Int32": 5, "Inner": {"Label": "x"}, "Tags": ["t"]})"));
    const int32 Entries = Library->StructCache.Num();
    Graph.Run();

    const FStructTestAllKinds& Target = Graph.Variable<FStructTestAllKinds>(Graph.Target);
    EXPECT_EQ(Target.Int32, 5);
    EXPECT_TRUE(SameText(Target.Inner.Label, TEXT("x")));
    EXPECT_TRUE(Target.Tags.Contains(TEXT("t")));
    EXPECT_TRUE(IsStructIdentifier(Graph.Variable<FString>(Graph.Id)));
    // Filling consumed the entry that preparing made.
    EXPECT_EQ(Library->StructCache.Num(), Entries);
    // Count was not in the input, yet Inner reads back with 0: a nested object is filled field by
    // field, leaving unnamed members alone.
    EXPECT_TRUE(StructTest::SameFields(Graph.Variable<FSJsonObject>(Graph.Out),
                                       TEXT(R"({"Int32": 5, "Inner": {"Count": 0, "Label": "x"},
                                                "Tags": ["t"]})")));
}

TEST_F(StructBridge, PreparingCapturesTheVariableItselfUnderAFreshIdentifier)
{
    FFillGraph Graph(TEXT("FStructTestAllKinds"), false);
    const int32 Entries = Library->StructCache.Num();
    Graph.Run();
    // Taken by value, because the next run overwrites the graph's Id variable.
    const FString FirstId = Graph.Variable<FString>(Graph.Id);
    Graph.Run();
    const FString SecondId = Graph.Variable<FString>(Graph.Id);

    // Two calls on one variable: two identifiers, two entries at the same memory. Reading the
    // struct back added none.
    EXPECT_TRUE(IsStructIdentifier(FirstId));
    EXPECT_TRUE(IsStructIdentifier(SecondId));
    EXPECT_FALSE(FirstId == SecondId);
    EXPECT_EQ(Library->StructCache.Num(), Entries + 2);
    FStructTestAllKinds& Target = Graph.Variable<FStructTestAllKinds>(Graph.Target);
    for (const FString& Id : {FirstId, SecondId})
    {
        const FSFillStructWithJsonContainer* Entry = Library->getStruct(Id.ToLower());
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry->Property, Graph.Target);
        // The entry holds the address of the variable in the graph's buffer, not of a copy. That
        // is what lets the later fill reach Target.
        EXPECT_EQ(Entry->StructMemory, &Target);
    }

    UTesselBPLibrary::FillStructWithJson(FirstId.ToLower(),
                                         TesselTestValues::Parse(TEXT(R"({"Int32": 1})")));
    EXPECT_EQ(Target.Int32, 1);
    EXPECT_EQ(Library->getStruct(FirstId), nullptr);
    // The identifier was used up: a second fill with it finds nothing and writes nothing.
    UTesselBPLibrary::FillStructWithJson(FirstId, TesselTestValues::Parse(TEXT(R"({"Int32": 2})")));
    EXPECT_EQ(Target.Int32, 1);

    // The second entry still points into the graph's buffer, which is destroyed when the test
    // ends, so it must not stay in the cache.
    Library->removeStruct(SecondId);
    EXPECT_EQ(Library->StructCache.Num(), Entries);
}

TEST_F(StructBridge, AnArgumentThatNamesNoVariableIsNotCaptured)
{
    // An earlier argument of the same frame named this variable; a literal after it must not
    // leave the wildcard capturing it.
    FStructTestInner Earlier;
    Earlier.Count = 4;
    FStructProperty EarlierProperty(FFieldVariant(), FName(TEXT("Earlier")), RF_NoFlags,
                                    FStructTestInner::StaticStruct());
    struct FCase
    {
        const char* Label;
        std::vector<uint8> Code;
    };
    // Each code is one argument followed by the end marker. The integer is 5 in four little-endian
    // bytes; the string is 'x' in UTF-16 followed by a two-byte terminator.
    const FCase Cases[] = {
        {"nothing", {EX_Nothing, EX_EndFunctionParms}},
        {"integer literal", {EX_IntConst, 5, 0, 0, 0, EX_EndFunctionParms}},
        {"string literal", {EX_UnicodeStringConst, 'x', 0, 0, 0, EX_EndFunctionParms}},
    };
    const int32 Entries = Library->StructCache.Num();
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        std::vector<uint8> Code = Case.Code;
        // Builds a new frame for each call, since executing one moves its Code pointer forward.
        // Code must stay alive and unresized while a frame reads from it.
        const auto Frame = [&](const TCHAR* Name)
        {
            FFrame Stack(Library, LibraryFunction(Name), nullptr);
            Stack.Code = Code.data();
            // Plants the leftover of an earlier argument. A wildcard that trusted it would return
            // an identifier, or JSON with the fields of Earlier, instead of the empty results
            // expected below.
            Stack.MostRecentProperty = &EarlierProperty;
            Stack.MostRecentPropertyAddress = reinterpret_cast<uint8*>(&Earlier);
            return Stack;
        };
        {
            FFrame Stack = Frame(TEXT("PrepareStructToFillItWithJson"));
            FString Identifier;
            UTesselBPLibrary::execPrepareStructToFillItWithJson(Library, Stack, &Identifier);
            EXPECT_TRUE(Identifier.IsEmpty());
            // The function must consume its whole argument list, end marker included: all six
            // bytes for the integer literal. Otherwise the script would resume in the middle of
            // its own operands.
            EXPECT_EQ(Stack.Code, Code.data() + Code.size());
        }
        {
            FFrame Stack = Frame(TEXT("StructToJsonObject"));
            FSJsonObject Json;
            UTesselBPLibrary::execStructToJsonObject(Library, Stack, &Json);
            // The result is a valid object without fields rather than a null one. The fatal check
            // protects the dereference on the next line.
            ASSERT_TRUE(Json.JsonObject.IsValid());
            EXPECT_EQ(Json.JsonObject->Values.Num(), 0);
            EXPECT_EQ(Stack.Code, Code.data() + Code.size());
        }
        EXPECT_EQ(Library->StructCache.Num(), Entries);
    }
}

// A native call (ProcessEvent with a parameter buffer, no byte code) reads the wildcard from the
// buffer: its parameter is the declared UStruct pointer, which holds no struct to convert or fill.
TEST_F(StructBridge, NativeCallsWithoutByteCodeReadTheWildcardFromTheParameters)
{
    UFunction* ToJson = LibraryFunction(TEXT("StructToJsonObject"));
    FStructOnScope ToJsonParms(ToJson);
    Library->ProcessEvent(ToJson, ToJsonParms.GetStructMemory());
    // A reference into ToJsonParms, used again for the fill further down, so that buffer must
    // outlive both uses.
    const FSJsonObject& Json =
        *ToJson->FindPropertyByName(TEXT("ReturnValue"))
             ->ContainerPtrToValuePtr<FSJsonObject>(ToJsonParms.GetStructMemory());
    ASSERT_TRUE(Json.JsonObject.IsValid());
    EXPECT_EQ(Json.JsonObject->Values.Num(), 0);

    const int32 Entries = Library->StructCache.Num();
    UFunction* Prepare = LibraryFunction(TEXT("PrepareStructToFillItWithJson"));
    FStructOnScope PrepareParms(Prepare);
    Library->ProcessEvent(Prepare, PrepareParms.GetStructMemory());
    const FString Identifier =
        *Prepare->FindPropertyByName(TEXT("ReturnValue"))
             ->ContainerPtrToValuePtr<FString>(PrepareParms.GetStructMemory());
    // Unlike a literal in byte code, the parameter itself is a property with an address, so an
    // identifier is issued and an entry stored. The fill that follows must remove it again.
    EXPECT_TRUE(IsStructIdentifier(Identifier));
    UTesselBPLibrary::FillStructWithJson(Identifier, Json);
    EXPECT_EQ(Library->StructCache.Num(), Entries);
}

TEST_F(StructBridge, FillingConsumesTheEntryEvenWhenThereIsNothingToWrite)
{
    FStructTestInner Value;
    Value.Count = 4;
    // Named Count like the JSON field, so a mismatch of names cannot be the reason why nothing is
    // written.
    FIntProperty IntProperty(FFieldVariant(), FName(TEXT("Count")), RF_NoFlags);
    FStructProperty StructProperty(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags,
                                   FStructTestInner::StaticStruct());
    const FSJsonObject Json = TesselTestValues::Parse(TEXT(R"({"Count": 9})"));
    struct FCase
    {
        const char* Label;
        FProperty* Property;
        void* Memory;
        FSJsonObject Json;
    };
    // Each case lacks one thing a fill needs. The JSON says 9 while Value holds 4, so any write
    // would show.
    const FCase Cases[] = {
        {"no property", nullptr, &Value, Json},
        {"not a struct property", &IntProperty, &Value, Json},
        {"no memory", &StructProperty, nullptr, Json},
        {"no JSON object", &StructProperty, &Value, FSJsonObject()},
    };
    // One key serves all cases, as each fill is expected to remove its entry before the next case
    // stores another.
    const FString Key = TEXT("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        FSFillStructWithJsonContainer Container;
        Container.Property = Case.Property;
        Container.StructMemory = Case.Memory;
        Library->storeStruct(Key, Container);
        UTesselBPLibrary::FillStructWithJson(Key, Case.Json);
        EXPECT_EQ(Library->getStruct(Key), nullptr);
        EXPECT_EQ(Value.Count, 4);
    }
    // An identifier that was never stored does nothing at all.
    UTesselBPLibrary::FillStructWithJson(TEXT("not an identifier"), Json);
    EXPECT_EQ(Value.Count, 4);
}

TEST_F(StructBridge, ANativeStructOfEveryKindSurvivesTheRoundTripThroughJsonText)
{
    for (const bool bExtremes : {false, true})
    {
        SCOPED_TRACE(bExtremes ? "extremes" : "ordinary values");
        FStructTestAllKinds Original = MakeEveryKind(bExtremes);
        // Printing to text and parsing it again puts number formatting and string escapes to the
        // test, which handing over the JSON object directly would bypass.
        const FString Text = TesselTestValues::Print(FCapturedStruct(Original).ToJson());
        FStructTestAllKinds Copy;
        FCapturedStruct(Copy).Fill(*Text);
        EXPECT_TRUE(FStructTestAllKinds::StaticStruct()->CompareScriptStruct(&Original, &Copy))
            << TesselTest::ToUTF8(Text);
        // The comparison treats strings like map keys; the text must come back letter for letter.
        EXPECT_TRUE(SameText(Copy.String, Original.String));
        // FName comparison ignores letter case as well, so the spelling is compared as text.
        EXPECT_TRUE(SameText(Copy.Name.ToString(), Original.Name.ToString()));
    }
}

TEST_F(StructBridge, ABlueprintDefinedStructUsesAuthoredNamesAndSurvivesTheRoundTrip)
{
    UUserDefinedStruct* Struct = BlueprintStruct();
    ASSERT_NE(Struct, nullptr);
    FStructOnScope Original(Struct);
    void* Memory = Original.GetStructMemory();
    Member<int32>(Struct, Memory, TEXT("Score")) = -7;
    Member<uint8>(Struct, Memory, TEXT("Small")) = 200;
    Member<int64>(Struct, Memory, TEXT("Big")) = 1ll << 40;
    // 0.25 is exact in binary, so the expected JSON does not depend on how a float is rounded when
    // written.
    Member<float>(Struct, Memory, TEXT("Ratio")) = 0.25f;
    Member<double>(Struct, Memory, TEXT("Exact")) = 0.1;
    Member<bool>(Struct, Memory, TEXT("Flag")) = true;
    Member<FName>(Struct, Memory, TEXT("Key")) = FName(TEXT("K"));
    Member<FText>(Struct, Memory, TEXT("Shown")) = FText::FromString(TEXT("shown"));
    Member<FString>(Struct, Memory, TEXT("Label")) = TEXT("label");
    Member<uint8>(Struct, Memory, TEXT("Mood")) = 2;
    Member<EStructTestKind>(Struct, Memory, TEXT("Kind")) = EStructTestKind::One;
    Member<FStructTestInner>(Struct, Memory, TEXT("Point")) = FStructTestInner{1, TEXT("p")};
    const FStructProperty* Nested =
        CastFieldChecked<FStructProperty>(MemberProperty(Struct, TEXT("Nested")));
    // Takes two steps: the nested struct's address inside Memory first, then its member, looked up
    // in Nested->Struct rather than in the outer struct.
    Member<FString>(Nested->Struct, Nested->ContainerPtrToValuePtr<void>(Memory), TEXT("Note")) =
        TEXT("n");
    Member<TArray<int32>>(Struct, Memory, TEXT("List")) = {3, 4};
    Member<TArray<FStructTestInner>>(Struct, Memory,
                                     TEXT("Points")) = {FStructTestInner{2, TEXT("q")}};
    Member<TSet<FString>>(Struct, Memory, TEXT("Names")) = {TEXT("n1"), TEXT("n2")};
    Member<TMap<FString, int32>>(Struct, Memory, TEXT("Lookup")).Add(TEXT("k"), 5);

    // Fields carry the names the author gave; a Blueprint enum is its number.
    const FSJsonObject Json = FCapturedStruct(Struct, Memory).ToJson();
    // Big is 2^40 written out in full. Lookup shows the form of a map: an array of pairs, even
    // where the keys are strings.
    EXPECT_TRUE(SameJson(Json, TEXT(R"({
        "Score": -7, "Small": 200, "Big": 1099511627776, "Ratio": 0.25, "Exact": 0.1,
        "Flag": true, "Key": "K", "Shown": "shown", "Label": "label", "Mood": 2, "Kind": 1,
        "Point": {"Count": 1, "Label": "p"}, "Nested": {"Note": "n"}, "List": [3, 4],
        "Points": [{"Count": 2, "Label": "q"}], "Names": ["n1", "n2"], "Lookup": [["k", 5]]})")));

    // Starts from default values, so whatever matches Original afterwards came through the text.
    FStructOnScope Copy(Struct);
    FCapturedStruct(Struct, Copy.GetStructMemory()).Fill(*TesselTestValues::Print(Json));
    EXPECT_TRUE(Struct->CompareScriptStruct(Memory, Copy.GetStructMemory()));
    EXPECT_EQ(Member<uint8>(Struct, Copy.GetStructMemory(), TEXT("Mood")), 2);
}
