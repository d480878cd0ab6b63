// The plug-in's own check of JSON text: it takes and refuses what the stand-in's strict reader
// does, naming the same fault at the same place, over the conformance suites and texts made to
// break at every kind of token; fed in pieces of any size it decides as it does on the whole
// text; and its scalar path (four-byte units, or two-byte units without vectors) decides as the
// vector path does. The removal of line breaks and tabs, and of the carriage returns of "\r\n"
// line ends, is held to the same: every path, every unit size.

#include "JsonTestHelpers.h"
#include "Serialization/JsonReader.h"
#include "TesselText.h"
#include "TesselTextScan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using TesselTextScan::CopyWithout;
using TesselTextScan::EStrictJsonError;
using TesselTextScan::LineBreaksAndTabs;
using TesselTextScan::TStrictJsonCheck;

/// What a check decided: the fault, its line and column (all 0 for a text taken).
struct FVerdict
{
    EStrictJsonError Error;
    int64 Line;
    int64 Column;

    bool operator==(const FVerdict& Other) const
    {
        return Error == Other.Error && Line == Other.Line && Column == Other.Column;
    }
};

std::ostream& operator<<(std::ostream& Out, const FVerdict& Verdict)
{
    return Out << "fault " << static_cast<int32>(Verdict.Error) << " at " << Verdict.Line << ":"
               << Verdict.Column;
}

/// The check of Units fed PieceLength at a time (all at once for 0).
template <typename UnitType, bool bVectors>
FVerdict CheckUnits(const std::vector<UnitType>& Units, int64 PieceLength)
{
    TStrictJsonCheck<UnitType, bVectors> Check;
    const int64 Length = static_cast<int64>(Units.size());
    const int64 Step = PieceLength == 0 ? Length : PieceLength;
    for (int64 Done = 0; Done < Length; Done += Step)
    {
        if (!Check.Check(Units.data() + Done, Done + Step < Length ? Step : Length - Done))
        {
            break;
        }
    }
    if (Check.Finish())
    {
        return {EStrictJsonError::None, 0, 0};
    }
    return {Check.GetError(), Check.GetLine(), Check.GetColumn()};
}

FVerdict CheckWithVectors(const std::vector<char16_t>& Units, int64 PieceLength)
{
    return CheckUnits<char16_t, true>(Units, PieceLength);
}

FVerdict CheckScalar(const std::vector<char16_t>& Units, int64 PieceLength)
{
    return CheckUnits<char16_t, false>(Units, PieceLength);
}

FVerdict CheckScalar(const std::vector<char32_t>& Units, int64 PieceLength)
{
    return CheckUnits<char32_t, false>(Units, PieceLength);
}

template <typename UnitType>
std::vector<UnitType> UnitsOf(const FString& Text)
{
    std::vector<UnitType> Units;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        Units.push_back(static_cast<UnitType>((*Text)[Index]));
    }
    return Units;
}

/// The stand-in reader's verdict on Text, in the check's terms, and its message.
FVerdict ReadWithTheStandIn(const FString& Text, FString& OutMessage)
{
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
    }
    OutMessage = Reader->GetErrorMessage();
    if (Notation != EJsonNotation::Error)
    {
        return {EStrictJsonError::None, 0, 0};
    }
    return {static_cast<EStrictJsonError>(Reader->GetErrorKind()), Reader->GetLineNumber(),
            Reader->GetCharacterNumber()};
}

/// Texts that stop at every kind of token, and the lax forms the engine's own reader takes.
std::vector<FString> MadeTexts()
{
    std::vector<FString> Texts = {TEXT(""),
                                  TEXT("  \n "),
                                  TEXT("1"),
                                  TEXT("\"a\""),
                                  TEXT("{"),
                                  TEXT("["),
                                  TEXT("[1,]"),
                                  TEXT("[}"),
                                  TEXT("{]"),
                                  TEXT("{\"a\":1,}"),
                                  TEXT("{,}"),
                                  TEXT("{\"a\" 1}"),
                                  TEXT("{\"a\":}"),
                                  TEXT("{1:2}"),
                                  TEXT("[TRUE]"),
                                  TEXT("[False]"),
                                  TEXT("[NULL]"),
                                  TEXT("[tru]"),
                                  TEXT("[tru"),
                                  TEXT("[nul\nl]"),
                                  TEXT("[truex]"),
                                  TEXT("[-]"),
                                  TEXT("[-x]"),
                                  TEXT("[01]"),
                                  TEXT("[-01]"),
                                  TEXT("[1.]"),
                                  TEXT("[1.e5]"),
                                  TEXT("[1e]"),
                                  TEXT("[1e+]"),
                                  TEXT("[1E-7,0e5,-0.5e+3]"),
                                  TEXT("[.5]"),
                                  TEXT("[+1]"),
                                  TEXT("[1.2.3]"),
                                  TEXT("[1"),
                                  TEXT("[1."),
                                  TEXT("[1e"),
                                  TEXT("[-"),
                                  TEXT("[0"),
                                  TEXT("[\"a\tb\"]"),
                                  TEXT("[\"a\\n\nb\"]"),
                                  TEXT("{\"a\x1f\":1}"),
                                  TEXT("[\"\\x\"]"),
                                  TEXT("[\"\\u12G4\"]"),
                                  TEXT("[\"\\u00"),
                                  TEXT("[\"\\u1G"),
                                  TEXT("[\"\\\x00E9\"]"),
                                  TEXT("[\"\\"),
                                  TEXT("[\"abc"),
                                  TEXT("[\"\\uD834\\uDD1E\\/\\b\\f\\n\\r\\t\\\"\\\\\"]"),
                                  TEXT("{\"\":{\"\\u0000\":[]}}"),
                                  TEXT("[1] x"),
                                  TEXT("[1]\r\n\t "),
                                  TEXT("\xFEFF[1]"),
                                  TEXT("{\n\t\"a\": [1,\n\t\t2,,\n]}"),
                                  TEXT("[\r\n1 x]"),
                                  TEXT("[\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\x01\"]"),
                                  TEXT("[\"aaaaaaaaaaaaaaaaaaaaa\\\"aaaaaaaaaaaaaaaaa\"]")};
    // Indentations, digit runs and escapes long enough for the vector steps, with faults inside.
    for (const TCHAR* Long :
         {TEXT("{\n                    \"a\":\n\n                  [\n                        "
               "1,\n          \t  \r\n        x]}"),
          TEXT("[\n                  \n\n          \n               ]"),
          TEXT("[\n                                   "),
          TEXT("[0.12345678901234567890123,-1.0000000000000000000e+1]"),
          TEXT("[0.1234567890123456789x123]"),
          TEXT("[12345678901234567890123.5, 1.234567890123456789"),
          TEXT("[\"\\u00e9\\u00E9\\uabcd\\u12g4\"]"), TEXT("[\"\\u00e9\\u00E9\\uabcd\\u123\"]")})
    {
        Texts.push_back(Long);
    }
    for (const int32 Depth : {511, 512, 513, 2000})
    {
        Texts.push_back(JsonTest::NestedArrays(Depth));
        FString Objects;
        for (int32 Level = 0; Level < Depth; ++Level)
        {
            Objects += TEXT("{\"k\":");
        }
        Texts.push_back(Objects + TEXT("1"));
    }
    // Every prefix of a text with each kind of token ends the text inside that token.
    const FString Whole = TEXT("{\"a\\u00e9\": [true, false, null, -1.5e+3, \"s\\n\"], \"b\": {}}");
    for (int32 Length = 0; Length <= Whole.Len(); ++Length)
    {
        Texts.push_back(Whole.Left(Length));
    }
    return Texts;
}

std::vector<FString> AllTexts()
{
    std::vector<FString> Texts = MadeTexts();
    for (const std::filesystem::path& File : JsonTest::ConformanceFiles())
    {
        Texts.push_back(JsonTest::FromUtf8(TesselTest::ReadFileBytes(File)));
    }
    return Texts;
}

TEST(StrictText, TakesAndRefusesWhatTheStrictReaderDoesWithItsMessage)
{
    SKIP_IF_ENGINE_FAITHFUL();
    for (const FString& Text : AllTexts())
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Text.Left(60)));
        FString ReaderMessage;
        const FVerdict Reader = ReadWithTheStandIn(Text, ReaderMessage);
        FString Message = TEXT("not set");
        const bool bTaken = TesselText::CheckJsonText(Text, Message);
        TStrictJsonCheck<TCHAR> Check;
        const bool bChecked = Check.Check(*Text, Text.Len()) && Check.Finish();
        const FVerdict Checked =
            bChecked ? FVerdict{EStrictJsonError::None, 0, 0}
                     : FVerdict{Check.GetError(), Check.GetLine(), Check.GetColumn()};
        EXPECT_EQ(Checked, Reader);
        EXPECT_EQ(bTaken, Reader.Error == EStrictJsonError::None);
        EXPECT_EQ(JsonTest::ToUtf8(Message), JsonTest::ToUtf8(ReaderMessage));
    }
}

TEST(StrictText, DecidesAlikeInPiecesOnEveryPathAndUnitSize)
{
    for (const FString& Text : AllTexts())
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Text.Left(60)));
        const std::vector<char16_t> Narrow = UnitsOf<char16_t>(Text);
        const std::vector<char32_t> Wide = UnitsOf<char32_t>(Text);
        const FVerdict Whole = CheckWithVectors(Narrow, 0);
        EXPECT_EQ(CheckScalar(Narrow, 0), Whole);
        EXPECT_EQ(CheckScalar(Wide, 0), Whole);
        // A unit at a time only for the small texts.
        for (const int64 Piece : {Text.Len() < 20000 ? 1 : 4096, 3, 7, 64})
        {
            EXPECT_EQ(CheckWithVectors(Narrow, Piece), Whole) << "pieces of " << Piece;
            EXPECT_EQ(CheckScalar(Wide, Piece), Whole) << "pieces of " << Piece;
        }
    }
}

template <typename UnitType, bool bVectors>
std::basic_string<UnitType> Compacted(const std::basic_string<UnitType>& Text)
{
    std::basic_string<UnitType> Out(Text.size(), UnitType(0));
    Out.resize(static_cast<size_t>(CopyWithout<LineBreaksAndTabs, UnitType, bVectors>(
        Out.data(), Text.data(), static_cast<int32>(Text.size()))));
    return Out;
}

std::u16string CompactedWithVectors(const std::u16string& Text)
{
    return Compacted<char16_t, true>(Text);
}

template <typename UnitType, bool bVectors>
std::basic_string<UnitType> WithLineFeeds(const std::basic_string<UnitType>& Text)
{
    std::basic_string<UnitType> Out(Text.size(), UnitType(0));
    Out.resize(static_cast<size_t>(CopyWithout<TesselTextScan::CarriageReturns, UnitType, bVectors>(
        Out.data(), Text.data(), static_cast<int32>(Text.size()))));
    return Out;
}

std::u16string CompactedScalar(const std::u16string& Text)
{
    return Compacted<char16_t, false>(Text);
}

std::u32string CompactedScalar(const std::u32string& Text)
{
    return Compacted<char32_t, false>(Text);
}

/// Text without its carriage returns, line feeds and tabs, one unit at a time.
std::u32string Filtered(const std::u32string& Text)
{
    std::u32string Kept;
    for (const char32_t Unit : Text)
    {
        if (Unit != U'\r' && Unit != U'\n' && Unit != U'\t')
        {
            Kept += Unit;
        }
    }
    return Kept;
}

TEST(StrictText, LineBreakRemovalIsTheSameOnEveryPathAndUnitSize)
{
    // Runs of every length around the vector width, the removed characters among other control
    // characters, and line ends of either platform.
    std::u32string Text;
    for (int32 Run = 0; Run < 40; ++Run)
    {
        Text += std::u32string(static_cast<size_t>(Run), U'a') + U"\r\n" +
                std::u32string(static_cast<size_t>(Run % 11), U'\t') + U"\x01\x0B\x0E\x1F" +
                std::u32string(static_cast<size_t>(Run % 5), U'\n') + U"\u00E9\uFFFF";
    }
    for (size_t Start = 0; Start < 20; ++Start)
    {
        SCOPED_TRACE(Start);
        const std::u32string Wide = Text.substr(Start);
        const std::u32string Expected = Filtered(Wide);
        const std::u16string Narrow(Wide.begin(), Wide.end());
        const std::u16string NarrowExpected(Expected.begin(), Expected.end());
        EXPECT_TRUE(CompactedWithVectors(Narrow) == NarrowExpected);
        EXPECT_TRUE(CompactedScalar(Narrow) == NarrowExpected);
        EXPECT_TRUE(CompactedScalar(Wide) == Expected);
        // "\r\n" line ends become line feeds, and nothing else changes.
        std::u32string LineFeeds;
        for (const char32_t Unit : Wide)
        {
            if (Unit != U'\r')
            {
                LineFeeds += Unit;
            }
        }
        const std::u16string NarrowLineFeeds(LineFeeds.begin(), LineFeeds.end());
        EXPECT_TRUE((WithLineFeeds<char16_t, true>(Narrow) == NarrowLineFeeds));
        EXPECT_TRUE((WithLineFeeds<char16_t, false>(Narrow) == NarrowLineFeeds));
        EXPECT_TRUE((WithLineFeeds<char32_t, false>(Wide) == LineFeeds));
        // The control characters a text holds, as the printing looks for them.
        uint32 Controls = 0;
        for (const char32_t Unit : Wide)
        {
            Controls |= Unit < 32 ? 1u << Unit : 0u;
        }
        const int32 Length = static_cast<int32>(Wide.size());
        EXPECT_EQ((TesselTextScan::ControlsIn<char16_t, true>(Narrow.data(), Length)), Controls);
        EXPECT_EQ((TesselTextScan::ControlsIn<char16_t, false>(Narrow.data(), Length)), Controls);
        EXPECT_EQ((TesselTextScan::ControlsIn<char32_t, false>(Wide.data(), Length)), Controls);
    }
}
} // namespace
