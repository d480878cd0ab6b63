// Parse and print speed of the JSON services over the shared benchmark corpus, in MB/s of the
// files' UTF-8 size, with the installed peers measured in the same process on the same files.
// After the usual report comes a table of our speed divided by each peer's, per file and median.
//
// Every benchmark checks each result (root size, text length) against the first run's, so a
// broken path cannot be timed as a fast one.

#include "Containers/StringConv.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if TESSEL_BENCH_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif
#if TESSEL_BENCH_NLOHMANN
#include <nlohmann/json.hpp>
#endif

namespace
{
constexpr const char* Ours = "Tessel";

struct FCorpusFile
{
    std::string Name;
    std::string Utf8;
    FString Text;
};

std::vector<FCorpusFile> LoadCorpus()
{
    const char* FromEnv = std::getenv("TESSEL_SHARED_DIR");
    const std::filesystem::path Data =
        std::filesystem::path(FromEnv && *FromEnv ? FromEnv : TESSEL_SHARED_DIR) / "bench" / "data";
    std::vector<FCorpusFile> Files;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(Data, Error))
    {
        if (Entry.path().extension() != ".json")
        {
            continue;
        }
        std::ifstream In(Entry.path(), std::ios::binary);
        std::ostringstream Bytes;
        Bytes << In.rdbuf();
        FCorpusFile& File = Files.emplace_back();
        File.Name = Entry.path().filename().string();
        File.Utf8 = Bytes.str();
        StringConv::AppendUTF8(File.Text, File.Utf8.data(), static_cast<int32>(File.Utf8.size()));
    }
    std::sort(Files.begin(), Files.end(),
              [](const FCorpusFile& A, const FCorpusFile& B) { return A.Name < B.Name; });
    return Files;
}

/// Runs Body once per iteration; each result must equal the first one's.
void Measure(benchmark::State& State, const FCorpusFile& File,
             const std::function<int64(void)>& Body)
{
    const int64 Expected = Body();
    if (Expected <= 0)
    {
        State.SkipWithError("the first run gave no result");
        return;
    }
    for (auto _ : State)
    {
        if (Body() != Expected)
        {
            State.SkipWithError("a run gave a different result");
            break;
        }
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(File.Utf8.size()));
}

/// Parse/Library/File: each run parses the file into a new document (and destroys it).
/// Parse(File, Document) gives the root's size, 0 when the file does not parse.
template <class DocumentType, class ParseType>
void RegisterParse(const std::string& Library, const FCorpusFile& File, ParseType Parse)
{
    benchmark::RegisterBenchmark(("Parse/" + Library + "/" + File.Name).c_str(),
                                 [&File, Parse](benchmark::State& State)
                                 {
                                     Measure(State, File,
                                             [&File, Parse]
                                             {
                                                 DocumentType Document;
                                                 return Parse(File, Document);
                                             });
                                 });
}

/// Operation/Library/File: each run prints the document parsed once beforehand; Print gives
/// the text's length.
template <class DocumentType, class ParseType, class PrintType>
void RegisterPrint(const std::string& Operation, const std::string& Library,
                   const FCorpusFile& File, ParseType Parse, PrintType Print)
{
    benchmark::RegisterBenchmark((Operation + "/" + Library + "/" + File.Name).c_str(),
                                 [&File, Parse, Print](benchmark::State& State)
                                 {
                                     DocumentType Document;
                                     if (Parse(File, Document) == 0)
                                     {
                                         State.SkipWithError("the file does not parse");
                                         return;
                                     }
                                     Measure(State, File,
                                             [&Document, Print] { return Print(Document); });
                                 });
}

// ---------------------------------------------------------------------------------------------
// Tessel

/// The document of a file: an object or an array root.
struct FDocument
{
    TSharedPtr<FJsonObject> Object;
    TArray<TSharedPtr<FJsonValue>> Array;
};

/// Parses the file as the root kind it has, as a caller who knows the kind does.
int64 ParseOurs(const FCorpusFile& File, FDocument& Out)
{
    const size_t First = File.Utf8.find_first_not_of(" \t\r\n");
    const TSharedRef<TJsonReader<TCHAR>> Reader = FJsonStringReader::Create(File.Text);
    if (First != std::string::npos && File.Utf8[First] == '{')
    {
        return FJsonSerializer::Deserialize(Reader, Out.Object) ? Out.Object->Values.Num() : 0;
    }
    return FJsonSerializer::Deserialize(Reader, Out.Array) ? Out.Array.Num() : 0;
}

template <class PrintPolicy>
int64 PrintOurs(const FDocument& Document)
{
    FString Text;
    const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer =
        TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text);
    const bool bWritten = Document.Object.IsValid()
                              ? FJsonSerializer::Serialize(Document.Object, Writer)
                              : FJsonSerializer::Serialize(Document.Array, Writer);
    return bWritten ? Text.Len() : 0;
}

void RegisterOurs(const FCorpusFile& File)
{
    RegisterParse<FDocument>(Ours, File, &ParseOurs);
    RegisterPrint<FDocument>("PrintPretty", Ours, File, &ParseOurs,
                             &PrintOurs<TPrettyJsonPrintPolicy<TCHAR>>);
    RegisterPrint<FDocument>("PrintCondensed", Ours, File, &ParseOurs,
                             &PrintOurs<TCondensedJsonPrintPolicy<TCHAR>>);
}

// ---------------------------------------------------------------------------------------------
// Peers

#if TESSEL_BENCH_RAPIDJSON
using FRapidUtf16Document = rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>;

template <class DocumentType>
int64 RapidRootSize(const DocumentType& Document)
{
    if (Document.HasParseError())
    {
        return 0;
    }
    return Document.IsObject() ? Document.MemberCount() : Document.Size();
}

int64 ParseRapidUtf16(const FCorpusFile& File, FRapidUtf16Document& Document)
{
    Document.Parse(*File.Text); // zero-terminated; the corpus holds no NUL
    return RapidRootSize(Document);
}

int64 ParseRapidUtf8(const FCorpusFile& File, rapidjson::Document& Document)
{
    Document.Parse(File.Utf8.data(), File.Utf8.size());
    return RapidRootSize(Document);
}

template <template <class, class, class, class, unsigned> class WriterTemplate, class DocumentType>
int64 PrintRapid(const DocumentType& Document)
{
    rapidjson::StringBuffer Buffer;
    WriterTemplate<rapidjson::StringBuffer, typename DocumentType::EncodingType, rapidjson::UTF8<>,
                   rapidjson::CrtAllocator, rapidjson::kWriteDefaultFlags>
        Writer(Buffer);
    if constexpr (requires { Writer.SetIndent('\t', 1); })
    {
        Writer.SetIndent('\t', 1);
    }
    Document.Accept(Writer);
    return static_cast<int64>(Buffer.GetSize());
}

void RegisterRapid(const FCorpusFile& File)
{
    RegisterParse<FRapidUtf16Document>("RapidJSON-UTF16", File, &ParseRapidUtf16);
    RegisterParse<rapidjson::Document>("RapidJSON-UTF8", File, &ParseRapidUtf8);
    RegisterPrint<FRapidUtf16Document>("PrintPretty", "RapidJSON-UTF16", File, &ParseRapidUtf16,
                                       &PrintRapid<rapidjson::PrettyWriter, FRapidUtf16Document>);
    RegisterPrint<rapidjson::Document>("PrintPretty", "RapidJSON-UTF8", File, &ParseRapidUtf8,
                                       &PrintRapid<rapidjson::PrettyWriter, rapidjson::Document>);
    RegisterPrint<rapidjson::Document>("PrintCondensed", "RapidJSON-UTF8", File, &ParseRapidUtf8,
                                       &PrintRapid<rapidjson::Writer, rapidjson::Document>);
}
#endif

#if TESSEL_BENCH_NLOHMANN
template <class DocumentType>
int64 ParseNlohmann(const FCorpusFile& File, DocumentType& Document)
{
    Document = DocumentType::parse(File.Utf8);
    return static_cast<int64>(Document.size());
}

template <class DocumentType>
void RegisterNlohmann(const std::string& Library, const FCorpusFile& File)
{
    RegisterParse<DocumentType>(Library, File, &ParseNlohmann<DocumentType>);
    RegisterPrint<DocumentType>("PrintPretty", Library, File, &ParseNlohmann<DocumentType>,
                                [](const DocumentType& Document)
                                { return static_cast<int64>(Document.dump(1, '\t').size()); });
    RegisterPrint<DocumentType>("PrintCondensed", Library, File, &ParseNlohmann<DocumentType>,
                                [](const DocumentType& Document)
                                { return static_cast<int64>(Document.dump().size()); });
}
#endif

// ---------------------------------------------------------------------------------------------
// Ratios

/// Keeps every run's throughput (the median when repetitions are asked for) for the ratio table.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run& Report : Reports)
        {
            const auto Rate = Report.counters.find("bytes_per_second");
            const bool bUsable =
                !Report.error_occurred && Rate != Report.counters.end() &&
                (Report.run_type == Run::RT_Iteration || Report.aggregate_name == "median");
            if (bUsable)
            {
                std::string Name = Report.run_name.function_name;
                BytesPerSecond[Name] = Rate->second.value;
            }
        }
    }

    /// Per operation and peer: our speed over the peer's for each file, and the median.
    void PrintRatios() const
    {
        // Names are Operation/Library/File.
        std::map<std::string, std::map<std::string, std::map<std::string, double>>> Speeds;
        for (const auto& [Name, Rate] : BytesPerSecond)
        {
            const size_t First = Name.find('/');
            const size_t Second = Name.find('/', First + 1);
            if (First == std::string::npos || Second == std::string::npos)
            {
                continue;
            }
            Speeds[Name.substr(0, First)][Name.substr(First + 1, Second - First - 1)]
                  [Name.substr(Second + 1)] = Rate;
        }
        std::printf("\nSpeed ratios (%s / peer, MB/s of UTF-8 input; above 1 is faster)\n", Ours);
        for (const auto& [Operation, Libraries] : Speeds)
        {
            const auto OursIt = Libraries.find(Ours);
            if (OursIt == Libraries.end())
            {
                continue;
            }
            for (const auto& [Library, Files] : Libraries)
            {
                if (Library == Ours)
                {
                    continue;
                }
                std::vector<double> Ratios;
                std::printf("\n%s against %s\n", Operation.c_str(), Library.c_str());
                for (const auto& [File, Rate] : Files)
                {
                    const auto Mine = OursIt->second.find(File);
                    if (Mine == OursIt->second.end() || Rate <= 0)
                    {
                        continue;
                    }
                    Ratios.push_back(Mine->second / Rate);
                    std::printf("  %-24s %8.1f MB/s %8.1f MB/s  %6.2fx\n", File.c_str(),
                                Mine->second / 1e6, Rate / 1e6, Ratios.back());
                }
                if (!Ratios.empty())
                {
                    std::sort(Ratios.begin(), Ratios.end());
                    const size_t Middle = Ratios.size() / 2;
                    const double Median = Ratios.size() % 2
                                              ? Ratios[Middle]
                                              : (Ratios[Middle - 1] + Ratios[Middle]) / 2;
                    std::printf("  %-24s %35.2fx\n", "median", Median);
                }
            }
        }
    }

private:
    std::map<std::string, double> BytesPerSecond;
};
} // namespace

int main(int argc, char** argv)
{
    const std::vector<FCorpusFile> Corpus = LoadCorpus();
    if (Corpus.empty())
    {
        std::fprintf(stderr, "No benchmark documents found: set TESSEL_SHARED_DIR to the folder "
                             "holding bench/data.\n");
        return 1;
    }
    for (const FCorpusFile& File : Corpus)
    {
        RegisterOurs(File);
#if TESSEL_BENCH_RAPIDJSON
        RegisterRapid(File);
#endif
#if TESSEL_BENCH_NLOHMANN
        RegisterNlohmann<nlohmann::ordered_json>("nlohmann-ordered", File);
        RegisterNlohmann<nlohmann::json>("nlohmann", File);
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    FRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
