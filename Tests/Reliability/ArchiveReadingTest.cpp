// The reader over an archive, held a window at a time, against the reader over the whole text:
// awkward windows and a text that trickles in a unit at a time (so that a token is cut at every
// position) over the conformance suites, the benchmark documents and texts made to cut lines,
// strings, escapes and numbers; and TesselText::ReadJsonObject against JsonStringToObject.

#include "JsonChecks.h"
#include "JsonTestHelpers.h"
#include "Serialization/JsonReader.h"
#include "TesselText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct FReading
{
    int32 WindowLength;
    int32 Trickle;
};

/// Windows that cut almost every token, a window of a page, and a text that arrives a unit at a
/// time into a large window.
constexpr FReading Readings[] = {{1, 0}, {2, 0}, {3, 0}, {7, 0}, {4096, 0}, {4096, 1}, {2, 3}};

FString ReadText(const std::filesystem::path& File)
{
    return JsonTest::FromUtf8(TesselTest::ReadFileBytes(File));
}

void ExpectSameReading(const FString& Text, const std::string& Name,
                       std::initializer_list<FReading> Which)
{
    for (const FReading& Reading : Which)
    {
        EXPECT_EQ(TesselChecks::CheckArchiveReading(Text, Reading.WindowLength, Reading.Trickle),
                  "")
            << Name << ", window " << Reading.WindowLength << ", trickle " << Reading.Trickle;
    }
}

FString Repeated(const TCHAR* Piece, int32 Count)
{
    FString Text;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text += Piece;
    }
    return Text;
}

TEST(ArchiveReading, ConformanceFilesReadAsTheirWholeText)
{
    SKIP_IF_ENGINE_FAITHFUL(); // the default stand-in reader's window
    const std::vector<std::filesystem::path> Files = JsonTest::ConformanceFiles();
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared conformance suites are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        const FString Text = ReadText(File);
        for (const FReading& Reading : Readings)
        {
            ExpectSameReading(Text, File.filename().string(), {Reading});
        }
    }
}

TEST(ArchiveReading, BenchmarkDocumentsReadAsTheirWholeText)
{
    SKIP_IF_ENGINE_FAITHFUL(); // the default stand-in reader's window
    const std::vector<std::filesystem::path> Files = JsonTest::SharedJsonFiles("bench/data");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared benchmark documents are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        // A unit at a time reads each token again per unit: a few hundred kilobytes suffice.
        ExpectSameReading(ReadText(File), File.filename().string(),
                          {{1, 0}, {7, 0}, {4096, 0}, {65536, 0}, {64, 5}});
    }
}

// Faults after text that has left the window, on a long first line and after many lines, and
// tokens longer than any window: each position and message counts every unit before it.
TEST(ArchiveReading, PositionsAndTokensAcrossDroppedText)
{
    SKIP_IF_ENGINE_FAITHFUL(); // the default stand-in reader's window
    const FString LongString =
        FString(TEXT("\"")) + Repeated(TEXT("ab\\u00e9\\n"), 600) + TEXT("\"");
    const FString Texts[] = {
        FString(TEXT("[")) + Repeated(TEXT("1, "), 5000) + TEXT("x]"),
        FString(TEXT("[\n")) + Repeated(TEXT("  1.5e3,\r\n"), 5000) + TEXT("    tru]"),
        FString(TEXT("{\"a\":\n")) + LongString + TEXT(", \"") + Repeated(TEXT("k"), 5000) +
            TEXT("\": [") + LongString + TEXT("]\n}"),
        FString(TEXT("[1] ")) + Repeated(TEXT(" \n"), 2500),
        FString(TEXT("[1] ")) + Repeated(TEXT(" \n"), 2500) + TEXT("x"),
        FString(TEXT("[")) + Repeated(TEXT("-12345678901234567890.5e-7,"), 2000) + TEXT("0]"),
        JsonTest::NestedArrays(600),
        FString(TEXT("[\"\\u12")),
        FString(TEXT("   ")),
        FString(),
    };
    for (const FString& Text : Texts)
    {
        for (const FReading& Reading : Readings)
        {
            ExpectSameReading(Text, JsonTest::ToUtf8(Text.Left(40)), {Reading});
        }
    }
}

/// Hands out Good units of a text, then fails.
class FFailingArchive final : public FArchive
{
public:
    FFailingArchive(const FString& InText, int32 InGood) : Text(InText), Good(InGood) {}

    void Serialize(void* V, int64 Length) override
    {
        const int32 Units = static_cast<int32>(Length / static_cast<int64>(sizeof(TCHAR)));
        if (Served + Units > Good)
        {
            SetError();
            return;
        }
        std::memcpy(V, *Text + Served, static_cast<size_t>(Length));
        Served += Units;
    }

    int64 TotalSize() override { return static_cast<int64>(Text.Len()) * sizeof(TCHAR); }

private:
    const FString& Text;
    int32 Good;
    int32 Served = 0;
};

// An archive that fails ends the text there: the reader stops with a fault instead of reading
// what the failed read left behind.
TEST(ArchiveReading, AFailingArchiveEndsInAFault)
{
    const FString Text = FString(TEXT("[")) + Repeated(TEXT("\"value\", "), 100) + TEXT("1]");
    for (const int32 Good : {0, 1, 10, 64, 500})
    {
        FFailingArchive Stream(Text, Good);
        const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReader<TCHAR>::Create(&Stream, 64);
        EJsonNotation Notation;
        while (Reader->ReadNext(Notation))
        {
        }
        EXPECT_EQ(Notation, EJsonNotation::Error) << Good;
        EXPECT_EQ(Reader->GetErrorKind(), EJsonParseError::UnexpectedEndOfText) << Good;

        // The library's reading says the archive failed, which has no place in the text.
        FFailingArchive Again(Text, Good);
        bool bRead = true;
        TesselText::FJsonTextError Error;
        TesselText::ReadJsonObject(Again, bRead, Error);
        EXPECT_FALSE(bRead) << Good;
        EXPECT_EQ(JsonTest::ToUtf8(Error.ToString()), "The archive failed") << Good;
        EXPECT_EQ(Error.Line, 0) << Good;
    }
}

/// Where two results of a parse differ; empty when they are the same.
std::string DescribeResultDifference(const FSJsonObject& Expected, const FSJsonObject& Actual)
{
    const TSharedRef<FJsonValue> ExpectedArray = MakeShared<FJsonValueArray>(Expected.JsonArray);
    const TSharedRef<FJsonValue> ActualArray = MakeShared<FJsonValueArray>(Actual.JsonArray);
    std::string Difference = TesselChecks::DescribeJsonDifference(&*ExpectedArray, &*ActualArray);
    if (Difference.empty() && Expected.JsonObject.IsValid() != Actual.JsonObject.IsValid())
    {
        Difference = "one has an object, the other none";
    }
    if (Difference.empty() && Expected.JsonObject.IsValid())
    {
        const FJsonValueObject ExpectedObject(Expected.JsonObject);
        const FJsonValueObject ActualObject(Actual.JsonObject);
        Difference = TesselChecks::DescribeJsonDifference(&ExpectedObject, &ActualObject);
    }
    const bool bSameTyped =
        Expected.ObjectArray.Num() == Actual.ObjectArray.Num() &&
        Expected.BoolArray == Actual.BoolArray && Expected.StringArray == Actual.StringArray &&
        Expected.NumberArray.Num() == Actual.NumberArray.Num() &&
        (Expected.NumberArray.Num() == 0 ||
         std::memcmp(Expected.NumberArray.GetData(), Actual.NumberArray.GetData(),
                     Expected.NumberArray.Num() * sizeof(float)) == 0);
    if (Difference.empty() && !bSameTyped)
    {
        Difference = "the typed arrays differ";
    }
    return Difference;
}

TEST(ArchiveReading, ReadJsonObjectGivesWhatJsonStringToObjectGives)
{
    std::vector<std::filesystem::path> Files = JsonTest::ConformanceFiles();
    const std::vector<std::filesystem::path> Documents = JsonTest::SharedJsonFiles("bench/data");
    Files.insert(Files.end(), Documents.begin(), Documents.end());
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared conformance suites and documents are not there";
    }
    // Also what a lax reader would take, and nesting far past the limit: the reader never sees
    // the unit the check refuses.
    std::vector<FString> Texts = {FString(TEXT(" \r\n\t[1, \"a\", true, {}, [], null]")),
                                  FString(TEXT("\n{\"a\": [1]}")),
                                  FString(TEXT(" ")),
                                  FString(),
                                  FString(TEXT("[1,]")),
                                  FString(TEXT("[TRUE]")),
                                  FString(TEXT("{\"a\":[}")),
                                  FString(TEXT("[\"a\tb\"]")),
                                  FString(TEXT("{\"a\":1} \n x")),
                                  FString(TEXT("[1]\r\n\t ")),
                                  JsonTest::NestedArrays(512),
                                  JsonTest::NestedArrays(513),
                                  JsonTest::NestedArrays(100000)};
    for (const std::filesystem::path& File : Files)
    {
        Texts.push_back(ReadText(File));
    }
    for (const FString& Text : Texts)
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Text.Left(40)));
        bool bExpected = false;
        const FSJsonObject Expected = UTesselBPLibrary::JsonStringToObject(Text, false, bExpected);
        // A unit at a time only for the small texts: each token is read again per unit.
        for (const int32 Trickle : {0, Text.Len() < 100000 ? 1 : 0})
        {
            TesselChecks::FTricklingArchive Stream(Text, Trickle);
            bool bActual = !bExpected;
            TesselText::FJsonTextError Error{TEXT("not set"), -1, -1};
            const FSJsonObject Actual = TesselText::ReadJsonObject(Stream, bActual, Error);
            EXPECT_EQ(bActual, bExpected) << "trickle " << Trickle;
            EXPECT_EQ(DescribeResultDifference(Expected, Actual), "") << "trickle " << Trickle;
            // The fault, and where it is, are the whole text's.
            FString Checked;
            TesselText::CheckJsonText(Text, Checked);
            EXPECT_EQ(JsonTest::ToUtf8(Error.ToString()), JsonTest::ToUtf8(Checked))
                << "trickle " << Trickle;
        }
    }
}
} // namespace
