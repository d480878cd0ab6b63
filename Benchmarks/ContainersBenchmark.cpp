// Speed of the map work a JSON document leans on: building and probing the small FString-keyed
// field maps of objects, and adding, finding and removing in large maps. std::unordered_map with
// the same hash and equality is measured alongside as the baseline.
//
// Every benchmark folds its results into a checksum and stops with an error when it differs from
// the expected one, so a broken path cannot be timed as a fast one.

#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace
{
struct FStringHash
{
    size_t operator()(const FString& Key) const { return GetTypeHash(Key); }
};
struct FStringEqual
{
    bool operator()(const FString& A, const FString& B) const { return A == B; }
};
using FStdFieldMap = std::unordered_map<FString, int32, FStringHash, FStringEqual>;

/// Field names as documents spell them, and the same names in other case for the lookups.
struct FFieldNames
{
    std::vector<FString> Names;
    std::vector<FString> Probes;

    explicit FFieldNames(int32 Count)
    {
        for (int32 I = 0; I < Count; ++I)
        {
            Names.push_back(FString::Printf(TEXT("fieldName%d"), I));
            Probes.push_back(FString::Printf(TEXT("FIELDNAME%d"), I));
        }
    }
};

void CheckSum(benchmark::State& State, int64 Actual, int64 Expected)
{
    if (Actual != Expected)
    {
        State.SkipWithError("checksum mismatch: the benchmarked code is broken");
    }
}

// The same operation on either kind of map (std maps are told apart by their mapped_type).
template <typename MapType>
constexpr bool bIsStdMap = requires
{
    typename MapType::mapped_type;
};

template <typename MapType, typename KeyType>
void Put(MapType& Map, const KeyType& Key, int32 Value)
{
    if constexpr (bIsStdMap<MapType>)
    {
        Map.insert_or_assign(Key, Value);
    }
    else
    {
        Map.Add(Key, Value);
    }
}

template <typename MapType, typename KeyType>
const int32* Get(const MapType& Map, const KeyType& Key)
{
    if constexpr (bIsStdMap<MapType>)
    {
        const auto It = Map.find(Key);
        return It == Map.end() ? nullptr : &It->second;
    }
    else
    {
        return Map.Find(Key);
    }
}

template <typename MapType, typename KeyType>
void Erase(MapType& Map, const KeyType& Key)
{
    if constexpr (bIsStdMap<MapType>)
    {
        Map.erase(Key);
    }
    else
    {
        Map.Remove(Key);
    }
}

template <typename MapType>
int64 Size(const MapType& Map)
{
    if constexpr (bIsStdMap<MapType>)
    {
        return static_cast<int64>(Map.size());
    }
    else
    {
        return Map.Num();
    }
}

// One object's field map: built, then every field looked up once in another case.
template <typename MapType>
void BM_FieldMap(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    const FFieldNames Fields(Count);
    int64 Sum = 0;
    int64 Runs = 0;
    for (auto _ : State)
    {
        MapType Map;
        for (int32 I = 0; I < Count; ++I)
        {
            Put(Map, Fields.Names[I], I);
        }
        for (int32 I = 0; I < Count; ++I)
        {
            const int32* Value = Get(Map, Fields.Probes[I]);
            Sum += Value ? *Value : -1000000;
        }
        benchmark::DoNotOptimize(Map);
        ++Runs;
    }
    CheckSum(State, Sum, Runs * Count * (Count - 1) / 2);
    State.SetItemsProcessed(State.iterations() * Count);
}

// A large integer-keyed map: fill, find everything, remove every other key, add them again.
template <typename MapType>
void BM_IntMapChurn(benchmark::State& State)
{
    const int32 Count = static_cast<int32>(State.range(0));
    int64 Sum = 0;
    int64 Runs = 0;
    for (auto _ : State)
    {
        MapType Map;
        for (int32 I = 0; I < Count; ++I)
        {
            Put(Map, I * 7919, I);
        }
        for (int32 I = 0; I < Count; ++I)
        {
            const int32* Value = Get(Map, I * 7919);
            Sum += Value ? *Value : -1000000;
        }
        for (int32 I = 0; I < Count; I += 2)
        {
            Erase(Map, I * 7919);
        }
        for (int32 I = 0; I < Count; I += 2)
        {
            Put(Map, I * 7919, I);
        }
        Sum += Size(Map);
        ++Runs;
    }
    CheckSum(State, Sum, Runs * (static_cast<int64>(Count) * (Count - 1) / 2 + Count));
    State.SetItemsProcessed(State.iterations() * Count * 2);
}

} // namespace

BENCHMARK_TEMPLATE(BM_FieldMap, TMap<FString, int32>)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(64);
BENCHMARK_TEMPLATE(BM_FieldMap, FStdFieldMap)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(64);
BENCHMARK_TEMPLATE(BM_IntMapChurn, TMap<int32, int32>)->Arg(1000)->Arg(100000);
BENCHMARK_TEMPLATE(BM_IntMapChurn, std::unordered_map<int32, int32>)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
