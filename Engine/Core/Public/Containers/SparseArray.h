// TSparseArray: an array whose removals leave holes. Unlike TArray an element keeps its index for
// life; freed slots form a free list whose most recently freed slot is the next one filled, and
// iteration visits the allocated slots in index order. FScriptSparseArray is the same structure
// with the element size and alignment given at run time; TSparseArray is a typed view of it.
#pragma once

#include "Containers/Array.h"
#include "Containers/BitArray.h"
#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"

#include <new>
#include <type_traits>

/// A slot reserved by AddUninitialized: its index and its memory, where the caller constructs.
struct FSparseArrayAllocationInfo
{
    int32 Index;
    void* Pointer;
};

/// Size and alignment of one slot. A free slot holds the free list's next index in its first
/// bytes, so a slot is at least an int32.
struct FScriptSparseArrayLayout
{
    int32 Alignment;
    int32 Size;
};

namespace SparseArrayPrivate
{
constexpr int32 AlignUp(int32 Value, int32 Alignment)
{
    return (Value + Alignment - 1) & ~(Alignment - 1);
}

/// Moves one live element from Src to uninitialised Dest, ending the life of the source. Null
/// where a plain memory copy does (bitwise relocatable elements).
using FRelocateFn = void (*)(void* Dest, void* Src);
} // namespace SparseArrayPrivate

/// Type-erased sparse array. It never constructs or destroys elements: its caller constructs into
/// the slots it hands out and destroys elements before removing them, emptying or destroying it.
class FScriptSparseArray
{
public:
    static constexpr FScriptSparseArrayLayout GetScriptLayout(int32 ElementSize,
                                                              int32 ElementAlignment)
    {
        const int32 Alignment = ElementAlignment > static_cast<int32>(alignof(int32))
                                    ? ElementAlignment
                                    : alignof(int32);
        const int32 Size =
            ElementSize > static_cast<int32>(sizeof(int32)) ? ElementSize : sizeof(int32);
        return {Alignment, SparseArrayPrivate::AlignUp(Size, Alignment)};
    }

    FScriptSparseArray() = default;
    FScriptSparseArray(const FScriptSparseArray&) = delete;
    FScriptSparseArray& operator=(const FScriptSparseArray&) = delete;
    FScriptSparseArray(FScriptSparseArray&& Other) noexcept
        : Data(MoveTemp(Other.Data)),
          AllocationFlags(MoveTemp(Other.AllocationFlags)),
          FirstFreeIndex(Other.FirstFreeIndex),
          NumFreeIndices(Other.NumFreeIndices)
    {
        Other.FirstFreeIndex = INDEX_NONE;
        Other.NumFreeIndices = 0;
    }
    FScriptSparseArray& operator=(FScriptSparseArray&& Other) noexcept
    {
        if (this != &Other)
        {
            Data = MoveTemp(Other.Data);
            AllocationFlags = MoveTemp(Other.AllocationFlags);
            FirstFreeIndex = Other.FirstFreeIndex;
            NumFreeIndices = Other.NumFreeIndices;
            Other.FirstFreeIndex = INDEX_NONE;
            Other.NumFreeIndices = 0;
        }
        return *this;
    }

    FORCEINLINE int32 Num() const { return Data.Num() - NumFreeIndices; }
    FORCEINLINE bool IsEmpty() const { return Num() == 0; }
    /// One past the highest slot in use or free; slots below it are allocated or on the free list.
    FORCEINLINE int32 GetMaxIndex() const { return Data.Num(); }
    FORCEINLINE bool IsValidIndex(int32 Index) const
    {
        return AllocationFlags.IsValidIndex(Index) && AllocationFlags[Index];
    }
    FORCEINLINE const TBitArray<>& GetAllocationFlags() const { return AllocationFlags; }

    /// Memory of slot Index (unchecked; allocated or not).
    FORCEINLINE void* GetData(int32 Index, const FScriptSparseArrayLayout& Layout)
    {
        return static_cast<uint8*>(Data.GetData()) + static_cast<SIZE_T>(Index) * Layout.Size;
    }
    FORCEINLINE const void* GetData(int32 Index, const FScriptSparseArrayLayout& Layout) const
    {
        return static_cast<const uint8*>(Data.GetData()) + static_cast<SIZE_T>(Index) * Layout.Size;
    }

    /// Index of the first allocated slot at or after Index, or GetMaxIndex() when there is none.
    FORCEINLINE int32 FindNextAllocated(int32 Index) const
    {
        return AllocationFlags.FindNextSetBit(Index);
    }

    /// True when the next AddUninitialized moves the storage (no free slot and no spare room).
    FORCEINLINE bool WouldReallocateOnAdd() const
    {
        return NumFreeIndices == 0 && Data.Num() == Data.Max();
    }

    /// True when Address lies in this array's storage.
    bool ContainsAddress(const void* Address, const FScriptSparseArrayLayout& Layout) const
    {
        const UPTRINT Begin = reinterpret_cast<UPTRINT>(Data.GetData());
        const UPTRINT Value = reinterpret_cast<UPTRINT>(Address);
        return Value >= Begin && Value < Begin + static_cast<UPTRINT>(Data.Max()) * Layout.Size;
    }

    /// Reserves the most recently freed slot, or a new one at the end, and returns its index.
    /// Relocate moves live elements when the storage grows (see FRelocateFn).
    FORCEINLINE int32 AddUninitialized(const FScriptSparseArrayLayout& Layout,
                                       SparseArrayPrivate::FRelocateFn Relocate = nullptr)
    {
        if (NumFreeIndices > 0)
        {
            const int32 Index = FirstFreeIndex;
            FirstFreeIndex = NextFreeIndex(Index, Layout);
            --NumFreeIndices;
            AllocationFlags[Index] = true;
            return Index;
        }
        if (Data.Num() == Data.Max())
        {
            GrowSlots(ArrayPrivate::GrowCapacity(static_cast<int64>(Data.Num()) + 1, Data.Max()),
                      Layout, Relocate);
        }
        AllocationFlags.Add(true);
        return Data.Add(1, Layout.Size, static_cast<uint32>(Layout.Alignment));
    }

    /// Frees Count allocated slots from Index on, whose elements are already destroyed. The last
    /// one freed is the first one the next additions take.
    void RemoveAtUninitialized(const FScriptSparseArrayLayout& Layout, int32 Index, int32 Count = 1)
    {
        check(Count >= 0 && Index >= 0 && Count <= GetMaxIndex() - Index);
        for (int32 Slot = Index; Slot < Index + Count; ++Slot)
        {
            check(AllocationFlags[Slot]);
            NextFreeIndex(Slot, Layout) = FirstFreeIndex;
            FirstFreeIndex = Slot;
            ++NumFreeIndices;
            AllocationFlags[Slot] = false;
        }
    }

    /// Forgets every slot (elements already destroyed), keeping room for Slack elements.
    void Empty(int32 Slack, const FScriptSparseArrayLayout& Layout)
    {
        Data.Empty(Slack, Layout.Size, static_cast<uint32>(Layout.Alignment));
        AllocationFlags.Empty(Slack);
        FirstFreeIndex = INDEX_NONE;
        NumFreeIndices = 0;
    }

    /// Forgets every slot (elements already destroyed), keeping the memory.
    void Reset(const FScriptSparseArrayLayout& Layout)
    {
        Data.Empty(Data.Max(), Layout.Size, static_cast<uint32>(Layout.Alignment));
        AllocationFlags.Reset();
        FirstFreeIndex = INDEX_NONE;
        NumFreeIndices = 0;
    }

    void Reserve(int32 ExpectedNumElements, const FScriptSparseArrayLayout& Layout,
                 SparseArrayPrivate::FRelocateFn Relocate = nullptr)
    {
        check(ExpectedNumElements >= 0);
        if (ExpectedNumElements > Data.Max())
        {
            GrowSlots(ExpectedNumElements, Layout, Relocate);
        }
        AllocationFlags.Reserve(ExpectedNumElements);
    }

    /// Makes this array a copy of Other's slots, byte for byte, with the same holes and free list.
    /// Its own elements must already be destroyed; elements that are not trivially copyable are
    /// then copy-constructed over their slots by the caller.
    void CopyBytesFrom(const FScriptSparseArray& Other, const FScriptSparseArrayLayout& Layout)
    {
        const int32 NumSlots = Other.Data.Num();
        Data.Empty(NumSlots, Layout.Size, static_cast<uint32>(Layout.Alignment));
        Data.Add(NumSlots, Layout.Size, static_cast<uint32>(Layout.Alignment));
        FMemory::Memcpy(Data.GetData(), Other.Data.GetData(),
                        static_cast<SIZE_T>(NumSlots) * Layout.Size);
        AllocationFlags = Other.AllocationFlags;
        FirstFreeIndex = Other.FirstFreeIndex;
        NumFreeIndices = Other.NumFreeIndices;
    }

    /// Checks the bookkeeping: the flags cover every slot, the free count matches the clear flags,
    /// and the free list visits exactly the free slots once each.
    bool Validate(const FScriptSparseArrayLayout& Layout) const
    {
        if (AllocationFlags.Num() != Data.Num() || NumFreeIndices < 0 ||
            Data.Num() - AllocationFlags.CountSetBits() != NumFreeIndices)
        {
            return false;
        }
        // Following NumFreeIndices links through free slots and arriving at the end proves there
        // is no cycle, so every free slot was visited once.
        int32 Index = FirstFreeIndex;
        for (int32 Step = 0; Step < NumFreeIndices; ++Step)
        {
            if (!AllocationFlags.IsValidIndex(Index) || AllocationFlags[Index])
            {
                return false;
            }
            Index = NextFreeIndex(Index, Layout);
        }
        return Index == INDEX_NONE;
    }

private:
    FORCEINLINE int32& NextFreeIndex(int32 Index, const FScriptSparseArrayLayout& Layout)
    {
        return *static_cast<int32*>(GetData(Index, Layout));
    }
    FORCEINLINE int32 NextFreeIndex(int32 Index, const FScriptSparseArrayLayout& Layout) const
    {
        return *static_cast<const int32*>(GetData(Index, Layout));
    }

    void GrowSlots(int32 NewMax, const FScriptSparseArrayLayout& Layout,
                   SparseArrayPrivate::FRelocateFn Relocate)
    {
        const uint32 Alignment = static_cast<uint32>(Layout.Alignment);
        if (!Relocate)
        {
            Data.Reserve(NewMax, Layout.Size, Alignment);
            return;
        }
        FScriptArray NewData;
        NewData.Reserve(NewMax, Layout.Size, Alignment);
        NewData.Add(Data.Num(), Layout.Size, Alignment);
        for (int32 Index = 0; Index < Data.Num(); ++Index)
        {
            void* Dest =
                static_cast<uint8*>(NewData.GetData()) + static_cast<SIZE_T>(Index) * Layout.Size;
            if (AllocationFlags[Index])
            {
                Relocate(Dest, GetData(Index, Layout));
            }
            else
            {
                FMemory::Memcpy(Dest, GetData(Index, Layout), sizeof(int32));
            }
        }
        Data = MoveTemp(NewData);
    }

    FScriptArray Data;
    TBitArray<> AllocationFlags;
    int32 FirstFreeIndex = INDEX_NONE;
    int32 NumFreeIndices = 0;
};

/// Typed sparse array over an FScriptSparseArray, which is all it holds. Its typed operations are
/// also offered as static functions on a bare FScriptSparseArray of ElementType, for TSet, whose
/// element array lives inside its FScriptSet.
template <typename InElementType>
class TSparseArray
{
public:
    using ElementType = InElementType;

    static constexpr FScriptSparseArrayLayout Layout =
        FScriptSparseArray::GetScriptLayout(sizeof(ElementType), alignof(ElementType));

    TSparseArray() = default;
    TSparseArray(const TSparseArray& Other) { CopyElements(Core, Other.Core); }
    TSparseArray(TSparseArray&& Other) noexcept = default;
    ~TSparseArray() { DestroyElements(Core); }

    TSparseArray& operator=(const TSparseArray& Other)
    {
        if (this != &Other)
        {
            DestroyElements(Core);
            CopyElements(Core, Other.Core);
        }
        return *this;
    }

    TSparseArray& operator=(TSparseArray&& Other) noexcept
    {
        if (this != &Other)
        {
            DestroyElements(Core);
            Core = MoveTemp(Other.Core);
        }
        return *this;
    }

    // ---------------------------------------------------------------------------------------------
    // Size and access

    FORCEINLINE int32 Num() const { return Core.Num(); }
    FORCEINLINE int32 GetMaxIndex() const { return Core.GetMaxIndex(); }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Core.IsValidIndex(Index); }
    /// Whether slot Index (which must be below GetMaxIndex()) holds an element.
    FORCEINLINE bool IsAllocated(int32 Index) const { return Core.GetAllocationFlags()[Index]; }

    FORCEINLINE ElementType& operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return ElementAt(Core, Index);
    }
    FORCEINLINE const ElementType& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return ElementAt(Core, Index);
    }

    // ---------------------------------------------------------------------------------------------
    // Adding and removing

    /// Reserves a slot (the most recently freed one first) for the caller to construct in.
    FORCEINLINE FSparseArrayAllocationInfo AddUninitialized()
    {
        const int32 Index = Core.AddUninitialized(Layout, RelocateFn);
        return {Index, Core.GetData(Index, Layout)};
    }

    FORCEINLINE int32 Add(const ElementType& Element) { return EmplaceElement(Core, Element); }
    FORCEINLINE int32 Add(ElementType&& Element) { return EmplaceElement(Core, MoveTemp(Element)); }

    template <typename... ArgsType>
    FORCEINLINE int32 Emplace(ArgsType&&... Args)
    {
        return EmplaceElement(Core, Forward<ArgsType>(Args)...);
    }

    /// Destroys the Count elements from Index on (all must be allocated) and frees their slots.
    void RemoveAt(int32 Index, int32 Count = 1) { RemoveElements(Core, Index, Count); }

    /// Destroys every element and keeps room for ExpectedNumElements.
    void Empty(int32 ExpectedNumElements = 0)
    {
        DestroyElements(Core);
        Core.Empty(ExpectedNumElements, Layout);
    }

    /// Destroys every element and keeps the memory.
    void Reset()
    {
        DestroyElements(Core);
        Core.Reset(Layout);
    }

    void Reserve(int32 ExpectedNumElements) { Reserve(Core, ExpectedNumElements); }

    /// Checks the free list and counts; for tests, after mutations.
    bool Validate() const { return Core.Validate(Layout); }

    // ---------------------------------------------------------------------------------------------
    // Iteration in slot order, skipping free slots

    template <bool bConst>
    class TBaseIterator
    {
        using ArrayType = std::conditional_t<bConst, const FScriptSparseArray, FScriptSparseArray>;
        using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

    public:
        TBaseIterator(ArrayType& InArray, int32 StartIndex)
            : Array(&InArray), Index(InArray.FindNextAllocated(StartIndex))
        {
        }

        FORCEINLINE TBaseIterator& operator++()
        {
            Index = Array->FindNextAllocated(Index + 1);
            return *this;
        }
        FORCEINLINE explicit operator bool() const { return Index < Array->GetMaxIndex(); }
        FORCEINLINE int32 GetIndex() const { return Index; }
        FORCEINLINE ItElementType& operator*() const { return ElementAt(*Array, Index); }
        FORCEINLINE ItElementType* operator->() const { return &ElementAt(*Array, Index); }
        FORCEINLINE bool operator==(const TBaseIterator& Other) const
        {
            return Index == Other.Index && Array == Other.Array;
        }
        FORCEINLINE bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }

    protected:
        ArrayType* Array;
        int32 Index;
    };

    class TIterator : public TBaseIterator<false>
    {
    public:
        explicit TIterator(TSparseArray& InArray) : TBaseIterator<false>(InArray.Core, 0) {}

        /// Removes the current element; the next ++ moves on to the one after it.
        void RemoveCurrent() { RemoveElements(*this->Array, this->Index, 1); }
    };

    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(*this); }
    TConstIterator CreateConstIterator() const { return TConstIterator(Core, 0); }

    TBaseIterator<false> begin() { return TBaseIterator<false>(Core, 0); }
    TBaseIterator<false> end() { return TBaseIterator<false>(Core, GetMaxIndex()); }
    TConstIterator begin() const { return TConstIterator(Core, 0); }
    TConstIterator end() const { return TConstIterator(Core, GetMaxIndex()); }

    // ---------------------------------------------------------------------------------------------
    // The typed operations on a bare FScriptSparseArray of ElementType

    /// The element in slot Index, which must be allocated (unchecked).
    static FORCEINLINE ElementType& ElementAt(FScriptSparseArray& Array, int32 Index)
    {
        return *static_cast<ElementType*>(Array.GetData(Index, Layout));
    }
    static FORCEINLINE const ElementType& ElementAt(const FScriptSparseArray& Array, int32 Index)
    {
        return *static_cast<const ElementType*>(Array.GetData(Index, Layout));
    }

    /// Constructs an element in the slot the next addition takes; returns its index.
    template <typename... ArgsType>
    static FORCEINLINE int32 EmplaceElement(FScriptSparseArray& Array, ArgsType&&... Args)
    {
        if (Array.WouldReallocateOnAdd())
        {
            // The arguments may live in this array: build the element before the storage moves.
            ElementType Temp(Forward<ArgsType>(Args)...);
            const int32 Index = Array.AddUninitialized(Layout, RelocateFn);
            ::new (Array.GetData(Index, Layout)) ElementType(MoveTemp(Temp));
            return Index;
        }
        const int32 Index = Array.AddUninitialized(Layout, RelocateFn);
        ::new (Array.GetData(Index, Layout)) ElementType(Forward<ArgsType>(Args)...);
        return Index;
    }

    static void RemoveElements(FScriptSparseArray& Array, int32 Index, int32 Count)
    {
        if constexpr (!std::is_trivially_destructible_v<ElementType>)
        {
            check(Count >= 0 && Index >= 0 && Count <= Array.GetMaxIndex() - Index);
            for (int32 Slot = Index; Slot < Index + Count; ++Slot)
            {
                check(Array.IsValidIndex(Slot));
                ElementAt(Array, Slot).~ElementType();
            }
        }
        Array.RemoveAtUninitialized(Layout, Index, Count);
    }

    /// Destroys every element, leaving the slots for the caller to forget.
    static void DestroyElements(FScriptSparseArray& Array)
    {
        if constexpr (!std::is_trivially_destructible_v<ElementType>)
        {
            for (TBaseIterator<false> It(Array, 0); It; ++It)
            {
                It->~ElementType();
            }
        }
    }

    /// Makes Dest, whose elements are already destroyed, a copy of Source with the same holes.
    static void CopyElements(FScriptSparseArray& Dest, const FScriptSparseArray& Source)
    {
        Dest.CopyBytesFrom(Source, Layout);
        if constexpr (!std::is_trivially_copyable_v<ElementType>)
        {
            for (TConstIterator It(Source, 0); It; ++It)
            {
                ::new (Dest.GetData(It.GetIndex(), Layout)) ElementType(*It);
            }
        }
    }

    static void Reserve(FScriptSparseArray& Array, int32 ExpectedNumElements)
    {
        Array.Reserve(ExpectedNumElements, Layout, RelocateFn);
    }

private:
    static void RelocateElement(void* Dest, void* Src)
    {
        ElementType& Source = *static_cast<ElementType*>(Src);
        ::new (Dest) ElementType(MoveTemp(Source));
        Source.~ElementType();
    }
    static constexpr SparseArrayPrivate::FRelocateFn RelocateFn =
        StandInPrivate::TCanBitwiseRelocate<ElementType>::Value ? nullptr : &RelocateElement;

    FScriptSparseArray Core;

#if STANDIN_EXTRAS
public:
    FORCEINLINE bool IsEmpty() const
    {
        return Core.IsEmpty();
    }
#endif
};

template <typename T>
struct StandInPrivate::TCanBitwiseRelocate<TSparseArray<T>>
{
    static constexpr bool Value = true;
};

// Standard layout with the script form as the only member makes the two one object.
static_assert(std::is_standard_layout_v<TSparseArray<int32>>,
              "a TSparseArray is its FScriptSparseArray");
