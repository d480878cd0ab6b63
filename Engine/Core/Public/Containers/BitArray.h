// TBitArray: a packed array of bits with int32 indices. Unlike std::vector<bool> it keeps its first
// 128 bits inside the object, so the allocation flags of small sparse arrays, sets and maps cost no
// allocation, and it holds no pointer into itself, so containers holding it grow with realloc.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"

/// How many 32-bit words a bit array keeps inside itself before it allocates.
struct FDefaultBitArrayAllocator
{
    static constexpr int32 NumInlineWords = 4;
};

/// One bit of a TBitArray, so that `Flags[Index] = true` reads as it would for a bool array.
class FBitReference
{
public:
    FBitReference(uint32& InWord, uint32 InMask) : Word(InWord), Mask(InMask) {}

    FORCEINLINE operator bool() const { return (Word & Mask) != 0; }
    FORCEINLINE void operator=(bool bValue) { Word = bValue ? (Word | Mask) : (Word & ~Mask); }

private:
    uint32& Word;
    uint32 Mask;
};

template <typename Allocator = FDefaultBitArrayAllocator>
class TBitArray
{
    static constexpr int32 NumInlineWords = Allocator::NumInlineWords;
    static constexpr int32 NumInlineBits = NumInlineWords * 32;

public:
    TBitArray() = default;
    TBitArray(const TBitArray& Other) { *this = Other; }
    TBitArray(TBitArray&& Other) noexcept { TakeFrom(Other); }
    ~TBitArray() { FreeHeap(); }

    TBitArray& operator=(const TBitArray& Other)
    {
        if (this != &Other)
        {
            NumBits = 0;
            Reserve(Other.NumBits);
            FMemory::Memcpy(GetWords(), Other.GetWords(),
                            NumWordsFor(Other.NumBits) * sizeof(uint32));
            NumBits = Other.NumBits;
        }
        return *this;
    }

    TBitArray& operator=(TBitArray&& Other) noexcept
    {
        if (this != &Other)
        {
            FreeHeap();
            TakeFrom(Other);
        }
        return *this;
    }

    FORCEINLINE int32 Num() const { return NumBits; }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < NumBits; }

    FORCEINLINE bool operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return (GetWords()[Index >> 5] >> (Index & 31)) & 1u;
    }

    FORCEINLINE FBitReference operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return FBitReference(GetWords()[Index >> 5], 1u << (Index & 31));
    }

    /// Appends one bit; returns its index.
    FORCEINLINE int32 Add(bool bValue)
    {
        const int32 Index = NumBits;
        if (Index == MaxBits)
        {
            ResizeTo(ArrayPrivate::GrowCapacity(static_cast<int64>(Index) + 1, MaxBits));
        }
        uint32& Word = GetWords()[Index >> 5];
        if ((Index & 31) == 0)
        {
            // A word is cleared when first used, so bits past Num() are always zero.
            Word = 0;
        }
        Word |= static_cast<uint32>(bValue) << (Index & 31);
        ++NumBits;
        return Index;
    }

    /// Removes every bit, keeping room for ExpectedNumBits (inline when they fit).
    void Empty(int32 ExpectedNumBits = 0)
    {
        check(ExpectedNumBits >= 0);
        NumBits = 0;
        ResizeTo(ExpectedNumBits);
    }

    /// Removes every bit, keeping the memory.
    void Reset() { NumBits = 0; }

    void Reserve(int32 Number)
    {
        check(Number >= 0);
        if (Number > MaxBits)
        {
            ResizeTo(Number);
        }
    }

    int32 CountSetBits() const
    {
        int32 Count = 0;
        const uint32* Words = GetWords();
        for (int32 WordIndex = 0; WordIndex < NumWordsFor(NumBits); ++WordIndex)
        {
            Count += __builtin_popcount(Words[WordIndex]);
        }
        return Count;
    }

    /// Index of the first set bit at or after StartIndex, or Num() when there is none.
    FORCEINLINE int32 FindNextSetBit(int32 StartIndex) const
    {
        check(StartIndex >= 0);
        const int32 NumWords = NumWordsFor(NumBits);
        int32 WordIndex = StartIndex >> 5;
        if (WordIndex >= NumWords)
        {
            return NumBits;
        }
        const uint32* Words = GetWords();
        uint32 Word = Words[WordIndex] & (~0u << (StartIndex & 31));
        while (Word == 0)
        {
            if (++WordIndex == NumWords)
            {
                return NumBits;
            }
            Word = Words[WordIndex];
        }
        return WordIndex * 32 + __builtin_ctz(Word);
    }

private:
    static constexpr int32 NumWordsFor(int32 Bits)
    {
        return static_cast<int32>((Bits + 31ll) / 32);
    }

    FORCEINLINE bool IsOnHeap() const { return MaxBits > NumInlineBits; }
    FORCEINLINE uint32* GetWords() { return IsOnHeap() ? HeapWords : InlineWords; }
    FORCEINLINE const uint32* GetWords() const { return IsOnHeap() ? HeapWords : InlineWords; }

    void FreeHeap()
    {
        if (IsOnHeap())
        {
            FMemory::Free(HeapWords);
        }
    }

    void TakeFrom(TBitArray& Other)
    {
        if (Other.IsOnHeap())
        {
            HeapWords = Other.HeapWords;
        }
        else
        {
            FMemory::Memcpy(InlineWords, Other.InlineWords, sizeof(InlineWords));
        }
        NumBits = Other.NumBits;
        MaxBits = Other.MaxBits;
        Other.NumBits = 0;
        Other.MaxBits = NumInlineBits;
    }

    /// Moves the bits to room for at least NewMaxBits (not fewer than Num()), inline when they fit.
    void ResizeTo(int32 NewMaxBits)
    {
        check(NewMaxBits >= NumBits);
        const SIZE_T UsedBytes = NumWordsFor(NumBits) * sizeof(uint32);
        if (NewMaxBits <= NumInlineBits)
        {
            if (IsOnHeap())
            {
                uint32* Old = HeapWords;
                FMemory::Memcpy(InlineWords, Old, UsedBytes);
                FMemory::Free(Old);
                MaxBits = NumInlineBits;
            }
            return;
        }
        const int32 NewNumWords = NumWordsFor(NewMaxBits);
        const SIZE_T NewBytes = static_cast<SIZE_T>(NewNumWords) * sizeof(uint32);
        if (IsOnHeap())
        {
            HeapWords = static_cast<uint32*>(FMemory::Realloc(HeapWords, NewBytes));
        }
        else
        {
            uint32* New = static_cast<uint32*>(FMemory::Malloc(NewBytes));
            FMemory::Memcpy(New, InlineWords, UsedBytes);
            HeapWords = New;
        }
        const int64 WordBits = static_cast<int64>(NewNumWords) * 32;
        MaxBits = static_cast<int32>(WordBits > MAX_int32 ? MAX_int32 : WordBits);
    }

    union
    {
        uint32 InlineWords[NumInlineWords] = {};
        uint32* HeapWords;
    };
    int32 NumBits = 0;
    /// Capacity in bits; more than the inline capacity exactly when the words are on the heap.
    int32 MaxBits = NumInlineBits;
};

template <typename Allocator>
struct StandInPrivate::TCanBitwiseRelocate<TBitArray<Allocator>>
{
    static constexpr bool Value = true;
};
