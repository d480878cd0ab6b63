// The fuzz targets' checks on their seeds: every file of the public conformance suites (read from
// the shared folder at run time) through the JSON, text conversion, struct and encoding checks,
// and the graph seeds through the built command.

#include "EncodingChecks.h"
#include "FileTestSupport.h"
#include "JsonChecks.h"
#include "JsonTestHelpers.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "StructChecks.h"
#include "TesselCommandTestSupport.h"
#include "TesselValueChecks.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class FuzzSeeds : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

/// Every check a fuzz target runs on these bytes.
std::string CheckEverything(const std::string& Bytes)
{
    const uint8* Data = reinterpret_cast<const uint8*>(Bytes.data());
    FString Text;
    FFileHelper::BufferToString(Text, Data, static_cast<int32>(Bytes.size()));
    const TesselTest::FLogCapture Log;
    bool bParsed = false;
    const FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
    for (std::string Failure :
         {TesselChecks::CheckJsonRoundTrip(Text), TesselChecks::CheckTextConversion(Text),
          TesselChecks::CheckTextDecoding(Data, static_cast<int32>(Bytes.size())),
          TesselChecks::CheckBase64Text(Text),
          Value.JsonObject.IsValid() ? TesselChecks::CheckStructFill(Value) : std::string()})
    {
        if (!Failure.empty())
        {
            return Failure;
        }
    }
    return {};
}

TEST_F(FuzzSeeds, EveryConformanceFilePassesEveryCheck)
{
    const std::vector<std::filesystem::path> Files = JsonTest::ConformanceFiles();
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared conformance suites are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        EXPECT_EQ(CheckEverything(TesselTest::ReadFileBytes(File)), "") << File.filename();
    }
}

// The compact text, printed in one pass, against the three replace-all passes it stands for, and
// the text written to an archive against the printed one, on real documents and with padding that
// holds line breaks and tabs.
TEST(BenchmarkCorpus, CompactTextIsThePrettyTextWithoutLineBreaksAndTabs)
{
    const std::vector<std::filesystem::path> Files = JsonTest::SharedJsonFiles("bench/data");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared benchmark documents are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        SCOPED_TRACE(File.filename().string());
        const FString Text = JsonTest::FromUtf8(TesselTest::ReadFileBytes(File));
        bool bParsed = false;
        const FSJsonObject Plain = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
        ASSERT_TRUE(bParsed);
        // Padding is cut at the outermost braces, so only an object root can have it.
        const FSJsonObject Padded = UTesselBPLibrary::JsonStringToObject(
            TEXT("cb(\r\n\t") + Text + TEXT("\n);\t"), true, bParsed);
        const bool bObjectRoot = Plain.JsonObject.IsValid();
        ASSERT_EQ(bParsed, bObjectRoot);
        for (const bool bPadding : {false, true})
        {
            if (bPadding && !bObjectRoot)
            {
                continue;
            }
            const FSJsonObject& Value = bPadding ? Padded : Plain;
            bool bPretty = false;
            bool bCompact = false;
            const FString Pretty =
                UTesselBPLibrary::JsonObjectToString(bPretty, Value, false, bPadding);
            const FString Compact =
                UTesselBPLibrary::JsonObjectToString(bCompact, Value, true, bPadding);
            ASSERT_TRUE(bPretty && bCompact);
            EXPECT_TRUE(Compact.Equals(TesselChecks::WithoutLayout(Pretty)));
            // Large documents reach an archive in many pieces.
            for (const bool bRemoveLineBreaks : {false, true})
            {
                bool bWritten = false;
                EXPECT_TRUE(
                    TesselChecks::WriteThroughArchive(Value, bRemoveLineBreaks, bPadding, bWritten)
                        .Equals(bRemoveLineBreaks ? Compact : Pretty));
                EXPECT_TRUE(bWritten);
            }
        }
    }
}

// tessel print --as-graph is the plug-in's parse and print: the same bytes, as UTF-8, for real
// documents. Without it, print gives the document it read, as the engine's writer lays it out.
TEST(BenchmarkCorpus, TesselPrintGivesThePlugInsTextByteForByte)
{
    const std::vector<std::filesystem::path> Files = JsonTest::SharedJsonFiles("bench/data");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared benchmark documents are not there";
    }
    const TesselTest::FTempDir Dir;
    for (const std::filesystem::path& File : Files)
    {
        SCOPED_TRACE(File.filename().string());
        const FString Text = JsonTest::FromUtf8(TesselTest::ReadFileBytes(File));
        bool bParsed = false;
        const FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
        TArray<TSharedPtr<FJsonValue>> Root;
        FString Document;
        const auto Writer =
            TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Document);
        ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Root)
                        ? FJsonSerializer::Serialize(Root, Writer)
                        : FJsonSerializer::Serialize(Value.JsonObject.ToSharedRef(), Writer));
        for (const bool bCompact : {false, true})
        {
            bool bPrinted = false;
            const std::string PlugIn =
                JsonTest::ToUtf8(UTesselBPLibrary::JsonObjectToString(bPrinted, Value, bCompact)) +
                "\n";
            FString Read = Document;
            for (const TCHAR* Layout : {TEXT("\r"), TEXT("\n"), TEXT("\t")})
            {
                if (bCompact)
                {
                    Read.ReplaceInline(Layout, TEXT(""));
                }
            }
            for (const bool bAsGraph : {false, true})
            {
                std::vector<std::string> Args{"print", File.string()};
                if (bCompact)
                {
                    Args.push_back("--compact");
                }
                if (bAsGraph)
                {
                    Args.push_back("--as-graph");
                }
                const TesselCommandTest::FCommandResult Result =
                    TesselCommandTest::RunTessel(Args, Dir.Path());
                EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
                EXPECT_TRUE(Result.Stdout == (bAsGraph ? PlugIn : JsonTest::ToUtf8(Read) + "\n"))
                    << bAsGraph;
            }
        }
    }
}

/// tessel print --compact of each document, written as a file, gives the plug-in's text of the
/// whole file decoded at once.
void ExpectPrintedAsTheWholeFileDecodes(const std::vector<std::string>& Documents)
{
    const TesselTest::FTempDir Dir;
    const std::string Path = (Dir.Path() / "in.json").string();
    for (const std::string& Bytes : Documents)
    {
        TesselTest::WriteFileBytes(Path, Bytes);
        FString Text;
        FFileHelper::BufferToString(Text, reinterpret_cast<const uint8*>(Bytes.data()),
                                    static_cast<int32>(Bytes.size()));
        bool bParsed = false;
        const FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
        ASSERT_TRUE(bParsed);
        bool bPrinted = false;
        const std::string Expected =
            JsonTest::ToUtf8(UTesselBPLibrary::JsonObjectToString(bPrinted, Value, true)) + "\n";
        const TesselCommandTest::FCommandResult Result =
            TesselCommandTest::RunTessel({"print", Path, "--compact"}, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
        EXPECT_TRUE(Result.Stdout == Expected) << Bytes.size();
    }
}

// tessel print decodes its input while reading it, a mebibyte at a time: a character cut by the
// end of a read, valid or not, and UTF-16 after its byte order mark, decode as the whole file does.
TEST(TesselPrintInput, DecodesAsTheWholeFileWouldAcrossReads)
{
    constexpr size_t Read = 1 << 20;
    std::vector<std::string> Documents;
    for (const std::string Sequence : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82",
                                       "\xF0\x9F\x98", "\x80\x80", "\xC0\xAF", "\xF5\x80\x80"})
    {
        for (size_t Before = 1; Before <= 4; ++Before)
        {
            const std::string Start = "{\"s\":\"";
            Documents.push_back(Start + std::string(Read - Before - Start.size(), 'x') + Sequence +
                                "y\"}");
        }
    }
    // UTF-16 after its mark, little- and big-endian, a surrogate pair across the end of a read.
    for (const bool bBigEndian : {false, true})
    {
        for (size_t Units = Read / 2 - 8; Units < Read / 2 + 2; ++Units)
        {
            std::u16string Text = u"{\"s\":\"" + std::u16string(Units, u'x') + u"\U0001F600\"}";
            std::string Bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
            for (const char16_t Unit : Text)
            {
                const char High = static_cast<char>(Unit >> 8);
                const char Low = static_cast<char>(Unit & 0xFF);
                Bytes += bBigEndian ? std::string{High, Low} : std::string{Low, High};
            }
            Documents.push_back(Bytes);
        }
    }
    ExpectPrintedAsTheWholeFileDecodes(Documents);
}

// ASCII is widened sixteen bytes at a time: sequences, valid, cut or invalid, and runs of them
// longer than a step, at every offset in a step decode as the whole file does.
TEST(TesselPrintInput, DecodesSequencesAtEveryOffsetOfAStep)
{
    std::string Bytes = "[";
    for (const std::string& Sequence : std::vector<std::string>{
             "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\xF0\x9F\x98", "\x80\x80",
             "\xC0\xAF", "\xF5\x80\x80", "\xED\xA0\x80", std::string(40, '\xC3') + "\xA9"})
    {
        for (size_t Offset = 0; Offset < 20; ++Offset)
        {
            Bytes += "\"" + std::string(Offset, 'x') + Sequence + "y" + Sequence + Sequence +
                     std::string(17, 'z') + "\",";
        }
    }
    Bytes += "0]";
    ExpectPrintedAsTheWholeFileDecodes({Bytes});
}

TEST(GraphSeeds, EveryGraphSeedRuns)
{
    const std::filesystem::path Source = TESSEL_SOURCE_DIR;
    std::vector<std::filesystem::path> Graphs = {Source / "Examples" / "RoundTrip.json"};
    for (const auto& Entry : std::filesystem::directory_iterator(Source / "Fuzz/Corpus/Graph"))
    {
        Graphs.push_back(Entry.path());
    }
    std::sort(Graphs.begin(), Graphs.end());
    for (const std::filesystem::path& Graph : Graphs)
    {
        const TesselTest::FTempDir Dir;
        const TesselCommandTest::FCommandResult Result =
            TesselCommandTest::RunGraph(Dir, TesselTest::ReadFileBytes(Graph));
        EXPECT_EQ(Result.ExitCode, 0) << Graph.filename() << ": " << Result.Stderr;
    }
}
} // namespace
