// Property tests over random inputs from a fixed seed (a failure names its case; the same seed
// gives the same cases): random documents print and parse back equal and convert as text, random
// typed maps and arrays make and break as documented, and random structs survive the struct round
// trip.

#include "JsonChecks.h"
#include "LogCapture.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StructChecks.h"
#include "TesselBPLibrary.h"
#include "TesselValueChecks.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
using TesselChecks::FTypedParts;

// Each test builds its own engine from this plus an offset of 0 to 3, so the tests draw different
// inputs and none depends on which others ran before it.
constexpr uint32 Seed = 20261220;

/// The random inputs. Everything is drawn from one engine, so a case is reproduced by its index.
class FRandomInputs
{
public:
    explicit FRandomInputs(uint32 InSeed) : Engine(InSeed) {}

    // Both ends of the distribution are inclusive, so Below(6) gives 0 to 5. Bound must be at
    // least 1, or the range is reversed. The standard fixes the engine's sequence but not how a
    // distribution maps it, so a case number stands for the same input only with the same standard
    // library.
    int32 Below(int32 Bound) { return std::uniform_int_distribution<int32>(0, Bound - 1)(Engine); }
    bool OneIn(int32 Chances) { return Below(Chances) == 0; }

    /// Text with what JSON text makes hard: quotes, backslashes, control characters, braces,
    /// characters beyond the BMP (as pairs) and unpaired surrogates.
    FString String()
    {
        static const TCHAR Hard[] = {u'"', u'\\', u'/', 0,    8,    9,    10,     13,     31,
                                     127,  u'{',  u'}', u'[', u']', 0xE9, 0x20AC, 0xFFFD, 0xFEFF};
        FString Text;
        // The count is drawn once, in the initializer: 0 to 7 steps. A step can append a pair, so
        // the text has at most 14 code units, and it can be empty.
        for (int32 Index = Below(8); Index > 0; --Index)
        {
            // Cases 0 to 2 take one draw in six each; the other half are plain letters, which
            // leave the hard characters among ordinary text.
            switch (Below(6))
            {
                case 0:
                    Text.AppendChar(Hard[Below(static_cast<int32>(std::size(Hard)))]);
                    break;
                case 1:
                    // Any code unit from 0xD800 to 0xDFFF, high or low. It is usually unpaired,
                    // but two such steps in a row can happen to form a valid pair.
                    Text.AppendChar(static_cast<TCHAR>(0xD800 + Below(0x800)));
                    break;
                case 2:
                    // A high half (0xD800 to 0xDBFF) and then a low half (0xDC00 to 0xDFFF), in
                    // that order, make one character: 0xD83D and 0xDE00 give U+1F600.
                    Text.AppendChar(static_cast<TCHAR>(0xD800 + Below(0x400)));
                    Text.AppendChar(static_cast<TCHAR>(0xDC00 + Below(0x400)));
                    break;
                default:
                    Text.AppendChar(static_cast<TCHAR>(u'a' + Below(26)));
                    break;
            }
        }
        return Text;
    }

    /// Keys from a small set that differ in letter case, so that keys meet.
    FString Key()
    {
        static const TCHAR* const Keys[] = {TEXT("a"),  TEXT("A"),  TEXT("b"),      TEXT("B"),
                                            TEXT("ab"), TEXT("aB"), TEXT("\u00e9"), TEXT("")};
        return Keys[Below(static_cast<int32>(std::size(Keys)))];
    }

    /// Any finite double, or one of the values at the edges: zeros, subnormals, extremes, and the
    /// infinities the reader makes of numbers beyond the range.
    double Double()
    {
        // 9007199254740993 is 2^53 + 1, which a double can't hold, so the literal rounds to
        // 9007199254740992. The last entry is -2^63, which is exact and the lowest int64.
        static const double Edges[] = {0.0,
                                       -0.0,
                                       0.1,
                                       std::numeric_limits<double>::denorm_min(),
                                       std::numeric_limits<double>::max(),
                                       -std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::infinity(),
                                       9007199254740993.0,
                                       -9223372036854775808.0};
        if (OneIn(3))
        {
            return Edges[Below(static_cast<int32>(std::size(Edges)))];
        }
        // Reached two times in three and taken half of those, so edges, whole numbers from -1000
        // to 1000 and random bit patterns each come up about a third of the time.
        if (OneIn(2))
        {
            return static_cast<double>(Below(2001) - 1000);
        }
        double Value;
        do
        {
            // Drawing the bits rather than a number spreads the values over all exponents, tiny
            // and huge alike. Patterns with all exponent bits set are NaN or infinity and are
            // drawn again; they are 1 in 2048, so the loop rarely repeats.
            Value = std::bit_cast<double>(std::uniform_int_distribution<uint64>()(Engine));
        } while (!std::isfinite(Value));
        return Value;
    }

    /// Any float but NaN.
    float Float()
    {
        float Value;
        do
        {
            // Infinities stay in. NaN is drawn again because it is unequal even to itself, so a
            // comparison of a value with its round trip could not hold.
            Value = std::bit_cast<float>(std::uniform_int_distribution<uint32>()(Engine));
        } while (std::isnan(Value));
        return Value;
    }

    // Every 64-bit pattern is equally likely. Callers that need a narrower integer cast the
    // result, which keeps the low bits, so every value of the narrower type is equally likely too.
    int64 Int64() { return std::bit_cast<int64>(std::uniform_int_distribution<uint64>()(Engine)); }

    /// A value of any kind; containers only while Depth lasts.
    TSharedPtr<FJsonValue> Value(int32 Depth)
    {
        // The containers must stay the last two cases: at Depth 0 only 0 to 4 can be drawn, which
        // is what ends the recursion through Elements and Object.
        switch (Below(Depth > 0 ? 7 : 5))
        {
            case 0:
                return MakeShared<FJsonValueString>(String());
            case 1:
                return MakeShared<FJsonValueNumber>(Double());
            case 2:
                return MakeShared<FJsonValueBoolean>(OneIn(2));
            case 3:
                return MakeShared<FJsonValueNull>();
            case 4:
                return MakeShared<FJsonValueNumber>(Below(100));
            case 5:
                return MakeShared<FJsonValueArray>(Elements(Depth - 1));
            default:
                return MakeShared<FJsonValueObject>(Object(Depth - 1));
        }
    }

    // Depth goes on to Value unchanged, since Value has already taken one off for this array.
    // Taking off another here would halve the nesting.
    TArray<TSharedPtr<FJsonValue>> Elements(int32 Depth)
    {
        TArray<TSharedPtr<FJsonValue>> Result;
        for (int32 Index = Below(5); Index > 0; --Index)
        {
            Result.Add(Value(Depth));
        }
        return Result;
    }

    // With Depth 4 the nesting reaches at most five containers: this object, then those made with
    // 3, 2, 1 and 0, whose own values can only be scalars.
    TSharedPtr<FJsonObject> Object(int32 Depth)
    {
        TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
        for (int32 Index = Below(5); Index > 0; --Index)
        {
            // A name drawn twice replaces the earlier value, so the object can end up with fewer
            // fields than the loop has steps.
            Result->SetField(OneIn(2) ? Key() : String(), Value(Depth));
        }
        return Result;
    }

    /// A value for the object map of MakeJson_Object, in each shape the library builds or reads.
    FSJsonObject MapValue(int32 Depth)
    {
        FSJsonObject Result;
        // Depth matters only to the holder case; the other shapes have fixed depths of their own.
        switch (Below(5))
        {
            case 0:
                Result.JsonObject = Object(2);
                break;
            case 1:
                // A mixed array: an object (often without fields) and elements made from floats.
                Result.JsonObject = OneIn(2) ? MakeShared<FJsonObject>() : Object(1);
                // Counting down to 0 inclusive gives one to four elements, so unlike the other
                // random arrays this one is never empty.
                for (int32 Index = Below(4); Index >= 0; --Index)
                {
                    Result.JsonArray.Add(OneIn(2) ? MakeShared<FJsonValueNumber>(Float())
                                                  : Value(1));
                }
                break;
            case 2:
                Result = Holder(Depth);
                break;
            case 3:
                break;
            default:
                // JsonObject and NumberArray are both set here, whereas a holder leaves JsonObject
                // null.
                Result.JsonObject = Object(1);
                Result.PaddingPrefix = String();
                Result.NumberArray.Add(Float());
                break;
        }
        return Result;
    }

    /// An array holder, its object array holding object entries, empty values and holders.
    FSJsonObject Holder(int32 Depth)
    {
        // JsonObject stays null throughout. With no entries drawn here and none in the three typed
        // arrays, a chance of 1 in 81, the holder is the same as an empty value.
        FSJsonObject Result;
        for (int32 Index = Below(3); Index > 0; --Index)
        {
            // At Depth 0 the nested holder can't be drawn, so the recursion ends.
            switch (Below(Depth > 0 ? 3 : 2))
            {
                case 0:
                    Result.ObjectArray.AddDefaulted_GetRef().JsonObject = Object(1);
                    break;
                case 1:
                    Result.ObjectArray.Add(FSJsonObject());
                    break;
                default:
                    Result.ObjectArray.Add(Holder(Depth - 1));
                    break;
            }
        }
        FillTypedArrays(Result);
        return Result;
    }

    // Appends zero to two elements to each of the three arrays and leaves ObjectArray and
    // JsonObject alone.
    void FillTypedArrays(FSJsonObject& Value)
    {
        for (int32 Index = Below(3); Index > 0; --Index)
        {
            Value.StringArray.Add(String());
        }
        for (int32 Index = Below(3); Index > 0; --Index)
        {
            Value.BoolArray.Add(OneIn(2));
        }
        for (int32 Index = Below(3); Index > 0; --Index)
        {
            Value.NumberArray.Add(Float());
        }
    }

    // The four maps draw from the same eight keys, so a key can recur within a map, where the
    // later value replaces the earlier, and can also turn up in several maps at once.
    FTypedParts Parts()
    {
        FTypedParts Parts;
        for (int32 Index = Below(4); Index > 0; --Index)
        {
            Parts.ObjectMap.Add(Key(), MapValue(2));
        }
        for (int32 Index = Below(4); Index > 0; --Index)
        {
            Parts.StringMap.Add(Key(), String());
        }
        for (int32 Index = Below(4); Index > 0; --Index)
        {
            Parts.BoolMap.Add(Key(), OneIn(2));
        }
        for (int32 Index = Below(4); Index > 0; --Index)
        {
            Parts.NumberMap.Add(Key(), Float());
        }
        // A holder already has the four arrays in the form needed, so one is built and its arrays
        // are moved out; the emptied local is then dropped.
        FSJsonObject Arrays = Holder(1);
        Parts.ObjectArray = MoveTemp(Arrays.ObjectArray);
        Parts.StringArray = MoveTemp(Arrays.StringArray);
        Parts.BoolArray = MoveTemp(Arrays.BoolArray);
        Parts.NumberArray = MoveTemp(Arrays.NumberArray);
        return Parts;
    }

    FStructTestInner Inner()
    {
        FStructTestInner Result;
        Result.Count = static_cast<int32>(Int64());
        Result.Label = String();
        return Result;
    }

    FStructTestAllKinds Struct()
    {
        FStructTestAllKinds Value;
        Value.BaseValue = static_cast<int32>(Int64());
        Value.Byte = static_cast<uint8>(Int64());
        Value.Int8 = static_cast<int8>(Int64());
        Value.Int16 = static_cast<int16>(Int64());
        Value.Int32 = static_cast<int32>(Int64());
        Value.Int64 = Int64();
        Value.UInt16 = static_cast<uint16>(Int64());
        Value.UInt32 = static_cast<uint32>(Int64());
        Value.UInt64 = static_cast<uint64>(Int64());
        Value.Float = Float();
        Value.Double = Double();
        Value.bNative = OneIn(2);
        Value.bFirstBit = OneIn(2);
        Value.bSecondBit = OneIn(2);
        Value.bThirdBit = OneIn(2);
        Value.Name = FName(String());
        Value.Text = FText::FromString(String());
        Value.String = String();
        // Drawn from the whole range instead of from the declared enumerators, so the conversion
        // also meets numbers that have no enumerator name.
        Value.Kind = static_cast<EStructTestKind>(Int64());
        for (int32& Element : Value.Fixed)
        {
            Element = static_cast<int32>(Int64());
        }
        Value.Inner = Inner();
        // One count serves all six containers: the arrays get exactly that many elements, while
        // the keyed ones can get fewer when a key or tag repeats.
        for (int32 Index = Below(4); Index > 0; --Index)
        {
            Value.Numbers.Add(static_cast<int32>(Int64()));
            Value.Inners.Add(Inner());
            Value.Tags.Add(String());
            Value.Scores.Add(String(), static_cast<int32>(Int64()));
            Value.ByNumber.Add(Below(10), Inner());
            Value.Series.Add(Key(), {Float(), Float()});
        }
        // Removals leave free slots that the conversion must pass over.
        if (OneIn(2) && Value.Tags.Num() > 0)
        {
            Value.Tags.Remove(*Value.Tags.begin());
        }
        return Value;
    }

private:
    // The state carries over from one draw to the next, so adding, removing or reordering a draw
    // anywhere above changes the cases that follow it.
    std::mt19937 Engine;
};

// The result of Serialize is not checked here; a failed print shows up when the caller parses the
// text back and compares it with the document.
template <class PolicyType>
FString Print(const TSharedPtr<FJsonObject>& Object)
{
    FString Text;
    FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, PolicyType>::Create(&Text));
    return Text;
}

/// The plug-in's text of Object, which every configuration of the engine prints alike.
FString PrintWithThePlugIn(const TSharedPtr<FJsonObject>& Object, bool bCompact)
{
    // The wrapper shares Object instead of copying it, and its padding stays empty.
    FSJsonObject Value;
    Value.JsonObject = Object;
    bool bPrinted = false;
    FString Text = UTesselBPLibrary::JsonObjectToString(bPrinted, Value, bCompact);
    // An ASSERT would not compile here, because it returns without a value; a failed print marks
    // the test as failed and the text is still returned.
    EXPECT_TRUE(bPrinted);
    return Text;
}

TEST(Properties, RandomDocumentsPrintAndParseBackEqual)
{
    // The stand-in's reader and writer; the engine-faithful ones stop at an empty name.
    SKIP_IF_ENGINE_FAITHFUL();
    FRandomInputs Random(Seed);
    // Case numbers count from the seed, so reaching a failing case means drawing all the cases
    // before it as well.
    for (int32 Case = 0; Case < 3000; ++Case)
    {
        SCOPED_TRACE(Case);
        const TSharedPtr<FJsonObject> Document = Random.Object(4);
        for (const FString& Text : {Print<TPrettyJsonPrintPolicy<TCHAR>>(Document),
                                    Print<TCondensedJsonPrintPolicy<TCHAR>>(Document)})
        {
            TSharedPtr<FJsonObject> Parsed;
            ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Parsed));
            // Compared with the document that was generated, not with another parse, so a loss in
            // printing shows even if the text itself parses well.
            const FJsonValueObject Expected(Document), Actual(Parsed);
            ASSERT_EQ(TesselChecks::DescribeJsonDifference(&Expected, &Actual), "");
            ASSERT_EQ(TesselChecks::CheckJsonRoundTrip(Text), "");
        }
    }
}

// Prefix and suffix are drawn independently, so a text can have both, neither or just one, such as
// an opening "callback(" that is never closed. One text in three has an array around its object.
TEST(Properties, RandomDocumentsConvertAsTextWithAndWithoutPadding)
{
    FRandomInputs Random(Seed + 1);
    for (int32 Case = 0; Case < 2000; ++Case)
    {
        SCOPED_TRACE(Case);
        // Padding around the text, an array root now and then.
        const FString Text =
            (Random.OneIn(2) ? TEXT("callback(") : FString()) +
            (Random.OneIn(3) ? TEXT("[") + PrintWithThePlugIn(Random.Object(3), true) + TEXT("]")
                             : PrintWithThePlugIn(Random.Object(3), false)) +
            (Random.OneIn(2) ? TEXT(");\r\n") : FString());
        ASSERT_EQ(TesselChecks::CheckTextConversion(Text), "") << TesselChecks::ToUtf8(Text);
    }
}

TEST(Properties, RandomMapsAndArraysMakeAndBreakAsDocumented)
{
    FRandomInputs Random(Seed + 2);
    for (int32 Case = 0; Case < 3000; ++Case)
    {
        SCOPED_TRACE(Case);
        ASSERT_EQ(TesselChecks::CheckMakeBreakAgreement(Random.Parts()), "");
    }
}

class StructProperties : public ::testing::Test
{
protected:
    // Registers the reflected types once before the suite's tests, as the struct conversion finds
    // members through their reflection data.
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

TEST_F(StructProperties, RandomStructsSurviveTheRoundTrip)
{
    FRandomInputs Random(Seed + 3);
    // Created before the first conversion and kept for the whole loop, so the count at the end
    // covers every case: a round trip must not only agree but also log nothing.
    const TesselTest::FLogCapture Log;
    for (int32 Case = 0; Case < 1000; ++Case)
    {
        SCOPED_TRACE(Case);
        ASSERT_EQ(TesselChecks::CheckStructRoundTrip(Random.Struct()), "");
    }
    EXPECT_EQ(Log.Lines().Num(), 0);
}
} // namespace
