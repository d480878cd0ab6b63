// Building and breaking objects, mixed arrays, and the map and value helpers: which fields each
// operation reads and writes, what is shared rather than copied, and how numbers narrow.

#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TesselTestValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

using TesselChecks::BreakParts;
using TesselChecks::FTypedParts;
using TesselChecks::MakeFromParts;
using TesselTest::SameText;
using TesselTest::ToUTF8;
using TesselTestValues::IsEmptyValue;
using TesselTestValues::Parse;
using TesselTestValues::Print;

namespace
{
// Equality is enough to test for this value, since an infinity compares equal to itself; the
// number cases negate it for the lower end.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Folds the steps from left to right: each one receives the value the step before it returned, and
// the first receives an empty value. A step may ignore its input and return a value of its own,
// which is how several tests start from an existing value, as in a lambda returning Old followed
// by AppendNumber(2.0f).
FSJsonObject MixedArray(std::initializer_list<std::function<FSJsonObject(FSJsonObject)>> Steps)
{
    FSJsonObject Array;
    for (const auto& Step : Steps)
    {
        Array = Step(Array);
    }
    return Array;
}

// The closure does nothing until MixedArray calls it with the value built so far. The empty
// object, false and empty string fill the parameters that belong to the other kinds.
std::function<FSJsonObject(FSJsonObject)> AppendNumber(float Number)
{
    return [Number](FSJsonObject Old)
    {
        return UTesselBPLibrary::MakeMixedJSONArray(Old, EJsonDataType::E_Number, {}, false, Number,
                                                    {});
    };
}

// Only the pointer is captured, so the text must outlive the closure. The callers pass string
// literals, which live for the whole run.
std::function<FSJsonObject(FSJsonObject)> AppendString(const TCHAR* String)
{
    return [String](FSJsonObject Old)
    {
        return UTesselBPLibrary::MakeMixedJSONArray(Old, EJsonDataType::E_String, {}, false, 0.0f,
                                                    String);
    };
}

std::function<FSJsonObject(FSJsonObject)> AppendBool(bool bValue)
{
    return [bValue](FSJsonObject Old) {
        return UTesselBPLibrary::MakeMixedJSONArray(Old, EJsonDataType::E_Bool, {}, bValue, 0.0f,
                                                    {});
    };
}

// The closure keeps its own copy of the value, but the copy points at the same engine object, so
// tests can compare pointers after the append. A value whose JsonObject is null is accepted too
// and appends a null element.
std::function<FSJsonObject(FSJsonObject)> AppendObject(FSJsonObject Object)
{
    return [Object](FSJsonObject Old)
    {
        return UTesselBPLibrary::MakeMixedJSONArray(Old, EJsonDataType::E_Object, Object, false,
                                                    0.0f, {});
    };
}

// ---------------------------------------------------------------------------------------------
// A readable description of break results, so table rows can state them in one line: maps as
// Name{key=value,...}, arrays as Name[...], empty ones left out. An object entry is its compact
// text, an array holder is (O[...]S[...]B[...]N[...]).

std::string Describe(float Number)
{
    std::ostringstream Out;
    // Nine significant digits are enough to tell any two different floats apart. 0.1f therefore
    // reads 0.100000001, while 1.5f still reads 1.5 because the default format drops trailing
    // zeros.
    Out.precision(9);
    Out << Number;
    return Out.str();
}

// Wrap raw text in an FString before describing it: a character pointer passed directly would pick
// this overload, since the conversion from pointer to bool ranks above the one that constructs an
// FString.
std::string Describe(bool bValue)
{
    return bValue ? "true" : "false";
}

std::string Describe(const FString& String)
{
    return ToUTF8(String);
}

// Must stay above the two templates below. They call Describe on their elements, and
// argument-dependent lookup does not reach into this unnamed namespace, so an overload declared
// after them would not be found for FSJsonObject. DescribeTypedArrays also needs it, because the
// two functions call each other for nested holders.
std::string Describe(const FSJsonObject& Value);

// Elements appear in index order, so a number array of 1 and 3 named N gives N[1,3]. An empty
// array gives an empty string rather than N[], which lets callers join many descriptions without
// separators or checks.
template <typename ValueType>
std::string DescribeArray(const char* Name, const TArray<ValueType>& Array)
{
    if (Array.Num() == 0)
    {
        return {};
    }
    std::string Out = std::string(Name) + "[";
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        Out += (Index > 0 ? "," : "") + Describe(Array[Index]);
    }
    return Out + "]";
}

// Entries appear in the map's own iteration order and with the key spelling the map stores.
// Expected strings therefore test position and letter case as well as the values.
template <typename ValueType>
std::string DescribeMap(const char* Name, const TMap<FString, ValueType>& Map)
{
    if (Map.Num() == 0)
    {
        return {};
    }
    std::string Out = std::string(Name) + "{";
    bool bFirst = true;
    for (const auto& Entry : Map)
    {
        Out += (bFirst ? "" : ",") + ToUTF8(Entry.Key) + "=" + Describe(Entry.Value);
        bFirst = false;
    }
    return Out + "}";
}

// The order is fixed as objects, strings, bools, numbers, whatever order the arrays were filled
// in. It differs from the order used for FTypedParts below, so take care when writing an expected
// string for a nested holder.
std::string DescribeTypedArrays(const FSJsonObject& Value)
{
    return DescribeArray("O", Value.ObjectArray) + DescribeArray("S", Value.StringArray) +
           DescribeArray("B", Value.BoolArray) + DescribeArray("N", Value.NumberArray);
}

// Recursion over object arrays makes nested holders readable, for example (O[(S[x]N[1])]). The
// engine array and the padding do not appear in the result, so tests that care about those check
// the fields directly or use IsEmptyValue.
std::string Describe(const FSJsonObject& Value)
{
    if (Value.JsonObject.IsValid())
    {
        // Print is given a value with nothing but the object. Printing the full value could show
        // its engine array instead, which happens when the object has no fields.
        FSJsonObject ObjectOnly;
        ObjectOnly.JsonObject = Value.JsonObject;
        return ToUTF8(Print(ObjectOnly)) + DescribeTypedArrays(Value);
    }
    // A value with no object and no typed elements comes out as (), which keeps an empty entry
    // visible inside a map or an array.
    return "(" + DescribeTypedArrays(Value) + ")";
}

// Maps come first and arrays second, each group in the order objects, bools, numbers, strings.
// When all eight are empty the result is the empty string, which the tests use to state that a
// break produced nothing.
std::string Describe(const FTypedParts& Broken)
{
    return DescribeMap("Objects", Broken.ObjectMap) + DescribeMap("Bools", Broken.BoolMap) +
           DescribeMap("Numbers", Broken.NumberMap) + DescribeMap("Strings", Broken.StringMap) +
           DescribeArray("ObjectArray", Broken.ObjectArray) +
           DescribeArray("BoolArray", Broken.BoolArray) +
           DescribeArray("NumberArray", Broken.NumberArray) +
           DescribeArray("StringArray", Broken.StringArray);
}

// Builds a value made of typed arrays alone: JsonObject stays null and JsonArray stays empty. This
// is the shape BreakJson_Object gives to an array field. The parameters are taken by value so that
// they can be moved into the fields.
FSJsonObject Holder(TArray<FString> Strings, TArray<float> Numbers,
                    TArray<FSJsonObject> Objects = {}, TArray<bool> Bools = {})
{
    FSJsonObject Value;
    Value.StringArray = MoveTemp(Strings);
    Value.NumberArray = MoveTemp(Numbers);
    Value.ObjectArray = MoveTemp(Objects);
    Value.BoolArray = MoveTemp(Bools);
    return Value;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

TEST(MakeJsonObject, WithNoInputGivesAnEmptyObjectAndNothingElse)
{
    const FSJsonObject Value = MakeFromParts({});
    ASSERT_TRUE(Value.JsonObject.IsValid());
    EXPECT_EQ(Value.JsonObject->Values.Num(), 0);
    // Checks the remaining fields in one go: the object is dropped from a copy, and what is left
    // must be the empty value. Resetting the copy's pointer does not affect Value.
    FSJsonObject Rest = Value;
    Rest.JsonObject.Reset();
    EXPECT_TRUE(IsEmptyValue(Rest));
    EXPECT_TRUE(SameText(Print(Value), TEXT("{}")));
}

// One input array ends up in two places, as typed elements in StringArray and as engine values in
// JsonArray. The object exists but has no fields, and in that state printing falls through to the
// array.
TEST(MakeJsonObject, KeepsTheArrayTwiceAndPrintsItWhenTheObjectHasNoFields)
{
    FTypedParts In;
    In.StringArray = {TEXT("a"), TEXT("b")};
    const FSJsonObject Value = MakeFromParts(In);
    EXPECT_EQ(Value.JsonObject->Values.Num(), 0);
    ASSERT_EQ(Value.JsonArray.Num(), 2);
    EXPECT_TRUE(SameText(Value.JsonArray[1]->AsString(), TEXT("b")));
    EXPECT_EQ(Value.StringArray.Num(), 2);
    EXPECT_TRUE(SameText(Print(Value), TEXT("[\"a\",\"b\"]")));
}

// The inputs are filled as number, bool, string, object, yet the engine array comes out as object,
// string, bool, number. The order follows the kind and not the order of assignment.
TEST(MakeJsonObject, OrdersTheArrayFormByKindAndSkipsObjectsWithoutAnObject)
{
    FTypedParts In;
    In.NumberArray = {2.5f};
    In.BoolArray = {true};
    In.StringArray = {TEXT("s")};
    In.ObjectArray = {FSJsonObject(), Parse(TEXT("{\"k\":1}"))};
    const FSJsonObject Value = MakeFromParts(In);
    // The typed array keeps both entries, including the one without an object, while JsonArray
    // leaves that one out: one object, one string, one bool and one number make the 4 checked
    // below.
    EXPECT_EQ(Value.ObjectArray.Num(), 2);
    EXPECT_TRUE(IsEmptyValue(Value.ObjectArray[0]));
    ASSERT_EQ(Value.JsonArray.Num(), 4);
    // This compares pointers, so the element must hold the same engine object as the input and not
    // an equal copy.
    EXPECT_EQ(Value.JsonArray[0]->AsObject(), In.ObjectArray[1].JsonObject);
    EXPECT_TRUE(SameText(Print(Value), TEXT("[{\"k\": 1},\"s\",true, 2.5 ]")));
}

// Keys match without regard to case across the maps. A later write replaces both the value and the
// spelling but keeps the position: Key is written first with "s", then z, then key with 2, and the
// text reads key with 2 followed by z. The number map is the last of the four to be written.
TEST(MakeJsonObject, AKeyInSeveralMapsTakesTheLastMapsValueAtTheFirstPosition)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FTypedParts&)> Fill;
        const TCHAR* Expected;
    };
    const FCase Cases[] = {
        {"string then number, case differs",
         [](FTypedParts& In)
         {
             In.StringMap.Add(TEXT("Key"), TEXT("s"));
             In.StringMap.Add(TEXT("z"), TEXT("t"));
             In.NumberMap.Add(TEXT("key"), 2.0f);
         },
         TEXT("{\"key\": 2,\"z\": \"t\"}")},
        {"object then bool",
         [](FTypedParts& In)
         {
             In.ObjectMap.Add(TEXT("k"), Parse(TEXT("{\"a\":1}")));
             In.BoolMap.Add(TEXT("k"), true);
         },
         TEXT("{\"k\": true}")},
        {"all four maps",
         [](FTypedParts& In)
         {
             // The spelling alternates between k and K, so the expected text shows which map wrote
             // the key last: K with 1 can come only from the number map.
             In.ObjectMap.Add(TEXT("k"), Parse(TEXT("{}")));
             In.StringMap.Add(TEXT("K"), TEXT("s"));
             In.BoolMap.Add(TEXT("k"), false);
             In.NumberMap.Add(TEXT("K"), 1.0f);
         },
         TEXT("{\"K\": 1}")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Declared inside the loop so that each case starts from empty maps and nothing from an
        // earlier case can collide with its keys.
        FTypedParts In;
        Case.Fill(In);
        EXPECT_TRUE(SameText(Print(MakeFromParts(In)), Case.Expected));
    }
}

// An entry of ObjectMap can take several shapes, and one has to win. Elements in JsonArray win
// over the object's fields, an object wins over typed arrays, and a value with typed arrays alone
// becomes an array of a single kind. An entry that has none of these creates no field.
TEST(MakeJsonObject, ObjectMapValuesBecomeFieldsByTheirShape)
{
    const FSJsonObject Object = Parse(TEXT("{\"a\":1}"));
    FTypedParts WithArray;
    WithArray.NumberArray = {3.0f};
    WithArray.StringMap.Add(TEXT("f"), TEXT("v"));
    // This value has a field f in its object and the number 3 in its array. Printed on its own it
    // would show the object, but stored as a field it becomes [ 3 ], so the preference is reversed
    // between the two uses.
    const FSJsonObject ObjectWithArray = MakeFromParts(WithArray);

    struct FCase
    {
        const char* Name;
        FSJsonObject Value;
        const TCHAR* Expected;
    };
    // The holder cases pair two kinds each to show which one survives: numbers over strings,
    // objects over strings, and bools over objects. The spaces in the expected text belong to the
    // printed form, where a number or bool at the end of an array is followed by a space and a
    // string is not.
    const FCase Cases[] = {
        {"object", Object, TEXT("{\"f\":{\"a\": 1}}")},
        {"mixed array", MixedArray({AppendNumber(1.5f), AppendString(TEXT("a"))}),
         TEXT("{\"f\": [ 1.5,\"a\"]}")},
        {"result of make with fields and an array", ObjectWithArray, TEXT("{\"f\": [ 3 ]}")},
        {"holder with strings and numbers keeps the numbers",
         Holder({TEXT("x"), TEXT("y")}, {4.0f}), TEXT("{\"f\": [ 4 ]}")},
        {"holder with strings and objects keeps the objects", Holder({TEXT("x")}, {}, {Object}),
         TEXT("{\"f\": [{\"a\": 1}]}")},
        {"holder with objects and bools keeps the bools", Holder({}, {}, {Object}, {false}),
         TEXT("{\"f\": [ false ]}")},
        {"holder with strings only", Holder({TEXT("x")}, {}), TEXT("{\"f\": [\"x\"]}")},
        {"empty value", FSJsonObject(), TEXT("{}")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FTypedParts In;
        In.ObjectMap.Add(TEXT("f"), Case.Value);
        EXPECT_TRUE(SameText(Print(MakeFromParts(In)), Case.Expected));
    }
}

// The array field reuses the element pointers of the mixed array, so its order is kept too: the
// bool stays ahead of the string and nothing is regrouped by kind.
TEST(MakeJsonObject, AMixedArrayFieldHoldsTheVeryElements)
{
    const FSJsonObject Mixed = MixedArray({AppendBool(true), AppendString(TEXT("a"))});
    FTypedParts In;
    In.ObjectMap.Add(TEXT("m"), Mixed);
    const FSJsonObject Value = MakeFromParts(In);
    // This is a copy of the array of pointers. The pointers still refer to the original elements,
    // so the identity checks below remain meaningful.
    const TArray<TSharedPtr<FJsonValue>> Field = Value.JsonObject->GetArrayField(TEXT("m"));
    ASSERT_EQ(Field.Num(), 2);
    EXPECT_EQ(Field[0], Mixed.JsonArray[0]);
    EXPECT_EQ(Field[1], Mixed.JsonArray[1]);
}

// The field and the input value point at one engine object, so a change made through either is
// visible through the other.
TEST(MakeJsonObject, AnObjectFieldSharesTheObject)
{
    const FSJsonObject Object = Parse(TEXT("{\"a\":1}"));
    FTypedParts In;
    In.ObjectMap.Add(TEXT("o"), Object);
    const FSJsonObject Value = MakeFromParts(In);
    EXPECT_EQ(Value.JsonObject->GetObjectField(TEXT("o")), Object.JsonObject);
}

TEST(MakeJsonObject, NestedArrayHoldersSurviveBreakAndMake)
{
    // The first inner array becomes a holder with x, 1 and a nested holder for [true]. Making it
    // again writes the kinds as object, string, number, which turns [1,"x",[true]] into
    // [[true],"x",1]. Nested holders keep all their kinds, unlike a holder placed directly in
    // ObjectMap, and the empty inner array disappears.
    const FTypedParts Broken = BreakParts(Parse(TEXT("{\"a\":[[1,\"x\",[true]],[2],[]]}")));
    FTypedParts In;
    In.ObjectMap = Broken.ObjectMap;
    EXPECT_TRUE(
        SameText(Print(MakeFromParts(In)), Print(Parse(TEXT("{\"a\":[[[true],\"x\",1],[2]]}")))));
}

// ---------------------------------------------------------------------------------------------
// Breaking
// ---------------------------------------------------------------------------------------------

TEST(BreakJsonObject, SortsFieldsByKindInFieldOrder)
{
    // Fields of one kind keep their relative order, so s comes before t although four other fields
    // lie between them. The null field z gives no entry in any map.
    const FTypedParts Broken = BreakParts(
        Parse(TEXT("{\"s\":\"x\",\"n\":1.5,\"o\":{\"k\":2},\"b\":true,\"z\":null,\"t\":\"y\"}")));
    EXPECT_EQ(Describe(Broken), "Objects{o={\"k\": 2}}Bools{b=true}Numbers{n=1.5}Strings{s=x,t=y}");
}

TEST(BreakJsonObject, AnArrayFieldBecomesAHolderSortedByKindWithNestedHolders)
{
    // The elements are regrouped by kind, so their original positions are lost. The inner array
    // [3,"y"] becomes the second object entry, a holder of its own, and the null is dropped. The
    // empty array e still gets an entry, whereas a null field would get none.
    const FTypedParts Broken =
        BreakParts(Parse(TEXT("{\"a\":[1,\"x\",true,{\"k\":2},[3,\"y\"],null],\"e\":[]}")));
    EXPECT_EQ(Describe(Broken), "Objects{a=(O[{\"k\": 2},(S[y]N[3])]S[x]B[true]N[1]),e=()}");
    EXPECT_TRUE(IsEmptyValue(Broken.ObjectMap[TEXT("e")]));
    const FSJsonObject& Nested = Broken.ObjectMap[TEXT("a")].ObjectArray[1];
    // The description does not show JsonArray, so these two checks establish that a nested holder
    // consists of typed arrays alone and has neither an object nor engine values.
    EXPECT_FALSE(Nested.JsonObject.IsValid());
    EXPECT_EQ(Nested.JsonArray.Num(), 0);
}

TEST(BreakJsonObject, WithoutAnObjectGivesEmptyMapsAndTheTypedArrays)
{
    // With no object there are no fields to sort, so all four maps stay empty and the typed arrays
    // are handed over as they are.
    const FSJsonObject Value = Holder({TEXT("s")}, {1.0f}, {Parse(TEXT("{}"))}, {true});
    EXPECT_EQ(Describe(BreakParts(Value)),
              "ObjectArray[{}]BoolArray[true]NumberArray[1]StringArray[s]");
    EXPECT_EQ(Describe(BreakParts(FSJsonObject())), "");
    // Here an object does exist, but its single field is null, and the result is as empty as for
    // the empty value.
    EXPECT_EQ(Describe(BreakParts(Parse(TEXT("{\"a\":null}")))), "");
}

// Calls the library directly, because the outputs have to hold something before the call. All
// eight are filled, and after breaking an object with one number field only that number may
// remain.
TEST(BreakJsonObject, DiscardsWhatTheOutputsHeld)
{
    FTypedParts Out;
    Out.ObjectMap.Add(TEXT("old"), FSJsonObject());
    Out.BoolMap.Add(TEXT("old"), true);
    Out.NumberMap.Add(TEXT("old"), 1.0f);
    Out.StringMap.Add(TEXT("old"), TEXT("x"));
    Out.ObjectArray.Add(FSJsonObject());
    Out.BoolArray.Add(true);
    Out.NumberArray.Add(1.0f);
    Out.StringArray.Add(TEXT("x"));
    UTesselBPLibrary::BreakJson_Object(Parse(TEXT("{\"n\":2}")), Out.ObjectMap, Out.BoolMap,
                                       Out.NumberMap, Out.StringMap, Out.ObjectArray, Out.BoolArray,
                                       Out.NumberArray, Out.StringArray);
    EXPECT_EQ(Describe(Out), "Numbers{n=2}");
}

TEST(BreakJsonObject, ReadsNeitherTheEngineArrayNorThePadding)
{
    // A mixed array keeps its elements in JsonArray and leaves the typed arrays empty, so breaking
    // it gives nothing.
    const FSJsonObject Mixed = MixedArray({AppendNumber(1.0f), AppendString(TEXT("a"))});
    EXPECT_EQ(Describe(BreakParts(Mixed)), "");
    // A parsed array root does fill the typed arrays and therefore gives a result. The nested
    // array [2] is missing from it: at the root an inner array gets no holder, unlike one inside
    // an array field.
    EXPECT_EQ(Describe(BreakParts(Parse(TEXT("[1,\"a\",{\"k\":true},[2]]")))),
              "ObjectArray[{\"k\": true}]NumberArray[1]StringArray[a]");
}

TEST(BreakJsonObject, ObjectEntriesShareTheNestedObject)
{
    const FSJsonObject Value = Parse(TEXT("{\"b\":{\"c\":1},\"a\":[{\"d\":2}]}"));
    const FTypedParts Broken = BreakParts(Value);

    // Broken is const, but that covers only the pointer and not the object behind it, so the field
    // can be added. Seeing it through Value shows that breaking did not copy the object.
    Broken.ObjectMap[TEXT("b")].JsonObject->SetBoolField(TEXT("added"), true);
    EXPECT_TRUE(Value.JsonObject->GetObjectField(TEXT("b"))->HasField(TEXT("added")));

    // The same holds one level deeper, for an object that reached the holder's ObjectArray from an
    // array field.
    Broken.ObjectMap[TEXT("a")].ObjectArray[0].JsonObject->SetBoolField(TEXT("added"), true);
    EXPECT_TRUE(Value.JsonObject->GetArrayField(TEXT("a"))[0]->AsObject()->HasField(TEXT("added")));
}

// Covers the other route for objects: elements of the value's own ObjectArray rather than fields
// of its object.
TEST(BreakJsonObject, TypedArrayElementsShareTheirObjects)
{
    const FSJsonObject Element = Parse(TEXT("{}"));
    const FTypedParts Broken = BreakParts(Holder({}, {}, {Element}));
    EXPECT_EQ(Broken.ObjectArray[0].JsonObject, Element.JsonObject);
}

// Make followed by Break: what comes back of each kind of input.
TEST(MakeThenBreak, AgreesAsDocumented)
{
    const FSJsonObject Object = Parse(TEXT("{\"a\":1}"));
    // The copy shares the engine object with Object, while its number array and padding are its
    // own. The round trip is expected to return the object without either of them.
    FSJsonObject ObjectWithExtras = Object;
    ObjectWithExtras.NumberArray = {9.0f};
    ObjectWithExtras.PaddingPrefix = TEXT("p(");
    // The first step discards its input and starts from an object with the field f. The appends
    // then give the engine array null, "s", 1. As an ObjectMap entry the array wins over f, and
    // breaking drops the null, which leaves (S[s]N[1]).
    const FSJsonObject MixedWithFields =
        MixedArray({[](FSJsonObject) { return Parse(TEXT("{\"f\":1}")); },
                    AppendObject(FSJsonObject()), AppendString(TEXT("s")), AppendNumber(1.0f)});

    struct FCase
    {
        const char* Name;
        std::function<void(FTypedParts&)> Fill;
        std::string Expected;
    };
    // Some of these lambdas capture by reference, so the values declared above must stay alive
    // until the loop below has called them.
    const FCase Cases[] = {
        {"scalar maps come back, floats exactly",
         [](FTypedParts& In)
         {
             In.StringMap.Add(TEXT("s"), TEXT("x"));
             In.BoolMap.Add(TEXT("b"), true);
             In.NumberMap.Add(TEXT("n"), 0.1f);
         },
         "Bools{b=true}Numbers{n=0.100000001}Strings{s=x}"},
        {"one key in several maps comes back once, from the last map written",
         [](FTypedParts& In)
         {
             // Three maps use the same key in two spellings. The number map is written last, so
             // breaking finds one field, spelled k, and puts it in the number map alone.
             In.ObjectMap.Add(TEXT("k"), Parse(TEXT("{}")));
             In.StringMap.Add(TEXT("K"), TEXT("x"));
             In.NumberMap.Add(TEXT("k"), 2.0f);
         },
         "Numbers{k=2}"},
        {"arrays come back unchanged",
         [](FTypedParts& In)
         {
             // The entry without an object survives here because breaking returns the typed array.
             // The engine array, which leaves such entries out, is not read.
             In.ObjectArray = {FSJsonObject()};
             In.BoolArray = {false, true};
             In.NumberArray = {1.5f};
             In.StringArray = {TEXT("x")};
         },
         "ObjectArray[()]BoolArray[false,true]NumberArray[1.5]StringArray[x]"},
        {"an object value loses its typed arrays and padding",
         [&](FTypedParts& In) { In.ObjectMap.Add(TEXT("o"), ObjectWithExtras); },
         "Objects{o={\"a\": 1}}"},
        {"a mixed array comes back sorted by kind, nulls and the object's fields dropped",
         [&](FTypedParts& In) { In.ObjectMap.Add(TEXT("m"), MixedWithFields); },
         "Objects{m=(S[s]N[1])}"},
        {"a holder keeps only the kind that was written",
         [](FTypedParts& In) {
             // Strings and bools are both filled, and the bools replace the strings. A caller who
             // needs both kinds in one field has to use a mixed array or nest the holder inside
             // another one, as the next case does.
             In.ObjectMap.Add(TEXT("h"), Holder({TEXT("x")}, {}, {}, {true, false}));
         },
         "Objects{h=(B[true,false])}"},
        {"a holder of holders keeps its nesting",
         [](FTypedParts& In)
         { In.ObjectMap.Add(TEXT("h"), Holder({}, {}, {Holder({TEXT("x")}, {1.0f})})); },
         "Objects{h=(O[(S[x]N[1])])}"},
        {"an empty value gives no entry",
         [](FTypedParts& In) { In.ObjectMap.Add(TEXT("e"), FSJsonObject()); }, ""},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FTypedParts In;
        Case.Fill(In);
        EXPECT_EQ(Describe(BreakParts(MakeFromParts(In))), Case.Expected);
    }
}

// The pointer survives both directions, so the value that comes back is still tied to the input
// object after a full round trip.
TEST(MakeThenBreak, AnObjectValueComesBackSharingItsObject)
{
    const FSJsonObject Object = Parse(TEXT("{\"a\":1}"));
    FTypedParts In;
    In.ObjectMap.Add(TEXT("o"), Object);
    const FTypedParts Broken = BreakParts(MakeFromParts(In));
    EXPECT_EQ(Broken.ObjectMap[TEXT("o")].JsonObject, Object.JsonObject);
}

// ---------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------

TEST(JsonNumbers, NarrowToTheNearestFloatOrAnInfinityOnEveryReadingPath)
{
    struct FCase
    {
        const TCHAR* Number;
        float Expected;
    };
    // The boundary is the midpoint between the largest float and the next power of two, 2^128.
    // Anything below it rounds down to FLT_MAX; the midpoint itself is a tie that goes to the even
    // neighbour, which is out of range and so gives infinity. At the other end, 1e-50 is far below
    // the smallest subnormal float and becomes zero.
    const FCase Cases[] = {
        {TEXT("0.1"), 0.1f},
        {TEXT("1e40"), Infinity},
        {TEXT("-1e40"), -Infinity},
        {TEXT("3.4028234663852886e38"), FLT_MAX},
        // The largest double that still rounds down to the largest float, and the first that
        // rounds up to infinity.
        {TEXT("3.4028235677973362e38"), FLT_MAX},
        {TEXT("3.4028235677973366e38"), Infinity},
        {TEXT("1e-50"), 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(ToUTF8(Case.Number));
        // An FString is needed for the concatenations below, as two character pointers cannot be
        // added.
        const FString Number = Case.Number;
        // The star yields a pointer into a temporary string. It stays valid until the end of the
        // full statement, which covers the Parse call; storing the pointer in a variable first
        // would leave it dangling.
        const FTypedParts Field = BreakParts(Parse(*(TEXT("{\"n\":") + Number + TEXT("}"))));
        EXPECT_EQ(Field.NumberMap[TEXT("n")], Case.Expected);

        // Second path: the number is an element of an array field and is read from the holder's
        // NumberArray.
        const FTypedParts Element = BreakParts(Parse(*(TEXT("{\"a\":[") + Number + TEXT("]}"))));
        EXPECT_EQ(Element.ObjectMap[TEXT("a")].NumberArray[0], Case.Expected);

        // Third path: the number is read by index from a parsed array root. The call needs all six
        // outputs, but only Read is compared here.
        int32 LastIndex = -1;
        EJsonDataType Type = EJsonDataType::E_String;
        FSJsonObject Object;
        bool bBool = true;
        float Read = 0.0f;
        FString String;
        UTesselBPLibrary::BreakMixedJSONArray(0, Parse(*(TEXT("[") + Number + TEXT("]"))),
                                              LastIndex, Type, Object, bBool, Read, String);
        EXPECT_EQ(Read, Case.Expected);
    }
}

// The expected values are the double form of 0.1f, about 0.10000000149, and not the double 0.1.
// Going through decimal text or rounding on the way would break the equality. The field, the typed
// array and the mixed array are checked separately.
TEST(JsonNumbers, AFloatIsWidenedExactlyWhereverItBecomesJson)
{
    FTypedParts In;
    In.NumberMap.Add(TEXT("n"), 0.1f);
    In.NumberArray = {0.1f};
    const FSJsonObject Made = MakeFromParts(In);
    EXPECT_EQ(Made.JsonObject->GetNumberField(TEXT("n")), static_cast<double>(0.1f));
    EXPECT_EQ(Made.JsonArray[0]->AsNumber(), static_cast<double>(0.1f));

    const FSJsonObject Mixed = MixedArray({AppendNumber(0.1f)});
    EXPECT_EQ(Mixed.JsonArray[0]->AsNumber(), static_cast<double>(0.1f));
}

// ---------------------------------------------------------------------------------------------
// Mixed arrays
// ---------------------------------------------------------------------------------------------

TEST(MakeMixedJsonArray, AppendsInOrderToANewEmptyObject)
{
    // The chain starts from a value without an object, yet the result has one with no fields. That
    // empty object is what lets the printer show the array.
    const FSJsonObject Array =
        MixedArray({AppendNumber(1.5f), AppendString(TEXT("a")), AppendBool(true)});
    ASSERT_EQ(Array.JsonArray.Num(), 3);
    EXPECT_EQ(Array.JsonArray[0]->AsNumber(), 1.5);
    EXPECT_TRUE(SameText(Array.JsonArray[1]->AsString(), TEXT("a")));
    EXPECT_TRUE(Array.JsonArray[2]->AsBool());
    ASSERT_TRUE(Array.JsonObject.IsValid());
    EXPECT_EQ(Array.JsonObject->Values.Num(), 0);
    EXPECT_TRUE(SameText(Print(Array), TEXT("[ 1.5,\"a\",true ]")));
}

TEST(MakeMixedJsonArray, SharesTheOldElementsAndLeavesTheOldArrayAlone)
{
    const FSJsonObject Object = Parse(TEXT("{\"k\":1}"));
    const FSJsonObject Old = MixedArray({AppendObject(Object)});
    // The first step puts Old in place of the empty start value, so the append works on Old
    // itself. The result must have two elements while Old keeps one, with the first element and
    // the object shared between them.
    const FSJsonObject New = MixedArray({[&](FSJsonObject) { return Old; }, AppendNumber(2.0f)});
    EXPECT_EQ(Old.JsonArray.Num(), 1);
    ASSERT_EQ(New.JsonArray.Num(), 2);
    EXPECT_EQ(New.JsonArray[0], Old.JsonArray[0]);
    EXPECT_EQ(New.JsonArray[0]->AsObject(), Object.JsonObject);
    EXPECT_EQ(New.JsonObject, Old.JsonObject);
}

TEST(MakeMixedJsonArray, ReadsOnlyWhatTheChosenKindNeeds)
{
    // Typed arrays and padding on the old value are not carried over. The result has only the
    // engine array and the object.
    FSJsonObject Old = Holder({TEXT("ignored")}, {7.0f});
    Old.PaddingPrefix = TEXT("p(");
    // The arguments for the other kinds hold real values, so an object, true or 5 would show up in
    // the result if the string kind read more than its own argument.
    const FSJsonObject Array = UTesselBPLibrary::MakeMixedJSONArray(
        Old, EJsonDataType::E_String, Parse(TEXT("{}")), true, 5.0f, TEXT("s"));
    ASSERT_EQ(Array.JsonArray.Num(), 1);
    EXPECT_EQ(Array.JsonArray[0]->Type, EJson::String);
    EXPECT_TRUE(SameText(Array.JsonArray[0]->AsString(), TEXT("s")));
    FSJsonObject Rest = Array;
    Rest.JsonObject.Reset();
    Rest.JsonArray.Empty();
    EXPECT_TRUE(IsEmptyValue(Rest));
}

// Appending does not clear the object of the old value. As it has a field, printing prefers it,
// and the appended 2 does not appear in the text although it is part of the engine array.
TEST(MakeMixedJsonArray, KeepsTheOldObjectWhichThenPrintsInsteadOfTheArray)
{
    const FSJsonObject Old = Parse(TEXT("{\"f\":1}"));
    const FSJsonObject Array = MixedArray({[&](FSJsonObject) { return Old; }, AppendNumber(2.0f)});
    EXPECT_EQ(Array.JsonObject, Old.JsonObject);
    EXPECT_TRUE(SameText(Print(Array), TEXT("{\"f\": 1}")));
}

// The null keeps its place, so later elements keep their index: the bool stays at 2. This differs
// from MakeFromParts, where an entry without an object is left out of the engine array.
TEST(MakeMixedJsonArray, AnObjectWithoutAnObjectAppendsANull)
{
    const FSJsonObject Array =
        MixedArray({AppendNumber(1.0f), AppendObject(FSJsonObject()), AppendBool(false)});
    ASSERT_EQ(Array.JsonArray.Num(), 3);
    EXPECT_EQ(Array.JsonArray[1]->Type, EJson::Null);
    EXPECT_TRUE(SameText(Print(Array), TEXT("[ 1, null, false ]")));
}

TEST(MakeMixedJsonArray, AnUnknownKindAppendsNothing)
{
    // The kind 200 matches none of the four that append something. The old element and the old
    // object still come back, so an unknown kind loses nothing.
    const FSJsonObject Old = MixedArray({AppendNumber(1.0f)});
    const FSJsonObject Array = UTesselBPLibrary::MakeMixedJSONArray(
        Old, static_cast<EJsonDataType>(200), Parse(TEXT("{}")), true, 5.0f, TEXT("s"));
    EXPECT_EQ(Array.JsonArray.Num(), 1);
    EXPECT_EQ(Array.JsonObject, Old.JsonObject);
}

namespace
{
/// The outputs of BreakMixedJSONArray, preset to values it must overwrite or leave alone.
struct FMixedRead
{
    // Minus one differs from the smallest last index expected below, which is 0 even for an empty
    // array, so a call that failed to set it would be noticed.
    int32 LastIndex = -1;
    // This is also the kind ExpectReset asks for, so that check holds whether a call without an
    // element sets the kind or keeps it.
    EJsonDataType Type = EJsonDataType::E_Bool;
    // Object, bool, number and string start with values that ExpectReset rejects, so an output the
    // call failed to reset makes the test fail.
    FSJsonObject Object = TesselTestValues::Parse(TEXT("{\"stale\":1}"));
    bool bBool = true;
    float Number = 9.0f;
    FString String = TEXT("stale");
};

// Starts from fresh presets on every call, so results of several reads can be compared without one
// influencing another.
FMixedRead ReadMixed(int32 Index, const FSJsonObject& Array)
{
    FMixedRead Read;
    UTesselBPLibrary::BreakMixedJSONArray(Index, Array, Read.LastIndex, Read.Type, Read.Object,
                                          Read.bBool, Read.Number, Read.String);
    return Read;
}

/// The outputs were reset and, apart from lastIndex, nothing was read.
void ExpectReset(const FMixedRead& Read, int32 LastIndex)
{
    // The last index describes the array and not the element asked for, so it is filled in even
    // when nothing could be read, and each caller supplies the number it expects.
    EXPECT_EQ(Read.LastIndex, LastIndex);
    EXPECT_EQ(Read.Type, EJsonDataType::E_Bool);
    EXPECT_TRUE(IsEmptyValue(Read.Object));
    EXPECT_FALSE(Read.bBool);
    EXPECT_EQ(Read.Number, 0.0f);
    EXPECT_TRUE(Read.String.IsEmpty());
}
} // namespace

TEST(BreakMixedJsonArray, ReadsOneElementAndResetsTheOtherOutputs)
{
    // Three elements give a last index of 2, whichever index is read. The string at index 1 sets
    // the type and String, and the other outputs fall back to false, zero and the empty value.
    const FSJsonObject Array =
        MixedArray({AppendNumber(1.5f), AppendString(TEXT("a")), AppendBool(true)});
    const FMixedRead Read = ReadMixed(1, Array);
    EXPECT_EQ(Read.LastIndex, 2);
    EXPECT_EQ(Read.Type, EJsonDataType::E_String);
    EXPECT_TRUE(SameText(Read.String, TEXT("a")));
    EXPECT_FALSE(Read.bBool);
    EXPECT_EQ(Read.Number, 0.0f);
    EXPECT_TRUE(IsEmptyValue(Read.Object));
}

TEST(BreakMixedJsonArray, ReadsAParsedArrayRootByIndex)
{
    // Null and the inner array keep their positions in the engine array, so the object is found at
    // index 3. Neither of the two can be expressed by the output kinds, so reading them looks like
    // a reset with the last index still at 3.
    const FSJsonObject Array = Parse(TEXT("[1, null, [2], {\"k\": true}]"));

    const FMixedRead Number = ReadMixed(0, Array);
    EXPECT_EQ(Number.Type, EJsonDataType::E_Number);
    EXPECT_EQ(Number.Number, 1.0f);
    EXPECT_EQ(Number.LastIndex, 3);

    ExpectReset(ReadMixed(1, Array), 3);
    ExpectReset(ReadMixed(2, Array), 3);

    const FMixedRead Object = ReadMixed(3, Array);
    EXPECT_EQ(Object.Type, EJsonDataType::E_Object);
    EXPECT_EQ(Object.LastIndex, 3);
    ASSERT_TRUE(Object.Object.JsonObject.IsValid());
    // The output shares the engine object with the element, so writing through it would change the
    // array's content.
    EXPECT_EQ(Object.Object.JsonObject, Array.JsonArray[3]->AsObject());
    EXPECT_TRUE(Object.Object.JsonObject->GetBoolField(TEXT("k")));
}

TEST(BreakMixedJsonArray, OutsideTheElementsResetsAndReadsNothing)
{
    const FSJsonObject One = MixedArray({AppendBool(true)});
    struct FCase
    {
        const char* Name;
        FSJsonObject Array;
        int32 Index;
        int32 LastIndex;
    };
    // The last index is 0 both for no elements and for a single one, so it cannot tell the two
    // apart. Typed arrays do not count as elements. MAX_int32 checks that a very large index is
    // handled like any other past the end, with 1 reported for two elements.
    const FCase Cases[] = {
        {"empty value", FSJsonObject(), 0, 0},
        {"typed arrays only", Holder({TEXT("x")}, {1.0f}), 0, 0},
        {"below zero", One, -1, 0},
        {"past the end", One, 1, 0},
        {"far past the end", MixedArray({AppendBool(true), AppendBool(false)}), MAX_int32, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ExpectReset(ReadMixed(Case.Index, Case.Array), Case.LastIndex);
    }

    // Index 0 of the same array is valid, which shows that the resets above came from the index.
    // The element has to be true: reading a false one would look exactly like a reset.
    const FMixedRead Read = ReadMixed(0, One);
    EXPECT_EQ(Read.LastIndex, 0);
    EXPECT_EQ(Read.Type, EJsonDataType::E_Bool);
    EXPECT_TRUE(Read.bBool);
}

// ---------------------------------------------------------------------------------------------
// Map and value helpers
// ---------------------------------------------------------------------------------------------

namespace
{
// ValueType has to be written out at the call, because it cannot be deduced from nested braces.
// Entries are added in list order, so the map iterates in that order, and a repeated key would
// replace the earlier value.
template <typename ValueType>
TMap<FString, ValueType> MapOf(std::initializer_list<std::pair<const TCHAR*, ValueType>> Entries)
{
    TMap<FString, ValueType> Map;
    for (const auto& Entry : Entries)
    {
        Map.Add(Entry.first, Entry.second);
    }
    return Map;
}
} // namespace

// The rules in numbers: adding name to a map that holds Name leaves one entry, spelled name with
// the new value. Changing A to 3 in a=1,b=2 gives A=3,b=2, with the position kept. Changing a key
// that is missing adds it, and the empty string is a valid key.
TEST(MapHelpers, MakeAddAndChangeFollowTheKeyRules)
{
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::MakeMapNumber(TEXT("a"), 2.5f)), "{a=2.5}");
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::MakeMapString(TEXT(""), TEXT("v"))), "{=v}");
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::MakeMapBool(TEXT("B"), true)), "{B=true}");
    EXPECT_EQ(
        DescribeMap("", UTesselBPLibrary::AddMapString(MapOf<FString>({{TEXT("Name"), TEXT("x")}}),
                                                       TEXT("name"), TEXT("y"))),
        "{name=y}");
    EXPECT_EQ(DescribeMap(
                  "", UTesselBPLibrary::AddMapBool(
                          MapOf<bool>({{TEXT("a"), true}, {TEXT("b"), false}}), TEXT("a"), false)),
              "{a=false,b=false}");
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::AddMapNumber(MapOf<float>({{TEXT("a"), 1.0f}}),
                                                             TEXT("c"), 3.0f)),
              "{a=1,c=3}");
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::ChangeMapString({}, TEXT("k"), TEXT("v"))),
              "{k=v}");
    EXPECT_EQ(
        DescribeMap("", UTesselBPLibrary::ChangeMapNumber(
                            MapOf<float>({{TEXT("a"), 1.0f}, {TEXT("b"), 2.0f}}), TEXT("A"), 3.0f)),
        "{A=3,b=2}");
    EXPECT_EQ(DescribeMap("", UTesselBPLibrary::ChangeMapBool(MapOf<bool>({{TEXT("a"), true}}),
                                                              TEXT("b"), false)),
              "{a=true,b=false}");
}

// Compares the two functions through their descriptions, so entry order and key spelling must
// agree as well as the values. Four maps and five keys give twenty comparisons.
TEST(MapHelpers, ChangeGivesTheSameMapAsAddForEveryInput)
{
    TMap<FString, FString> WithHole =
        MapOf<FString>({{TEXT("a"), TEXT("1")}, {TEXT("b"), TEXT("2")}, {TEXT("c"), TEXT("3")}});
    // Removal leaves a free slot between a and c that a later insert can reuse, so a new key need
    // not land at the end. Both functions must place it identically.
    WithHole.Remove(TEXT("b"));
    const TMap<FString, FString> Maps[] = {
        {},
        MapOf<FString>({{TEXT("a"), TEXT("1")}}),
        MapOf<FString>({{TEXT("a"), TEXT("1")}, {TEXT("B"), TEXT("2")}, {TEXT("c"), TEXT("3")}}),
        WithHole,
    };
    // The keys cover an exact match, a match that differs only in case (b against B, C against c),
    // a missing key and the empty key.
    const TCHAR* Keys[] = {TEXT("a"), TEXT("b"), TEXT("C"), TEXT("d"), TEXT("")};
    for (const TMap<FString, FString>& Map : Maps)
    {
        for (const TCHAR* Key : Keys)
        {
            SCOPED_TRACE(DescribeMap("", Map) + " key " + ToUTF8(Key));
            EXPECT_EQ(DescribeMap("", UTesselBPLibrary::ChangeMapString(Map, Key, TEXT("new"))),
                      DescribeMap("", UTesselBPLibrary::AddMapString(Map, Key, TEXT("new"))));
        }
    }
}

TEST(MapHelpers, LeaveTheGivenMapUnchanged)
{
    const TMap<FString, float> Map = MapOf<float>({{TEXT("a"), 1.0f}, {TEXT("b"), 2.0f}});
    // The returned maps are dropped on purpose, as only the input matters here. The three calls
    // cover an existing key, one that matches by case alone and a new one.
    UTesselBPLibrary::AddMapNumber(Map, TEXT("a"), 5.0f);
    UTesselBPLibrary::ChangeMapNumber(Map, TEXT("B"), 6.0f);
    UTesselBPLibrary::AddMapNumber(Map, TEXT("c"), 7.0f);
    EXPECT_EQ(DescribeMap("", Map), "{a=1,b=2}");
}

TEST(MapHelpers, ObjectMapsShareTheObject)
{
    const FSJsonObject Value = Parse(TEXT("{}"));
    const TMap<FString, FSJsonObject> Made = UTesselBPLibrary::MakeMapObject(TEXT("o"), Value);
    const TMap<FString, FSJsonObject> Added = UTesselBPLibrary::AddMapObject({}, TEXT("o"), Value);
    // Changing with O respells the key in the result, but the lookup of o below still finds it
    // because keys compare without regard to case.
    const TMap<FString, FSJsonObject> Changed =
        UTesselBPLibrary::ChangeMapObject(Made, TEXT("O"), Value);

    // The field is set after the maps were built, so they can show it only if they point at the
    // same object.
    Value.JsonObject->SetNumberField(TEXT("later"), 1.0);
    for (const TMap<FString, FSJsonObject>* Map : {&Made, &Added, &Changed})
    {
        // Stops the test before the next line would dereference a null pointer.
        ASSERT_NE(Map->Find(TEXT("o")), nullptr);
        EXPECT_TRUE(Map->Find(TEXT("o"))->JsonObject->HasField(TEXT("later")));
    }
}

TEST(ValueHelpers, ReturnTheirArgument)
{
    EXPECT_TRUE(SameText(UTesselBPLibrary::MakeString(TEXT("Ab c")), TEXT("Ab c")));
    EXPECT_EQ(UTesselBPLibrary::MakeNumber(-0.1f), -0.1f);
    // Negative zero equals positive zero in a comparison, so only the sign bit shows that the sign
    // was kept.
    EXPECT_TRUE(std::signbit(UTesselBPLibrary::MakeNumber(-0.0f)));
    EXPECT_TRUE(UTesselBPLibrary::MakeBool(true));
    EXPECT_FALSE(UTesselBPLibrary::MakeBool(false));
}

// ---------------------------------------------------------------------------------------------
// The value struct
// ---------------------------------------------------------------------------------------------

TEST(SJsonObject, CopiesShareTheEngineObjectAndElements)
{
    const FSJsonObject Original = MixedArray({AppendObject(Parse(TEXT("{}")))});
    const FSJsonObject Copy = Original;
    EXPECT_EQ(Copy.JsonObject, Original.JsonObject);
    EXPECT_EQ(Copy.JsonArray[0], Original.JsonArray[0]);
    // Copy is const, but the object it points to is not. Copying a value is therefore no
    // protection against later changes to its object.
    Copy.JsonObject->SetBoolField(TEXT("added"), true);
    EXPECT_TRUE(Original.JsonObject->HasField(TEXT("added")));
}

TEST(SJsonObject, AssigningAValueToItselfLeavesItUnchanged)
{
    FSJsonObject Value = MixedArray({AppendObject(Parse(TEXT("{\"k\":1}")))});
    Value.ObjectArray = {Parse(TEXT("{}"))};
    Value.StringArray = {TEXT("s")};
    Value.PaddingPrefix = TEXT("cb(");
    // The copy holds the same pointers as Value, so the checks below can detect a replaced object
    // or element as well as a lost one.
    const FSJsonObject Before = Value;

    // The reference makes the assignment an ordinary copy from an lvalue that happens to be its
    // own target. An operator that cleared the target before copying would lose all fields here.
    const FSJsonObject& Self = Value;
    Value = Self;
    EXPECT_EQ(Value.JsonObject, Before.JsonObject);
    ASSERT_EQ(Value.JsonArray.Num(), 1);
    EXPECT_EQ(Value.JsonArray[0], Before.JsonArray[0]);
    ASSERT_EQ(Value.ObjectArray.Num(), 1);
    EXPECT_EQ(Value.ObjectArray[0].JsonObject, Before.ObjectArray[0].JsonObject);
    ASSERT_EQ(Value.StringArray.Num(), 1);
    EXPECT_TRUE(SameText(Value.StringArray[0], TEXT("s")));
    EXPECT_TRUE(SameText(Value.PaddingPrefix, TEXT("cb(")));
}

TEST(SJsonObject, AMovedFromValueIsEmpty)
{
    FSJsonObject Source = MixedArray({AppendNumber(1.0f)});
    Source.StringArray = {TEXT("s")};
    Source.PaddingPrefix = TEXT("p");
    // Reading Source after this is intended: the value type guarantees an empty source, padding
    // included, and not just some valid state.
    FSJsonObject Target = MoveTemp(Source);
    EXPECT_TRUE(IsEmptyValue(Source));
    EXPECT_EQ(Target.JsonArray.Num(), 1);

    FSJsonObject Assigned;
    // Repeats the check for move assignment, which is a separate operation from the move
    // construction above. The padding has to pass through both moves to reach Assigned.
    Assigned = MoveTemp(Target);
    EXPECT_TRUE(IsEmptyValue(Target));
    EXPECT_TRUE(SameText(Assigned.PaddingPrefix, TEXT("p")));
}
