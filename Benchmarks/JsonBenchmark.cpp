// Speed and memory of the JSON services over the shared benchmark corpus, in MB/s of the files'
// UTF-8 size, with the installed peers measured in the same process on the same files. After the
// usual report come the ratio tables (our speed over each peer's, per file and median), the
// memory each document keeps per input byte, and the cost per MB along a size sweep.
//
// Every benchmark checks each result (root size, text length) against the first run's, and the
// first run is checked in depth (the document's count of values and string length against the
// reference peer's; printed text parsed back to the same shape), so a broken path cannot be timed
// as a fast one. Parse includes the destruction of the document parsed before (a parse's whole
// cost); ParseOnly excludes it, and Destroy times it alone. PrintPretty and PrintCondensed end in
// UTF-8 text for every library (ours encodes its printed text); ToString is what a graph's
// JsonObjectToString with its default pins does, against RapidJSON's pretty writer to UTF-16.
//
// With TESSEL_BENCH_MEMORY set the program prints only the memory table (run it with the
// allocators told to return freed pages at once, as Benchmarks/run.sh does). TESSEL_BENCH_TABLE
// names a tab-separated file for the figures of the run (ratios per file, or memory).

#include "BenchmarkSupport.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "TesselBPLibrary.h"
#include "TesselText.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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
using TesselBench::FCorpusFile;

/// Values in a document and UTF-16 units in its strings and field names: equal for two
/// libraries that read the same text completely.
struct FShape
{
    int64 Values = 0;
    int64 StringUnits = 0;
    bool operator==(const FShape&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Libraries. Each one gives its document type and Parse (the root's size, 0 on failure), and
// some of PrintPretty and PrintCondensed (the UTF-8 text's length), ToString (the UTF-16 text's
// length) and Shape.

struct FOurs
{
    /// The document of a file: an object or an array root.
    struct FDocument
    {
        TSharedPtr<FJsonObject> Object;
        TArray<TSharedPtr<FJsonValue>> Array;
    };

    /// Parses the file as the root kind it has, as a caller who knows the kind does.
    static int64 Parse(const FCorpusFile& File, FDocument& Out)
    {
        const TSharedRef<TJsonReader<TCHAR>> Reader = FJsonStringReader::Create(File.Text);
        if (File.bObjectRoot)
        {
            return FJsonSerializer::Deserialize(Reader, Out.Object) ? Out.Object->Values.Num() : 0;
        }
        return FJsonSerializer::Deserialize(Reader, Out.Array) ? Out.Array.Num() : 0;
    }

    template <class PrintPolicy>
    static FString Print(const FDocument& Document)
    {
        FString Text;
        const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer =
            TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text);
        const bool bWritten = Document.Object.IsValid()
                                  ? FJsonSerializer::Serialize(Document.Object, Writer)
                                  : FJsonSerializer::Serialize(Document.Array, Writer);
        return bWritten ? Text : FString();
    }
    /// The printed text's length in UTF-8, encoded as a program writing it out would.
    template <class PrintPolicy>
    static int64 PrintUtf8(const FDocument& Document)
    {
        const FString Text = Print<PrintPolicy>(Document);
        std::string Bytes;
        StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
        return static_cast<int64>(Bytes.size());
    }
    static int64 PrintPretty(const FDocument& Document)
    {
        return PrintUtf8<TPrettyJsonPrintPolicy<TCHAR>>(Document);
    }
    static int64 PrintCondensed(const FDocument& Document)
    {
        return PrintUtf8<TCondensedJsonPrintPolicy<TCHAR>>(Document);
    }

    static void AddShape(const FJsonValue* Value, FShape& Shape)
    {
        ++Shape.Values;
        if (!Value)
        {
            return;
        }
        FString Text;
        if (Value->Type == EJson::String && Value->TryGetString(Text))
        {
            Shape.StringUnits += Text.Len();
        }
        else if (Value->Type == EJson::Array)
        {
            AddShape(Value->AsArray(), Shape);
        }
        else if (Value->Type == EJson::Object && Value->AsObject().IsValid())
        {
            AddShape(*Value->AsObject(), Shape);
        }
    }
    static void AddShape(const TArray<TSharedPtr<FJsonValue>>& Array, FShape& Shape)
    {
        for (const TSharedPtr<FJsonValue>& Element : Array)
        {
            AddShape(Element.Get(), Shape);
        }
    }
    static void AddShape(const FJsonObject& Object, FShape& Shape)
    {
        for (const auto& Field : Object.Values)
        {
            Shape.StringUnits += Field.Key.Len();
            AddShape(Field.Value.Get(), Shape);
        }
    }
    static FShape Shape(const FDocument& Document)
    {
        FShape Result;
        ++Result.Values; // the root
        if (Document.Object.IsValid())
        {
            AddShape(*Document.Object, Result);
        }
        else
        {
            AddShape(Document.Array, Result);
        }
        return Result;
    }
};

/// The plug-in's text functions over the same engine services, as a graph calls them.
struct FOursThroughPlugin
{
    using FDocument = FSJsonObject;

    static int64 Parse(const FCorpusFile& File, FDocument& Out)
    {
        bool bParsed = false;
        Out = UTesselBPLibrary::JsonStringToObject(File.Text, false, bParsed);
        if (!bParsed)
        {
            return 0;
        }
        return Out.JsonObject.IsValid() ? Out.JsonObject->Values.Num()
                                        : Out.ObjectArray.Num() + Out.StringArray.Num() +
                                              Out.BoolArray.Num() + Out.NumberArray.Num();
    }
    /// JsonObjectToString with its default pins (removeLineBreaks true, no padding).
    static int64 ToString(const FDocument& Document)
    {
        bool bPrinted = false;
        const FString Text = UTesselBPLibrary::JsonObjectToString(bPrinted, Document, true, false);
        return bPrinted ? Text.Len() : 0;
    }
};

#if TESSEL_BENCH_RAPIDJSON
template <class DocumentType>
struct TRapid
{
    using FDocument = DocumentType;
    using FValue = typename DocumentType::ValueType;

    static int64 Parse(const FCorpusFile& File, FDocument& Document)
    {
        if constexpr (std::is_same_v<typename DocumentType::Ch, char>)
        {
            Document.Parse(File.Utf8.data(), File.Utf8.size());
        }
        else
        {
            Document.Parse(*File.Text); // zero-terminated; the corpus holds no NUL
        }
        if (Document.HasParseError())
        {
            return 0;
        }
        return Document.IsObject() ? Document.MemberCount() : Document.Size();
    }

    template <template <class, class, class, class, unsigned> class WriterTemplate,
              class TargetEncoding = rapidjson::UTF8<>>
    static int64 Print(const FDocument& Document)
    {
        rapidjson::GenericStringBuffer<TargetEncoding> Buffer;
        WriterTemplate<rapidjson::GenericStringBuffer<TargetEncoding>,
                       typename DocumentType::EncodingType, TargetEncoding, rapidjson::CrtAllocator,
                       rapidjson::kWriteDefaultFlags>
            Writer(Buffer);
        if constexpr (requires { Writer.SetIndent('\t', 1); })
        {
            Writer.SetIndent('\t', 1);
        }
        Document.Accept(Writer);
        return static_cast<int64>(Buffer.GetSize() / sizeof(typename TargetEncoding::Ch));
    }
    static int64 PrintPretty(const FDocument& Document)
    {
        return Print<rapidjson::PrettyWriter>(Document);
    }
    static int64 PrintCondensed(const FDocument& Document)
    {
        return Print<rapidjson::Writer>(Document);
    }
    /// The pretty text in UTF-16, as a string of the engine holds it (from the UTF-16 document).
    static int64
    ToString(const FDocument& Document) requires(!std::is_same_v<typename DocumentType::Ch, char>)
    {
        return Print<rapidjson::PrettyWriter, rapidjson::UTF16<char16_t>>(Document);
    }

    static void AddShape(const FValue& Value, FShape& Shape)
    {
        ++Shape.Values;
        if (Value.IsString())
        {
            Shape.StringUnits += Value.GetStringLength();
        }
        else if (Value.IsArray())
        {
            for (const FValue& Element : Value.GetArray())
            {
                AddShape(Element, Shape);
            }
        }
        else if (Value.IsObject())
        {
            for (const auto& Member : Value.GetObject())
            {
                Shape.StringUnits += Member.name.GetStringLength();
                AddShape(Member.value, Shape);
            }
        }
    }
    static FShape Shape(const FDocument& Document)
    {
        FShape Result;
        AddShape(Document, Result);
        return Result;
    }
};
using FRapidUtf16 = TRapid<rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>>;
using FRapidUtf8 = TRapid<rapidjson::Document>;
#endif

#if TESSEL_BENCH_NLOHMANN
template <class DocumentType>
struct TNlohmann
{
    using FDocument = DocumentType;

    static int64 Parse(const FCorpusFile& File, FDocument& Document)
    {
        Document = DocumentType::parse(File.Utf8, nullptr, false);
        return Document.is_discarded() ? 0 : static_cast<int64>(Document.size());
    }
    static int64 PrintPretty(const FDocument& Document)
    {
        return static_cast<int64>(Document.dump(1, '\t').size());
    }
    static int64 PrintCondensed(const FDocument& Document)
    {
        return static_cast<int64>(Document.dump().size());
    }
};
#endif

// ---------------------------------------------------------------------------------------------
// Checks of the first run

/// Our document's shape against the reference peer's (when installed) for the same file.
bool CheckParse(const FCorpusFile& File, const FOurs::FDocument& Document, std::string& Why)
{
#if TESSEL_BENCH_RAPIDJSON
    FRapidUtf16::FDocument Reference;
    if (FRapidUtf16::Parse(File, Reference) == 0 ||
        !(FOurs::Shape(Document) == FRapidUtf16::Shape(Reference)))
    {
        Why = "the document differs from the reference parser's";
        return false;
    }
#else
    (void)File;
    (void)Document;
    (void)Why;
#endif
    return true;
}

/// Printed text must parse back into a document of the same shape.
template <class PrintPolicy>
bool CheckPrint(const FOurs::FDocument& Document, std::string& Why)
{
    FCorpusFile Printed;
    Printed.Text = FOurs::Print<PrintPolicy>(Document);
    Printed.bObjectRoot = Document.Object.IsValid();
    FOurs::FDocument Again;
    if (FOurs::Parse(Printed, Again) == 0 || !(FOurs::Shape(Again) == FOurs::Shape(Document)))
    {
        Why = "the printed text does not read back as the same document";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Registration

using FCheck = std::function<bool(const FCorpusFile&, std::string&)>;

/// Operation/Library/File benchmarks of one library: Parse (with the destruction of the document
/// before), ParseOnly (without), Destroy, and the prints of a document parsed once beforehand.
template <class LibraryType>
void RegisterLibrary(const std::string& Library, const FCorpusFile& File)
{
    using FDocument = typename LibraryType::FDocument;
    const auto Name = [&](const char* Operation)
    { return std::string(Operation) + "/" + Library + "/" + File.Name; };

    const auto RegisterParse = [&](const char* Operation, bool bWithDestroy)
    {
        benchmark::RegisterBenchmark(
            Name(Operation).c_str(),
            [&File, bWithDestroy](benchmark::State& State)
            {
                std::optional<FDocument> Document;
                const int64 Expected = LibraryType::Parse(File, Document.emplace());
                if constexpr (std::is_same_v<LibraryType, FOurs>)
                {
                    std::string Why;
                    if (!CheckParse(File, *Document, Why))
                    {
                        State.SkipWithError(Why.c_str());
                        return;
                    }
                }
                if (Expected <= 0)
                {
                    State.SkipWithError("the file does not parse");
                    return;
                }
                for (auto _ : State)
                {
                    if (!bWithDestroy)
                    {
                        State.PauseTiming();
                    }
                    Document.reset();
                    if (!bWithDestroy)
                    {
                        State.ResumeTiming();
                    }
                    if (LibraryType::Parse(File, Document.emplace()) != Expected)
                    {
                        State.SkipWithError("a run gave a different result");
                        break;
                    }
                }
                TesselBench::SetBytes(State, File.Utf8.size());
            });
    };
    RegisterParse("Parse", true);
    RegisterParse("ParseOnly", false);

    benchmark::RegisterBenchmark(Name("Destroy").c_str(),
                                 [&File](benchmark::State& State)
                                 {
                                     std::optional<FDocument> Document;
                                     for (auto _ : State)
                                     {
                                         State.PauseTiming();
                                         const bool bParsed =
                                             LibraryType::Parse(File, Document.emplace()) > 0;
                                         State.ResumeTiming();
                                         Document.reset();
                                         if (!bParsed)
                                         {
                                             State.SkipWithError("the file does not parse");
                                             break;
                                         }
                                     }
                                     TesselBench::SetBytes(State, File.Utf8.size());
                                 })
        // A fixed amount of parsing per file: a minimum time of destruction alone would mean
        // parsing without end for a peer whose documents free in one step.
        ->Iterations(std::max<int64>(5, (int64(50) << 20) / static_cast<int64>(File.Utf8.size())));

    const auto RegisterPrint =
        [&](const char* Operation, int64 (*Print)(const FDocument&), auto CheckFirst)
    {
        benchmark::RegisterBenchmark(
            Name(Operation).c_str(),
            [&File, Print, CheckFirst](benchmark::State& State)
            {
                FDocument Document;
                std::string Why = "the file does not parse";
                if (LibraryType::Parse(File, Document) == 0 || !CheckFirst(Document, Why))
                {
                    State.SkipWithError(Why.c_str());
                    return;
                }
                TesselBench::Measure(State, File.Utf8.size(),
                                     [&Document, Print] { return Print(Document); });
            });
    };
    const auto NoCheck = [](const FDocument&, std::string&) { return true; };
    if constexpr (std::is_same_v<LibraryType, FOurs>)
    {
        RegisterPrint("PrintPretty", &LibraryType::PrintPretty,
                      &CheckPrint<TPrettyJsonPrintPolicy<TCHAR>>);
        RegisterPrint("PrintCondensed", &LibraryType::PrintCondensed,
                      &CheckPrint<TCondensedJsonPrintPolicy<TCHAR>>);
    }
    else if constexpr (requires { &LibraryType::PrintPretty; })
    {
        RegisterPrint("PrintPretty", &LibraryType::PrintPretty, NoCheck);
        RegisterPrint("PrintCondensed", &LibraryType::PrintCondensed, NoCheck);
    }
    if constexpr (requires(const FDocument& Document) { LibraryType::ToString(Document); })
    {
        RegisterPrint("ToString", &LibraryType::ToString, NoCheck);
    }
}

// ---------------------------------------------------------------------------------------------
// Memory kept by a document

/// Resident bytes of this process.
int64 ResidentBytes()
{
    std::ifstream Statm("/proc/self/statm");
    int64 Pages = 0;
    int64 Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * sysconf(_SC_PAGESIZE);
}

/// Both allocators (FMemory's and the C library's, which the peers use) hand back what they keep
/// for reuse, so resident memory is what live blocks hold.
void ReturnFreeMemory()
{
    FMemory::Trim();
    malloc_trim(0);
}

/// Input parsed for one memory figure: at least this much, in copies of the file.
constexpr size_t MemoryMeasureBytes = size_t(32) << 20;

/// Resident memory a parsed document holds once the parser is gone, measured in a child process
/// so that no earlier benchmark's freed memory hides it. -1 when the child fails.
template <class LibraryType>
int64 KeptMemory(const FCorpusFile& File)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
    {
        return -1;
    }
    const pid_t Child = fork();
    if (Child == 0)
    {
        close(Pipe[0]);
        // A small file is parsed many times over, all its documents kept, so that the page
        // granularity of resident memory does not decide its figure.
        const size_t Copies = std::max<size_t>(1, MemoryMeasureBytes / File.Utf8.size());
        std::vector<std::unique_ptr<typename LibraryType::FDocument>> Documents;
        Documents.reserve(Copies);
        ReturnFreeMemory();
        const int64 Before = ResidentBytes();
        int64 Kept = -1;
        bool bParsed = true;
        while (bParsed && Documents.size() < Copies)
        {
            Documents.push_back(std::make_unique<typename LibraryType::FDocument>());
            bParsed = LibraryType::Parse(File, *Documents.back()) > 0;
        }
        if (bParsed)
        {
            ReturnFreeMemory();
            Kept = (ResidentBytes() - Before) / static_cast<int64>(Copies);
        }
        const ssize_t Written = write(Pipe[1], &Kept, sizeof(Kept));
        _exit(Written == sizeof(Kept) ? 0 : 1);
    }
    close(Pipe[1]);
    int64 Kept = -1;
    if (Child < 0 || read(Pipe[0], &Kept, sizeof(Kept)) != sizeof(Kept))
    {
        Kept = -1;
    }
    close(Pipe[0]);
    if (Child > 0)
    {
        waitpid(Child, nullptr, 0);
    }
    return Kept;
}

/// Per library: kept bytes per input byte for each file, and the median.
void PrintMemory(const std::vector<FCorpusFile>& Corpus, TesselBench::FResults& Results)
{
    std::vector<std::pair<std::string, int64 (*)(const FCorpusFile&)>> Libraries = {
        {TesselBench::Ours, &KeptMemory<FOurs>}};
#if TESSEL_BENCH_RAPIDJSON
    Libraries.emplace_back("RapidJSON-UTF16", &KeptMemory<FRapidUtf16>);
    Libraries.emplace_back("RapidJSON-UTF8", &KeptMemory<FRapidUtf8>);
#endif
#if TESSEL_BENCH_NLOHMANN
    Libraries.emplace_back("nlohmann-ordered", &KeptMemory<TNlohmann<nlohmann::ordered_json>>);
    Libraries.emplace_back("nlohmann", &KeptMemory<TNlohmann<nlohmann::json>>);
#endif
    std::printf("\nMemory kept by the document (resident bytes per byte of UTF-8 input)\n");
    for (const auto& [Library, Kept] : Libraries)
    {
        std::vector<double> PerByte;
        std::printf("\n%s\n", Library.c_str());
        for (const FCorpusFile& File : Corpus)
        {
            const int64 Bytes = Kept(File);
            if (Bytes < 0)
            {
                std::printf("  %-24s failed\n", File.Name.c_str());
                continue;
            }
            PerByte.push_back(static_cast<double>(Bytes) / static_cast<double>(File.Utf8.size()));
            Results.Memory[Library][File.Name] = PerByte.back();
            std::printf("  %-24s %10lld bytes  %6.2fx\n", File.Name.c_str(),
                        static_cast<long long>(Bytes), PerByte.back());
        }
        std::printf("  %-24s %24.2fx\n", "median", TesselBench::Median(PerByte));
    }
}

// ---------------------------------------------------------------------------------------------
// Size sweep

/// Sweep/Operation/Library/NNMB over generated documents of one fixed composition, so that the
/// cost per byte stays flat when every step is linear.
void RegisterSweep(const std::vector<FCorpusFile>& Sweep)
{
    for (const FCorpusFile& File : Sweep)
    {
        const auto Name = [&](const char* Operation, const char* Library)
        { return std::string("Sweep") + Operation + "/" + Library + "/" + File.Name; };
        benchmark::RegisterBenchmark(Name("Parse", TesselBench::Ours).c_str(),
                                     [&File](benchmark::State& State)
                                     {
                                         TesselBench::Measure(State, File.Utf8.size(),
                                                              [&File]
                                                              {
                                                                  FOurs::FDocument Document;
                                                                  return FOurs::Parse(File,
                                                                                      Document);
                                                              });
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("PrintPretty", TesselBench::Ours).c_str(),
                                     [&File](benchmark::State& State)
                                     {
                                         FOurs::FDocument Document;
                                         FOurs::Parse(File, Document);
                                         TesselBench::Measure(
                                             State, File.Utf8.size(),
                                             [&Document] { return FOurs::PrintPretty(Document); });
                                     })
            ->Unit(benchmark::kMillisecond);
#if TESSEL_BENCH_RAPIDJSON
        benchmark::RegisterBenchmark(Name("Parse", "RapidJSON-UTF16").c_str(),
                                     [&File](benchmark::State& State)
                                     {
                                         TesselBench::Measure(State, File.Utf8.size(),
                                                              [&File]
                                                              {
                                                                  FRapidUtf16::FDocument Document;
                                                                  return FRapidUtf16::Parse(
                                                                      File, Document);
                                                              });
                                     })
            ->Unit(benchmark::kMillisecond);
#endif
    }
}
/// The plug-in's own check of a text, the share of a JsonStringToObject that comes before the
/// engine's reader.
void RegisterCheck(const FCorpusFile& File)
{
    benchmark::RegisterBenchmark(
        ("Check/" + std::string(TesselBench::OursThroughPlugin) + "/" + File.Name).c_str(),
        [&File](benchmark::State& State)
        {
            FString Error;
            for (auto _ : State)
            {
                if (!TesselText::CheckJsonText(File.Text, Error))
                {
                    State.SkipWithError("the file does not pass the check");
                    break;
                }
            }
            TesselBench::SetBytes(State, File.Utf8.size());
        });
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<FCorpusFile> Corpus = TesselBench::LoadCorpus();
    if (Corpus.empty())
    {
        std::fprintf(stderr, "No benchmark documents found: set TESSEL_SHARED_DIR to the folder "
                             "holding bench/data.\n");
        return 1;
    }
    std::vector<FCorpusFile> Sweep;
    for (int32 Megabytes = 1; Megabytes <= 64; Megabytes *= 2)
    {
        Sweep.push_back(TesselBench::MakeSweepDocument(Megabytes));
    }
    for (const FCorpusFile& File : Corpus)
    {
        RegisterLibrary<FOurs>(TesselBench::Ours, File);
        RegisterLibrary<FOursThroughPlugin>(TesselBench::OursThroughPlugin, File);
        RegisterCheck(File);
#if TESSEL_BENCH_RAPIDJSON
        RegisterLibrary<FRapidUtf16>("RapidJSON-UTF16", File);
        RegisterLibrary<FRapidUtf8>("RapidJSON-UTF8", File);
#endif
#if TESSEL_BENCH_NLOHMANN
        RegisterLibrary<TNlohmann<nlohmann::ordered_json>>("nlohmann-ordered", File);
        RegisterLibrary<TNlohmann<nlohmann::json>>("nlohmann", File);
#endif
    }
    RegisterSweep(Sweep);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    TesselBench::FResults Results;
    if (std::getenv("TESSEL_BENCH_MEMORY"))
    {
        PrintMemory(Corpus, Results);
        Results.WriteTable(std::getenv("TESSEL_BENCH_TABLE"));
        return 0;
    }
    TesselBench::FRatioReporter Reporter(Results);
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    Reporter.PrintSweep();
    Results.WriteTable(std::getenv("TESSEL_BENCH_TABLE"));
    benchmark::Shutdown();
    return 0;
}
