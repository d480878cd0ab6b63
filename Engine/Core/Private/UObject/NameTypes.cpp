// The name table: one entry per distinct spelling, in order of addition, each knowing the first
// entry that equals it ignoring case. Two open-addressed indexes of entry numbers, both keyed by the
// case-folded hash, find an exact spelling and a name ignoring case. The table lives in a
// function-local static that is never destroyed, so names work during static initialisation and
// during shutdown alike.
#include "UObject/NameTypes.h"

namespace
{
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
        const int32 ExactSlot =
            FindSlot(ExactSlots, Chars, Count, Hash, ESearchCase::CaseSensitive);
        if (ExactSlots[ExactSlot] != Empty)
        {
            OutDisplay = ExactSlots[ExactSlot];
            OutComparison = ComparisonOf[OutDisplay];
            return;
        }
        const int32 Index = Entries.Emplace(Count, Chars);
        ExactSlots[ExactSlot] = Index;
        const int32 FoldedSlot = FindSlot(FoldedSlots, Chars, Count, Hash, ESearchCase::IgnoreCase);
        if (FoldedSlots[FoldedSlot] == Empty)
        {
            FoldedSlots[FoldedSlot] = Index;
        }
        ComparisonOf.Add(FoldedSlots[FoldedSlot]);
        if (2 * Entries.Num() > ExactSlots.Num())
        {
            Rehash(2 * ExactSlots.Num());
        }
        OutComparison = ComparisonOf[Index];
        OutDisplay = Index;
    }

    const FString& GetEntry(int32 Index) const { return Entries[Index]; }

private:
    static constexpr int32 Empty = INDEX_NONE;

    FNameTable()
    {
        Rehash(1024);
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
            if (Index == Empty ||
                (Entries[Index].Len() == Count &&
                 (SearchCase == ESearchCase::IgnoreCase
                      ? StringPrivate::EqualsIgnoreCase(*Entries[Index], Chars, Count)
                      : FMemory::Memcmp(*Entries[Index], Chars, Count * sizeof(TCHAR)) == 0)))
            {
                return Slot;
            }
        }
    }

    void Rehash(int32 NumSlots)
    {
        for (TArray<int32>* Slots : {&ExactSlots, &FoldedSlots})
        {
            Slots->Empty(NumSlots);
            Slots->SetNumUninitialized(NumSlots);
            for (int32& Slot : *Slots)
            {
                Slot = Empty;
            }
        }
        for (int32 Index = 0; Index < Entries.Num(); ++Index)
        {
            const FString& Entry = Entries[Index];
            const uint32 Hash = GetTypeHash(Entry);
            ExactSlots[FindSlot(ExactSlots, *Entry, Entry.Len(), Hash,
                                ESearchCase::CaseSensitive)] = Index;
            if (ComparisonOf[Index] == Index)
            {
                FoldedSlots[FindSlot(FoldedSlots, *Entry, Entry.Len(), Hash,
                                     ESearchCase::IgnoreCase)] = Index;
            }
        }
    }

    TArray<FString> Entries;
    /// For each entry, the first entry equal to it ignoring case.
    TArray<int32> ComparisonOf;
    TArray<int32> ExactSlots;
    TArray<int32> FoldedSlots;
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
