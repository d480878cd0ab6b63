// The fill with a report: a struct of every member kind round-trips through a strict fill; each
// departure is reported with its pointer, member, kinds and action; a strict fill that finds one
// leaves the struct as it was, and a lenient fill writes what the plain fill writes.

#include "ExtrasTestSupport.h"
#include "LogCapture.h"
#include "StructChecks.h"
#include "StructTestSupport.h"
#include "TesselExtrasBPLibrary.h"
#include "TestStructs.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// Runs FillStructWithJsonChecked on local structs and checks the returned flag, the report and
// what became of the struct. FillChecked does the common part: it stores the struct's address in
// the library's cache under Identifier, runs the fill, and returns flag and report together. The
// JSON is parsed from a literal, or made from a full struct and then edited to plant a departure.
// Where a struct must stay untouched, Identical compares it with its state before the fill.
class CheckedFill : public StructTest::FStructBridgeTest
{
};

// One key is enough for all fills because the call takes its entry out of the cache, which
// FillChecked verifies.
const FString Identifier = TEXT("00000000000000000000000000000017");

template <typename StructType>
struct TCheckedFill
{
    // False as soon as one departure is reported, also for a lenient fill that did write members;
    // entries for exactly filled members do not count against it.
    bool bResult = false;
    TArray<FSJsonFieldReport> Report;
};

/// Value filled from Json through the struct cache, as a prepared graph call does.
template <typename StructType>
TCheckedFill<StructType> FillChecked(StructType& Value, const FSJsonObject& Json,
                                     EJsonFillPolicy Policy, bool bReportFilled = false)
{
    // The container holds plain pointers to this local property and to the caller's struct, so
    // both must live until the fill returns.
    FStructProperty Property(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags,
                             StructType::StaticStruct());
    FSFillStructWithJsonContainer Container;
    Container.Property = &Property;
    Container.StructMemory = &Value;
    UTesselBPLibrary::getTesselBPLibrary()->storeStruct(Identifier, Container);
    TCheckedFill<StructType> Result;
    Result.bResult = UTesselExtrasBPLibrary::FillStructWithJsonChecked(
        Identifier, Json, Policy, bReportFilled, Result.Report);
    // The entry must be gone whether or not the fill succeeded; left behind, it would point at
    // Property after this function ends.
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary()->getStruct(Identifier), nullptr);
    return Result;
}

template <typename StructType>
bool Identical(const StructType& A, const StructType& B)
{
    // Compares through the reflection data, so the test structs need no operator==.
    return StructType::StaticStruct()->CompareScriptStruct(&A, &B);
}

/// Every member away from its default, containers with elements; the elements of a fixed-size
/// member share one field, written once per element, so only equal elements come back.
FStructTestAllKinds MakeFull()
{
    FStructTestAllKinds Value = TesselChecks::HoldingEverything();
    // The last element written is the one the shared field keeps, so the others are set to its
    // value.
    Value.Fixed[0] = Value.Fixed[2];
    Value.Fixed[1] = Value.Fixed[2];
    return Value;
}

TEST_F(CheckedFill, EveryMemberKindRoundTripsThroughAStrictFill)
{
    FStructTestAllKinds Original = MakeFull();
    const FSJsonObject Json = TesselChecks::StructToJson(Original);
    FStructTestAllKinds Filled;
    const TCheckedFill<FStructTestAllKinds> Result =
        FillChecked(Filled, Json, EJsonFillPolicy::E_Strict);
    EXPECT_TRUE(Result.bResult);
    // The report should be empty; walking it instead of counting makes a failure name each path
    // and action.
    for (const FSJsonFieldReport& Entry : Result.Report)
    {
        ADD_FAILURE() << TCHAR_TO_UTF8(*Entry.Path) << " " << static_cast<int>(Entry.Action);
    }
    EXPECT_TRUE(Identical(Filled, Original));
    EXPECT_EQ(ExtrasTest::Canonical(TesselChecks::StructToJson(Filled)),
              ExtrasTest::Canonical(Json));
}

TEST_F(CheckedFill, FilledEntriesOnlyWhenAskedFor)
{
    FStructTestInner Value;
    // The key count differs in case from the member Count and still fills it; the report then
    // spells the path as the member does.
    const FSJsonObject Json = TesselTestValues::Parse(TEXT(R"({"count": 3, "Label": "x"})"));
    TCheckedFill<FStructTestInner> Result = FillChecked(Value, Json, EJsonFillPolicy::E_Strict);
    EXPECT_TRUE(Result.bResult);
    EXPECT_EQ(Result.Report.Num(), 0);
    Result = FillChecked(Value, Json, EJsonFillPolicy::E_Strict, true);
    EXPECT_TRUE(Result.bResult);
    ASSERT_EQ(Result.Report.Num(), 2);
    EXPECT_EQ(Result.Report[0].Path, TEXT("/Count"));
    EXPECT_EQ(Result.Report[0].Member, TEXT("Count"));
    EXPECT_EQ(Result.Report[0].Expected, TEXT("integer"));
    EXPECT_EQ(Result.Report[0].Found, TEXT("number"));
    EXPECT_EQ(Result.Report[0].Action, EJsonFieldAction::E_FilledExactly);
    EXPECT_EQ(Result.Report[1].Member, TEXT("Label"));
    EXPECT_EQ(Value.Count, 3);
    EXPECT_EQ(Value.Label, TEXT("x"));
}

// An unknown field has no Member or Expected, and a missing one has no Found, so those columns
// hold empty text.
struct FDepartureCase
{
    const TCHAR* Json;
    const TCHAR* Path;
    const TCHAR* Member;
    const TCHAR* Expected;
    const TCHAR* Found;
    EJsonFieldAction Action;
};

TEST_F(CheckedFill, EachDepartureIsReportedAndStopsAStrictFill)
{
    // Each row departs in one place. Two rows leave the int32 range: 1e10 is above 2147483647, and
    // -2147483649 is one below the minimum, so both saturate, while 3.5 is in range and truncates.
    // A null counts as the wrong kind, not as missing. In the last path ~ is written as ~0 and /
    // as ~1, as JSON Pointer asks, so a/b~ becomes /a~1b~0.
    const FDepartureCase Cases[] = {
        {TEXT(R"({"Count": 3})"), TEXT("/Label"), TEXT("Label"), TEXT("string"), TEXT(""),
         EJsonFieldAction::E_DefaultedMissing},
        {TEXT(R"({"Count": 3, "Label": "x", "Extra": [1]})"), TEXT("/Extra"), TEXT(""), TEXT(""),
         TEXT("array"), EJsonFieldAction::E_IgnoredUnknownField},
        {TEXT(R"({"Count": "3", "Label": "x"})"), TEXT("/Count"), TEXT("Count"), TEXT("integer"),
         TEXT("string"), EJsonFieldAction::E_SkippedWrongKind},
        {TEXT(R"({"Count": 3, "Label": null})"), TEXT("/Label"), TEXT("Label"), TEXT("string"),
         TEXT("null"), EJsonFieldAction::E_SkippedWrongKind},
        {TEXT(R"({"Count": 3.5, "Label": "x"})"), TEXT("/Count"), TEXT("Count"), TEXT("integer"),
         TEXT("number"), EJsonFieldAction::E_Truncated},
        {TEXT(R"({"Count": 1e10, "Label": "x"})"), TEXT("/Count"), TEXT("Count"), TEXT("integer"),
         TEXT("number"), EJsonFieldAction::E_Saturated},
        {TEXT(R"({"Count": -2147483649, "Label": "x"})"), TEXT("/Count"), TEXT("Count"),
         TEXT("integer"), TEXT("number"), EJsonFieldAction::E_Saturated},
        {TEXT(R"({"Count": 3, "Label": "x", "a/b~": 1})"), TEXT("/a~1b~0"), TEXT(""), TEXT(""),
         TEXT("number"), EJsonFieldAction::E_IgnoredUnknownField},
    };
    for (const FDepartureCase& Case : Cases)
    {
        const FSJsonObject Json = TesselTestValues::Parse(Case.Json);
        FStructTestInner Strict;
        // Neither the defaults nor the JSON rows hold these values, so a reset or a partial write
        // would show.
        Strict.Count = 11;
        Strict.Label = TEXT("before");
        const FStructTestInner Before = Strict;
        const TCheckedFill<FStructTestInner> Result =
            FillChecked(Strict, Json, EJsonFillPolicy::E_Strict);
        EXPECT_FALSE(Result.bResult) << TCHAR_TO_UTF8(Case.Json);
        EXPECT_TRUE(Identical(Strict, Before)) << TCHAR_TO_UTF8(Case.Json);
        ASSERT_EQ(Result.Report.Num(), 1) << TCHAR_TO_UTF8(Case.Json);
        const FSJsonFieldReport& Entry = Result.Report[0];
        EXPECT_EQ(Entry.Path, Case.Path);
        EXPECT_EQ(Entry.Member, Case.Member);
        EXPECT_EQ(Entry.Expected, Case.Expected);
        EXPECT_EQ(Entry.Found, Case.Found);
        EXPECT_EQ(Entry.Action, Case.Action) << TCHAR_TO_UTF8(Case.Json);

        // Lenient: the same report, and what the plain fill writes.
        FStructTestInner Lenient = Before;
        const TCheckedFill<FStructTestInner> LenientResult =
            FillChecked(Lenient, Json, EJsonFillPolicy::E_Lenient);
        EXPECT_FALSE(LenientResult.bResult);
        ASSERT_EQ(LenientResult.Report.Num(), 1);
        EXPECT_EQ(LenientResult.Report[0].Action, Case.Action);
        // The plain fill starts from the same values, so the comparison covers members left alone
        // as well as those written.
        FStructTestInner Plain = Before;
        StructTest::FCapturedStruct(Plain).Fill(Json);
        EXPECT_TRUE(Identical(Lenient, Plain)) << TCHAR_TO_UTF8(Case.Json);
    }
}

TEST_F(CheckedFill, DeparturesDeepInsideNameTheirPlace)
{
    FStructTestAllKinds Original = MakeFull();
    FSJsonObject Json = TesselChecks::StructToJson(Original);
    ASSERT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Json, TEXT("/Inners/0/Label"), 4, false));
    // A map is an array of [key, value] pairs in JSON, so /Scores/0/1 is the value of the first
    // entry, reported as Scores[0].Value.
    ASSERT_TRUE(UTesselExtrasBPLibrary::SetJsonString(Json, TEXT("/Scores/0/1"), TEXT("x"), false));
    // Without its second half the pair itself is malformed, so the report names /ByNumber/0 and
    // not something inside it.
    ASSERT_TRUE(UTesselExtrasBPLibrary::RemoveJsonValue(Json, TEXT("/ByNumber/0/1")));
    // 0.1 has no exact float, so it is reported as narrowed; the 300 below is above the uint8
    // maximum of 255 and saturates.
    Json.JsonObject->SetNumberField(TEXT("Float"), 0.1);
    Json.JsonObject->SetNumberField(TEXT("Byte"), 300);
    FStructTestAllKinds Filled;
    const TCheckedFill<FStructTestAllKinds> Result =
        FillChecked(Filled, Json, EJsonFillPolicy::E_Strict);
    EXPECT_FALSE(Result.bResult);
    EXPECT_TRUE(Identical(Filled, FStructTestAllKinds()));
    // Entries come in the order the members are declared in FStructTestAllKinds, not in the order
    // of the edits above.
    const struct
    {
        const TCHAR* Path;
        const TCHAR* Member;
        EJsonFieldAction Action;
    } Expected[] = {
        {TEXT("/Byte"), TEXT("Byte"), EJsonFieldAction::E_Saturated},
        {TEXT("/Float"), TEXT("Float"), EJsonFieldAction::E_Narrowed},
        {TEXT("/Inners/0/Label"), TEXT("Inners[0].Label"), EJsonFieldAction::E_SkippedWrongKind},
        {TEXT("/Scores/0/1"), TEXT("Scores[0].Value"), EJsonFieldAction::E_SkippedWrongKind},
        {TEXT("/ByNumber/0"), TEXT("ByNumber[0]"), EJsonFieldAction::E_SkippedWrongKind},
    };
    ASSERT_EQ(Result.Report.Num(), static_cast<int32>(std::size(Expected)));
    for (int32 Index = 0; Index < Result.Report.Num(); ++Index)
    {
        EXPECT_EQ(Result.Report[Index].Path, Expected[Index].Path);
        EXPECT_EQ(Result.Report[Index].Member, Expected[Index].Member);
        EXPECT_EQ(Result.Report[Index].Action, Expected[Index].Action);
    }
}

TEST_F(CheckedFill, AnEmptyArrayThatKeepsElementsIsADeparture)
{
    FStructTestAllKinds Value = MakeFull();
    FSJsonObject Json = TesselChecks::StructToJson(Value);
    // The rest of Json comes from Value itself, so this is the one difference. The field is
    // present, yet it is reported, because the member would keep its old elements instead of
    // becoming empty.
    Json.JsonObject->SetArrayField(TEXT("Numbers"), {});
    const FStructTestAllKinds Before = Value;
    TCheckedFill<FStructTestAllKinds> Result = FillChecked(Value, Json, EJsonFillPolicy::E_Strict);
    EXPECT_FALSE(Result.bResult);
    ASSERT_EQ(Result.Report.Num(), 1);
    EXPECT_EQ(Result.Report[0].Path, TEXT("/Numbers"));
    EXPECT_EQ(Result.Report[0].Action, EJsonFieldAction::E_DefaultedMissing);
    EXPECT_TRUE(Identical(Value, Before));
    // Into an empty member the empty array fits exactly.
    Value.Numbers.Empty();
    Result = FillChecked(Value, Json, EJsonFillPolicy::E_Strict);
    EXPECT_TRUE(Result.bResult);
}

TEST_F(CheckedFill, AnObjectValueThatHoldsNoObjectIsTheWrongKind)
{
    FStructTestAllKinds Value = MakeFull();
    FSJsonObject Json = TesselChecks::StructToJson(Value);
    // The value's type is object but its pointer is null, so a check of the type alone would not
    // catch it.
    Json.JsonObject->SetField(TEXT("Inner"), MakeShared<FJsonValueObject>(nullptr));
    const FStructTestAllKinds Before = Value;
    const TCheckedFill<FStructTestAllKinds> Result =
        FillChecked(Value, Json, EJsonFillPolicy::E_Lenient);
    EXPECT_FALSE(Result.bResult);
    ASSERT_EQ(Result.Report.Num(), 1);
    EXPECT_EQ(Result.Report[0].Path, TEXT("/Inner"));
    EXPECT_EQ(Result.Report[0].Action, EJsonFieldAction::E_SkippedWrongKind);
    // The other fields carry the values the members already had, so an unchanged struct shows that
    // Inner was skipped.
    EXPECT_TRUE(Identical(Value, Before));
}

TEST_F(CheckedFill, MissingIdentifiersAndValuesWithoutAnObject)
{
    TArray<FSJsonFieldReport> Report;
    {
        TesselTest::FLogCapture Log;
        EXPECT_FALSE(UTesselExtrasBPLibrary::FillStructWithJsonChecked(
            TEXT("unknown"), TesselTestValues::Parse(TEXT("{}")), EJsonFillPolicy::E_Lenient, false,
            Report));
        ASSERT_EQ(Log.Lines().Num(), 1);
        EXPECT_EQ(Log.Lines()[0],
                  TEXT("LogTemp: Warning: TesselExtras: No struct was prepared under 'unknown'."));
    }
    // An unknown identifier shows in the log and the result, not as a report entry.
    EXPECT_EQ(Report.Num(), 0);
    FStructTestInner Value;
    Value.Count = 4;
    // An array root has no fields to read, so the whole root gets one entry and Label is not
    // listed as missing.
    const TCheckedFill<FStructTestInner> Result =
        FillChecked(Value, TesselTestValues::Parse(TEXT("[1]")), EJsonFillPolicy::E_Lenient);
    EXPECT_FALSE(Result.bResult);
    ASSERT_EQ(Result.Report.Num(), 1);
    EXPECT_EQ(Result.Report[0].Found, TEXT("array"));
    EXPECT_EQ(Result.Report[0].Action, EJsonFieldAction::E_SkippedWrongKind);
    const TCheckedFill<FStructTestInner> Empty =
        FillChecked(Value, FSJsonObject(), EJsonFillPolicy::E_Lenient);
    ASSERT_EQ(Empty.Report.Num(), 1);
    EXPECT_EQ(Empty.Report[0].Found, TEXT("none"));
    // Checked once for both fills above: neither the array root nor the empty value resets the
    // member.
    EXPECT_EQ(Value.Count, 4);
}
} // namespace
