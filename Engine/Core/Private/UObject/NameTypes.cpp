// The name table: entries in order of addition, found through an open-addressed index of entry
// numbers keyed by the case-folded hash. It lives in a function-local static that is never
// destroyed, so names work during static initialisation and during shutdown alike.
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

    int32 FindOrAdd(const TCHAR* Chars, int32 Count)
    {
        if (Count == 0)
        {
            return NAME_None;
        }
        const uint32 Hash = StringPrivate::HashIgnoreCase(Chars, Count);
        int32 Slot = FindSlot(Chars, Count, Hash);
        if (Slots[Slot] != Empty)
        {
            return Slots[Slot];
        }
        const int32 Index = Entries.Emplace(Count, Chars);
        Slots[Slot] = Index;
        if (2 * Entries.Num() > Slots.Num())
        {
            Rehash(2 * Slots.Num());
        }
        return Index;
    }

    const FString& GetEntry(int32 Index) const { return Entries[Index]; }

private:
    static constexpr int32 Empty = INDEX_NONE;

    FNameTable()
    {
        Rehash(1024);
        FindOrAdd(TEXT("None"), 4);
    }

    /// The slot holding the name, or the empty slot where it would go.
    int32 FindSlot(const TCHAR* Chars, int32 Count, uint32 Hash) const
    {
        const int32 Mask = Slots.Num() - 1;
        for (int32 Slot = static_cast<int32>(Hash) & Mask;; Slot = (Slot + 1) & Mask)
        {
            const int32 Index = Slots[Slot];
            if (Index == Empty || (Entries[Index].Len() == Count &&
                                   StringPrivate::EqualsIgnoreCase(*Entries[Index], Chars, Count)))
            {
                return Slot;
            }
        }
    }

    void Rehash(int32 NumSlots)
    {
        Slots.Empty(NumSlots);
        Slots.SetNumUninitialized(NumSlots);
        for (int32& Slot : Slots)
        {
            Slot = Empty;
        }
        for (int32 Index = 0; Index < Entries.Num(); ++Index)
        {
            const FString& Entry = Entries[Index];
            Slots[FindSlot(*Entry, Entry.Len(), GetTypeHash(Entry))] = Index;
        }
    }

    TArray<FString> Entries;
    TArray<int32> Slots;
};
} // namespace

FName::FName(const TCHAR* Name)
    : Index(Name ? FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name)) : NAME_None)
{
}

FName::FName(const FString& Name) : Index(FNameTable::Get().FindOrAdd(*Name, Name.Len())) {}

FString FName::ToString() const
{
    return FNameTable::Get().GetEntry(Index);
}

void FName::ToString(FString& Out) const
{
    Out = FNameTable::Get().GetEntry(Index);
}
