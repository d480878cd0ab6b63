// The name table: one entry per distinct spelling, in order of addition, each knowing the first
// entry that equals it ignoring case. Names are made and read on every thread, so the table is cut
// into shards by the case-folded hash, each with its own lock and two open-addressed indexes of
// entry numbers (an exact spelling, a name ignoring case); every spelling equal ignoring case lands
// in one shard. Entries live in blocks that never move and never change once written, so reading
// a name's spelling takes no lock. The table lives in a function-local static that is never
// destroyed, so names work during static initialisation and during shutdown alike.
#include "UObject/NameTypes.h"

#include <atomic>
#include <mutex>

namespace
{
/// One spelling and the first entry equal to it ignoring case.
struct FNameEntry
{
    FString Text;
    int32 Comparison;
};

/// Entries by number, in blocks of doubling size: a block, once made, stays where it is.
class FNameEntries
{
public:
    const FNameEntry& operator[](int32 Index) const
    {
        const FLocation Where = Locate(Index);
        return Blocks[Where.Block].load(std::memory_order_acquire)[Where.Offset];
    }

    /// Appends an entry and returns its number.
    int32 Add(const TCHAR* Chars, int32 Count, int32 Comparison)
    {
        std::lock_guard Lock(Mutex);
        checkf(Num < MaxEntries, TEXT("the name table is full"));
        const int32 Index = Num;
        const FLocation Where = Locate(Index);
        FNameEntry* Block = Blocks[Where.Block].load(std::memory_order_relaxed);
        if (!Block)
        {
            Block = static_cast<FNameEntry*>(
                FMemory::Malloc(sizeof(FNameEntry) * (SIZE_T(FirstBlockEntries) << Where.Block),
                                alignof(FNameEntry)));
            Blocks[Where.Block].store(Block, std::memory_order_release);
        }
        // A new case-folded name is its own comparison entry.
        new (Block + Where.Offset)
            FNameEntry{FString(Count, Chars), Comparison == INDEX_NONE ? Index : Comparison};
        ++Num;
        return Index;
    }

private:
    static constexpr int32 FirstBlockEntries = 1024;
    /// Enough blocks for every int32 number.
    static constexpr int32 NumBlocks = 22;
    static constexpr int32 MaxEntries = 0x7FFFFFFF;

    struct FLocation
    {
        int32 Block;
        int32 Offset;
    };

    /// Block B holds the FirstBlockEntries << B entries from FirstBlockEntries * (2^B - 1) on.
    static FLocation Locate(int32 Index)
    {
        const uint32 Scaled = static_cast<uint32>(Index) / FirstBlockEntries + 1;
        const int32 Block = 31 - __builtin_clz(Scaled);
        const int32 First = FirstBlockEntries * ((1 << Block) - 1);
        return {Block, Index - First};
    }

    std::mutex Mutex;
    int32 Num = 0;
    std::atomic<FNameEntry*> Blocks[NumBlocks] = {};
};

class FNameTable
{
public:
    static FNameTable& Get()
    {
        static FNameTable* const Table = new FNameTable();
        return *Table;
    }

    /// The comparison and display entries of a spelling, adding what is missing.
    void FindOrAdd(const TCHAR* Chars, int32 Count, int32& OutComparison, int32& OutDisplay)
    {
        if (Count == 0)
        {
            OutComparison = OutDisplay = NAME_None;
            return;
        }
        const uint32 Hash = StringPrivate::HashIgnoreCase(Chars, Count);
        FShard& Shard = Shards[Hash >> (32 - ShardBits)];
        std::lock_guard Lock(Shard.Mutex);
        const int32 ExactSlot =
            FindSlot(Shard.ExactSlots, Chars, Count, Hash, ESearchCase::CaseSensitive);
        if (Shard.ExactSlots[ExactSlot] == Empty)
        {
            const int32 FoldedSlot =
                FindSlot(Shard.FoldedSlots, Chars, Count, Hash, ESearchCase::IgnoreCase);
            const int32 Index = Entries.Add(Chars, Count, Shard.FoldedSlots[FoldedSlot]);
            Shard.ExactSlots[ExactSlot] = Index;
            if (Shard.FoldedSlots[FoldedSlot] == Empty)
            {
                Shard.FoldedSlots[FoldedSlot] = Index;
            }
            if (2 * ++Shard.NumExact > Shard.ExactSlots.Num())
            {
                Rehash(Shard);
            }
            OutDisplay = Index;
        }
        else
        {
            OutDisplay = Shard.ExactSlots[ExactSlot];
        }
        OutComparison = Entries[OutDisplay].Comparison;
    }

    const FString& GetEntry(int32 Index) const { return Entries[Index].Text; }

private:
    static constexpr int32 Empty = INDEX_NONE;
    static constexpr int32 ShardBits = 6;
    static constexpr int32 FirstSlots = 64;

    struct FShard
    {
        std::mutex Mutex;
        int32 NumExact = 0;
        TArray<int32> ExactSlots;
        TArray<int32> FoldedSlots;
    };

    FNameTable()
    {
        for (FShard& Shard : Shards)
        {
            for (TArray<int32>* Slots : {&Shard.ExactSlots, &Shard.FoldedSlots})
            {
                MakeEmptySlots(*Slots, FirstSlots);
            }
        }
        int32 Comparison, Display;
        FindOrAdd(TEXT("None"), 4, Comparison, Display);
    }

    /// The slot of Slots holding the spelling (exactly or ignoring case), or the empty slot where
    /// it would go.
    int32 FindSlot(const TArray<int32>& Slots, const TCHAR* Chars, int32 Count, uint32 Hash,
                   ESearchCase::Type SearchCase) const
    {
        const int32 Mask = Slots.Num() - 1;
        for (int32 Slot = static_cast<int32>(Hash) & Mask;; Slot = (Slot + 1) & Mask)
        {
            const int32 Index = Slots[Slot];
            if (Index == Empty)
            {
                return Slot;
            }
            const FString& Entry = Entries[Index].Text;
            if (Entry.Len() == Count &&
                (SearchCase == ESearchCase::IgnoreCase
                     ? StringPrivate::EqualsIgnoreCase(*Entry, Chars, Count)
                     : FMemory::Memcmp(*Entry, Chars, Count * sizeof(TCHAR)) == 0))
            {
                return Slot;
            }
        }
    }

    static void MakeEmptySlots(TArray<int32>& Slots, int32 Num)
    {
        Slots.SetNumUninitialized(Num);
        for (int32& Slot : Slots)
        {
            Slot = Empty;
        }
    }

    /// Doubles both indexes of a shard.
    void Rehash(FShard& Shard)
    {
        for (TArray<int32>* Slots : {&Shard.ExactSlots, &Shard.FoldedSlots})
        {
            TArray<int32> Old = MoveTemp(*Slots);
            MakeEmptySlots(*Slots, 2 * Old.Num());
            for (const int32 Index : Old)
            {
                if (Index != Empty)
                {
                    const FString& Entry = Entries[Index].Text;
                    int32 Slot = static_cast<int32>(GetTypeHash(Entry)) & (Slots->Num() - 1);
                    while ((*Slots)[Slot] != Empty)
                    {
                        Slot = (Slot + 1) & (Slots->Num() - 1);
                    }
                    (*Slots)[Slot] = Index;
                }
            }
        }
    }

    FNameEntries Entries;
    FShard Shards[1 << ShardBits];
};
} // namespace

FName::FName(const TCHAR* Name)
{
    Init(Name, Name ? FCString::Strlen(Name) : 0);
}

FName::FName(int32 Len, const WIDECHAR* Name)
{
    Init(Name, Len);
}

FName::FName(const FString& Name) : FName(Name.Len(), *Name) {}

void FName::Init(const TCHAR* Chars, int32 Count)
{
    FNameTable::Get().FindOrAdd(Chars, Count, ComparisonIndex, DisplayIndex);
    if (ComparisonIndex == NAME_None)
    {
        // Every spelling of None is the one None.
        DisplayIndex = NAME_None;
    }
}

FString FName::ToString() const
{
    return FNameTable::Get().GetEntry(DisplayIndex);
}

void FName::ToString(FString& Out) const
{
    Out = FNameTable::Get().GetEntry(DisplayIndex);
}
