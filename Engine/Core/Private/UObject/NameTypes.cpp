// The name table: one entry per distinct spelling, in order of addition, each knowing the first
// entry that equals it ignoring case. Names are made and read on every thread, so the table is cut
// into shards by the case-folded hash, each with its own lock and two open-addressed indexes of
// entry numbers (an exact spelling, a name ignoring case); every spelling equal ignoring case lands
// in one shard. Entries live in blocks that never move and never change once written, so reading
// a name's spelling, and finding a spelling already there, take no lock. The table lives in a
// function-local static that is never destroyed, so names work during static initialisation and
// during shutdown alike.
#include "UObject/NameTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
constexpr int32 EmptySlot = INDEX_NONE;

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
        if (Index < FirstBlockEntries) // the names of most programs
        {
            return Blocks[0].load(std::memory_order_acquire)[Index];
        }
        const FLocation Where = Locate(Index);
        return Blocks[Where.Block].load(std::memory_order_acquire)[Where.Offset];
    }

    /// Appends an entry and returns its number; Comparison is the entry equal to it ignoring case,
    /// or EmptySlot when there is none yet.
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
        new (Block + Where.Offset)
            FNameEntry{FString(Count, Chars), Comparison == EmptySlot ? Index : Comparison};
        ++Num;
        return Index;
    }

private:
    static constexpr int32 FirstBlockEntries = 1 << 14;
    /// Enough blocks for every int32 number.
    static constexpr int32 NumBlocks = 18;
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

/// The memory of an index: its number of slots, then the slots.
using FNameSlotMemory = std::unique_ptr<std::atomic<int32>[]>;

/// An open-addressed index of entry numbers, of a fixed size: its slots may be read while a writer
/// fills others. The size sits before the slots, so a reader finds both through one pointer.
class FNameSlots
{
public:
    static FNameSlotMemory Make(int32 Num)
    {
        FNameSlotMemory Memory(new std::atomic<int32>[Num + 1]);
        Memory[0].store(Num, std::memory_order_relaxed);
        for (int32 Slot = 1; Slot <= Num; ++Slot)
        {
            Memory[Slot].store(EmptySlot, std::memory_order_relaxed);
        }
        return Memory;
    }

    explicit FNameSlots(std::atomic<int32>* InMemory) : Memory(InMemory) {}

    int32 Num() const { return Memory[0].load(std::memory_order_relaxed); }
    int32 Get(int32 Slot) const { return Memory[Slot + 1].load(std::memory_order_acquire); }
    /// The entry is written before its number is, so a reader that sees the number sees it.
    void Set(int32 Slot, int32 Index) { Memory[Slot + 1].store(Index, std::memory_order_release); }

private:
    std::atomic<int32>* Memory;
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
        // Most names are there already: those are found without the lock.
        const FNameSlots Seen(Shard.Exact.load(std::memory_order_acquire));
        int32 Display = Find(Seen, Chars, Count, Hash, ESearchCase::CaseSensitive).Index;
        if (Display == EmptySlot)
        {
            Display = Add(Shard, Chars, Count, Hash);
        }
        OutDisplay = Display;
        OutComparison = Entries[Display].Comparison;
    }

    const FString& GetEntry(int32 Index) const { return Entries[Index].Text; }

private:
    static constexpr int32 ShardBits = 6;
    static constexpr int32 FirstSlots = 64;

    struct FShard
    {
        std::mutex Mutex;
        int32 NumExact = 0;
        /// Read without the lock, so replaced whole when it grows; every index it has held is
        /// kept, since a reader may still be probing one.
        std::atomic<std::atomic<int32>*> Exact{nullptr};
        std::vector<FNameSlotMemory> ExactIndexes;
        /// Read and written under the lock only.
        FNameSlotMemory Folded;
    };

    FNameTable()
    {
        for (FShard& Shard : Shards)
        {
            Shard.ExactIndexes.push_back(FNameSlots::Make(FirstSlots));
            Shard.Exact.store(Shard.ExactIndexes.back().get(), std::memory_order_relaxed);
            Shard.Folded = FNameSlots::Make(FirstSlots);
        }
        int32 Comparison, Display;
        FindOrAdd(TEXT("None"), 4, Comparison, Display);
    }

    /// The display entry of a spelling the shard did not hold when last looked at, added unless
    /// another thread added it since.
    int32 Add(FShard& Shard, const TCHAR* Chars, int32 Count, uint32 Hash)
    {
        std::lock_guard Lock(Shard.Mutex);
        FNameSlots Exact(Shard.ExactIndexes.back().get());
        const FFound InExact = Find(Exact, Chars, Count, Hash, ESearchCase::CaseSensitive);
        if (InExact.Index != EmptySlot)
        {
            return InExact.Index;
        }
        FNameSlots Folded(Shard.Folded.get());
        const FFound InFolded = Find(Folded, Chars, Count, Hash, ESearchCase::IgnoreCase);
        const int32 Index = Entries.Add(Chars, Count, InFolded.Index);
        Exact.Set(InExact.Slot, Index);
        if (InFolded.Index == EmptySlot)
        {
            Folded.Set(InFolded.Slot, Index);
        }
        if (2 * ++Shard.NumExact > Exact.Num())
        {
            Shard.ExactIndexes.push_back(Grown(Exact));
            Shard.Exact.store(Shard.ExactIndexes.back().get(), std::memory_order_release);
            Shard.Folded = Grown(Folded);
        }
        return Index;
    }

    struct FFound
    {
        int32 Slot;
        /// What the slot held when it was read (another thread may fill an empty one since).
        int32 Index;
    };

    /// The slot of Slots holding the spelling (exactly or ignoring case), or the empty slot where
    /// it would go.
    FFound Find(FNameSlots Slots, const TCHAR* Chars, int32 Count, uint32 Hash,
                ESearchCase::Type SearchCase) const
    {
        const int32 Mask = Slots.Num() - 1;
        for (int32 Slot = static_cast<int32>(Hash) & Mask;; Slot = (Slot + 1) & Mask)
        {
            const int32 Index = Slots.Get(Slot);
            if (Index == EmptySlot)
            {
                return {Slot, EmptySlot};
            }
            const FString& Entry = Entries[Index].Text;
            if (Entry.Len() == Count &&
                (SearchCase == ESearchCase::IgnoreCase
                     ? StringPrivate::EqualsIgnoreCase(*Entry, Chars, Count)
                     : FMemory::Memcmp(*Entry, Chars, Count * sizeof(TCHAR)) == 0))
            {
                return {Slot, Index};
            }
        }
    }

    /// An index of twice the size holding the entries of Old.
    FNameSlotMemory Grown(FNameSlots Old) const
    {
        FNameSlotMemory Memory = FNameSlots::Make(2 * Old.Num());
        FNameSlots New(Memory.get());
        const int32 Mask = New.Num() - 1;
        for (int32 OldSlot = 0; OldSlot < Old.Num(); ++OldSlot)
        {
            const int32 Index = Old.Get(OldSlot);
            if (Index != EmptySlot)
            {
                int32 Slot = static_cast<int32>(GetTypeHash(Entries[Index].Text)) & Mask;
                while (New.Get(Slot) != EmptySlot)
                {
                    Slot = (Slot + 1) & Mask;
                }
                New.Set(Slot, Index);
            }
        }
        return Memory;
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
