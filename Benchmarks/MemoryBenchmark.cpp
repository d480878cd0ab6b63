// What the allocator and the name table cost outside a parse: a document of save-game records
// built by hand with FJsonObject calls and destroyed, on one thread and on several at once, and
// names found in the table, on one thread and on eight at once.
//
// Every benchmark checks its result against the first run's (or the expected one), so a broken
// path cannot be timed as a fast one.

#include "Dom/JsonObject.h"
#include "UObject/NameTypes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32 NumRecords = 100000;

/// Builds {"Title": ..., "Records": [{"Id", "Health", "bAlive", "Name", "Position": {X, Y, Z}}]}
/// and destroys it; the sum of the ids.
int64 BuildRecords()
{
    TSharedPtr<FJsonObject> Save = MakeShared<FJsonObject>();
    Save->SetStringField(TEXT("Title"), TEXT("a save"));
    TArray<TSharedPtr<FJsonValue>> Records;
    Records.Reserve(NumRecords);
    for (int32 Index = 0; Index < NumRecords; ++Index)
    {
        TSharedPtr<FJsonObject> Record = MakeShared<FJsonObject>();
        Record->SetNumberField(TEXT("Id"), Index);
        Record->SetNumberField(TEXT("Health"), 0.5 * Index);
        Record->SetBoolField(TEXT("bAlive"), Index % 3 != 0);
        Record->SetStringField(TEXT("Name"), FString::Printf(TEXT("record %d"), Index));
        TSharedPtr<FJsonObject> Position = MakeShared<FJsonObject>();
        Position->SetNumberField(TEXT("X"), Index);
        Position->SetNumberField(TEXT("Y"), -Index);
        Position->SetNumberField(TEXT("Z"), 0.25);
        Record->SetObjectField(TEXT("Position"), Position);
        Records.Add(MakeShared<FJsonValueObject>(Record));
    }
    Save->SetArrayField(TEXT("Records"), Records);
    Records.Empty();
    int64 Sum = 0;
    for (const TSharedPtr<FJsonValue>& Record : Save->GetArrayField(TEXT("Records")))
    {
        Sum += static_cast<int64>(Record->AsObject()->GetNumberField(TEXT("Id")));
    }
    return Sum;
}

void BM_BuildRecords(benchmark::State& State)
{
    const int64 Expected = int64(NumRecords) * (NumRecords - 1) / 2;
    for (auto _ : State)
    {
        if (BuildRecords() != Expected)
        {
            State.SkipWithError("a run gave a different result");
            break;
        }
    }
    State.SetItemsProcessed(State.iterations() * NumRecords);
}

/// Spellings already in the table, each found anew per run.
const std::vector<FString>& KnownNames()
{
    static const std::vector<FString> Names = []
    {
        std::vector<FString> Made;
        for (int32 Index = 0; Index < 10000; ++Index)
        {
            Made.push_back(FString::Printf(TEXT("BenchName%d"), Index));
            (void)FName(Made.back());
        }
        return Made;
    }();
    return Names;
}

void BM_FindNames(benchmark::State& State)
{
    const std::vector<FString>& Names = KnownNames();
    const FName First(Names.front());
    for (auto _ : State)
    {
        int64 Found = 0;
        for (const FString& Name : Names)
        {
            Found += FName(Name).ToString().Len();
        }
        benchmark::DoNotOptimize(Found);
        if (!(FName(Names.front()) == First))
        {
            State.SkipWithError("a name changed");
            break;
        }
    }
    State.SetItemsProcessed(State.iterations() * static_cast<int64>(Names.size()));
}
} // namespace

BENCHMARK(BM_BuildRecords)->Name("BuildByHand/Tessel/records-100k")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRecords)
    ->Name("BuildByHand/Tessel/records-100k")
    ->Unit(benchmark::kMillisecond)
    ->Threads(4)
    ->UseRealTime();
BENCHMARK(BM_FindNames)->Name("FindName/Tessel/names-10k")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNames)
    ->Name("FindName/Tessel/names-10k")
    ->Unit(benchmark::kMicrosecond)
    ->Threads(8)
    ->UseRealTime();

BENCHMARK_MAIN();
