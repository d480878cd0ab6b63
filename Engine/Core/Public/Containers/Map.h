// TMap: a hash map of unique keys, a TSet of key-value pairs. Unlike std::unordered_map it
// iterates in slot order (insertion order, except that a removal's slot is the next one filled),
// adding under a present key replaces that entry's key and value in place, and its memory is
// reachable type-erased through FScriptMap.
#pragma once

#include "Containers/Array.h"
#include "Containers/Set.h"
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>
#include <type_traits>

template <typename InKeyType, typename InValueType>
struct TPair
{
    TPair() = default;
    template <typename KeyArgType, typename ValueArgType>
    TPair(KeyArgType&& InKey, ValueArgType&& InValue)
        : Key(Forward<KeyArgType>(InKey)), Value(Forward<ValueArgType>(InValue))
    {
    }

    InKeyType Key;
    InValueType Value;
};

template <typename K, typename V>
struct StandInPrivate::TCanBitwiseRelocate<TPair<K, V>>
{
    static constexpr bool Value = StandInPrivate::TCanBitwiseRelocate<K>::Value &&
                                  StandInPrivate::TCanBitwiseRelocate<V>::Value;
};

/// Map key functions: pairs are found by their Key, hashed by an unqualified GetTypeHash and
/// compared with ==.
template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs : BaseKeyFuncs<TPair<KeyType, ValueType>, KeyType>
{
    static FORCEINLINE const KeyType& GetSetKey(const TPair<KeyType, ValueType>& Element)
    {
        return Element.Key;
    }
    template <typename ComparableKey>
    static FORCEINLINE bool Matches(const KeyType& A, const ComparableKey& B)
    {
        return A == B;
    }
    static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

// =================================================================================================
// Type-erased map

/// Offset of the value in a pair (the key is at offset 0) and the layout of the pair set.
struct FScriptMapLayout
{
    int32 ValueOffset;
    FScriptSetLayout SetLayout;
};

/// Type-erased TMap: an FScriptSet of pairs, key first, and the very object at the start of every
/// TMap. Key hash and equality callbacks take a key's address, which a pair's address also is.
/// Like FScriptSet it never constructs or destroys pairs; its caller does.
class FScriptMap : private FScriptSet
{
    // The pair set of a TMap holds an FScriptMap and works on the FScriptSet under it.
    template <typename, typename, typename>
    friend class TSet;

    FORCEINLINE FScriptSet& Pairs() { return *this; }
    FORCEINLINE const FScriptSet& Pairs() const { return *this; }

public:
    static constexpr FScriptMapLayout GetScriptLayout(int32 KeySize, int32 KeyAlignment,
                                                      int32 ValueSize, int32 ValueAlignment)
    {
        const int32 ValueOffset = SparseArrayPrivate::AlignUp(KeySize, ValueAlignment);
        const int32 PairAlignment = KeyAlignment > ValueAlignment ? KeyAlignment : ValueAlignment;
        const int32 PairSize = SparseArrayPrivate::AlignUp(ValueOffset + ValueSize, PairAlignment);
        return {ValueOffset, FScriptSet::GetScriptLayout(PairSize, PairAlignment)};
    }

    FORCEINLINE int32 Num() const { return Pairs().Num(); }
    FORCEINLINE int32 GetMaxIndex() const { return Pairs().GetMaxIndex(); }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Pairs().IsValidIndex(Index); }

    /// Address of the pair in slot Index; its value is ValueOffset bytes further.
    FORCEINLINE void* GetData(int32 Index, const FScriptMapLayout& Layout)
    {
        return Pairs().GetData(Index, Layout.SetLayout);
    }
    FORCEINLINE const void* GetData(int32 Index, const FScriptMapLayout& Layout) const
    {
        return Pairs().GetData(Index, Layout.SetLayout);
    }

    void Empty(int32 Slack, const FScriptMapLayout& Layout)
    {
        Pairs().Empty(Slack, Layout.SetLayout);
    }

    /// Reserves a slot for a pair the caller constructs; it is found only after the next Rehash.
    int32 AddUninitialized(const FScriptMapLayout& Layout)
    {
        return Pairs().AddUninitialized(Layout.SetLayout);
    }

    /// Takes the pair at Index out of the hash and frees its slot; the caller destroys it.
    void RemoveAt(int32 Index, const FScriptMapLayout& Layout)
    {
        Pairs().RemoveAt(Index, Layout.SetLayout);
    }

    template <typename GetKeyHashType>
    void Rehash(const FScriptMapLayout& Layout, GetKeyHashType&& GetKeyHash)
    {
        Pairs().Rehash(Layout.SetLayout, GetKeyHash);
    }

    /// Index of the pair whose key KeyEquality(Key, PairKey) finds equal to Key, or INDEX_NONE.
    template <typename GetKeyHashType, typename KeyEqualityType>
    int32 FindPairIndex(const void* Key, const FScriptMapLayout& Layout,
                        GetKeyHashType&& GetKeyHash, KeyEqualityType&& KeyEquality) const
    {
        return Pairs().FindIndex(Key, Layout.SetLayout, GetKeyHash, KeyEquality);
    }

    /// Address of the value stored under Key, or null.
    template <typename GetKeyHashType, typename KeyEqualityType>
    void* FindValue(const void* Key, const FScriptMapLayout& Layout, GetKeyHashType&& GetKeyHash,
                    KeyEqualityType&& KeyEquality)
    {
        const int32 Index = FindPairIndex(Key, Layout, GetKeyHash, KeyEquality);
        return Index == INDEX_NONE
                   ? nullptr
                   : static_cast<uint8*>(GetData(Index, Layout)) + Layout.ValueOffset;
    }

    /// Adds the pair that ConstructPair(void* Pair) builds; under a present key the entry is
    /// replaced in its slot (DestructPair, then ConstructPair), key text included, as TMap::Add
    /// does. Returns the pair's index. Key must not live in this map.
    template <typename GetKeyHashType, typename KeyEqualityType, typename ConstructType,
              typename DestructType>
    int32 Add(const void* Key, const FScriptMapLayout& Layout, GetKeyHashType&& GetKeyHash,
              KeyEqualityType&& KeyEquality, ConstructType&& ConstructPair,
              DestructType&& DestructPair)
    {
        return Pairs().Add(Key, Layout.SetLayout, GetKeyHash, KeyEquality, ConstructPair,
                           DestructPair);
    }
};

// =================================================================================================
// Native map

template <typename InKeyType, typename InValueType,
          typename KeyFuncs = TDefaultMapKeyFuncs<InKeyType, InValueType>>
class TMap
{
public:
    using KeyType = InKeyType;
    using ValueType = InValueType;
    using ElementType = TPair<KeyType, ValueType>;
    using KeyInitType = typename KeyFuncs::KeyInitType;

private:
    using PairSetType = TSet<ElementType, KeyFuncs, FScriptMap>;

public:
    TMap() = default;
    TMap(std::initializer_list<ElementType> Init)
    {
        Reserve(static_cast<int32>(Init.size()));
        for (const ElementType& Pair : Init)
        {
            Add(Pair.Key, Pair.Value);
        }
    }

    // ---------------------------------------------------------------------------------------------
    // Size

    FORCEINLINE int32 Num() const { return Pairs.Num(); }
    /// Destroys every pair and keeps room for ExpectedNumElements (no memory for 0).
    void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
    /// Destroys every pair and keeps the memory.
    void Reset() { Pairs.Reset(); }
    /// Makes room for Number pairs in both the pair array and the hash.
    void Reserve(int32 Number) { Pairs.Reserve(Number); }

    // ---------------------------------------------------------------------------------------------
    // Adding: under a present key the entry takes the new key and value and keeps its place

    FORCEINLINE ValueType& Add(const KeyType& InKey, const ValueType& InValue)
    {
        return Emplace(InKey, InValue);
    }
    FORCEINLINE ValueType& Add(const KeyType& InKey, ValueType&& InValue)
    {
        return Emplace(InKey, MoveTemp(InValue));
    }
    FORCEINLINE ValueType& Add(KeyType&& InKey, const ValueType& InValue)
    {
        return Emplace(MoveTemp(InKey), InValue);
    }
    FORCEINLINE ValueType& Add(KeyType&& InKey, ValueType&& InValue)
    {
        return Emplace(MoveTemp(InKey), MoveTemp(InValue));
    }
    FORCEINLINE ValueType& Add(const KeyType& InKey) { return Emplace(InKey, ValueType()); }
    FORCEINLINE ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey), ValueType()); }

    template <typename InitKeyType, typename InitValueType>
    ValueType& Emplace(InitKeyType&& InKey, InitValueType&& InValue)
    {
        if constexpr (std::is_same<std::decay_t<InitKeyType>, KeyType>::value)
        {
            uint32 KeyHash = 0;
            if (ElementType* Existing = Pairs.ValueAtOrNull(Pairs.FindIndexOf(InKey, KeyHash)))
            {
                Existing->Key = Forward<InitKeyType>(InKey);
                Existing->Value = Forward<InitValueType>(InValue);
                return Existing->Value;
            }
            return PairAt(Pairs.EmplaceNewByHash(KeyHash, Forward<InitKeyType>(InKey),
                                                 Forward<InitValueType>(InValue)))
                .Value;
        }
        else
        {
            // Hash the key as the map stores it, not as the argument happens to be spelled.
            return Emplace(KeyType(Forward<InitKeyType>(InKey)), Forward<InitValueType>(InValue));
        }
    }

    template <typename InitKeyType>
    ValueType& Emplace(InitKeyType&& InKey)
    {
        return Emplace(Forward<InitKeyType>(InKey), ValueType());
    }

    /// The value under Key, added default-constructed when absent (a present key keeps its text).
    FORCEINLINE ValueType& FindOrAdd(const KeyType& Key) { return FindOrAddImpl(Key); }
    FORCEINLINE ValueType& FindOrAdd(KeyType&& Key) { return FindOrAddImpl(MoveTemp(Key)); }

    void Append(const TMap& Other)
    {
        if (&Other != this)
        {
            Reserve(Num() + Other.Num());
            for (const ElementType& Pair : Other)
            {
                Add(Pair.Key, Pair.Value);
            }
        }
    }

    void Append(TMap&& Other)
    {
        if (&Other != this)
        {
            Reserve(Num() + Other.Num());
            for (ElementType& Pair : Other)
            {
                Add(MoveTemp(Pair.Key), MoveTemp(Pair.Value));
            }
            Other.Reset();
        }
    }

    // ---------------------------------------------------------------------------------------------
    // Finding and removing

    FORCEINLINE ValueType* Find(KeyInitType Key)
    {
        ElementType* Pair = Pairs.Find(Key);
        return Pair ? &Pair->Value : nullptr;
    }
    FORCEINLINE const ValueType* Find(KeyInitType Key) const
    {
        return const_cast<TMap*>(this)->Find(Key);
    }

    /// A copy of the value under Key, or a default-constructed value when absent.
    ValueType FindRef(KeyInitType Key) const
    {
        const ValueType* Value = Find(Key);
        return Value ? *Value : ValueType();
    }

    /// The value under Key, which must be present (a failed check otherwise).
    ValueType& FindChecked(KeyInitType Key)
    {
        ValueType* Value = Find(Key);
        check(Value != nullptr);
        return *Value;
    }
    const ValueType& FindChecked(KeyInitType Key) const
    {
        return const_cast<TMap*>(this)->FindChecked(Key);
    }

    FORCEINLINE ValueType& operator[](KeyInitType Key) { return FindChecked(Key); }
    FORCEINLINE const ValueType& operator[](KeyInitType Key) const { return FindChecked(Key); }

    FORCEINLINE bool Contains(KeyInitType Key) const { return Pairs.Contains(Key); }

    /// Removes the pair under Key; returns how many were removed (0 or 1).
    FORCEINLINE int32 Remove(KeyInitType Key) { return Pairs.Remove(Key); }

    /// Replaces OutKeys with the keys in iteration order; returns their number.
    int32 GetKeys(TArray<KeyType>& OutKeys) const
    {
        GenerateKeyArray(OutKeys);
        return OutKeys.Num();
    }

    /// Replaces OutArray with the keys in iteration order.
    void GenerateKeyArray(TArray<KeyType>& OutArray) const
    {
        OutArray.Reset(Num());
        for (const ElementType& Pair : Pairs)
        {
            OutArray.Add(Pair.Key);
        }
    }

    /// Replaces OutArray with the values in iteration order.
    void GenerateValueArray(TArray<ValueType>& OutArray) const
    {
        OutArray.Reset(Num());
        for (const ElementType& Pair : Pairs)
        {
            OutArray.Add(Pair.Value);
        }
    }

    /// Same keys with equal values, in any order.
    bool operator==(const TMap& Other) const
    {
        if (Num() != Other.Num())
        {
            return false;
        }
        for (const ElementType& Pair : Pairs)
        {
            const ValueType* OtherValue = Other.Find(Pair.Key);
            if (!OtherValue || !(*OtherValue == Pair.Value))
            {
                return false;
            }
        }
        return true;
    }

    /// Checks the pair array and the hash; for tests, after mutations.
    bool Validate() const { return Pairs.Validate(); }

    // ---------------------------------------------------------------------------------------------
    // Iteration in slot order

    template <bool bConst>
    class TBaseIterator
    {
        using PairItType = std::conditional_t<bConst, typename PairSetType::TConstIterator,
                                              typename PairSetType::TIterator>;
        using ItKeyType = std::conditional_t<bConst, const KeyType, KeyType>;
        using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;
        using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

    public:
        explicit TBaseIterator(const PairItType& InPairIt) : PairIt(InPairIt) {}

        FORCEINLINE TBaseIterator& operator++()
        {
            ++PairIt;
            return *this;
        }
        FORCEINLINE explicit operator bool() const { return static_cast<bool>(PairIt); }
        FORCEINLINE ItKeyType& Key() const { return PairIt->Key; }
        FORCEINLINE ItValueType& Value() const { return PairIt->Value; }
        FORCEINLINE ItElementType& operator*() const { return *PairIt; }
        FORCEINLINE ItElementType* operator->() const { return &*PairIt; }

    protected:
        PairItType PairIt;
    };

    class TIterator : public TBaseIterator<false>
    {
    public:
        explicit TIterator(TMap& InMap) : TBaseIterator<false>(InMap.Pairs.CreateIterator()) {}

        /// Removes the current pair; the next ++ moves on to the one after it.
        void RemoveCurrent() { this->PairIt.RemoveCurrent(); }
    };

    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(*this); }
    TConstIterator CreateConstIterator() const
    {
        return TConstIterator(Pairs.CreateConstIterator());
    }

    FORCEINLINE auto begin() { return Pairs.begin(); }
    FORCEINLINE auto end() { return Pairs.end(); }
    FORCEINLINE auto begin() const { return Pairs.begin(); }
    FORCEINLINE auto end() const { return Pairs.end(); }

private:
    template <typename KeyArgType>
    ValueType& FindOrAddImpl(KeyArgType&& Key)
    {
        uint32 KeyHash = 0;
        if (ElementType* Existing = Pairs.ValueAtOrNull(Pairs.FindIndexOf(Key, KeyHash)))
        {
            return Existing->Value;
        }
        return PairAt(Pairs.EmplaceNewByHash(KeyHash, Forward<KeyArgType>(Key), ValueType())).Value;
    }

    FORCEINLINE ElementType& PairAt(int32 Index)
    {
        return Pairs[FSetElementId::FromInteger(Index)];
    }

    PairSetType Pairs;

#if STANDIN_EXTRAS
public:
    FORCEINLINE bool IsEmpty() const
    {
        return Pairs.IsEmpty();
    }

    /// Adds Count pairs whose keys and values are moved bitwise from Keys and InValues, which the
    /// caller then forgets without destroying them. As with Add, a key already present (also one
    /// earlier in Keys) has its pair replaced in place by the later key and value.
    void AddRelocated(KeyType* Keys, ValueType* InValues, int32 Count)
    {
        static_assert(StandInPrivate::TCanBitwiseRelocate<KeyType>::Value &&
                          StandInPrivate::TCanBitwiseRelocate<ValueType>::Value,
                      "keys and values are moved bitwise");
        using ElementArrayType = typename PairSetType::ElementArrayType;
        Pairs.Reserve(Num() + Count);
        FScriptSparseArray& Array = Pairs.Elements();
        for (int32 Index = 0; Index < Count; ++Index)
        {
            uint32 KeyHash = 0;
            int32 Slot = Pairs.FindIndexOf(Keys[Index], KeyHash);
            const bool bNew = Slot == INDEX_NONE;
            if (bNew)
            {
                // Reserved above, so the storage does not move.
                Slot = Array.AddUninitialized(ElementArrayType::Layout);
            }
            else
            {
                PairAt(Slot).~ElementType();
            }
            ElementType& Pair = ElementArrayType::ElementAt(Array, Slot).Value;
            FMemory::Memcpy(static_cast<void*>(&Pair.Key), &Keys[Index], sizeof(KeyType));
            FMemory::Memcpy(static_cast<void*>(&Pair.Value), &InValues[Index], sizeof(ValueType));
            if (bNew)
            {
                Pairs.Hash().Insert(Slot, KeyHash, Num(), Array.GetAllocationFlags(),
                                    Pairs.LinkOf(), Pairs.HashOf());
            }
        }
    }
#endif
};

template <typename K, typename V, typename KeyFuncs>
struct StandInPrivate::TCanBitwiseRelocate<TMap<K, V, KeyFuncs>>
{
    static constexpr bool Value = true;
};

// Standard layout down to the FScriptMap at its start makes a TMap and its script form one object.
static_assert(std::is_standard_layout_v<TMap<int32, int32>>, "a TMap is its FScriptMap");
