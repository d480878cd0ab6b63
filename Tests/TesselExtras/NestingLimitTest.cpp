// The extras under values that nest without end: a value set into itself (a cycle of shared
// pointers), pointers and chains past the nesting limit, and values built deeper than the limit by
// the plug-in's own nodes. Every walk refuses them with one log line instead of overflowing the
// stack, and no setter builds past the limit.

#include "ExtrasTestSupport.h"
#include "LogCapture.h"
#include "TesselExtrasBPLibrary.h"

namespace
{
constexpr int32 Limit = TesselExtrasJson::MaxDepth;

const FString TooDeepLine =
    TEXT("LogTemp: Warning: TesselExtras: The value nests deeper than the 512 levels a JSON reader "
         "takes.");
const FString TooDeepChangeLine = TEXT("LogTemp: Warning: TesselExtras: The change would nest the "
                                       "value deeper than the 512 levels a JSON reader takes.");
const FString CycleLine = TEXT("LogTemp: Warning: TesselExtras: The value to set holds the object "
                               "it would be set in, which would then hold itself.");

FString Repeated(const TCHAR* Piece, int32 Count)
{
    FString Text;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text += Piece;
    }
    return Text;
}

/// Depth levels of objects made by the plug-in's nodes alone, each the field "a" of the next.
FSJsonObject ChainedByThePlugIn(int32 Depth)
{
    FSJsonObject Value = UTesselBPLibrary::MakeJson_Object({}, {}, {}, {}, {}, {}, {}, {});
    for (int32 Level = 1; Level < Depth; ++Level)
    {
        Value = UTesselBPLibrary::MakeJson_Object(UTesselBPLibrary::MakeMapObject(TEXT("a"), Value),
                                                  {}, {}, {}, {}, {}, {}, {});
    }
    return Value;
}

void ExpectLines(const TesselTest::FLogCapture& Log, const TArray<FString>& Expected)
{
    ASSERT_EQ(Log.Lines().Num(), Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(Log.Lines()[Index], Expected[Index]);
    }
}

TEST(NestingLimitTest, AValueSetIntoItselfOrIntoWhatItHoldsIsRefused)
{
    const struct
    {
        const TCHAR* Document;
        const TCHAR* Into;    // where, in the document, the receiving value is
        const TCHAR* Pointer; // where, in the receiving value, the document goes
    } Cases[] = {
        {TEXT(R"({"k": 1})"), TEXT(""), TEXT("/self")},
        {TEXT(R"({"k": 1})"), TEXT(""), TEXT("/k")},
        {TEXT(R"({"a": {"b": {}}})"), TEXT(""), TEXT("/a/b/x")},
        {TEXT(R"({"a": {"b": {}}})"), TEXT("/a/b"), TEXT("/x")},
        {TEXT(R"({"a": {"b": {}}})"), TEXT("/a"), TEXT("/new/path")},
        {TEXT(R"({"l": [{"m": []}]})"), TEXT(""), TEXT("/l/0/m/-")},
        {TEXT(R"({"l": [{"m": []}]})"), TEXT("/l/0"), TEXT("/m/-")},
        {TEXT(R"([{"k": 1}])"), TEXT("/0"), TEXT("/k")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Document));
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Pointer));
        const FSJsonObject Document = TesselTestValues::Parse(Case.Document);
        bool bFound = false;
        const FSJsonObject Into =
            FString(Case.Into).IsEmpty()
                ? Document
                : UTesselExtrasBPLibrary::GetJsonObject(Document, Case.Into, {}, bFound);
        const FString Before = ExtrasTest::Canonical(Document);
        TesselTest::FLogCapture Log;
        EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonValue(Into, Case.Pointer, Document, true));
        ExpectLines(Log, {CycleLine});
        // Nothing changed, and the walks see the document as it was.
        EXPECT_EQ(ExtrasTest::Canonical(Document), Before);
        EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(Document, Document));
        EXPECT_EQ(ExtrasTest::Canonical(UTesselExtrasBPLibrary::MergeJsonPatch(Document, Document)),
                  Before);
    }
}

TEST(NestingLimitTest, SharingAPartElsewhereIsNoCycle)
{
    const FSJsonObject Document = TesselTestValues::Parse(TEXT(R"({"a": {"b": {"c": 1}}})"));
    bool bFound = false;
    const FSJsonObject B =
        UTesselExtrasBPLibrary::GetJsonObject(Document, TEXT("/a/b"), {}, bFound);
    TesselTest::FLogCapture Log;
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonValue(Document, TEXT("/again"), B, false));
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonValue(Document, TEXT("/a"), B, false));
    EXPECT_EQ(Log.Lines().Num(), 0);
    EXPECT_EQ(ExtrasTest::Canonical(Document), TEXT(R"({"a":{"c":1},"again":{"c":1}})"));
}

TEST(NestingLimitTest, PointersPastTheLimitAreRefusedBeforeAnythingIsBuilt)
{
    const struct
    {
        int32 Tokens;
        bool bObject; // set an empty object rather than a string
        bool bChanged;
    } Cases[] = {
        {Limit, false, true}, {Limit + 1, false, false}, {Limit - 1, true, true},
        {Limit, true, false}, {100000, false, false},    {100000, true, false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Tokens);
        SCOPED_TRACE(Case.bObject);
        const FSJsonObject Document = TesselTestValues::Parse(TEXT("{}"));
        const FString Pointer = Repeated(TEXT("/a"), Case.Tokens);
        TesselTest::FLogCapture Log;
        const bool bChanged =
            Case.bObject
                ? UTesselExtrasBPLibrary::SetJsonValue(Document, Pointer,
                                                       TesselTestValues::Parse(TEXT("{}")), true)
                : UTesselExtrasBPLibrary::SetJsonString(Document, Pointer, TEXT("x"), true);
        EXPECT_EQ(bChanged, Case.bChanged);
        if (!Case.bChanged)
        {
            ExpectLines(Log, {TooDeepChangeLine});
            EXPECT_EQ(ExtrasTest::Canonical(Document), TEXT("{}"));
            continue;
        }
        EXPECT_EQ(Log.Lines().Num(), 0);
        // Exactly at the limit: the text prints, reads back, and the pointer finds the value.
        bool bPrinted = false;
        const FString Text =
            UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Document, bPrinted);
        EXPECT_TRUE(bPrinted);
        bool bParsed = false;
        const FSJsonObject ReadBack = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
        EXPECT_TRUE(bParsed);
        EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(ReadBack, Document));
        const ExtrasTest::FFound Found = ExtrasTest::FindValue(ReadBack, Pointer);
        EXPECT_TRUE(Found.bFound);
        EXPECT_EQ(Found.Kind, Case.bObject ? EJsonValueKind::E_Object : EJsonValueKind::E_String);
    }
    const FSJsonObject Document = TesselTestValues::Parse(TEXT("{}"));
    TesselTest::FLogCapture Log;
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Document, Repeated(TEXT("/a"), 100000)));
    ExpectLines(Log, {TooDeepLine});
}

TEST(NestingLimitTest, ChainingBySetJsonValueStopsAtTheLimit)
{
    // Each round puts the chain so far into a new object: the chain is one level deeper each time
    // until the change would pass the limit.
    FSJsonObject Chain = TesselTestValues::Parse(TEXT("{}"));
    int32 Depth = 1;
    TesselTest::FLogCapture Log;
    for (; Depth < 70000; ++Depth)
    {
        const FSJsonObject Outer = TesselTestValues::Parse(TEXT("{}"));
        if (!UTesselExtrasBPLibrary::SetJsonValue(Outer, TEXT("/a"), Chain, false))
        {
            break;
        }
        Chain = Outer;
    }
    EXPECT_EQ(Depth, Limit);
    ExpectLines(Log, {TooDeepChangeLine});
    Log.Clear();
    // At the limit every walk works, and the canonical text reads back.
    bool bPrinted = false;
    const FString Text = UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Chain, bPrinted);
    EXPECT_TRUE(bPrinted);
    EXPECT_EQ(Text,
              Repeated(TEXT("{\"a\":"), Limit - 1) + TEXT("{}") + Repeated(TEXT("}"), Limit - 1));
    const FSJsonObject Merged = UTesselExtrasBPLibrary::MergeJsonPatch(Chain, Chain);
    EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(Merged, Chain));
    bool bParsed = false;
    EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(
        UTesselBPLibrary::JsonStringToObject(Text, false, bParsed), Chain));
    EXPECT_EQ(Log.Lines().Num(), 0);
}

TEST(NestingLimitTest, WalksRefuseValuesTheOtherNodesBuiltDeeper)
{
    const FSJsonObject Small = TesselTestValues::Parse(TEXT(R"({"k": 1})"));
    for (const int32 Depth : {Limit, Limit + 1, 2000})
    {
        SCOPED_TRACE(Depth);
        const FSJsonObject Deep = ChainedByThePlugIn(Depth);
        const bool bFits = Depth <= Limit;
        TesselTest::FLogCapture Log;
        bool bPrinted = !bFits;
        const FString Text = UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Deep, bPrinted);
        EXPECT_EQ(bPrinted, bFits);
        EXPECT_EQ(Text.IsEmpty(), !bFits);
        EXPECT_EQ(UTesselExtrasBPLibrary::JsonEquals(Deep, Deep), bFits);
        const FSJsonObject Copy = UTesselExtrasBPLibrary::MergeJsonPatch(Deep, Small);
        const FSJsonObject Overlaid = UTesselExtrasBPLibrary::MergeJsonPatch(Small, Deep);
        EXPECT_EQ(TesselTestValues::IsEmptyValue(Copy), !bFits);
        EXPECT_EQ(TesselTestValues::IsEmptyValue(Overlaid), !bFits);
        if (bFits)
        {
            EXPECT_EQ(Log.Lines().Num(), 0);
            EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(Overlaid, Copy));
            continue;
        }
        ExpectLines(Log, {TooDeepLine, TooDeepLine, TooDeepLine, TooDeepLine});
        // A value that does not differ until past the limit differs as soon as it does.
        EXPECT_FALSE(UTesselExtrasBPLibrary::JsonEquals(Deep, Small));
        EXPECT_EQ(Log.Lines().Num(), 4);
        // What a patch replaces is never walked.
        const FSJsonObject Replacement = TesselTestValues::Parse(TEXT(R"({"a": [1]})"));
        EXPECT_EQ(ExtrasTest::Canonical(UTesselExtrasBPLibrary::MergeJsonPatch(Deep, Replacement)),
                  TEXT("{\"a\":[1]}"));
        EXPECT_EQ(Log.Lines().Num(), 4);
        // Setting it anywhere would nest deeper still.
        Log.Clear();
        EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonValue(Small, TEXT("/deep"), Deep, false));
        ExpectLines(Log, {TooDeepChangeLine});
        EXPECT_EQ(ExtrasTest::Canonical(Small), TEXT("{\"k\":1}"));
    }
}

TEST(NestingLimitTest, ArraysNestedPastTheLimitGiveTheEmptyValue)
{
    // Only native code builds arrays of arrays this deep; the array holder is made by a walk down
    // them.
    TSharedPtr<FJsonValue> Nested = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>());
    for (int32 Level = 1; Level <= Limit; ++Level)
    {
        Nested = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Nested});
    }
    TesselTest::FLogCapture Log;
    EXPECT_TRUE(TesselTestValues::IsEmptyValue(TesselExtrasJson::ToValue(Nested)));
    ExpectLines(Log, {TooDeepLine});
    EXPECT_EQ(TesselExtrasJson::ToValue(Nested->AsArray()[0]).JsonArray.Num(), 1);
    // Found by pointer, it is not found.
    Log.Clear();
    FSJsonObject Holder = TesselTestValues::Parse(TEXT("{}"));
    Holder.JsonObject->SetField(TEXT("deep"), Nested);
    const ExtrasTest::FFound Found = ExtrasTest::FindValue(Holder, TEXT("/deep"));
    EXPECT_FALSE(Found.bFound);
    EXPECT_EQ(Found.Kind, EJsonValueKind::E_Null);
    ExpectLines(Log, {TooDeepLine});
}

TEST(NestingLimitTest, MeasuringVisitsASharedPartOnce)
{
    // Forty levels, each holding the level below twice: 2^40 paths through 41 containers.
    TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
    for (int32 Level = 0; Level < 40; ++Level)
    {
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        Object->SetField(TEXT("l"), Value);
        Object->SetField(TEXT("r"), Value);
        Value = MakeShared<FJsonValueObject>(Object);
    }
    EXPECT_EQ(TesselExtrasJson::MeasureNesting(Value, 41), TesselExtrasJson::ENesting::Fits);
    EXPECT_EQ(TesselExtrasJson::MeasureNesting(Value, 40), TesselExtrasJson::ENesting::TooDeep);
    EXPECT_EQ(TesselExtrasJson::MeasureNesting(Value, 41,
                                               Value->AsObject()->GetObjectField(TEXT("l")).Get()),
              TesselExtrasJson::ENesting::HoldsAvoided);
}
} // namespace
