// What the benchmark programs share: the corpus and the generated sweep documents, timing with a
// checked result, and a reporter that keeps every throughput for the tables printed after the
// run (our speed over each peer's, the size sweep) and for the plot's data file.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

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

namespace TesselBench
{
/// Library names of our own rows: the engine services, and the plug-in's functions over them.
inline constexpr const char* Ours = "Tessel";
inline constexpr const char* OursThroughPlugin = "Tessel-Plugin";

inline bool IsOurs(const std::string& Library)
{
    return Library == Ours || Library == OursThroughPlugin;
}

struct FCorpusFile
{
    std::string Name;
    std::string Utf8;
    FString Text;
    bool bObjectRoot = false;
};

inline FCorpusFile MakeFile(std::string Name, std::string Utf8)
{
    FCorpusFile File;
    File.Name = MoveTemp(Name);
    File.Utf8 = MoveTemp(Utf8);
    StringConv::AppendUTF8(File.Text, File.Utf8.data(), static_cast<int32>(File.Utf8.size()));
    const size_t First = File.Utf8.find_first_not_of(" \t\r\n");
    File.bObjectRoot = First != std::string::npos && File.Utf8[First] == '{';
    return File;
}

/// The folder of the shared benchmark documents: TESSEL_SHARED_DIR/bench/data.
inline std::filesystem::path DataFolder()
{
    const char* FromEnv = std::getenv("TESSEL_SHARED_DIR");
    return std::filesystem::path(FromEnv && *FromEnv ? FromEnv : TESSEL_SHARED_DIR) / "bench" /
           "data";
}

/// Every .json file of the shared corpus, sorted by name; empty when the folder is missing.
inline std::vector<FCorpusFile> LoadCorpus()
{
    std::vector<FCorpusFile> Files;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(DataFolder(), Error))
    {
        if (Entry.path().extension() != ".json")
        {
            continue;
        }
        std::ifstream In(Entry.path(), std::ios::binary);
        std::ostringstream Bytes;
        Bytes << In.rdbuf();
        Files.push_back(MakeFile(Entry.path().filename().string(), Bytes.str()));
    }
    std::sort(Files.begin(), Files.end(),
              [](const FCorpusFile& A, const FCorpusFile& B) { return A.Name < B.Name; });
    return Files;
}

/// An array of generated records (names, numbers, booleans, nested objects and arrays, escapes
/// and non-ASCII text) of at least the given size, the same mix at every size.
inline FCorpusFile MakeSweepDocument(int32 Megabytes)
{
    const size_t Target = static_cast<size_t>(Megabytes) << 20;
    std::string Text = "[";
    Text.reserve(Target + 4096);
    char Record[512];
    for (int64 Index = 0; Text.size() < Target; ++Index)
    {
        std::snprintf(Record, sizeof(Record),
                      "%s\n  {\"id\": %lld, \"name\": \"player %lld\", \"score\": %.6f, "
                      "\"active\": %s, \"tags\": [\"red\", \"blue\", \"caf\xC3\xA9\"], "
                      "\"position\": {\"x\": %lld.25, \"y\": -%lld.5, \"z\": 1e-3}, "
                      "\"note\": \"line\\nbreak \\\"quoted\\\"\", \"parent\": null}",
                      Index ? "," : "", static_cast<long long>(Index),
                      static_cast<long long>(Index), static_cast<double>(Index) * 0.37,
                      Index % 3 ? "true" : "false", static_cast<long long>(Index % 1000),
                      static_cast<long long>(Index % 777));
        Text += Record;
    }
    Text += "\n]\n";
    char Name[32];
    std::snprintf(Name, sizeof(Name), "%02dMB", Megabytes);
    return MakeFile(Name, MoveTemp(Text));
}

inline void SetBytes(benchmark::State& State, size_t BytesPerRun)
{
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(BytesPerRun));
}

/// Runs Body once per iteration; each result must be positive and equal the first one's. A zero
/// BytesPerRun reports no byte rate (the caller counts items instead).
inline void Measure(benchmark::State& State, size_t BytesPerRun,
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
    if (BytesPerRun > 0)
    {
        SetBytes(State, BytesPerRun);
    }
}

inline double Median(std::vector<double> Values)
{
    if (Values.empty())
    {
        return 0;
    }
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

/// Figures gathered during a run, for the tables and the plot's data file.
struct FResults
{
    /// Operation -> library -> file -> bytes of input per second.
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> Speeds;
    /// Library -> file -> kept bytes per input byte.
    std::map<std::string, std::map<std::string, double>> Memory;

    /// Our speed over the peer's for one operation, per file (only files both ran).
    std::map<std::string, double> Ratios(const std::string& Operation, const std::string& Mine,
                                         const std::string& Peer) const
    {
        std::map<std::string, double> Result;
        const auto Op = Speeds.find(Operation);
        if (Op == Speeds.end() || !Op->second.count(Mine) || !Op->second.count(Peer))
        {
            return Result;
        }
        const auto& MyFiles = Op->second.at(Mine);
        for (const auto& [File, Rate] : Op->second.at(Peer))
        {
            const auto Found = MyFiles.find(File);
            if (Found != MyFiles.end() && Rate > 0)
            {
                Result[File] = Found->second / Rate;
            }
        }
        return Result;
    }

    /// Writes a tab-separated table, one row per corpus file and a last "median" row, with one
    /// column per ratio of ours to a peer and one per library's kept memory. Nothing without a
    /// path.
    void WriteTable(const char* Path) const
    {
        if (!Path || !*Path)
        {
            return;
        }
        std::vector<std::pair<std::string, std::map<std::string, double>>> Columns;
        for (const auto& [Operation, Libraries] : Speeds)
        {
            if (Operation.rfind("Sweep", 0) == 0)
            {
                continue;
            }
            for (const auto& [Mine, MyFiles] : Libraries)
            {
                for (const auto& [Peer, Files] : Libraries)
                {
                    if (IsOurs(Mine) && !IsOurs(Peer))
                    {
                        Columns.emplace_back(Operation + ":" + Mine + "/" + Peer,
                                             Ratios(Operation, Mine, Peer));
                    }
                }
            }
        }
        for (const auto& [Library, Files] : Memory)
        {
            Columns.emplace_back("Memory:" + Library, Files);
        }
        std::map<std::string, bool> Files;
        for (const auto& Column : Columns)
        {
            for (const auto& Entry : Column.second)
            {
                Files[Entry.first] = true;
            }
        }
        std::ofstream Out(Path);
        Out << "file";
        for (const auto& Column : Columns)
        {
            Out << '\t' << Column.first;
        }
        Out << '\n';
        for (const auto& [File, Unused] : Files)
        {
            Out << File;
            for (const auto& Column : Columns)
            {
                const auto Found = Column.second.find(File);
                Out << '\t';
                if (Found != Column.second.end())
                {
                    Out << Found->second;
                }
                else
                {
                    Out << "NaN";
                }
            }
            Out << '\n';
        }
        Out << "median";
        for (const auto& Column : Columns)
        {
            std::vector<double> Values;
            for (const auto& Entry : Column.second)
            {
                Values.push_back(Entry.second);
            }
            Out << '\t' << Median(Values);
        }
        Out << '\n';
    }
};

/// The console report, keeping every run's throughput (the median when repetitions are asked
/// for). Names are Operation/Library/Case.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit FRatioReporter(FResults& InResults) : Results(InResults) {}

    void ReportRuns(const std::vector<Run>& Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run& Report : Reports)
        {
            const auto Rate = Report.counters.find("bytes_per_second");
            const bool bUsable =
                !Report.error_occurred && Rate != Report.counters.end() &&
                (Report.run_type == Run::RT_Iteration || Report.aggregate_name == "median");
            const std::string Name = Report.run_name.function_name;
            const size_t First = Name.find('/');
            const size_t Second = Name.find('/', First + 1);
            if (bUsable && First != std::string::npos && Second != std::string::npos)
            {
                Results.Speeds[Name.substr(0, First)][Name.substr(First + 1, Second - First - 1)]
                              [Name.substr(Second + 1)] = Rate->second.value;
            }
        }
    }

    /// Per operation, each of our rows against each peer: the ratio per case and the median.
    void PrintRatios() const
    {
        std::printf("\nSpeed ratios (ours / peer, MB/s of UTF-8 input; above 1 is faster)\n");
        for (const auto& [Operation, Libraries] : Results.Speeds)
        {
            for (const auto& [Mine, MyCases] : Libraries)
            {
                if (!IsOurs(Mine))
                {
                    continue;
                }
                for (const auto& [Peer, PeerCases] : Libraries)
                {
                    if (IsOurs(Peer))
                    {
                        continue;
                    }
                    std::printf("\n%s: %s against %s\n", Operation.c_str(), Mine.c_str(),
                                Peer.c_str());
                    std::vector<double> Ratios;
                    std::vector<double> MySpeeds;
                    std::vector<double> PeerSpeeds;
                    for (const auto& [Case, Ratio] : Results.Ratios(Operation, Mine, Peer))
                    {
                        Ratios.push_back(Ratio);
                        MySpeeds.push_back(MyCases.at(Case));
                        PeerSpeeds.push_back(PeerCases.at(Case));
                        std::printf("  %-24s %8.1f MB/s %8.1f MB/s  %6.2fx\n", Case.c_str(),
                                    MyCases.at(Case) / 1e6, PeerCases.at(Case) / 1e6, Ratio);
                    }
                    std::printf("  %-24s %35.2fx\n", "median of the ratios", Median(Ratios));
                    // Each library's corpus median, as peers' published figures are given.
                    const double MyMedian = Median(MySpeeds);
                    const double PeerMedian = Median(PeerSpeeds);
                    std::printf("  %-24s %8.1f MB/s %8.1f MB/s  %6.2fx\n", "corpus medians",
                                MyMedian / 1e6, PeerMedian / 1e6,
                                PeerMedian > 0 ? MyMedian / PeerMedian : 0.0);
                }
            }
        }
    }

    /// Per sweep operation and library: the speed at each size, and the cost per byte relative
    /// to the smallest size (1.00 throughout when the cost grows linearly).
    void PrintSweep() const
    {
        bool bHeader = false;
        for (const auto& [Operation, Libraries] : Results.Speeds)
        {
            if (Operation.rfind("Sweep", 0) != 0)
            {
                continue;
            }
            if (!bHeader)
            {
                std::printf("\nSize sweep (cost per byte relative to the smallest document)\n");
                bHeader = true;
            }
            for (const auto& [Library, Cases] : Libraries)
            {
                std::printf("\n%s: %s\n", Operation.c_str(), Library.c_str());
                const double First = Cases.begin()->second;
                for (const auto& [Case, Rate] : Cases)
                {
                    std::printf("  %-8s %8.1f MB/s  %5.2f\n", Case.c_str(), Rate / 1e6,
                                First / Rate);
                }
            }
        }
    }

private:
    FResults& Results;
};
} // namespace TesselBench
