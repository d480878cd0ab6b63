// The limits, each refused cleanly: nesting at and past the reader's limit, values built deeper
// than that by chaining, strings, Base64 text and files at the int32 size limit (a checked failure
// or a refusal, never an overflow), and numbers beyond the range of double and float on every path
// that converts them.

#include "FileTestSupport.h"
#include "JsonTestHelpers.h"
#include "LogCapture.h"
#include "Misc/Base64.h"
#include "StringTestUtils.h"
#include "StructChecks.h"
#include "TesselBPLibrary.h"
#include "TesselValueChecks.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
using JsonTest::NestedArrays;
using TesselChecks::BreakParts;
using TesselTest::ToUTF8;

constexpr int32 Limit = JsonMaxNestingDepth;

/// Depth levels of objects, each the only field "a" of the one around it; the innermost is {}.
FString NestedObjects(int32 Depth)
{
    FString Text;
    for (int32 Level = 1; Level < Depth; ++Level)
    {
        Text += TEXT("{\"a\":");
    }
    Text += TEXT("{}");
    for (int32 Level = 1; Level < Depth; ++Level)
    {
        Text += TEXT("}");
    }
    return Text;
}

FSJsonObject Parse(const FString& Text, bool& bParsed)
{
    return UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
}

/// A value Depth levels deep made by MakeJson_Object alone, each level the object field "a" of
/// the next.
FSJsonObject ChainedObjects(int32 Depth)
{
    FSJsonObject Value = UTesselBPLibrary::MakeJson_Object({}, {}, {}, {}, {}, {}, {}, {});
    for (int32 Level = 1; Level < Depth; ++Level)
    {
        Value = UTesselBPLibrary::MakeJson_Object(UTesselBPLibrary::MakeMapObject(TEXT("a"), Value),
                                                  {}, {}, {}, {}, {}, {}, {});
    }
    return Value;
}

// =================================================================================================
// Nesting

TEST(NestingLimit, TextDeeperThanTheReaderTakesIsRefusedWithAnEmptyValue)
{
    for (const int32 Depth : {Limit, Limit + 1, 100000})
    {
        for (const FString& Text : {NestedObjects(Depth), NestedArrays(Depth)})
        {
            for (const bool bCut : {false, true})
            {
                SCOPED_TRACE(ToUTF8(Text.Left(2)) + " " + std::to_string(Depth));
                bool bParsed = Depth > Limit;
                const FSJsonObject Value =
                    UTesselBPLibrary::JsonStringToObject(Text, bCut, bParsed);
                EXPECT_EQ(bParsed, Depth <= Limit);
                if (!bParsed)
                {
                    EXPECT_FALSE(Value.JsonObject.IsValid());
                    EXPECT_EQ(Value.JsonArray.Num(), 0);
                }
            }
        }
    }
}

TEST(NestingLimit, ADocumentAtTheLimitBreaksMakesAndPrintsBack)
{
    // The array field holds arrays down to the limit: breaking it recurses through every level.
    bool bParsed = false;
    const FString Text = TEXT("{\"a\":") + NestedArrays(Limit - 1) + TEXT("}");
    const FSJsonObject Value = Parse(Text, bParsed);
    ASSERT_TRUE(bParsed);
    const TesselChecks::FTypedParts Parts = BreakParts(Value);
    const FSJsonObject* Holder = Parts.ObjectMap.Find(TEXT("a"));
    ASSERT_NE(Holder, nullptr);
    int32 Levels = 1;
    for (; Holder->ObjectArray.Num() == 1; Holder = &Holder->ObjectArray[0])
    {
        ++Levels;
    }
    EXPECT_EQ(Levels, Limit - 1) << "a holder for every array below the field";
    EXPECT_EQ(TesselChecks::CheckMakeBreakAgreement(Parts), "");
}

/// A chain deep enough that the printing walk must stop early. The engine releases a chain
/// recursively, so it stays within what a game thread's stack takes; the stand-in's own release
/// of far deeper chains is tested with the Json module.
constexpr int32 DeepChain = 8 * Limit;

TEST(NestingLimit, AValueChainedPastTheLimitBreaksAndGoesAwayButDoesNotPrint)
{
    for (const int32 Depth : {Limit, Limit + 1, DeepChain})
    {
        SCOPED_TRACE(Depth);
        FSJsonObject Value = ChainedObjects(Depth);
        for (const bool bRemoveLineBreaks : {false, true})
        {
            bool bPrinted = false;
            const FString Text =
                UTesselBPLibrary::JsonObjectToString(bPrinted, Value, bRemoveLineBreaks, true);
            EXPECT_EQ(bPrinted, Depth <= Limit) << "text deeper than the limit could not be read";
            if (bPrinted && bRemoveLineBreaks)
            {
                EXPECT_TRUE(Text.Equals(NestedObjects(Depth)));
            }
        }
        const TesselChecks::FTypedParts Parts = BreakParts(Value);
        ASSERT_EQ(Parts.ObjectMap.Num(), 1);
        EXPECT_EQ(Parts.ObjectMap.Find(TEXT("a"))->JsonObject,
                  Value.JsonObject->GetObjectField(TEXT("a")));
        Value = FSJsonObject(); // the last reference: the whole chain goes, level by level
    }
}

TEST(NestingLimit, MixedArraysChainedPastTheLimitDoNotPrintEither)
{
    // Arrays and objects in turn: an object whose field is a one-element mixed array of the level
    // below.
    FSJsonObject Value;
    for (int32 Level = 0; Level < DeepChain / 2; ++Level)
    {
        const FSJsonObject Array = UTesselBPLibrary::MakeMixedJSONArray(
            FSJsonObject(), EJsonDataType::E_Object, Value, false, 0.0f, FString());
        Value = UTesselBPLibrary::MakeJson_Object(UTesselBPLibrary::MakeMapObject(TEXT("a"), Array),
                                                  {}, {}, {}, {}, {}, {}, {});
    }
    bool bPrinted = true;
    UTesselBPLibrary::JsonObjectToString(bPrinted, Value);
    EXPECT_FALSE(bPrinted);
    EXPECT_EQ(BreakParts(Value).ObjectMap[TEXT("a")].ObjectArray.Num(), 1);
}

// =================================================================================================
// Sizes

/// A string of Len characters whose memory is never touched (Len well past what a test may fill).
FString Untouched(int32 Len)
{
    FString Text;
    Text.GetCharArray().SetNumUninitialized(Len + 1);
    Text.GetCharArray()[Len] = 0;
    return Text;
}

TEST(SizeLimitDeathTest, TextPastTheInt32LimitIsACheckedFailure)
{
    constexpr int32 Half = 1 << 30;
    // The sum needs one more character than the limit leaves (the terminator), or two more.
    EXPECT_DEATH((void)(Untouched(Half) + Untouched(Half - 1)), "Assertion failed");
    EXPECT_DEATH((void)(Untouched(Half) + Untouched(Half)), "Assertion failed");
    EXPECT_DEATH(
        {
            FSJsonObject Value;
            Value.JsonObject = MakeShared<FJsonObject>();
            Value.PaddingPrefix = Untouched(MAX_int32 - 2);
            bool bPrinted = false;
            (void)UTesselBPLibrary::JsonObjectToString(bPrinted, MoveTemp(Value), true, true);
        },
        "Assertion failed");
}

TEST(SizeLimit, BytesWhoseBase64TextWouldPassTheLimitEncodeToNothing)
{
    // Four characters for every three bytes, and one more for the terminator: this many bytes
    // need a character past the limit. They are not read.
    const uint8 OneByte = 0;
    EXPECT_TRUE(FBase64::Encode(&OneByte, 1610612734u).IsEmpty());
    EXPECT_TRUE(FBase64::Encode(&OneByte, 0xFFFFFFFFu).IsEmpty());
}

TEST(SizeLimit, FilesLargerThanTheirContainersAreNotRead)
{
    const TesselTest::FTempDir Dir;
    const std::string Path = (Dir.Path() / "large.bin").string();
    TesselTest::WriteFileBytes(Path, "0123456789");
    const FString File(Path.c_str());
    for (const int64 Size : {int64(MAX_int32), int64(MAX_int32) + 1, int64(1) << 40})
    {
        SCOPED_TRACE(Size);
        TesselTest::FFaultyFileManager Faults;
        Faults.ReportedReadSize = Size;
        TesselTest::FLogCapture Log;
        FString Text(TEXT("kept"));
        UTesselBPLibrary::readStringFromFile(EJSONDirectoryType::E_ad, File, Text);
        EXPECT_TRUE(Text.Equals(TEXT("kept")));
        // A byte array holds MAX_int32 bytes; only a text has no room for them and its terminator.
        FString Base64(TEXT("kept")), Name(TEXT("kept"));
        TArray<uint8> Bytes = {7};
        if (Size > MAX_int32)
        {
            UTesselBPLibrary::fileToBase64String(EJSONDirectoryType::E_ad, File, Base64, Name);
            UTesselBPLibrary::readBytesFromFile(EJSONDirectoryType::E_ad, File, Bytes);
        }
        EXPECT_EQ(ToUTF8(Base64) + ToUTF8(Name), "keptkept");
        EXPECT_EQ(Bytes, TArray<uint8>{7});
        for (const FString& Line : Log.Lines())
        {
            EXPECT_EQ(ToUTF8(Line), "LogTemp: Error: Tessel: Can't read File: " + Path);
        }
        EXPECT_EQ(Log.Lines().Num(), Size > MAX_int32 ? 3 : 1);
    }
}

// =================================================================================================
// Numbers

class NumberLimits : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

TEST_F(NumberLimits, NumbersBeyondDoubleAndFloatRangeOnEveryPathThatConvertsThem)
{
    constexpr float FloatInfinity = std::numeric_limits<float>::infinity();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    constexpr int64 Max64 = std::numeric_limits<int64>::max();
    constexpr int64 Min64 = std::numeric_limits<int64>::min();
    // A float narrows to the nearest float (infinity beyond half an ulp past the largest); a byte
    // keeps the low 8 bits of the number saturated into 32 bits; every other integer is the number
    // saturated into 64 bits, then wrapped to its width; a printed number is "%.17g", or null.
    const struct
    {
        const char* Number;
        float Float;
        double Double;
        uint8 Byte;
        int32 Int32;
        int64 Int64;
        uint64 UInt64;
        const char* Printed;
    } Cases[] = {
        {"1e400", FloatInfinity, Infinity, 255, -1, Max64, uint64(Max64), "null"},
        {"-1e400", -FloatInfinity, -Infinity, 0, 0, Min64, uint64(Min64), "null"},
        {"1e-400", 0.0f, 0.0, 0, 0, 0, 0, "0"},
        {"-1e-400", -0.0f, -0.0, 0, 0, 0, 0, "-0"},
        {"1e-50", 0.0f, 1e-50, 0, 0, 0, 0, "1e-50"},
        {"3.4028235677973362e38", FLT_MAX, 3.4028235677973362e38, 255, -1, Max64, uint64(Max64),
         "3.4028235677973362e+38"},
        {"3.4028235677973366e38", FloatInfinity, 3.4028235677973366e38, 255, -1, Max64,
         uint64(Max64), "3.4028235677973366e+38"},
        {"-3.4028235677973366e38", -FloatInfinity, -3.4028235677973366e38, 0, 0, Min64,
         uint64(Min64), "-3.4028235677973366e+38"},
        {"9.3e18", 9.3e18f, 9.3e18, 255, -1, Max64, uint64(Max64), "9.3e+18"},
        {"-9.3e18", -9.3e18f, -9.3e18, 0, 0, Min64, uint64(Min64), "-9.3e+18"},
        {"1e10", 1e10f, 1e10, 255, 1410065408, 10000000000, 10000000000, "10000000000"},
        {"300", 300.0f, 300.0, 44, 300, 300, 300, "300"},
        {"-1", -1.0f, -1.0, 255, -1, -1, UINT64_MAX, "-1"},
        {"-3.9", -3.9f, -3.9, 253, -3, -3, UINT64_MAX - 2, "-3.8999999999999999"},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Number);
        const FString Number(Case.Number);
        bool bParsed = false;
        const FSJsonObject Field = Parse(TEXT("{\"n\":") + Number + TEXT("}"), bParsed);
        ASSERT_TRUE(bParsed);
        EXPECT_EQ(Field.JsonObject->GetNumberField(TEXT("n")), Case.Double);
        EXPECT_EQ(std::signbit(Field.JsonObject->GetNumberField(TEXT("n"))),
                  std::signbit(Case.Double));
        bool bPrinted = false;
        EXPECT_EQ(ToUTF8(UTesselBPLibrary::JsonObjectToString(bPrinted, Field)),
                  std::string("{\"n\": ") + Case.Printed + "}");
        EXPECT_TRUE(bPrinted);

        // Every path into a float.
        const FSJsonObject Root = Parse(TEXT("[") + Number + TEXT("]"), bParsed);
        const FSJsonObject Vector = Parse(TEXT("{\"X\":") + Number + TEXT("}"), bParsed);
        int32 LastIndex = 0;
        EJsonDataType Type = EJsonDataType::E_String;
        FSJsonObject Object;
        bool bBool = false;
        float Mixed = 0.0f;
        FString String;
        UTesselBPLibrary::BreakMixedJSONArray(0, Root, LastIndex, Type, Object, bBool, Mixed,
                                              String);
        const float Floats[] = {BreakParts(Field).NumberMap[TEXT("n")], Root.NumberArray[0], Mixed,
                                UTesselBPLibrary::JsonObjectToVector(Vector).X};
        for (const float Float : Floats)
        {
            EXPECT_EQ(Float, Case.Float);
            EXPECT_EQ(std::signbit(Float), std::signbit(Case.Float));
        }

        // Every numeric member of a struct.
        FStructTestAllKinds Struct;
        bParsed = false;
        TesselChecks::FillStruct(
            Struct,
            Parse(FString::Printf(TEXT("{\"Float\":%s,\"Double\":%s,\"Byte\":%s,"
                                       "\"Int32\":%s,\"Int64\":%s,\"UInt64\":%s,"
                                       "\"Kind\":%s}"),
                                  *Number, *Number, *Number, *Number, *Number, *Number, *Number),
                  bParsed));
        ASSERT_TRUE(bParsed);
        EXPECT_EQ(Struct.Float, Case.Float);
        EXPECT_EQ(std::signbit(Struct.Float), std::signbit(Case.Float));
        EXPECT_EQ(Struct.Double, Case.Double);
        EXPECT_EQ(Struct.Byte, Case.Byte);
        EXPECT_EQ(Struct.Int32, Case.Int32);
        EXPECT_EQ(Struct.Int64, Case.Int64);
        EXPECT_EQ(Struct.UInt64, Case.UInt64);
        EXPECT_EQ(static_cast<uint8>(Struct.Kind), static_cast<uint8>(Case.Int64));
    }
}
} // namespace
