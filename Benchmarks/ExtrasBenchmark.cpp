// Speed of the extras on large documents: FindJsonValue by pointer (paths into a generated
// document of 8 MB, its records held in an object's array, as graphs hold documents), and the canonical writer (that document and each corpus file, in bytes of
// canonical text per second). Each run checks its result so it cannot time broken work.

#include "BenchmarkSupport.h"
#include "TesselBPLibrary.h"
#include "TesselExtrasBPLibrary.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int32 SweepMegabytes = 8;

// Reads only File.Text, so a caller may change that text without updating Utf8 or bObjectRoot. A
// failed parse gives null, which callers must test before registering anything. The shared pointer
// lets each benchmark's lambda keep its document alive after main's loop variable is gone.
std::shared_ptr<const FSJsonObject> Parse(const TesselBench::FCorpusFile& File)
{
    bool bParsed = false;
    auto Value = std::make_shared<const FSJsonObject>(
        UTesselBPLibrary::JsonStringToObject(File.Text, false, bParsed));
    return bParsed ? Value : nullptr;
}

// The root must be an object with a "records" array, since the count is read from JsonObject here,
// before any benchmark runs.
void RegisterFind(const std::shared_ptr<const FSJsonObject>& Document)
{
    // Each pointer goes four levels down, into one record of the array.
    const int32 NumRecords = Document->JsonObject->GetArrayField(TEXT("records")).Num();
    benchmark::RegisterBenchmark(
        "FindJsonValue/Tessel/sweep-08MB",
        [Document, NumRecords](benchmark::State& State)
        {
            std::vector<FString> Pointers;
            // The step spreads at most 64 lookups over the whole array: 1000 records give 1000 /
            // 64 + 1 = 16, so records 0, 16, ... 992, which is 63 pointers. The added 1 keeps the
            // step above zero when there are fewer than 64 records.
            for (int32 Record = 0; Record < NumRecords; Record += NumRecords / 64 + 1)
            {
                Pointers.push_back(FString::Printf(TEXT("/records/%d/position/x"), Record));
            }
            TesselBench::Measure(
                State, 0,
                [&]
                {
                    int64 Found = 0;
                    for (const FString& Pointer : Pointers)
                    {
                        EJsonValueKind Kind;
                        FString String;
                        float Number = 0;
                        bool Bool = false;
                        FSJsonObject Object;
                        FSJsonObject Array;
                        // A lookup counts only if it succeeds and yields a number, the kind the
                        // generator writes for x.
                        Found +=
                            UTesselExtrasBPLibrary::FindJsonValue(*Document, Pointer, Kind, String,
                                                                  Number, Bool, Object, Array) &&
                            Kind == EJsonValueKind::E_Number;
                    }
                    // One miss turns the whole result into 0, which Measure rejects on its first
                    // call as not positive and later as different from the first.
                    return Found == static_cast<int64>(Pointers.size()) ? Found : 0;
                });
            State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Pointers.size()));
        });
}

void RegisterCanonical(const std::string& Name, const std::shared_ptr<const FSJsonObject>& Document)
{
    benchmark::RegisterBenchmark(
        ("JsonObjectToCanonicalString/Tessel/" + Name).c_str(),
        [Document](benchmark::State& State)
        {
            bool bPrinted = false;
            // An untimed print supplies the byte count for the rate, in TCHAR units of the output
            // rather than the UTF-8 size of the input.
            const int64 Length =
                UTesselExtrasBPLibrary::JsonObjectToCanonicalString(*Document, bPrinted).Len();
            TesselBench::Measure(State, static_cast<size_t>(Length) * sizeof(TCHAR),
                                 [&] {
                                     return UTesselExtrasBPLibrary::JsonObjectToCanonicalString(
                                                *Document, bPrinted)
                                         .Len();
                                 });
        })
        ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    ProcessNewlyLoadedUObjects(); // the registered types and the library singleton
    const std::shared_ptr<const FSJsonObject> Sweep =
        Parse(TesselBench::MakeSweepDocument(SweepMegabytes));
    if (!Sweep)
    {
        std::fprintf(stderr, "The generated document does not parse.\n");
        return 1;
    }
    TesselBench::FCorpusFile Records = TesselBench::MakeSweepDocument(SweepMegabytes);
    // Only the text is wrapped, turning the array root into an object so that /records/N paths
    // resolve. The generator is deterministic, so these are the same records as in Sweep.
    Records.Text = TEXT("{\"records\": ") + Records.Text + TEXT("}");
    const std::shared_ptr<const FSJsonObject> InObject = Parse(Records);
    if (!InObject)
    {
        std::fprintf(stderr, "The generated document does not parse.\n");
        return 1;
    }
    RegisterFind(InObject);
    RegisterCanonical("sweep-08MB", Sweep);
    // A corpus file that does not parse is left out, and an empty corpus still leaves the
    // generated document's benchmarks to run.
    for (const TesselBench::FCorpusFile& File : TesselBench::LoadCorpus())
    {
        if (const std::shared_ptr<const FSJsonObject> Document = Parse(File))
        {
            RegisterCanonical(File.Name, Document);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
