// TSet: a hash set over a sparse array. Unlike std::unordered_set its elements live in one array
// whose slots keep their place (iteration follows slot order: insertion order, except that a
// removal's slot is the next one filled), the hash is a table of bucket heads chained through the
// elements by index, and the whole structure is reachable type-erased through FScriptSet.
#pragma once

#include "Containers/Array.h"
#include "Containers/BitArray.h"
#include "Containers/SparseArray.h"
#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

template <typename InElementType, typename KeyFuncs, typename InScriptSetType>
class TSet;
template <typename InKeyType, typename InValueType, typename KeyFuncs>
class TMap;

/// Identifies an element of a set by its slot index; stays valid until that element is removed.
class FSetElementId
{
public:
    FSetElementId() = default;

    FORCEINLINE bool IsValidId() const { return Index != INDEX_NONE; }
    FORCEINLINE int32 AsInteger() const { return Index; }
    static FORCEINLINE FSetElementId FromInteger(int32 Integer)
    {
        FSetElementId Id;
        Id.Index = Integer;
        return Id;
    }
    bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }
    bool operator!=(const FSetElementId& Other) const { return Index != Other.Index; }

private:
    int32 Index = INDEX_NONE;
};

/// Hash bookkeeping each set element carries after its value: the next element of its bucket and
/// the key's full hash, kept so that growing the table never hashes a key again and a chain walk
/// compares keys only when the hashes agree.
struct FSetHashLink
{
    int32 HashNextId = INDEX_NONE;
    uint32 KeyHash = 0;
};

/// Where the hash link sits in an element of the given size, the element's full size, and the
/// slot layout of the sparse array holding the elements.
struct FScriptSetLayout
{
    int32 HashLinkOffset;
    int32 Size;
    FScriptSparseArrayLayout SparseArrayLayout;
};

// =================================================================================================
// Hash table shared by TSet and FScriptSet

/// Bucket heads of a set. The elements' hash links, reached through a LinkOf(Id) callable, chain
/// the elements of each bucket. The bucket count is zero for an empty set, two (held inside the
/// object, so small sets allocate nothing for their hash) up to four elements, and beyond that the
/// power of two at or above the element count. A bucket is picked by the top bits of the hash
/// times a large odd constant, so keys whose hashes differ only in high bits still spread.
class FSetHash
{
public:
    FSetHash() = default;
    FSetHash(const FSetHash& Other) { *this = Other; }
    FSetHash(FSetHash&& Other) noexcept { TakeFrom(Other); }
    ~FSetHash() { FreeHeap(); }

    FSetHash& operator=(const FSetHash& Other)
    {
        if (this != &Other)
        {
            SetNumBuckets(Other.HashSize);
            FMemory::Memcpy(GetBuckets(), Other.GetBuckets(),
                            static_cast<SIZE_T>(HashSize) * sizeof(int32));
        }
        return *this;
    }

    FSetHash& operator=(FSetHash&& Other) noexcept
    {
        if (this != &Other)
        {
            FreeHeap();
            TakeFrom(Other);
        }
        return *this;
    }

    static constexpr int32 NumBucketsFor(int32 NumElements)
    {
        if (NumElements == 0)
        {
            return 0;
        }
        if (NumElements <= 2 * NumInlineBuckets)
        {
            return NumInlineBuckets;
        }
        // The next power of two at or above NumElements (which is at least 5 here).
        const uint32 Ceiling = 1u << (32 - __builtin_clz(static_cast<uint32>(NumElements) - 1));
        return static_cast<int32>(std::min(Ceiling, 1u << 30));
    }

    FORCEINLINE int32 GetNumBuckets() const { return HashSize; }

    /// Id of the first element in KeyHash's chain with that hash for which Matches(Id) holds, or
    /// INDEX_NONE.
    template <typename LinkOfType, typename MatchType>
    FORCEINLINE int32 Find(uint32 KeyHash, LinkOfType&& LinkOf, MatchType&& Matches) const
    {
        if (HashSize == 0)
        {
            return INDEX_NONE;
        }
        for (int32 Id = GetBuckets()[BucketIndex(KeyHash)]; Id != INDEX_NONE;)
        {
            const FSetHashLink& Link = LinkOf(Id);
            if (Link.KeyHash == KeyHash && Matches(Id))
            {
                return Id;
            }
            Id = Link.HashNextId;
        }
        return INDEX_NONE;
    }

    /// Records KeyHash for the newly allocated element Id and chains it, first growing the table
    /// when NumElements (Id included) needs more buckets.
    template <typename LinkOfType>
    FORCEINLINE void Insert(int32 Id, uint32 KeyHash, int32 NumElements,
                            const TBitArray<>& Allocated, LinkOfType&& LinkOf)
    {
        LinkOf(Id).KeyHash = KeyHash;
        const int32 Wanted = NumBucketsFor(NumElements);
        if (Wanted > HashSize)
        {
            Rebuild(Wanted, Allocated, LinkOf);
        }
        else
        {
            Chain(Id, LinkOf);
        }
    }

    /// Takes element Id out of its chain; an element that was never chained is left alone.
    template <typename LinkOfType>
    void Remove(int32 Id, LinkOfType&& LinkOf)
    {
        if (HashSize == 0)
        {
            return;
        }
        for (int32* Next = &GetBuckets()[BucketIndex(LinkOf(Id).KeyHash)]; *Next != INDEX_NONE;
             Next = &LinkOf(*Next).HashNextId)
        {
            if (*Next == Id)
            {
                *Next = LinkOf(Id).HashNextId;
                return;
            }
        }
    }

    /// Rechains every allocated element into NumBuckets buckets from the hashes they carry.
    template <typename LinkOfType>
    void Rebuild(int32 NumBuckets, const TBitArray<>& Allocated, LinkOfType&& LinkOf)
    {
        SetNumBuckets(NumBuckets);
        ClearBuckets();
        if (HashSize == 0)
        {
            return;
        }
        for (int32 Id = Allocated.FindNextSetBit(0); Id < Allocated.Num();
             Id = Allocated.FindNextSetBit(Id + 1))
        {
            Chain(Id, LinkOf);
        }
    }

    /// Grows the table now for NumElements, so that adding them later does not rehash.
    template <typename LinkOfType>
    void Reserve(int32 NumElements, const TBitArray<>& Allocated, LinkOfType&& LinkOf)
    {
        const int32 Wanted = NumBucketsFor(NumElements);
        if (Wanted > HashSize)
        {
            Rebuild(Wanted, Allocated, LinkOf);
        }
    }

    /// Sizes the table for ExpectedNumElements with every bucket empty.
    void Empty(int32 ExpectedNumElements)
    {
        SetNumBuckets(NumBucketsFor(ExpectedNumElements));
        ClearBuckets();
    }

    /// Empties every bucket, keeping the size.
    void Reset() { ClearBuckets(); }

    /// Checks the chains: enough buckets for NumElements, every chained element allocated and in
    /// the bucket of its hash, and every allocated element chained exactly once.
    template <typename LinkOfType>
    bool Validate(int32 NumElements, const TBitArray<>& Allocated, LinkOfType&& LinkOf) const
    {
        if (HashSize < NumBucketsFor(NumElements) || (HashSize & (HashSize - 1)) != 0)
        {
            return false;
        }
        // Chains are followed through at most NumElements links, so a cycle fails the count.
        int32 NumChained = 0;
        for (int32 Bucket = 0; Bucket < HashSize; ++Bucket)
        {
            for (int32 Id = GetBuckets()[Bucket]; Id != INDEX_NONE; Id = LinkOf(Id).HashNextId)
            {
                if (++NumChained > NumElements || !Allocated.IsValidIndex(Id) || !Allocated[Id] ||
                    BucketIndex(LinkOf(Id).KeyHash) != Bucket)
                {
                    return false;
                }
            }
        }
        return NumChained == NumElements;
    }

private:
    static constexpr int32 NumInlineBuckets = 2;

    FORCEINLINE int32 BucketIndex(uint32 KeyHash) const
    {
        // HashSize is a power of two of at least 2, so the shift is between 2 and 31.
        const int32 Shift = __builtin_clz(static_cast<uint32>(HashSize)) + 1;
        return static_cast<int32>((KeyHash * 0x9E3779B9u) >> Shift);
    }

    template <typename LinkOfType>
    FORCEINLINE void Chain(int32 Id, LinkOfType&& LinkOf)
    {
        FSetHashLink& Link = LinkOf(Id);
        int32& Head = GetBuckets()[BucketIndex(Link.KeyHash)];
        Link.HashNextId = Head;
        Head = Id;
    }

    FORCEINLINE bool IsOnHeap() const { return HashSize > NumInlineBuckets; }
    FORCEINLINE int32* GetBuckets() { return IsOnHeap() ? HeapBuckets : InlineBuckets; }
    FORCEINLINE const int32* GetBuckets() const { return IsOnHeap() ? HeapBuckets : InlineBuckets; }

    void ClearBuckets() { std::fill_n(GetBuckets(), HashSize, static_cast<int32>(INDEX_NONE)); }

    /// Changes the bucket count; the buckets' content is then undefined.
    void SetNumBuckets(int32 NumBuckets)
    {
        if (NumBuckets == HashSize)
        {
            return;
        }
        const SIZE_T Bytes = static_cast<SIZE_T>(NumBuckets) * sizeof(int32);
        if (NumBuckets <= NumInlineBuckets)
        {
            FreeHeap();
        }
        else if (IsOnHeap())
        {
            HeapBuckets = static_cast<int32*>(FMemory::Realloc(HeapBuckets, Bytes));
        }
        else
        {
            HeapBuckets = static_cast<int32*>(FMemory::Malloc(Bytes));
        }
        HashSize = NumBuckets;
    }

    void FreeHeap()
    {
        if (IsOnHeap())
        {
            FMemory::Free(HeapBuckets);
            HashSize = 0;
        }
    }

    void TakeFrom(FSetHash& Other)
    {
        if (Other.IsOnHeap())
        {
            HeapBuckets = Other.HeapBuckets;
        }
        else
        {
            FMemory::Memcpy(InlineBuckets, Other.InlineBuckets, sizeof(InlineBuckets));
        }
        HashSize = Other.HashSize;
        Other.HashSize = 0;
    }

    union
    {
        int32 InlineBuckets[NumInlineBuckets] = {INDEX_NONE, INDEX_NONE};
        int32* HeapBuckets;
    };
    int32 HashSize = 0;
};

// =================================================================================================
// Type-erased set

/// Type-erased TSet with the same memory layout, through which reflection reads and writes a
/// native TSet member knowing only the element's size and alignment and, at run time, its hash
/// and equality. It never constructs or destroys elements: its caller constructs into the slots it
/// hands out and destroys elements before removing them, emptying or destroying the set. Elements
/// are moved bitwise when the storage grows.
class FScriptSet
{
    // A TSet holds an FScriptSet (so the two views are one object) and works on it directly.
    template <typename, typename, typename>
    friend class TSet;

    // The link helpers come first: their deduced return types must be known where they are used.
    FORCEINLINE FSetHashLink& LinkAt(int32 Index, const FScriptSetLayout& Layout)
    {
        return *reinterpret_cast<FSetHashLink*>(static_cast<uint8*>(GetData(Index, Layout)) +
                                                Layout.HashLinkOffset);
    }
    FORCEINLINE const FSetHashLink& LinkAt(int32 Index, const FScriptSetLayout& Layout) const
    {
        return *reinterpret_cast<const FSetHashLink*>(
            static_cast<const uint8*>(GetData(Index, Layout)) + Layout.HashLinkOffset);
    }
    auto LinkOf(const FScriptSetLayout& Layout)
    {
        return [this, &Layout](int32 Id) -> FSetHashLink& { return LinkAt(Id, Layout); };
    }
    auto LinkOf(const FScriptSetLayout& Layout) const
    {
        return [this, &Layout](int32 Id) -> const FSetHashLink& { return LinkAt(Id, Layout); };
    }

    template <typename EqualityType>
    int32 FindIndexByHash(uint32 KeyHash, const void* Element, const FScriptSetLayout& Layout,
                          EqualityType& Equality) const
    {
        return Hash.Find(KeyHash, LinkOf(Layout),
                         [&](int32 Id) { return Equality(Element, GetData(Id, Layout)); });
    }

    FScriptSparseArray Elements;
    FSetHash Hash;

public:
    static constexpr FScriptSetLayout GetScriptLayout(int32 ElementSize, int32 ElementAlignment)
    {
        const int32 Alignment = ElementAlignment > static_cast<int32>(alignof(FSetHashLink))
                                    ? ElementAlignment
                                    : alignof(FSetHashLink);
        const int32 HashLinkOffset =
            SparseArrayPrivate::AlignUp(ElementSize, alignof(FSetHashLink));
        const int32 Size = SparseArrayPrivate::AlignUp(
            HashLinkOffset + static_cast<int32>(sizeof(FSetHashLink)), Alignment);
        return {HashLinkOffset, Size, FScriptSparseArray::GetScriptLayout(Size, Alignment)};
    }

    FScriptSet() = default;
    FScriptSet(const FScriptSet&) = delete;
    FScriptSet& operator=(const FScriptSet&) = delete;
    /// Moves take the memory only (the elements travel with it).
    FScriptSet(FScriptSet&&) noexcept = default;
    FScriptSet& operator=(FScriptSet&&) noexcept = default;

    FORCEINLINE int32 Num() const { return Elements.Num(); }
    FORCEINLINE int32 GetMaxIndex() const { return Elements.GetMaxIndex(); }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Elements.IsValidIndex(Index); }

    FORCEINLINE void* GetData(int32 Index, const FScriptSetLayout& Layout)
    {
        return Elements.GetData(Index, Layout.SparseArrayLayout);
    }
    FORCEINLINE const void* GetData(int32 Index, const FScriptSetLayout& Layout) const
    {
        return Elements.GetData(Index, Layout.SparseArrayLayout);
    }

    /// Forgets every element (already destroyed), keeping room for Slack elements.
    void Empty(int32 Slack, const FScriptSetLayout& Layout)
    {
        Elements.Empty(Slack, Layout.SparseArrayLayout);
        Hash.Empty(Slack);
    }

    /// Reserves a slot for an element the caller constructs. The element is not in the hash, so
    /// not found, until the next Rehash.
    int32 AddUninitialized(const FScriptSetLayout& Layout)
    {
        const int32 Index = Elements.AddUninitialized(Layout.SparseArrayLayout);
        LinkAt(Index, Layout) = FSetHashLink();
        return Index;
    }

    /// Takes the element at Index out of the hash and frees its slot; the caller destroys it.
    void RemoveAt(int32 Index, const FScriptSetLayout& Layout)
    {
        check(IsValidIndex(Index));
        Hash.Remove(Index, LinkOf(Layout));
        Elements.RemoveAtUninitialized(Layout.SparseArrayLayout, Index);
    }

    /// Hashes every element again (GetKeyHash(const void* Element) -> uint32) and rebuilds the
    /// table, making elements added by AddUninitialized findable.
    template <typename GetKeyHashType>
    void Rehash(const FScriptSetLayout& Layout, GetKeyHashType&& GetKeyHash)
    {
        const TBitArray<>& Allocated = Elements.GetAllocationFlags();
        for (int32 Id = Allocated.FindNextSetBit(0); Id < Allocated.Num();
             Id = Allocated.FindNextSetBit(Id + 1))
        {
            LinkAt(Id, Layout).KeyHash = GetKeyHash(GetData(Id, Layout));
        }
        Hash.Rebuild(std::max(Hash.GetNumBuckets(), FSetHash::NumBucketsFor(Num())), Allocated,
                     LinkOf(Layout));
    }

    /// Index of the element that Equality(Element, Candidate) finds equal to Element, or
    /// INDEX_NONE. GetKeyHash must hash Element as it hashes the set's elements.
    template <typename GetKeyHashType, typename EqualityType>
    int32 FindIndex(const void* Element, const FScriptSetLayout& Layout,
                    GetKeyHashType&& GetKeyHash, EqualityType&& Equality) const
    {
        return FindIndexByHash(GetKeyHash(Element), Element, Layout, Equality);
    }

    /// Adds the element that Construct(void* Slot) builds, or, when one equal to Element is
    /// present, replaces that one in its slot (Destruct(Slot), then Construct(Slot)). Returns the
    /// element's index. Element must not live in this set, whose storage may move.
    template <typename GetKeyHashType, typename EqualityType, typename ConstructType,
              typename DestructType>
    int32 Add(const void* Element, const FScriptSetLayout& Layout, GetKeyHashType&& GetKeyHash,
              EqualityType&& Equality, ConstructType&& Construct, DestructType&& Destruct)
    {
        check(!Elements.ContainsAddress(Element, Layout.SparseArrayLayout));
        const uint32 KeyHash = GetKeyHash(Element);
        const int32 Existing = FindIndexByHash(KeyHash, Element, Layout, Equality);
        if (Existing != INDEX_NONE)
        {
            // Equal elements hash alike, so the replacement keeps its place in the chain.
            void* Slot = GetData(Existing, Layout);
            Destruct(Slot);
            Construct(Slot);
            return Existing;
        }
        const int32 Index = Elements.AddUninitialized(Layout.SparseArrayLayout);
        Construct(GetData(Index, Layout));
        Hash.Insert(Index, KeyHash, Num(), Elements.GetAllocationFlags(), LinkOf(Layout));
        return Index;
    }
};

// =================================================================================================
// Native set

/// Constructor tag of TSetElement, keeping its forwarding constructor apart from its copies.
enum class ESetElementInit
{
    InPlace
};

/// What a set stores per element: the value, then its hash link (the layout FScriptSet expects).
template <typename InElementType>
class TSetElement
{
public:
    template <typename... ArgsType>
    explicit TSetElement(ESetElementInit, ArgsType&&... Args) : Value(Forward<ArgsType>(Args)...)
    {
    }

    InElementType Value;
    FSetHashLink HashLink;
};

template <typename T>
struct StandInPrivate::TCanBitwiseRelocate<TSetElement<T>> : StandInPrivate::TCanBitwiseRelocate<T>
{
};

/// Key functions of a set or map of InElementType found by InKeyType: KeyInitType is how keys are
/// passed to lookups.
template <typename InElementType, typename InKeyType>
struct BaseKeyFuncs
{
    using KeyInitType = const InKeyType&;
};

/// A set whose elements are their own keys: hashed by an unqualified GetTypeHash and compared with
/// ==, so a type brings both next to its definition.
template <typename ElementType>
struct DefaultKeyFuncs : BaseKeyFuncs<ElementType, ElementType>
{
    static FORCEINLINE const ElementType& GetSetKey(const ElementType& Element) { return Element; }
    template <typename ComparableKey>
    static FORCEINLINE bool Matches(const ElementType& A, const ComparableKey& B)
    {
        return A == B;
    }
    static FORCEINLINE uint32 GetKeyHash(const ElementType& Key) { return GetTypeHash(Key); }
};

/// The set itself holds nothing but its script form, InScriptSetType: an FScriptSet, or for the
/// pairs of a TMap an FScriptMap (an FScriptSet underneath). So a native set or map and its script
/// form are one object, and reflection may view one as the other.
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>,
          typename InScriptSetType = FScriptSet>
class TSet
{
    using SetElementType = TSetElement<InElementType>;
    using ElementArrayType = TSparseArray<SetElementType>;

public:
    using ElementType = InElementType;
    using KeyInitType = typename KeyFuncs::KeyInitType;

    TSet() = default;
    TSet(std::initializer_list<ElementType> Init)
    {
        Reserve(static_cast<int32>(Init.size()));
        for (const ElementType& Element : Init)
        {
            Add(Element);
        }
    }
    TSet(const TSet& Other) { CopyFrom(Other); }
    TSet(TSet&& Other) noexcept = default;
    ~TSet() { ElementArrayType::DestroyElements(Elements()); }

    TSet& operator=(const TSet& Other)
    {
        if (this != &Other)
        {
            ElementArrayType::DestroyElements(Elements());
            CopyFrom(Other);
        }
        return *this;
    }

    TSet& operator=(TSet&& Other) noexcept
    {
        if (this != &Other)
        {
            ElementArrayType::DestroyElements(Elements());
            Core = MoveTemp(Other.Core);
        }
        return *this;
    }

    // ---------------------------------------------------------------------------------------------
    // Size

    FORCEINLINE int32 Num() const { return Elements().Num(); }
    FORCEINLINE int32 GetMaxIndex() const { return Elements().GetMaxIndex(); }

    /// Destroys every element and keeps room for ExpectedNumElements (no memory for 0).
    void Empty(int32 ExpectedNumElements = 0)
    {
        ElementArrayType::DestroyElements(Elements());
        Elements().Empty(ExpectedNumElements, ElementArrayType::Layout);
        Hash().Empty(ExpectedNumElements);
    }

    /// Destroys every element and keeps the memory.
    void Reset()
    {
        ElementArrayType::DestroyElements(Elements());
        Elements().Reset(ElementArrayType::Layout);
        Hash().Reset();
    }

    /// Makes room for Number elements in both the element array and the hash.
    void Reserve(int32 Number)
    {
        ElementArrayType::Reserve(Elements(), Number);
        Hash().Reserve(Number, Elements().GetAllocationFlags(), LinkOf());
    }

    // ---------------------------------------------------------------------------------------------
    // Adding: an element whose key is present replaces that element in its slot

    FORCEINLINE FSetElementId Add(const ElementType& Element)
    {
        return AddByHash(KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element)), Element);
    }
    FORCEINLINE FSetElementId Add(ElementType&& Element)
    {
        return AddByHash(KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element)), MoveTemp(Element));
    }

    template <typename... ArgsType>
    FSetElementId Emplace(ArgsType&&... Args)
    {
        return Add(ElementType(Forward<ArgsType>(Args)...));
    }

    /// Add for an element whose key hash the caller has already computed.
    template <typename ElementArgType>
    FSetElementId AddByHash(uint32 KeyHash, ElementArgType&& Element)
    {
        const int32 Existing = FindIndexByHash(KeyHash, KeyFuncs::GetSetKey(Element));
        if (Existing != INDEX_NONE)
        {
            ElementArrayType::ElementAt(Elements(), Existing).Value =
                Forward<ElementArgType>(Element);
            return FSetElementId::FromInteger(Existing);
        }
        return FSetElementId::FromInteger(
            EmplaceNewByHash(KeyHash, Forward<ElementArgType>(Element)));
    }

    void Append(const TSet& Other)
    {
        if (&Other != this)
        {
            Reserve(Num() + Other.Num());
            for (const ElementType& Element : Other)
            {
                Add(Element);
            }
        }
    }

    void Append(TSet&& Other)
    {
        if (&Other != this)
        {
            Reserve(Num() + Other.Num());
            for (ElementType& Element : Other)
            {
                Add(MoveTemp(Element));
            }
            Other.Reset();
        }
    }

    // ---------------------------------------------------------------------------------------------
    // Finding and removing

    FORCEINLINE FSetElementId FindId(KeyInitType Key) const
    {
        return FSetElementId::FromInteger(FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key));
    }

    FORCEINLINE ElementType* Find(KeyInitType Key)
    {
        return FindByHash(KeyFuncs::GetKeyHash(Key), Key);
    }
    FORCEINLINE const ElementType* Find(KeyInitType Key) const
    {
        return const_cast<TSet*>(this)->Find(Key);
    }

    /// Find for a key whose hash the caller has already computed.
    template <typename ComparableKey>
    FORCEINLINE ElementType* FindByHash(uint32 KeyHash, const ComparableKey& Key)
    {
        const int32 Index = FindIndexByHash(KeyHash, Key);
        return Index == INDEX_NONE ? nullptr
                                   : &ElementArrayType::ElementAt(Elements(), Index).Value;
    }

    FORCEINLINE bool Contains(KeyInitType Key) const { return Find(Key) != nullptr; }

    /// Removes the element with Key; returns how many were removed (0 or 1).
    int32 Remove(KeyInitType Key)
    {
        const int32 Index = FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAtIndex(Index);
        return 1;
    }

    void Remove(FSetElementId Id)
    {
        check(Elements().IsValidIndex(Id.AsInteger()));
        RemoveAtIndex(Id.AsInteger());
    }

    FORCEINLINE ElementType& operator[](FSetElementId Id)
    {
        check(Elements().IsValidIndex(Id.AsInteger()));
        return ElementArrayType::ElementAt(Elements(), Id.AsInteger()).Value;
    }
    FORCEINLINE const ElementType& operator[](FSetElementId Id) const
    {
        return (*const_cast<TSet*>(this))[Id];
    }

    /// Same keys, in any order.
    bool operator==(const TSet& Other) const
    {
        if (Num() != Other.Num())
        {
            return false;
        }
        for (const ElementType& Element : *this)
        {
            if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
            {
                return false;
            }
        }
        return true;
    }

    /// Checks the element array and the hash, that every element carries its key's hash, and that
    /// looking its key up finds that very element (so keys are unique); for tests, after mutations.
    bool Validate() const
    {
        const FScriptSparseArray& Array = Elements();
        if (!Array.Validate(ElementArrayType::Layout) ||
            !Hash().Validate(Num(), Array.GetAllocationFlags(), LinkOf()))
        {
            return false;
        }
        for (typename ElementArrayType::TConstIterator It(Array, 0); It; ++It)
        {
            const auto& Key = KeyFuncs::GetSetKey(It->Value);
            if (It->HashLink.KeyHash != KeyFuncs::GetKeyHash(Key) ||
                FindIndexByHash(It->HashLink.KeyHash, Key) != It.GetIndex())
            {
                return false;
            }
        }
        return true;
    }

    // ---------------------------------------------------------------------------------------------
    // Iteration in slot order

    template <bool bConst>
    class TBaseIterator
    {
        using SetType = std::conditional_t<bConst, const TSet, TSet>;
        using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

    public:
        TBaseIterator(SetType& InSet, int32 StartIndex)
            : Set(&InSet), ElementIt(InSet.Elements(), StartIndex)
        {
        }

        FORCEINLINE TBaseIterator& operator++()
        {
            ++ElementIt;
            return *this;
        }
        FORCEINLINE explicit operator bool() const { return static_cast<bool>(ElementIt); }
        FORCEINLINE FSetElementId GetId() const
        {
            return FSetElementId::FromInteger(ElementIt.GetIndex());
        }
        FORCEINLINE ItElementType& operator*() const { return ElementIt->Value; }
        FORCEINLINE ItElementType* operator->() const { return &ElementIt->Value; }
        FORCEINLINE bool operator==(const TBaseIterator& Other) const
        {
            return ElementIt == Other.ElementIt;
        }
        FORCEINLINE bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }

    protected:
        SetType* Set;
        typename ElementArrayType::template TBaseIterator<bConst> ElementIt;
    };

    class TIterator : public TBaseIterator<false>
    {
    public:
        explicit TIterator(TSet& InSet) : TBaseIterator<false>(InSet, 0) {}

        /// Removes the current element; the next ++ moves on to the one after it.
        void RemoveCurrent() { this->Set->Remove(this->GetId()); }
    };

    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(*this); }
    TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

    TBaseIterator<false> begin() { return TBaseIterator<false>(*this, 0); }
    TBaseIterator<false> end() { return TBaseIterator<false>(*this, GetMaxIndex()); }
    TConstIterator begin() const { return TConstIterator(*this, 0); }
    TConstIterator end() const { return TConstIterator(*this, GetMaxIndex()); }

private:
    template <typename, typename, typename>
    friend class TMap;

    // The FScriptSet part of the core (for a map, the FScriptSet under its FScriptMap).
    FORCEINLINE FScriptSet& Script() { return Core; }
    FORCEINLINE const FScriptSet& Script() const { return Core; }
    FORCEINLINE FScriptSparseArray& Elements() { return Script().Elements; }
    FORCEINLINE const FScriptSparseArray& Elements() const { return Script().Elements; }
    FORCEINLINE FSetHash& Hash() { return Script().Hash; }
    FORCEINLINE const FSetHash& Hash() const { return Script().Hash; }

    auto LinkOf()
    {
        return [this](int32 Id) -> FSetHashLink&
        { return ElementArrayType::ElementAt(Elements(), Id).HashLink; };
    }
    auto LinkOf() const
    {
        return [this](int32 Id) -> const FSetHashLink&
        { return ElementArrayType::ElementAt(Elements(), Id).HashLink; };
    }

    template <typename ComparableKey>
    FORCEINLINE int32 FindIndexByHash(uint32 KeyHash, const ComparableKey& Key) const
    {
        const FScriptSparseArray& Array = Elements();
        return Hash().Find(
            KeyHash, LinkOf(),
            [&Array, &Key](int32 Id)
            {
                return KeyFuncs::Matches(
                    KeyFuncs::GetSetKey(ElementArrayType::ElementAt(Array, Id).Value), Key);
            });
    }

    /// Constructs an element whose key, hashing to KeyHash, is known to be absent.
    template <typename... ArgsType>
    FORCEINLINE int32 EmplaceNewByHash(uint32 KeyHash, ArgsType&&... Args)
    {
        const int32 Index = ElementArrayType::EmplaceElement(Elements(), ESetElementInit::InPlace,
                                                             Forward<ArgsType>(Args)...);
        Hash().Insert(Index, KeyHash, Num(), Elements().GetAllocationFlags(), LinkOf());
        return Index;
    }

    void RemoveAtIndex(int32 Index)
    {
        Hash().Remove(Index, LinkOf());
        ElementArrayType::RemoveElements(Elements(), Index, 1);
    }

    void CopyFrom(const TSet& Other)
    {
        ElementArrayType::CopyElements(Elements(), Other.Elements());
        Hash() = Other.Hash();
    }

    InScriptSetType Core;

#if STANDIN_EXTRAS
public:
    FORCEINLINE bool IsEmpty() const
    {
        return Elements().IsEmpty();
    }
#endif
};

template <typename T, typename KeyFuncs, typename ScriptSetType>
struct StandInPrivate::TCanBitwiseRelocate<TSet<T, KeyFuncs, ScriptSetType>>
{
    static constexpr bool Value = true;
};

// Standard layout with the script form as the only member makes the two one object.
static_assert(std::is_standard_layout_v<TSet<int32>>, "a TSet is its FScriptSet");
