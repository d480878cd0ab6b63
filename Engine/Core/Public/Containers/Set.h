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
/// the elements of each bucket. A set of up to MaxUnhashed elements keeps no table at all: it
/// finds a key by comparing it with each element, so its keys are never hashed and it allocates
/// nothing for its hash (most sets, and most JSON objects, are that small). Beyond that the bucket
/// count is the power of two at or above the element count, and the elements' hashes are worked
/// out (through a HashOf(Id) callable) when the table is first built. A bucket is picked by the top
/// bits of the hash times a large odd constant, so keys whose hashes differ only in high bits
/// still spread.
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
            if (HashSize != 0)
            {
                FMemory::Memcpy(Buckets, Other.Buckets,
                                static_cast<SIZE_T>(HashSize) * sizeof(int32));
            }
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

    /// The most elements a set holds without a table.
    static constexpr int32 MaxUnhashed = 8;

    static constexpr int32 NumBucketsFor(int32 NumElements)
    {
        if (NumElements <= MaxUnhashed)
        {
            return 0;
        }
        // The next power of two at or above NumElements (which is at least 9 here).
        const uint32 Ceiling = 1u << (32 - __builtin_clz(static_cast<uint32>(NumElements) - 1));
        return static_cast<int32>(std::min(Ceiling, 1u << 30));
    }

    FORCEINLINE int32 GetNumBuckets() const { return HashSize; }
    /// Whether the elements are hashed and chained; without a table none carries its hash.
    FORCEINLINE bool IsHashed() const { return HashSize != 0; }

    /// Id of the element for which Matches(Id) holds: without a table the first allocated one, else
    /// the first in the chain of the key's hash, KeyHashOf(), with that very hash; or INDEX_NONE.
    template <typename KeyHashOfType, typename LinkOfType, typename MatchType>
    FORCEINLINE int32 Find(KeyHashOfType&& KeyHashOf, const TBitArray<>& Allocated,
                           LinkOfType&& LinkOf, MatchType&& Matches) const
    {
        if (HashSize == 0)
        {
            for (int32 Id = Allocated.FindNextSetBit(0); Id < Allocated.Num();
                 Id = Allocated.FindNextSetBit(Id + 1))
            {
                if (Matches(Id))
                {
                    return Id;
                }
            }
            return INDEX_NONE;
        }
        const uint32 KeyHash = KeyHashOf();
        for (int32 Id = Buckets[BucketIndex(KeyHash)]; Id != INDEX_NONE;)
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

    /// Chains the newly allocated element Id, whose key hashes to KeyHash (read only when the set
    /// keeps a table), first growing the table when NumElements (Id included) needs more buckets;
    /// a set that outgrows keeping none hashes every element through HashOf(Id).
    template <typename LinkOfType, typename HashOfType>
    FORCEINLINE void Insert(int32 Id, uint32 KeyHash, int32 NumElements,
                            const TBitArray<>& Allocated, LinkOfType&& LinkOf, HashOfType&& HashOf)
    {
        const int32 Wanted = NumBucketsFor(NumElements);
        if (HashSize == 0)
        {
            if (Wanted != 0)
            {
                HashAll(Allocated, LinkOf, HashOf);
                Rebuild(Wanted, Allocated, LinkOf);
            }
            return;
        }
        LinkOf(Id).KeyHash = KeyHash;
        if (Wanted > HashSize)
        {
            Rebuild(Wanted, Allocated, LinkOf);
        }
        else
        {
            Chain(Id, LinkOf);
        }
    }

    /// Gives every allocated element the hash HashOf(Id) of its key.
    template <typename LinkOfType, typename HashOfType>
    static void HashAll(const TBitArray<>& Allocated, LinkOfType&& LinkOf, HashOfType&& HashOf)
    {
        for (int32 Id = Allocated.FindNextSetBit(0); Id < Allocated.Num();
             Id = Allocated.FindNextSetBit(Id + 1))
        {
            LinkOf(Id).KeyHash = HashOf(Id);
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
        for (int32* Next = &Buckets[BucketIndex(LinkOf(Id).KeyHash)]; *Next != INDEX_NONE;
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

    /// Grows the table now for NumElements, so that adding them later does not rehash (HashOf as
    /// for Insert).
    template <typename LinkOfType, typename HashOfType>
    void Reserve(int32 NumElements, const TBitArray<>& Allocated, LinkOfType&& LinkOf,
                 HashOfType&& HashOf)
    {
        const int32 Wanted = NumBucketsFor(NumElements);
        if (Wanted > HashSize)
        {
            if (HashSize == 0)
            {
                HashAll(Allocated, LinkOf, HashOf);
            }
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

    /// Checks the chains: enough buckets for NumElements (or none for a set small enough), every
    /// chained element allocated and in the bucket of its hash, and every allocated element
    /// chained exactly once.
    template <typename LinkOfType>
    bool Validate(int32 NumElements, const TBitArray<>& Allocated, LinkOfType&& LinkOf) const
    {
        if (HashSize == 0)
        {
            return NumElements <= MaxUnhashed;
        }
        if (HashSize < NumBucketsFor(NumElements) || (HashSize & (HashSize - 1)) != 0)
        {
            return false;
        }
        // Chains are followed through at most NumElements links, so a cycle fails the count.
        int32 NumChained = 0;
        for (int32 Bucket = 0; Bucket < HashSize; ++Bucket)
        {
            for (int32 Id = Buckets[Bucket]; Id != INDEX_NONE; Id = LinkOf(Id).HashNextId)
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
    FORCEINLINE int32 BucketIndex(uint32 KeyHash) const
    {
        // HashSize is a power of two of at least 16, so the shift is between 2 and 28.
        const int32 Shift = __builtin_clz(static_cast<uint32>(HashSize)) + 1;
        return static_cast<int32>((KeyHash * 0x9E3779B9u) >> Shift);
    }

    template <typename LinkOfType>
    FORCEINLINE void Chain(int32 Id, LinkOfType&& LinkOf)
    {
        FSetHashLink& Link = LinkOf(Id);
        int32& Head = Buckets[BucketIndex(Link.KeyHash)];
        Link.HashNextId = Head;
        Head = Id;
    }

    void ClearBuckets() { std::fill_n(Buckets, HashSize, static_cast<int32>(INDEX_NONE)); }

    /// Changes the bucket count; the buckets' content is then undefined.
    void SetNumBuckets(int32 NumBuckets)
    {
        if (NumBuckets == HashSize)
        {
            return;
        }
        if (NumBuckets == 0)
        {
            FreeHeap();
            return;
        }
        Buckets = static_cast<int32*>(
            FMemory::Realloc(Buckets, static_cast<SIZE_T>(NumBuckets) * sizeof(int32)));
        HashSize = NumBuckets;
    }

    void FreeHeap()
    {
        FMemory::Free(Buckets);
        Buckets = nullptr;
        HashSize = 0;
    }

    void TakeFrom(FSetHash& Other)
    {
        Buckets = Other.Buckets;
        HashSize = Other.HashSize;
        Other.Buckets = nullptr;
        Other.HashSize = 0;
    }

    int32* Buckets = nullptr;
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

    /// Sets KeyHash to Element's hash when the set keeps a table, which is then searched.
    template <typename GetKeyHashType, typename EqualityType>
    int32 FindIndexOf(const void* Element, const FScriptSetLayout& Layout,
                      GetKeyHashType& GetKeyHash, EqualityType& Equality, uint32& KeyHash) const
    {
        return Hash.Find([&] { return KeyHash = GetKeyHash(Element); },
                         Elements.GetAllocationFlags(), LinkOf(Layout),
                         [&](int32 Id) { return Equality(Element, GetData(Id, Layout)); });
    }

    template <typename GetKeyHashType>
    auto HashOf(const FScriptSetLayout& Layout, GetKeyHashType& GetKeyHash) const
    {
        return [this, &Layout, &GetKeyHash](int32 Id) -> uint32
        { return GetKeyHash(GetData(Id, Layout)); };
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
    /// not found by a set that keeps one, until the next Rehash.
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
        const int32 NumBuckets = std::max(Hash.GetNumBuckets(), FSetHash::NumBucketsFor(Num()));
        if (NumBuckets == 0)
        {
            return; // small enough to keep no table
        }
        const TBitArray<>& Allocated = Elements.GetAllocationFlags();
        FSetHash::HashAll(Allocated, LinkOf(Layout), HashOf(Layout, GetKeyHash));
        Hash.Rebuild(NumBuckets, Allocated, LinkOf(Layout));
    }

    /// Index of the element that Equality(Element, Candidate) finds equal to Element, or
    /// INDEX_NONE. GetKeyHash must hash Element as it hashes the set's elements.
    template <typename GetKeyHashType, typename EqualityType>
    int32 FindIndex(const void* Element, const FScriptSetLayout& Layout,
                    GetKeyHashType&& GetKeyHash, EqualityType&& Equality) const
    {
        uint32 KeyHash = 0;
        return FindIndexOf(Element, Layout, GetKeyHash, Equality, KeyHash);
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
        uint32 KeyHash = 0;
        const int32 Existing = FindIndexOf(Element, Layout, GetKeyHash, Equality, KeyHash);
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
        Hash.Insert(Index, KeyHash, Num(), Elements.GetAllocationFlags(), LinkOf(Layout),
                    HashOf(Layout, GetKeyHash));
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
        Hash().Reserve(Number, Elements().GetAllocationFlags(), LinkOf(), HashOf());
    }

    // ---------------------------------------------------------------------------------------------
    // Adding: an element whose key is present replaces that element in its slot

    FORCEINLINE FSetElementId Add(const ElementType& Element)
    {
        uint32 KeyHash = 0;
        const int32 Existing = FindIndexOf(KeyFuncs::GetSetKey(Element), KeyHash);
        return AddAt(Existing, KeyHash, Element);
    }
    FORCEINLINE FSetElementId Add(ElementType&& Element)
    {
        uint32 KeyHash = 0;
        const int32 Existing = FindIndexOf(KeyFuncs::GetSetKey(Element), KeyHash);
        return AddAt(Existing, KeyHash, MoveTemp(Element));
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
        return AddAt(Existing, KeyHash, Forward<ElementArgType>(Element));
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
        uint32 KeyHash = 0;
        return FSetElementId::FromInteger(FindIndexOf(Key, KeyHash));
    }

    FORCEINLINE ElementType* Find(KeyInitType Key)
    {
        uint32 KeyHash = 0;
        return ValueAtOrNull(FindIndexOf(Key, KeyHash));
    }
    FORCEINLINE const ElementType* Find(KeyInitType Key) const
    {
        return const_cast<TSet*>(this)->Find(Key);
    }

    /// Find for a key whose hash the caller has already computed.
    template <typename ComparableKey>
    FORCEINLINE ElementType* FindByHash(uint32 KeyHash, const ComparableKey& Key)
    {
        return ValueAtOrNull(FindIndexByHash(KeyHash, Key));
    }

    FORCEINLINE bool Contains(KeyInitType Key) const { return Find(Key) != nullptr; }

    /// Removes the element with Key; returns how many were removed (0 or 1).
    int32 Remove(KeyInitType Key)
    {
        uint32 KeyHash = 0;
        const int32 Index = FindIndexOf(Key, KeyHash);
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
            uint32 KeyHash = 0;
            if (FindIndexOf(Key, KeyHash) != It.GetIndex() ||
                (Hash().IsHashed() && It->HashLink.KeyHash != KeyHash))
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

    /// The hash of element Id's key.
    auto HashOf() const
    {
        return [this](int32 Id) -> uint32
        {
            return KeyFuncs::GetKeyHash(
                KeyFuncs::GetSetKey(ElementArrayType::ElementAt(Elements(), Id).Value));
        };
    }

    /// Index of the element keyed Key, or INDEX_NONE; KeyHashOf() gives the key's hash, asked
    /// for only when the set keeps a table.
    template <typename KeyHashOfType, typename ComparableKey>
    FORCEINLINE int32 FindIndexWith(KeyHashOfType&& KeyHashOf, const ComparableKey& Key) const
    {
        const FScriptSparseArray& Array = Elements();
        return Hash().Find(
            KeyHashOf, Array.GetAllocationFlags(), LinkOf(),
            [&Array, &Key](int32 Id)
            {
                return KeyFuncs::Matches(
                    KeyFuncs::GetSetKey(ElementArrayType::ElementAt(Array, Id).Value), Key);
            });
    }

    template <typename ComparableKey>
    FORCEINLINE int32 FindIndexByHash(uint32 KeyHash, const ComparableKey& Key) const
    {
        return FindIndexWith([KeyHash] { return KeyHash; }, Key);
    }

    /// As FindIndexByHash, hashing Key into KeyHash only when the set keeps a table (so KeyHash
    /// is then what EmplaceNewByHash needs).
    template <typename ComparableKey>
    FORCEINLINE int32 FindIndexOf(const ComparableKey& Key, uint32& KeyHash) const
    {
        return FindIndexWith([&Key, &KeyHash] { return KeyHash = KeyFuncs::GetKeyHash(Key); }, Key);
    }

    FORCEINLINE ElementType* ValueAtOrNull(int32 Index)
    {
        return Index == INDEX_NONE ? nullptr
                                   : &ElementArrayType::ElementAt(Elements(), Index).Value;
    }

    /// Replaces the element at Existing, or adds one when that is INDEX_NONE.
    template <typename ElementArgType>
    FORCEINLINE FSetElementId AddAt(int32 Existing, uint32 KeyHash, ElementArgType&& Element)
    {
        if (Existing != INDEX_NONE)
        {
            ElementArrayType::ElementAt(Elements(), Existing).Value =
                Forward<ElementArgType>(Element);
            return FSetElementId::FromInteger(Existing);
        }
        return FSetElementId::FromInteger(
            EmplaceNewByHash(KeyHash, Forward<ElementArgType>(Element)));
    }

    /// Constructs an element whose key is known to be absent; KeyHash is its hash, read only when
    /// the set keeps a table.
    template <typename... ArgsType>
    FORCEINLINE int32 EmplaceNewByHash(uint32 KeyHash, ArgsType&&... Args)
    {
        const int32 Index = ElementArrayType::EmplaceElement(Elements(), ESetElementInit::InPlace,
                                                             Forward<ArgsType>(Args)...);
        Hash().Insert(Index, KeyHash, Num(), Elements().GetAllocationFlags(), LinkOf(), HashOf());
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
