// JSON to struct: each member from the field named after it when that field has the member's JSON
// type, container elements from single values without a type test, numbers converted without
// undefined behaviour, and members the JSON does not cover left as they were.

#include "StructTestSupport.h"
#include "TestStructs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using StructTest::FCapturedStruct;
using StructTest::ObjectReferenceWarning;
using TesselTest::FLogCapture;
using TesselTest::SameText;

namespace
{
// Runs JSON through the library's struct fill and reads the struct's members back. A test prepares
// a value, wraps it in FCapturedStruct, and calls Fill, which stores the property and address in
// the library's struct cache and then fills through the same identifier. The number tables go
// through FillNumber instead of JSON text, and their rows carry a reader lambda for the member in
// question. Starting values are chosen to differ from the expected ones where a skipped write
// could otherwise pass. Tests that care about logging open an FLogCapture before the fill, because
// the captured lines are part of the expected result.
class StructFromJson : public StructTest::FStructBridgeTest
{
};

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// A value whose numbers all differ from what a conversion to zero would give.
FStructTestAllKinds MakeSentinels()
{
    // 99 fits the narrowest member, Int8, and is not an expected result in either number table, so
    // a row whose field was not read fails instead of passing by chance. A new row that expects 99
    // would lose that protection.
    FStructTestAllKinds Value;
    Value.Byte = 99;
    Value.Int8 = 99;
    Value.Int32 = 99;
    Value.Int64 = 99;
    Value.UInt16 = 99;
    Value.UInt64 = 99;
    Value.Float = 99;
    Value.Double = 99;
    Value.Kind = EStructTestKind::One;
    return Value;
}

/// A value of sentinels filled from an object with one number field: numbers no JSON text can
/// spell (NaN, infinities) included.
FStructTestAllKinds FillNumber(const TCHAR* Field, double Number)
{
    FSJsonObject Json;
    // The object is built by hand because a parsed text could not carry the non-finite rows.
    Json.JsonObject = MakeShared<FJsonObject>();
    Json.JsonObject->SetNumberField(Field, Number);
    FStructTestAllKinds Value = MakeSentinels();
    // The fill writes through the captured address, so Value itself has changed by the time it is
    // returned.
    FCapturedStruct(Value).Fill(Json);
    return Value;
}

/// A number written into Field, and the member as Read gives it afterwards.
template <typename T>
struct TNumberCase
{
    const TCHAR* Field;
    double Number;
    // The reader widens the member to T, which lets members of different widths share one table
    // and one comparison.
    std::function<T(const FStructTestAllKinds&)> Read;
    T Expected;
};

std::string Describe(const TCHAR* Field, double Number)
{
    return TesselTest::ToUTF8(FString::Printf(TEXT("%s from %g"), Field, Number));
}

// The comparison walks the struct's reflected properties, so a property added to the struct is
// covered without a change here.
bool Identical(const FStructTestAllKinds& A, const FStructTestAllKinds& B)
{
    return FStructTestAllKinds::StaticStruct()->CompareScriptStruct(&A, &B);
}

// A set is iterated in slot order, and copying it to a vector makes that order part of the
// comparison.
std::vector<FString> SlotOrder(const TSet<FString>& Set)
{
    std::vector<FString> Elements;
    for (const FString& Element : Set)
    {
        Elements.push_back(Element);
    }
    return Elements;
}
} // namespace

TEST_F(StructFromJson, IntegersTruncateTowardZeroAfterSaturatingAndKeepTheirLowBits)
{
    using FCase = TNumberCase<int64>;
    // 300 is 0x12C, whose low byte 0x2C is 44. 2147483653 lies above the 32-bit maximum, so it
    // saturates to 0x7FFFFFFF and gives 255; wrapping would have given 5. The lower limit
    // 0x80000000 ends in a zero byte, which is why -1e300 gives 0.
    const auto Byte = [](const FStructTestAllKinds& V) -> int64 { return V.Byte; };
    // 1e10 fits in 64 bits, and its low 32 bits are 10000000000 - 2 * 4294967296 = 1410065408.
    // Infinity saturates to the 64-bit maximum, whose low 32 bits are all ones, hence -1. By the
    // same rule 200 in Int8 is 200 - 256 = -56, and 70000 in UInt16 is 70000 - 65536 = 4464.
    const auto Int32 = [](const FStructTestAllKinds& V) -> int64 { return V.Int32; };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. The literal is already
    // 9007199254740992 before the fill sees it, so that row shows the limit of JSON numbers and
    // not a rounding step in the conversion.
    const auto Int64 = [](const FStructTestAllKinds& V) -> int64 { return V.Int64; };
    // The cast keeps the bits, so UINT64_MAX appears as -1 on both sides. 1.8e19 would fit an
    // unsigned 64-bit integer, yet it gives INT64_MAX because the number passes through the signed
    // range first.
    const auto UInt64 = [](const FStructTestAllKinds& V) { return static_cast<int64>(V.UInt64); };
    // Going through uint8 reads the stored number, so values without an enumerator such as 5 and
    // 44 can be compared.
    const auto Kind = [](const FStructTestAllKinds& V) -> int64 { return uint8(V.Kind); };
    const FCase Cases[] = {
        // A byte keeps the low 8 bits of the number truncated to 32 bits.
        {TEXT("Byte"), 300, Byte, 44},
        {TEXT("Byte"), -1, Byte, 255},
        {TEXT("Byte"), 255.9, Byte, 255},
        {TEXT("Byte"), 2147483653.0, Byte, 255},
        {TEXT("Byte"), 1e300, Byte, 255},
        {TEXT("Byte"), -1e300, Byte, 0},
        {TEXT("Byte"), Infinity, Byte, 255},
        {TEXT("Byte"), -Infinity, Byte, 0},
        {TEXT("Byte"), NaN, Byte, 0},
        // Other integers go through 64 bits, then keep their own width's low bits.
        {TEXT("Int32"), 3.9, Int32, 3},
        {TEXT("Int32"), -3.9, Int32, -3},
        {TEXT("Int32"), 1e10, Int32, 1410065408},
        {TEXT("Int32"), Infinity, Int32, -1},
        {TEXT("Int32"), NaN, Int32, 0},
        {TEXT("Int8"), 200, [](const FStructTestAllKinds& V) -> int64 { return V.Int8; }, -56},
        {TEXT("UInt16"), 70000, [](const FStructTestAllKinds& V) -> int64 { return V.UInt16; },
         4464},
        {TEXT("Int64"), 9007199254740993.0, Int64, 9007199254740992},
        {TEXT("Int64"), 1e19, Int64, INT64_MAX},
        {TEXT("Int64"), -1e19, Int64, INT64_MIN},
        {TEXT("Int64"), -Infinity, Int64, INT64_MIN},
        {TEXT("Int64"), NaN, Int64, 0},
        {TEXT("UInt64"), -1, UInt64, static_cast<int64>(UINT64_MAX)},
        {TEXT("UInt64"), 1.8e19, UInt64, INT64_MAX},
        // An enum takes any value of its underlying integer, enumerator or not.
        {TEXT("Kind"), 2, Kind, 2},
        {TEXT("Kind"), 5.5, Kind, 5},
        {TEXT("Kind"), 300, Kind, 44},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Describe(Case.Field, Case.Number));
        EXPECT_EQ(Case.Read(FillNumber(Case.Field, Case.Number)), Case.Expected);
    }
}

TEST_F(StructFromJson, FloatingPointMembersTakeTheNearestValueOrAnInfinity)
{
    using FCase = TNumberCase<double>;
    // Widening a float to double is exact, so the expected value is 0.1f widened and not the
    // double 0.1, which differs.
    const auto Float = [](const FStructTestAllKinds& V) -> double { return V.Float; };
    const auto Double = [](const FStructTestAllKinds& V) { return V.Double; };
    // 1e300 is far above the largest float, about 3.4e38, so it becomes an infinity of the same
    // sign, where the integer members saturate. NaN stays NaN here but becomes 0 in an integer.
    const FCase Cases[] = {
        {TEXT("Float"), 0.1, Float, static_cast<double>(0.1f)},
        {TEXT("Float"), 1e300, Float, Infinity},
        {TEXT("Float"), -1e300, Float, -Infinity},
        {TEXT("Float"), NaN, Float, NaN},
        {TEXT("Double"), 0.1, Double, 0.1},
        {TEXT("Double"), -Infinity, Double, -Infinity},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Describe(Case.Field, Case.Number));
        const double Actual = Case.Read(FillNumber(Case.Field, Case.Number));
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(Case.Expected))
        {
            EXPECT_TRUE(std::isnan(Actual));
        }
        else
        {
            EXPECT_EQ(Actual, Case.Expected);
        }
    }
}

TEST_F(StructFromJson, AFieldOfAnotherJsonTypeLeavesItsMemberUnchanged)
{
    // The containers and the nested struct get contents too, so that emptying or resetting one on
    // a mismatch would show.
    FStructTestAllKinds Value = MakeSentinels();
    Value.String = TEXT("kept");
    Value.Numbers = {1, 2};
    Value.Tags.Add(TEXT("t"));
    Value.Scores.Add(TEXT("s"), 1);
    Value.Inner.Count = 3;
    const FStructTestAllKinds Before = Value;

    FLogCapture Log;
    // The values include tempting conversions: "1" for a byte, 1 for a boolean, "3" for a
    // fixed-size member. None is made for a member, although the string "5" does convert as an
    // array element in the next test.
    FCapturedStruct(Value).Fill(TEXT(R"({
        "Byte": "1", "Int32": "5", "Float": true, "Kind": "One", "bNative": 1, "bSecondBit": "true",
        "Name": 5, "Text": [], "String": {}, "Fixed": "3", "Inner": 5, "Numbers": {"a": 1},
        "Tags": "t", "Scores": 5, "Series": null, "BaseValue": false})"));
    EXPECT_TRUE(Identical(Value, Before));
    // A type mismatch is silent, unlike the object references and soft references tested below,
    // which log a warning.
    EXPECT_EQ(Log.Lines().Num(), 0);
}

TEST_F(StructFromJson, ContainerElementsAreReadWithoutATypeTest)
{
    FStructTestAllKinds Value;
    // The string "5" is read as 5, and 2.9 and -2.9 truncate toward zero to 2 and -2. In Inners
    // the bare 5 is not an object.
    FCapturedStruct(Value).Fill(TEXT(R"({"Numbers": ["5", 2.9, -2.9],
                                         "Inners": [{"Count": 3}, 5, {"Label": "c"}]})"));
    EXPECT_EQ(Value.Numbers, TArray<int32>({5, 2, -2}));
    ASSERT_EQ(Value.Inners.Num(), 3);
    EXPECT_EQ(Value.Inners[0].Count, 3);
    // An element that cannot be read still takes its place, holding defaults, so the elements
    // after it keep their JSON index.
    EXPECT_EQ(Value.Inners[1].Count, 0);
    EXPECT_TRUE(Value.Inners[1].Label.IsEmpty());
    EXPECT_TRUE(SameText(Value.Inners[2].Label, TEXT("c")));
}

TEST_F(StructFromJson, FieldNamesMatchInAnyLetterCase)
{
    FStructTestAllKinds Value;
    // The nested object is matched the same way: "COUNT" reaches Count inside "inner".
    FCapturedStruct(Value).Fill(
        TEXT(R"({"int32": 4, "STRING": "x", "inner": {"COUNT": 6}, "basevalue": 8})"));
    EXPECT_EQ(Value.Int32, 4);
    EXPECT_TRUE(SameText(Value.String, TEXT("x")));
    EXPECT_EQ(Value.Inner.Count, 6);
    EXPECT_EQ(Value.BaseValue, 8);
}

TEST_F(StructFromJson, FieldsAreFoundInAnyOrderBesideFieldsNoMemberReads)
{
    FStructTestInner Expected;
    Expected.Count = 3;
    Expected.Label = TEXT("x");
    // The object's fields in the members' order, and each way to depart from it: reversed, a
    // stranger before, between or after, a field missing, names in other letters, and an object
    // of more than eight fields.
    const TCHAR* const Texts[] = {
        TEXT(R"({"Count": 3, "Label": "x"})"),
        TEXT(R"({"Label": "x", "Count": 3})"),
        TEXT(R"({"Other": 1, "Count": 3, "Label": "x"})"),
        TEXT(R"({"Count": 3, "Other": 1, "Label": "x"})"),
        TEXT(R"({"Count": 3, "Other": 1, "More": 2, "Label": "x"})"),
        TEXT(R"({"Count": 3, "Label": "x", "Other": 1})"),
        TEXT(R"({"label": "x", "COUNT": 3})"),
        TEXT(
            R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "LABEL": "x", "count": 3})"),
    };
    for (const TCHAR* Text : Texts)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Text));
        // A fresh value for each text keeps one text's results from hiding a field the next one
        // fails to find.
        FStructTestInner Value;
        FCapturedStruct(Value).Fill(Text);
        EXPECT_EQ(Value.Count, Expected.Count);
        EXPECT_TRUE(SameText(Value.Label, Expected.Label));
    }
    // With Label absent and a stranger in front, Count must still be found and Label must keep its
    // text.
    FStructTestInner Value;
    Value.Label = TEXT("kept");
    FCapturedStruct(Value).Fill(TEXT(R"({"Other": "x", "Count": 4})"));
    EXPECT_EQ(Value.Count, 4);
    EXPECT_TRUE(SameText(Value.Label, TEXT("kept")));
}

TEST_F(StructFromJson, AStructHoldingItsOwnTypeFillsAtEveryDepth)
{
    FStructTestTree Tree;
    // The object is three levels deep, and the first child has no "Children" field while the
    // second has one.
    FCapturedStruct(Tree).Fill(TEXT(
        R"({"Value": 1, "Children": [{"Value": 2}, {"Value": 3, "Children": [{"Value": 4}]}]})"));
    EXPECT_EQ(Tree.Value, 1);
    // The sizes are asserted before indexing, since reading past the end of an array would stop
    // the whole run.
    ASSERT_EQ(Tree.Children.Num(), 2);
    EXPECT_EQ(Tree.Children[0].Value, 2);
    EXPECT_EQ(Tree.Children[0].Children.Num(), 0);
    ASSERT_EQ(Tree.Children[1].Children.Num(), 1);
    EXPECT_EQ(Tree.Children[1].Children[0].Value, 4);
    // Writing back gives "Children": [] for the leaves, although the input left that field out.
    EXPECT_TRUE(StructTest::SameJson(FCapturedStruct(Tree).ToJson(),
                                     TEXT(R"({"Value": 1, "Children": [{"Value": 2, "Children": []},
                 {"Value": 3, "Children": [{"Value": 4, "Children": []}]}]})")));
}

TEST_F(StructFromJson, AnEmptyArrayLeavesArraysAndSetsButEmptiesMaps)
{
    FStructTestAllKinds Value;
    Value.Numbers = {1, 2};
    Value.Inners.Add(FStructTestInner{1, TEXT("i")});
    Value.Tags.Add(TEXT("t"));
    Value.Scores.Add(TEXT("s"), 1);
    Value.Series.Add(TEXT("s"), {1.0f});
    // The same [] has two meanings. Numbers, Inners and Tags keep what they held, while Scores and
    // Series end up with no pairs. Callers that want to clear an array or a set cannot do it with
    // an empty one.
    FCapturedStruct(Value).Fill(
        TEXT(R"({"Numbers": [], "Inners": [], "Tags": [], "Scores": [], "Series": []})"));
    EXPECT_EQ(Value.Numbers, TArray<int32>({1, 2}));
    EXPECT_EQ(Value.Inners.Num(), 1);
    EXPECT_EQ(Value.Tags.Num(), 1);
    EXPECT_EQ(Value.Scores.Num(), 0);
    EXPECT_EQ(Value.Series.Num(), 0);
}

TEST_F(StructFromJson, MapsTakeTwoElementPairsAndEqualKeysMerge)
{
    FStructTestAllKinds Value;
    Value.Scores.Add(TEXT("old"), 1);
    // "b" has one element, "c" has three, and 7 is no array, so these three entries are dropped.
    // Of the rest, "a" and "A" are equal keys because FString keys ignore letter case, leaving two
    // pairs from six entries. "old" is gone as well, since the map is rebuilt from the field.
    FCapturedStruct(Value).Fill(TEXT(R"({
        "Scores": [["a", 1], ["b"], ["c", 3, 4], 7, ["A", 2], ["d", 4]],
        "ByNumber": [[4.5, {"Count": 1}]],
        "Series": [["s", [1.5, 2]]]})"));

    // The later pair under an equal key replaces the earlier one's key text and value in place.
    ASSERT_EQ(Value.Scores.Num(), 2);
    // Iteration follows slot order, so finding "A" first shows that the later pair took over the
    // slot of "a" and was not appended after "d".
    auto It = Value.Scores.CreateConstIterator();
    EXPECT_TRUE(SameText(It.Key(), TEXT("A")));
    EXPECT_EQ(It.Value(), 2);
    ++It;
    EXPECT_TRUE(SameText(It.Key(), TEXT("d")));
    EXPECT_EQ(It.Value(), 4);
    // A pair found again by its key: the map was rehashed.
    EXPECT_EQ(Value.Scores.FindRef(TEXT("a")), 2);

    ASSERT_EQ(Value.ByNumber.Num(), 1);
    // Keys are converted like integer members: 4.5 truncates to 4.
    ASSERT_NE(Value.ByNumber.Find(4), nullptr);
    EXPECT_EQ(Value.ByNumber.Find(4)->Count, 1);
    ASSERT_NE(Value.Series.Find(TEXT("s")), nullptr);
    EXPECT_EQ(*Value.Series.Find(TEXT("s")), TArray<float>({1.5f, 2.0f}));
}

TEST_F(StructFromJson, SetsAreRebuiltAndEqualElementsMerge)
{
    FStructTestAllKinds Value;
    Value.Tags.Add(TEXT("old"));
    FCapturedStruct(Value).Fill(TEXT(R"({"Tags": ["a", "b", "A"]})"));
    // "A" equals "a" and replaces it in the first slot, so three JSON elements leave two.
    EXPECT_EQ(SlotOrder(Value.Tags), std::vector<FString>({TEXT("A"), TEXT("b")}));
    // FString equality ignores letter case, so the line above would also accept "a". The surviving
    // spelling needs its own check.
    EXPECT_TRUE(SameText(SlotOrder(Value.Tags)[0], TEXT("A")));
    EXPECT_TRUE(Value.Tags.Contains(TEXT("b")));
    EXPECT_FALSE(Value.Tags.Contains(TEXT("old")));
}

TEST_F(StructFromJson, ANestedStructChangesOnlyTheMembersItsObjectHolds)
{
    FStructTestAllKinds Value;
    Value.Inner.Count = 2;
    Value.Inner.Label = TEXT("keep");
    // The object is filled into the existing nested value, not into a fresh one, which is why
    // Label survives.
    FCapturedStruct(Value).Fill(TEXT(R"({"Inner": {"Count": 5}})"));
    EXPECT_EQ(Value.Inner.Count, 5);
    EXPECT_TRUE(SameText(Value.Inner.Label, TEXT("keep")));
}

TEST_F(StructFromJson, EveryElementOfAFixedSizeMemberComesFromTheOneField)
{
    FStructTestAllKinds Value;
    // Fixed has three elements but is matched as one member, so a plain number is its JSON form,
    // and the number is repeated in all three.
    FCapturedStruct(Value).Fill(TEXT(R"({"Fixed": 7})"));
    EXPECT_EQ(std::vector<int32>(std::begin(Value.Fixed), std::end(Value.Fixed)),
              std::vector<int32>({7, 7, 7}));
}

TEST_F(StructFromJson, ABitFieldWriteLeavesTheOtherBitsOfItsByte)
{
    struct FCase
    {
        // Value of both neighbouring bits, before and after the fill. With neighbours at 1, a
        // store of the whole byte as 0 would clear them; with neighbours at 0, a store of all ones
        // would set them.
        uint8 Others;
        const TCHAR* Json;
        uint8 Second;
    };
    const FCase Cases[] = {
        {1, TEXT(R"({"bSecondBit": false})"), 0},
        {0, TEXT(R"({"bSecondBit": true})"), 1},
        {1, TEXT(R"({"bSecondBit": true})"), 1},
    };
    for (const FCase& Case : Cases)
    {
        FStructTestAllKinds Value;
        Value.bFirstBit = Case.Others;
        // The bit starts as the opposite of the expected result, so a fill that wrote nothing
        // would fail.
        Value.bSecondBit = 1 - Case.Second;
        Value.bThirdBit = Case.Others;
        FCapturedStruct(Value).Fill(Case.Json);
        EXPECT_EQ(Value.bFirstBit, Case.Others);
        EXPECT_EQ(Value.bSecondBit, Case.Second);
        EXPECT_EQ(Value.bThirdBit, Case.Others);
    }
}

TEST_F(StructFromJson, ReferencesAndUnknownKindsAreSkippedWithAWarningWithOrWithoutAField)
{
    // The soft reference is reported with different wording from the object references, and its
    // line ends in a space that the comparison needs.
    const FString Soft = TEXT("LogTemp: Warning: Tessel: 'Soft' was not inserted into the "
                              "structure because it is an unknown / not supported data type. ");
    struct FCase
    {
        const TCHAR* Json;
        // The expected lines in the order they are logged; the loop below compares them index by
        // index.
        std::vector<FString> Lines;
        int32 Objects;
        int32 Owners;
    };
    // The container members are rebuilt from their fields, so their elements are skipped one by
    // one; a pair whose value is skipped keeps its key and a default value.
    const FCase Cases[] = {
        {TEXT("{}"),
         {ObjectReferenceWarning(TEXT("Object")), ObjectReferenceWarning(TEXT("Class")), Soft},
         1,
         1},
        {TEXT(R"({"Before": 5, "Object": 1, "Objects": [1, 2], "Owners": [["k", 1]], "Soft": 1,
                  "After": 6})"),
         {ObjectReferenceWarning(TEXT("Object")), ObjectReferenceWarning(TEXT("Class")),
          ObjectReferenceWarning(TEXT("Objects")), ObjectReferenceWarning(TEXT("Objects")),
          ObjectReferenceWarning(TEXT("Owners")), Soft},
         2,
         1},
    };
    // A real object serves as the starting reference, so that keeping it can be told from
    // resetting it to null.
    UObject* const Referenced = UObject::StaticClass();
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Json));
        FStructTestReferences Value;
        Value.Object = Referenced;
        Value.Class = UObject::StaticClass();
        Value.Objects = {Referenced};
        Value.Owners.Add(TEXT("old"), Referenced);
        FLogCapture Log;
        // With {} the warnings for Object, Class and Soft still appear, but Objects and Owners are
        // silent and keep their one entry. With the second text Objects warns twice, once per
        // element, and Owners once, which makes six lines.
        FCapturedStruct(Value).Fill(Case.Json);

        EXPECT_EQ(Value.Object, Referenced);
        EXPECT_EQ(Value.Class, UObject::StaticClass());
        // The counts follow the JSON even though no element could be read: [1, 2] turns one
        // reference into two entries.
        EXPECT_EQ(Value.Objects.Num(), Case.Objects);
        EXPECT_EQ(Value.Owners.Num(), Case.Owners);
        // Asserted, not merely expected, because the loop runs over the log's length and indexes
        // the expected lines with it.
        ASSERT_EQ(Log.Lines().Num(), static_cast<int32>(Case.Lines.size()));
        for (int32 Index = 0; Index < Log.Lines().Num(); ++Index)
        {
            EXPECT_TRUE(SameText(Log.Lines()[Index], Case.Lines[Index]));
        }
    }
}

TEST_F(StructFromJson, TheRebuiltContainersOfSkippedElementsHoldDefaults)
{
    FStructTestReferences Value;
    Value.Objects = {UObject::StaticClass()};
    FLogCapture Log;
    // Before and After surround the skipped members, so both being set shows that a skip does not
    // end the fill.
    FCapturedStruct(Value).Fill(
        TEXT(R"({"Before": 5, "Objects": [1, 2], "Owners": [["k", 1]], "After": 6})"));
    EXPECT_EQ(Value.Before, 5);
    EXPECT_EQ(Value.After, 6);
    // The old reference must not linger in the first slot: both elements are new and null.
    EXPECT_EQ(Value.Objects, TArray<UObject*>({nullptr, nullptr}));
    // The key was read although its value was skipped. Find returns the address of the stored
    // value, so this non-null result and the null reference checked next are different things.
    ASSERT_NE(Value.Owners.Find(TEXT("k")), nullptr);
    EXPECT_EQ(*Value.Owners.Find(TEXT("k")), nullptr);
}
