// Struct to JSON: one field per member in reflection order, each kind as its JSON type, containers
// in index or slot order, and the members that are skipped, with their Warning lines.

#include "StructTestSupport.h"
#include "TestStructs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>

using StructTest::FCapturedStruct;
using StructTest::ObjectReferenceWarning;
using StructTest::SameFields;
using StructTest::SameJson;
using TesselTest::FLogCapture;
using TesselTest::SameText;

namespace
{
// Converts struct variables to JSON objects and checks the result, either as printed text for
// whole objects or by reading single fields. MakeAllKinds supplies the one fully populated sample;
// the other tests start from a default struct and set just the members they look at. Conversions
// go through FCapturedStruct::ToJson, except in the last test, which calls the library directly to
// pass arguments that class cannot supply. Where log lines are counted, the FLogCapture is created
// before the conversion.
class StructToJson : public StructTest::FStructBridgeTest
{
};

FStructTestAllKinds MakeAllKinds()
{
    // The values are picked so that a wrong read shows. 200 and 4000000000 would turn negative if
    // read as signed, the three Fixed elements differ so that the surviving one can be told apart,
    // and Numbers is unsorted so that reordering is noticed. Sets and maps get a single entry,
    // which keeps slot order out of this sample.
    FStructTestAllKinds Value;
    Value.BaseValue = -4;
    Value.Byte = 200;
    Value.Int8 = -8;
    Value.Int16 = -16;
    Value.Int32 = 7;
    Value.Int64 = -64;
    Value.UInt16 = 16;
    Value.UInt32 = 4000000000u;
    Value.UInt64 = 64;
    Value.Float = 0.1f;
    Value.Double = 0.1;
    Value.bNative = true;
    Value.bSecondBit = 1;
    Value.Name = FName(TEXT("SomeName"));
    Value.Text = FText::FromString(TEXT("Shown"));
    Value.String = TEXT("plain");
    Value.Kind = EStructTestKind::Five;
    Value.Fixed[0] = 1;
    Value.Fixed[1] = 2;
    Value.Fixed[2] = 3;
    Value.Inner.Count = 2;
    Value.Inner.Label = TEXT("in");
    Value.Numbers = {3, 1, 2};
    Value.Inners.Add(FStructTestInner{5, TEXT("a")});
    Value.Tags.Add(TEXT("x"));
    Value.Scores.Add(TEXT("k"), 9);
    Value.ByNumber.Add(4, FStructTestInner{1, TEXT("b")});
    Value.Series.Add(TEXT("s"), {1.5f, 2.0f});
    return Value;
}
} // namespace

TEST_F(StructToJson, WritesEveryKindAsItsJsonTypeOwnMembersFirst)
{
    FStructTestAllKinds Value = MakeAllKinds();
    FLogCapture Log;
    // ToJson reads through Value's address during the call, so the temporary wrapper may go away
    // at the end of the statement.
    const FSJsonObject Json = FCapturedStruct(Value).ToJson();

    // A fixed-size member writes each element under one key, so the last one stands; the base
    // struct's member comes after the derived struct's own.
    EXPECT_TRUE(SameJson(Json, TEXT(R"({
        "Byte": 200, "Int8": -8, "Int16": -16, "Int32": 7, "Int64": -64, "UInt16": 16,
        "UInt32": 4000000000, "UInt64": 64, "Float": 0.10000000149011612, "Double": 0.1,
        "bNative": true, "bFirstBit": false, "bSecondBit": true, "bThirdBit": false,
        "Name": "SomeName", "Text": "Shown", "String": "plain", "Kind": 5, "Fixed": 3,
        "Inner": {"Count": 2, "Label": "in"},
        "Numbers": [3, 1, 2],
        "Inners": [{"Count": 5, "Label": "a"}],
        "Tags": ["x"],
        "Scores": [["k", 9]],
        "ByNumber": [[4, {"Count": 1, "Label": "b"}]],
        "Series": [["s", [1.5, 2]]],
        "BaseValue": -4})")));
    // Supported kinds convert silently, so one stray warning fails the test.
    EXPECT_EQ(Log.Lines().Num(), 0);

    // Only the object is set.
    FSJsonObject Rest = Json;
    // Rest is a copy that shares the object through its pointer. Resetting it drops this copy's
    // reference only, and what is left must count as empty.
    Rest.JsonObject.Reset();
    EXPECT_TRUE(TesselTestValues::IsEmptyValue(Rest));
}

TEST_F(StructToJson, NumbersAreReadInTheirOwnWidth)
{
    struct FCase
    {
        const char* Label;
        // Takes the struct by reference, so each row can change a member of its own type before
        // the conversion.
        std::function<void(FStructTestAllKinds&)> Set;
        const TCHAR* Field;
        double Expected;
    };
    // UINT64_MAX has all bits set, which reads as -1 in a signed 64-bit integer. 2^53 + 1 is
    // halfway between two doubles and rounds to the even one, 9007199254740992, while the int64
    // minimum is a power of two and stays exact.
    const FCase Cases[] = {
        {"uint64 max reads as signed", [](FStructTestAllKinds& V) { V.UInt64 = UINT64_MAX; },
         TEXT("UInt64"), -1.0},
        {"int64 beyond 2^53 rounds", [](FStructTestAllKinds& V) { V.Int64 = (1ll << 53) + 1; },
         TEXT("Int64"), 9007199254740992.0},
        {"int64 min", [](FStructTestAllKinds& V) { V.Int64 = INT64_MIN; }, TEXT("Int64"),
         -9223372036854775808.0},
        {"byte 255", [](FStructTestAllKinds& V) { V.Byte = 255; }, TEXT("Byte"), 255.0},
        {"int8 min", [](FStructTestAllKinds& V) { V.Int8 = -128; }, TEXT("Int8"), -128.0},
        {"uint32 max", [](FStructTestAllKinds& V) { V.UInt32 = UINT32_MAX; }, TEXT("UInt32"),
         4294967295.0},
        {"float is widened exactly", [](FStructTestAllKinds& V) { V.Float = 0.1f; }, TEXT("Float"),
         static_cast<double>(0.1f)},
        {"float infinity",
         [](FStructTestAllKinds& V) { V.Float = std::numeric_limits<float>::infinity(); },
         TEXT("Float"), std::numeric_limits<double>::infinity()},
        {"enum value without an enumerator",
         [](FStructTestAllKinds& V) { V.Kind = static_cast<EStructTestKind>(2); }, TEXT("Kind"),
         2.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        FStructTestAllKinds Value;
        Case.Set(Value);
        const FSJsonObject Json = FCapturedStruct(Value).ToJson();
        // Checks the field's presence and JSON type first, so that the number read next cannot be
        // a fallback for a missing field.
        ASSERT_TRUE(Json.JsonObject->HasTypedField<EJson::Number>(Case.Field));
        EXPECT_EQ(Json.JsonObject->GetNumberField(Case.Field), Case.Expected);
    }
}

TEST_F(StructToJson, ABitFieldReadsOnlyItsOwnBit)
{
    struct FCase
    {
        uint8 First, Second, Third;
    };
    // The rows mix set and clear neighbours. With 1, 0, 1 the byte is not zero although the second
    // bit is clear, so testing the whole byte would wrongly report true for it.
    const FCase Cases[] = {{1, 1, 1}, {1, 0, 1}, {0, 1, 0}};
    for (const FCase& Case : Cases)
    {
        FStructTestAllKinds Value;
        Value.bFirstBit = Case.First;
        Value.bSecondBit = Case.Second;
        Value.bThirdBit = Case.Third;
        const FSJsonObject Json = FCapturedStruct(Value).ToJson();
        EXPECT_EQ(Json.JsonObject->GetBoolField(TEXT("bFirstBit")), Case.First == 1);
        EXPECT_EQ(Json.JsonObject->GetBoolField(TEXT("bSecondBit")), Case.Second == 1);
        EXPECT_EQ(Json.JsonObject->GetBoolField(TEXT("bThirdBit")), Case.Third == 1);
    }
}

TEST_F(StructToJson, EmptyContainersArePresentAsEmptyArrays)
{
    FStructTestAllKinds Value;
    const FSJsonObject Json = FCapturedStruct(Value).ToJson();
    // An empty container must still write its key: the type check fails for a missing field, and
    // the length check fails for an array with contents.
    for (const TCHAR* Field : {TEXT("Numbers"), TEXT("Inners"), TEXT("Tags"), TEXT("Scores"),
                               TEXT("ByNumber"), TEXT("Series")})
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Field));
        ASSERT_TRUE(Json.JsonObject->HasTypedField<EJson::Array>(Field));
        EXPECT_EQ(Json.JsonObject->GetArrayField(Field).Num(), 0);
    }
}

TEST_F(StructToJson, SetsAndMapsFollowSlotOrderPastRemovedElements)
{
    FStructTestAllKinds Value;
    for (const TCHAR* Tag : {TEXT("a"), TEXT("b"), TEXT("c"), TEXT("d")})
    {
        Value.Tags.Add(Tag);
        // The argument is evaluated before the pair is added, so the values are 0, 1, 2 and 3 for
        // a, b, c and d.
        Value.Scores.Add(Tag, Value.Scores.Num());
    }
    // The order of removal matters. Slot 3 is freed first and slot 1 last, so "e" goes into slot 1
    // and the set reads a, e, c; the other way round it would land at the end and look like a
    // plain append. In Scores the only free slot is that of "a", so "e" comes first.
    Value.Tags.Remove(TEXT("d"));
    Value.Tags.Remove(TEXT("b"));
    Value.Scores.Remove(TEXT("a"));
    // Each addition takes the slot the last removal freed.
    Value.Tags.Add(TEXT("e"));
    Value.Scores.Add(TEXT("e"), 4);

    // SameFields narrows the comparison to Tags and Scores, so the remaining members need not be
    // spelled out.
    EXPECT_TRUE(SameFields(FCapturedStruct(Value).ToJson(), TEXT(R"({"Tags": ["a", "e", "c"],
                                    "Scores": [["e", 4], ["b", 1], ["c", 2], ["d", 3]]})")));
}

TEST_F(StructToJson, SkipsReferencesAndUnknownKindsWithOneWarningEach)
{
    FStructTestReferences Value;
    Value.Before = 1;
    Value.After = 2;
    Value.Object = UObject::StaticClass();
    Value.Class = UObject::StaticClass();
    // One element is set and one is null, and both are reported: the skip depends on the
    // property's kind, not on the stored pointer. The same holds for the two values of Owners.
    Value.Objects = {UObject::StaticClass(), nullptr};
    Value.Owners.Add(TEXT("k1"), nullptr);
    Value.Owners.Add(TEXT("k2"), UObject::StaticClass());

    FLogCapture Log;
    const FSJsonObject Json = FCapturedStruct(Value).ToJson();

    // Inside a container the element property is named: an array's element carries the array's
    // name, a map's value the map's. A pair whose value is skipped keeps its key.
    EXPECT_TRUE(SameJson(Json, TEXT(R"({"Before": 1, "Objects": [], "Owners": [["k1"], ["k2"]],
                                        "After": 2})")));
    // Seven lines in member order: one each for Object, Class and Soft, and two each for Objects
    // and Owners, whose elements are reported one by one. The Soft text says "merged into JSON",
    // unlike the message of the opposite direction.
    const FString Expected[] = {
        ObjectReferenceWarning(TEXT("Object")),
        ObjectReferenceWarning(TEXT("Class")),
        ObjectReferenceWarning(TEXT("Objects")),
        ObjectReferenceWarning(TEXT("Objects")),
        ObjectReferenceWarning(TEXT("Owners")),
        ObjectReferenceWarning(TEXT("Owners")),
        TEXT("LogTemp: Warning: Tessel: 'Soft' was not merged into JSON because it is an unknown / "
             "not supported data type. "),
    };
    // Asserted because the loop below uses the captured count to index Expected.
    ASSERT_EQ(Log.Lines().Num(), static_cast<int32>(std::size(Expected)));
    for (int32 Index = 0; Index < Log.Lines().Num(); ++Index)
    {
        EXPECT_TRUE(SameText(Log.Lines()[Index], Expected[Index]));
    }
}

TEST_F(StructToJson, WhatIsNotAStructGivesAnObjectWithoutFields)
{
    FStructTestInner Value;
    // A valid property of the wrong kind, so the call has to test the property's type and not
    // merely whether it is null.
    FIntProperty IntProperty(FFieldVariant(), FName(TEXT("Count")), RF_NoFlags);
    FStructProperty StructProperty(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags,
                                   FStructTestInner::StaticStruct());
    struct FCase
    {
        const char* Label;
        // The base class pointer lets one table hold a null, an integer property and a struct
        // property.
        FProperty* Property;
        void* Memory;
    };
    // Each row breaks a single argument and keeps the other usable, so each check is exercised by
    // itself.
    const FCase Cases[] = {
        {"no property", nullptr, &Value},
        {"not a struct property", &IntProperty, &Value},
        {"no memory", &StructProperty, nullptr},
    };
    FLogCapture Log;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        const FSJsonObject Json =
            UTesselBPLibrary::parseStructToFSJsonObject(Case.Property, Case.Memory);
        // Even a refused call returns an object that exists but is empty, which lets a caller look
        // up fields without testing the pointer first.
        ASSERT_TRUE(Json.JsonObject.IsValid());
        EXPECT_EQ(Json.JsonObject->Values.Num(), 0);
    }
    // Counted after the loop, so it covers all three rows: none of these refusals writes to the
    // log.
    EXPECT_EQ(Log.Lines().Num(), 0);
}
