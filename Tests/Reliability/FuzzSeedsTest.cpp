// The fuzz targets' checks on their seeds: every file of the public conformance suites (read from
// the shared folder at run time) through the JSON, text conversion, struct and encoding checks,
// and the graph seeds through the built command.

#include "EncodingChecks.h"
#include "JsonChecks.h"
#include "JsonTestHelpers.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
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
    std::vector<std::filesystem::path> Files;
    for (const char* Folder :
         {"conformance/JSONTestSuite/test_parsing", "conformance/JSONTestSuite/test_transform",
          "conformance/jsonchecker", "conformance/roundtrip"})
    {
        const std::vector<std::filesystem::path> InFolder = JsonTest::SharedJsonFiles(Folder);
        Files.insert(Files.end(), InFolder.begin(), InFolder.end());
    }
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
