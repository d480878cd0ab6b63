// TArray: the engine's dynamic array. Unlike std::vector its layout is fixed as {data, int32 num,
// int32 max} (16 bytes) so that reflection can reach it type-erased through FScriptArray, its sizes
// are int32, and growth beyond the int32 range is a checked failure rather than an overflow.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace ArrayPrivate
{
/// Capacity for at least Needed elements: a first allocation of a few elements takes four (small
/// strings and maps stay small), later ones grow by about 3/8 plus a constant so that appends are
/// amortised O(1) without doubling the memory of large arrays. Fails the check when even the
/// int32 limit cannot hold Needed.
FORCEINLINE int32 GrowCapacity(int64 Needed, int32 Current)
{
    check(Needed >= 0 && Needed <= MAX_int32);
    if (Needed <= Current)
    {
        return Current;
    }
    constexpr int64 FirstGrow = 4;
    if (Current == 0 && Needed <= FirstGrow)
    {
        return FirstGrow;
    }
    const int64 Grown = Needed + 3 * Needed / 8 + 16;
    return static_cast<int32>(Grown > MAX_int32 ? MAX_int32 : Grown);
}

/// Number of bytes for Count elements of ElementSize, checked against the address range.
FORCEINLINE SIZE_T CheckedBytes(int64 Count, SIZE_T ElementSize)
{
    check(Count >= 0 && (ElementSize == 0 || static_cast<uint64>(Count) <= SIZE_MAX / ElementSize));
    return static_cast<SIZE_T>(Count) * ElementSize;
}
} // namespace ArrayPrivate

/// Type-erased array with the same layout as every TArray, used by reflection to work on an array
/// whose element type is known only at run time (by size and alignment).
class FScriptArray
{
    // Every TArray is an FScriptArray underneath (a private base holding all its data).
    template <typename>
    friend class TArray;

public:
    FScriptArray() = default;
    FScriptArray(const FScriptArray&) = delete;
    FScriptArray& operator=(const FScriptArray&) = delete;
    // Moved-from and empty arrays (the many strings handed over by move) own no memory: the
    // test spares them a call into the allocator.
    ~FScriptArray()
    {
        if (Data)
        {
            FMemory::Free(Data);
        }
    }

    /// Moves take the memory only: a type-erased array never runs element destructors.
    FScriptArray(FScriptArray&& Other) noexcept
        : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
    {
        Other.Data = nullptr;
        Other.ArrayNum = 0;
        Other.ArrayMax = 0;
    }

    FScriptArray& operator=(FScriptArray&& Other) noexcept
    {
        if (this != &Other)
        {
            if (Data)
            {
                FMemory::Free(Data);
            }
            Data = Other.Data;
            ArrayNum = Other.ArrayNum;
            ArrayMax = Other.ArrayMax;
            Other.Data = nullptr;
            Other.ArrayNum = 0;
            Other.ArrayMax = 0;
        }
        return *this;
    }

    void* GetData() { return Data; }
    const void* GetData() const { return Data; }
    int32 Num() const { return ArrayNum; }
    int32 Max() const { return ArrayMax; }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

    /// Adds Count uninitialised elements at the end; returns the index of the first.
    int32 Add(int32 Count, int32 NumBytesPerElement, uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        check(Count >= 0);
        const int32 OldNum = ArrayNum;
        const int64 NewNum = static_cast<int64>(OldNum) + Count;
        if (NewNum > ArrayMax)
        {
            ResizeTo(ArrayPrivate::GrowCapacity(NewNum, ArrayMax), NumBytesPerElement,
                     AlignmentOfElement);
        }
        ArrayNum = static_cast<int32>(NewNum);
        return OldNum;
    }

    /// Adds Count zero-filled elements at the end; returns the index of the first.
    int32 AddZeroed(int32 Count, int32 NumBytesPerElement,
                    uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        const int32 Index = Add(Count, NumBytesPerElement, AlignmentOfElement);
        FMemory::Memzero(static_cast<uint8*>(Data) +
                             static_cast<SIZE_T>(Index) * NumBytesPerElement,
                         static_cast<SIZE_T>(Count) * NumBytesPerElement);
        return Index;
    }

    /// Inserts Count uninitialised elements at Index, moving the later ones up bitwise.
    void Insert(int32 Index, int32 Count, int32 NumBytesPerElement,
                uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        check(Index >= 0 && Index <= ArrayNum && Count >= 0);
        const int32 OldNum = ArrayNum;
        Add(Count, NumBytesPerElement, AlignmentOfElement);
        uint8* Base = static_cast<uint8*>(Data);
        FMemory::Memmove(Base + static_cast<SIZE_T>(Index + Count) * NumBytesPerElement,
                         Base + static_cast<SIZE_T>(Index) * NumBytesPerElement,
                         static_cast<SIZE_T>(OldNum - Index) * NumBytesPerElement);
    }

    /// Removes Count elements at Index (already destroyed by the caller), moving the later ones
    /// down bitwise.
    void Remove(int32 Index, int32 Count, int32 NumBytesPerElement,
                uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
        uint8* Base = static_cast<uint8*>(Data);
        FMemory::Memmove(Base + static_cast<SIZE_T>(Index) * NumBytesPerElement,
                         Base + static_cast<SIZE_T>(Index + Count) * NumBytesPerElement,
                         static_cast<SIZE_T>(ArrayNum - Index - Count) * NumBytesPerElement);
        ArrayNum -= Count;
        (void)AlignmentOfElement;
    }

    /// Forgets all elements (already destroyed by the caller), keeping room for Slack.
    void Empty(int32 Slack, int32 NumBytesPerElement, uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        check(Slack >= 0);
        ArrayNum = 0;
        if (Slack != ArrayMax)
        {
            ResizeTo(Slack, NumBytesPerElement, AlignmentOfElement);
        }
    }

    void Reserve(int32 Count, int32 NumBytesPerElement,
                 uint32 AlignmentOfElement = DEFAULT_ALIGNMENT)
    {
        if (Count > ArrayMax)
        {
            ResizeTo(Count, NumBytesPerElement, AlignmentOfElement);
        }
    }

private:
    void ResizeTo(int32 NewMax, int32 NumBytesPerElement, uint32 AlignmentOfElement)
    {
        Data = FMemory::Realloc(Data, ArrayPrivate::CheckedBytes(NewMax, NumBytesPerElement),
                                AlignmentOfElement);
        ArrayMax = NewMax;
    }

    void* Data = nullptr;
    int32 ArrayNum = 0;
    int32 ArrayMax = 0;
};

template <typename InElementType>
class TArray : private FScriptArray
{
public:
    using ElementType = InElementType;
    using SizeType = int32;

    TArray() = default;

    TArray(std::initializer_list<ElementType> Init)
        : TArray(Init.begin(), static_cast<int32>(Init.size()))
    {
    }

    TArray(const ElementType* Ptr, int32 Count)
    {
        Reserve(Count);
        Append(Ptr, Count);
    }

    TArray(const TArray& Other) : TArray(Other.TypedData(), Other.ArrayNum) {}

    TArray(TArray&& Other) noexcept : FScriptArray(MoveTemp(Other)) {}

    ~TArray() { DestroyRange(0, ArrayNum); }

    TArray& operator=(const TArray& Other)
    {
        if (this != &Other)
        {
            Reset(Other.ArrayNum);
            Append(Other.TypedData(), Other.ArrayNum);
        }
        return *this;
    }

    TArray& operator=(TArray&& Other) noexcept
    {
        if (this != &Other)
        {
            DestroyRange(0, ArrayNum);
            FScriptArray::operator=(MoveTemp(Other));
        }
        return *this;
    }

    TArray& operator=(std::initializer_list<ElementType> Init)
    {
        Reset(static_cast<int32>(Init.size()));
        Append(Init.begin(), static_cast<int32>(Init.size()));
        return *this;
    }

    // ---------------------------------------------------------------------------------------------
    // Size and access

    FORCEINLINE int32 Num() const { return ArrayNum; }
    FORCEINLINE int32 Max() const { return ArrayMax; }
    FORCEINLINE ElementType* GetData() { return TypedData(); }
    FORCEINLINE const ElementType* GetData() const { return TypedData(); }
    static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
    SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }

    FORCEINLINE ElementType& operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return TypedData()[Index];
    }
    FORCEINLINE const ElementType& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return TypedData()[Index];
    }

    ElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    const ElementType& Last(int32 IndexFromTheEnd = 0) const
    {
        return (*this)[ArrayNum - IndexFromTheEnd - 1];
    }
    ElementType& Top() { return Last(); }
    const ElementType& Top() const { return Last(); }

    FORCEINLINE ElementType* begin() { return TypedData(); }
    FORCEINLINE ElementType* end() { return TypedData() + ArrayNum; }
    FORCEINLINE const ElementType* begin() const { return TypedData(); }
    FORCEINLINE const ElementType* end() const { return TypedData() + ArrayNum; }

    // ---------------------------------------------------------------------------------------------
    // Adding

    FORCEINLINE int32 Add(const ElementType& Item) { return Emplace(Item); }
    FORCEINLINE int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }

    template <typename... ArgsType>
    FORCEINLINE int32 Emplace(ArgsType&&... Args)
    {
        const int32 Index = ArrayNum;
        if (ArrayNum == ArrayMax)
        {
            // The argument may live inside this array: build it before the storage moves.
            ElementType Temp(Forward<ArgsType>(Args)...);
            ResizeTo(ArrayPrivate::GrowCapacity(static_cast<int64>(ArrayNum) + 1, ArrayMax));
            ::new (static_cast<void*>(TypedData() + Index)) ElementType(MoveTemp(Temp));
        }
        else
        {
            ::new (static_cast<void*>(TypedData() + Index)) ElementType(Forward<ArgsType>(Args)...);
        }
        ++ArrayNum;
        return Index;
    }

    int32 AddUnique(const ElementType& Item)
    {
        const int32 Index = Find(Item);
        return Index != INDEX_NONE ? Index : Add(Item);
    }

    /// Adds Count value-initialised elements; returns the index of the first.
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 Index = AddUninitialized(Count);
        for (int32 I = Index; I < ArrayNum; ++I)
        {
            ::new (static_cast<void*>(TypedData() + I)) ElementType();
        }
        return Index;
    }
    ElementType& AddDefaulted_GetRef()
    {
        const int32 Index = AddDefaulted(1);
        return TypedData()[Index];
    }

    int32 AddZeroed(int32 Count = 1)
    {
        const int32 Index = AddUninitialized(Count);
        FMemory::Memzero(TypedData() + Index, static_cast<SIZE_T>(Count) * sizeof(ElementType));
        return Index;
    }

    /// Adds Count elements whose memory is left for the caller to construct.
    int32 AddUninitialized(int32 Count = 1)
    {
        check(Count >= 0);
        const int32 Index = ArrayNum;
        const int64 NewNum = static_cast<int64>(ArrayNum) + Count;
        if (NewNum > ArrayMax)
        {
            ResizeTo(ArrayPrivate::GrowCapacity(NewNum, ArrayMax));
        }
        ArrayNum = static_cast<int32>(NewNum);
        return Index;
    }

    void Append(const ElementType* Ptr, int32 Count)
    {
        check(Count >= 0 && (Count == 0 || Ptr != nullptr));
        if (Count == 0)
        {
            return;
        }
        // Not from this array's storage, which the growth below may move.
        check(reinterpret_cast<UPTRINT>(Ptr + Count) <= reinterpret_cast<UPTRINT>(TypedData()) ||
              reinterpret_cast<UPTRINT>(Ptr) >= reinterpret_cast<UPTRINT>(TypedData() + ArrayMax));
        const int32 Index = AddUninitialized(Count);
        if constexpr (std::is_trivially_copyable_v<ElementType>)
        {
            FMemory::Memcpy(TypedData() + Index, Ptr,
                            static_cast<SIZE_T>(Count) * sizeof(ElementType));
        }
        else
        {
            for (int32 I = 0; I < Count; ++I)
            {
                ::new (static_cast<void*>(TypedData() + Index + I)) ElementType(Ptr[I]);
            }
        }
    }

    void Append(const TArray& Source)
    {
        if (&Source == this)
        {
            const TArray Copy(Source);
            Append(Copy.TypedData(), Copy.ArrayNum);
            return;
        }
        Append(Source.TypedData(), Source.ArrayNum);
    }

    void Append(TArray&& Source)
    {
        if (&Source == this)
        {
            // Moving an array into itself can only mean appending a copy of its elements.
            Append(static_cast<const TArray&>(Source));
            return;
        }
        if (ArrayNum == 0)
        {
            *this = MoveTemp(Source);
            return;
        }
        const int32 Index = AddUninitialized(Source.ArrayNum);
        RelocateInto(TypedData() + Index, Source.TypedData(), Source.ArrayNum);
        Source.ArrayNum = 0;
    }

    void Append(std::initializer_list<ElementType> Init)
    {
        Append(Init.begin(), static_cast<int32>(Init.size()));
    }

    TArray& operator+=(const TArray& Other)
    {
        Append(Other);
        return *this;
    }
    TArray& operator+=(TArray&& Other)
    {
        Append(MoveTemp(Other));
        return *this;
    }

    // ---------------------------------------------------------------------------------------------
    // Inserting and removing

    int32 Insert(const ElementType& Item, int32 Index) { return EmplaceAt(Index, Item); }
    int32 Insert(ElementType&& Item, int32 Index) { return EmplaceAt(Index, MoveTemp(Item)); }

    template <typename... ArgsType>
    int32 EmplaceAt(int32 Index, ArgsType&&... Args)
    {
        check(Index >= 0 && Index <= ArrayNum);
        // The arguments may live in this array, whose elements the gap moves.
        ElementType Temp(Forward<ArgsType>(Args)...);
        OpenGap(Index, 1);
        ::new (static_cast<void*>(TypedData() + Index)) ElementType(MoveTemp(Temp));
        return Index;
    }

    int32 Insert(const TArray& Items, int32 Index)
    {
        check(&Items != this && Index >= 0 && Index <= ArrayNum);
        OpenGap(Index, Items.ArrayNum);
        for (int32 I = 0; I < Items.ArrayNum; ++I)
        {
            ::new (static_cast<void*>(TypedData() + Index + I)) ElementType(Items.TypedData()[I]);
        }
        return Index;
    }

    void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
    {
        check(Count >= 0 && Index >= 0 && static_cast<int64>(Index) + Count <= ArrayNum);
        if (Count == 0)
        {
            return;
        }
        DestroyRange(Index, Index + Count);
        const int32 Tail = ArrayNum - Index - Count;
        if constexpr (StandInPrivate::TCanBitwiseRelocate<ElementType>::Value)
        {
            FMemory::Memmove(TypedData() + Index, TypedData() + Index + Count,
                             static_cast<SIZE_T>(Tail) * sizeof(ElementType));
        }
        else
        {
            for (int32 I = 0; I < Tail; ++I)
            {
                ::new (static_cast<void*>(TypedData() + Index + I))
                    ElementType(MoveTemp(TypedData()[Index + Count + I]));
                TypedData()[Index + Count + I].~ElementType();
            }
        }
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSlack();
        }
    }

    /// Removes elements without keeping the order: the last elements fill the gap.
    void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
    {
        check(Count >= 0 && Index >= 0 && static_cast<int64>(Index) + Count <= ArrayNum);
        DestroyRange(Index, Index + Count);
        const int32 Moved = std::min(Count, ArrayNum - Index - Count);
        RelocateInto(TypedData() + Index, TypedData() + ArrayNum - Moved, Moved);
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSlack();
        }
    }

    /// Removes every element equal to Item; returns how many were removed.
    int32 Remove(const ElementType& Item)
    {
        const ElementType Copy(Item); // Item may live in this array
        return RemoveAll([&Copy](const ElementType& Element) { return Element == Copy; });
    }

    int32 RemoveSingle(const ElementType& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAt(Index);
        return 1;
    }

    template <typename Predicate>
    int32 RemoveAll(Predicate Pred)
    {
        int32 Write = 0;
        for (int32 Read = 0; Read < ArrayNum; ++Read)
        {
            if (!Pred(TypedData()[Read]))
            {
                if (Write != Read)
                {
                    TypedData()[Write] = MoveTemp(TypedData()[Read]);
                }
                ++Write;
            }
        }
        const int32 Removed = ArrayNum - Write;
        DestroyRange(Write, ArrayNum);
        ArrayNum = Write;
        return Removed;
    }

    /// Destroys all elements and keeps room for Slack elements (freeing the memory for 0).
    void Empty(int32 Slack = 0)
    {
        check(Slack >= 0);
        DestroyRange(0, ArrayNum);
        ArrayNum = 0;
        if (Slack != ArrayMax)
        {
            ResizeTo(Slack);
        }
    }

    /// Destroys all elements and keeps the memory, growing it to NewSize if needed.
    void Reset(int32 NewSize = 0)
    {
        DestroyRange(0, ArrayNum);
        ArrayNum = 0;
        Reserve(NewSize);
    }

    void Reserve(int32 Number)
    {
        check(Number >= 0);
        if (Number > ArrayMax)
        {
            ResizeTo(Number);
        }
    }

    void Shrink()
    {
        if (ArrayMax != ArrayNum)
        {
            ResizeTo(ArrayNum);
        }
    }

    void SetNum(int32 NewNum, bool bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddDefaulted(NewNum - ArrayNum);
        }
        else if (NewNum < ArrayNum)
        {
            RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
        }
    }

    void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddZeroed(NewNum - ArrayNum);
        }
        else
        {
            SetNum(NewNum, bAllowShrinking);
        }
    }

    /// Sets the count without constructing new elements (destroying removed ones).
    void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
    {
        check(NewNum >= 0);
        if (NewNum > ArrayNum)
        {
            AddUninitialized(NewNum - ArrayNum);
        }
        else
        {
            SetNum(NewNum, bAllowShrinking);
        }
    }

    ElementType Pop(bool bAllowShrinking = true)
    {
        ElementType Result = MoveTemp(Last());
        RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
        return Result;
    }

    void Push(const ElementType& Item) { Add(Item); }
    void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

    // ---------------------------------------------------------------------------------------------
    // Searching

    int32 Find(const ElementType& Item) const
    {
        for (int32 I = 0; I < ArrayNum; ++I)
        {
            if (TypedData()[I] == Item)
            {
                return I;
            }
        }
        return INDEX_NONE;
    }

    bool Find(const ElementType& Item, int32& Index) const
    {
        Index = Find(Item);
        return Index != INDEX_NONE;
    }

    int32 FindLast(const ElementType& Item) const
    {
        for (int32 I = ArrayNum - 1; I >= 0; --I)
        {
            if (TypedData()[I] == Item)
            {
                return I;
            }
        }
        return INDEX_NONE;
    }

    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const
    {
        for (int32 I = 0; I < ArrayNum; ++I)
        {
            if (TypedData()[I] == Key)
            {
                return I;
            }
        }
        return INDEX_NONE;
    }

    template <typename Predicate>
    int32 IndexOfByPredicate(Predicate Pred) const
    {
        for (int32 I = 0; I < ArrayNum; ++I)
        {
            if (Pred(TypedData()[I]))
            {
                return I;
            }
        }
        return INDEX_NONE;
    }

    template <typename Predicate>
    ElementType* FindByPredicate(Predicate Pred)
    {
        const int32 Index = IndexOfByPredicate(Pred);
        return Index == INDEX_NONE ? nullptr : TypedData() + Index;
    }

    template <typename Predicate>
    const ElementType* FindByPredicate(Predicate Pred) const
    {
        const int32 Index = IndexOfByPredicate(Pred);
        return Index == INDEX_NONE ? nullptr : TypedData() + Index;
    }

    bool Contains(const ElementType& Item) const { return Find(Item) != INDEX_NONE; }

    template <typename Predicate>
    bool ContainsByPredicate(Predicate Pred) const
    {
        return IndexOfByPredicate(Pred) != INDEX_NONE;
    }

    // ---------------------------------------------------------------------------------------------
    // Ordering and comparison

    void Sort() { std::sort(begin(), end()); }

    template <typename Predicate>
    void Sort(Predicate Pred)
    {
        std::sort(begin(), end(), Pred);
    }

    template <typename Predicate>
    void StableSort(Predicate Pred)
    {
        std::stable_sort(begin(), end(), Pred);
    }

    bool operator==(const TArray& Other) const
    {
        if (ArrayNum != Other.ArrayNum)
        {
            return false;
        }
        for (int32 I = 0; I < ArrayNum; ++I)
        {
            if (!(TypedData()[I] == Other.TypedData()[I]))
            {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const TArray& Other) const { return !(*this == Other); }

private:
    void DestroyRange(int32 From, int32 To)
    {
        if constexpr (!std::is_trivially_destructible_v<ElementType>)
        {
            for (int32 I = From; I < To; ++I)
            {
                TypedData()[I].~ElementType();
            }
        }
    }

    /// Moves Count live elements from Src to uninitialised Dest (the ranges do not overlap), ending
    /// the lifetime of the sources.
    static void RelocateInto(ElementType* Dest, ElementType* Src, int32 Count)
    {
        if constexpr (StandInPrivate::TCanBitwiseRelocate<ElementType>::Value)
        {
            FMemory::Memcpy(Dest, Src, static_cast<SIZE_T>(Count) * sizeof(ElementType));
        }
        else
        {
            for (int32 I = 0; I < Count; ++I)
            {
                ::new (static_cast<void*>(Dest + I)) ElementType(MoveTemp(Src[I]));
                Src[I].~ElementType();
            }
        }
    }

    void ResizeTo(int32 NewMax)
    {
        check(NewMax >= ArrayNum);
        // The element's own alignment: text and pointer arrays then take the allocator's exact
        // small size classes instead of being rounded up to 16 bytes.
        constexpr uint32 Alignment = static_cast<uint32>(alignof(ElementType));
        if constexpr (StandInPrivate::TCanBitwiseRelocate<ElementType>::Value)
        {
            FScriptArray::ResizeTo(NewMax, static_cast<int32>(sizeof(ElementType)), Alignment);
        }
        else
        {
            const SIZE_T Bytes = ArrayPrivate::CheckedBytes(NewMax, sizeof(ElementType));
            ElementType* NewData =
                NewMax ? static_cast<ElementType*>(FMemory::Malloc(Bytes, Alignment)) : nullptr;
            RelocateInto(NewData, TypedData(), ArrayNum);
            FMemory::Free(FScriptArray::Data);
            FScriptArray::Data = NewData;
            ArrayMax = NewMax;
        }
    }

    /// Makes room for Count uninitialised elements at Index.
    void OpenGap(int32 Index, int32 Count)
    {
        const int32 OldNum = ArrayNum;
        AddUninitialized(Count);
        if constexpr (StandInPrivate::TCanBitwiseRelocate<ElementType>::Value)
        {
            FMemory::Memmove(TypedData() + Index + Count, TypedData() + Index,
                             static_cast<SIZE_T>(OldNum - Index) * sizeof(ElementType));
        }
        else
        {
            for (int32 I = OldNum - 1; I >= Index; --I)
            {
                ::new (static_cast<void*>(TypedData() + I + Count))
                    ElementType(MoveTemp(TypedData()[I]));
                TypedData()[I].~ElementType();
            }
        }
    }

    /// Gives memory back once less than a quarter of a sizeable allocation is used.
    void ShrinkIfSlack()
    {
        if (ArrayMax > 64 && ArrayNum < ArrayMax / 4)
        {
            ResizeTo(ArrayNum + ArrayNum / 2);
        }
    }

    /// The base's storage as elements; the data members all live in FScriptArray, so that a TArray
    /// is exactly an FScriptArray to reflection.
    FORCEINLINE ElementType* TypedData() const
    {
        return static_cast<ElementType*>(FScriptArray::Data);
    }

#if STANDIN_EXTRAS
public:
    FORCEINLINE bool IsEmpty() const
    {
        return ArrayNum == 0;
    }

    // The index first: the addition may move the elements, and the data pointer of a subscript
    // is read before its index is computed.
    template <typename... ArgsType>
    ElementType& Emplace_GetRef(ArgsType&&... Args)
    {
        const int32 Index = Emplace(Forward<ArgsType>(Args)...);
        return TypedData()[Index];
    }
    ElementType& Add_GetRef(const ElementType& Item)
    {
        return Emplace_GetRef(Item);
    }
    ElementType& Add_GetRef(ElementType&& Item)
    {
        return Emplace_GetRef(MoveTemp(Item));
    }
#endif
};

template <typename T>
struct StandInPrivate::TCanBitwiseRelocate<TArray<T>>
{
    static constexpr bool Value = true;
};

template <typename T>
uint32 GetTypeHash(const TArray<T>& Array)
{
    uint32 Hash = 0;
    for (const T& Element : Array)
    {
        Hash = HashCombine(Hash, GetTypeHash(Element));
    }
    return Hash;
}

static_assert(sizeof(TArray<int32>) == 16, "TArray must be {data, int32 num, int32 max}");
// Standard layout with all data in the base makes a TArray and its FScriptArray one object.
static_assert(std::is_standard_layout_v<TArray<int32>>, "a TArray is its FScriptArray");
