/*
 * Implements reflected arrays, sets and maps whose element types are known only at run time. The
 * property classes construct, destroy, copy and compare whole containers and own their element
 * properties, while the script helpers pair a property with one raw container and work on its
 * elements. The raw containers manage storage only, so elements have to be constructed after slots
 * are added and destroyed before slots are dropped. Sets and maps may have holes, so walks run to
 * GetMaxIndex and test IsValidIndex, and bulk adds need a Rehash before lookups.
 */
#include "HAL/UnrealMemory.h"
#include "UObject/UnrealType.h"

IMPLEMENT_FIELD(FArrayProperty)

namespace
{
uint32 AlignmentOf(const FProperty* Property)
{
    const uint32 Alignment = static_cast<uint32>(Property->GetMinAlignment());
    // Smaller alignments are raised to DEFAULT_ALIGNMENT. The array helper passes this one figure
    // to each storage call, so allocation and later resizing agree.
    return Alignment > DEFAULT_ALIGNMENT ? Alignment : static_cast<uint32>(DEFAULT_ALIGNMENT);
}

/// Default-constructs Count consecutive empty containers.
template <typename TScriptContainer>
void ConstructContainers(void* Dest, int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        ::new (static_cast<TScriptContainer*>(Dest) + Index) TScriptContainer();
    }
}

/// Empties each of Count consecutive containers (Empty destroys the elements through the
/// container's helper), then ends its lifetime.
template <typename TScriptContainer, typename TEmpty>
void DestroyContainers(void* Dest, int32 Count, TEmpty Empty)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TScriptContainer* Container = static_cast<TScriptContainer*>(Dest) + Index;
        // Has to come before the destructor call, after which the elements could no longer be
        // reached.
        Empty(Container);
        Container->~TScriptContainer();
    }
}
} // namespace

// -------------------------------------------------------------------------------------------------
// FArrayProperty

FArrayProperty::FArrayProperty(FFieldVariant InOwner, const FName& InName,
                               EObjectFlags InObjectFlags)
    : FProperty(InOwner, InName, InObjectFlags)
{
    // This is the size of the container header that sits in the owning object; the size of one
    // array element is Inner->ElementSize.
    ElementSize = sizeof(FScriptArray);
}

FArrayProperty::~FArrayProperty()
{
    delete Inner;
}

void FArrayProperty::AddCppProperty(FProperty* Property)
{
    // Accepts a single inner property and takes ownership of it; the destructor deletes it.
    check(Inner == nullptr && Property != nullptr);
    Inner = Property;
    // An array is hashable when its elements are, and with this flag it passes the checks for set
    // elements and map keys.
    if (Inner->HasAnyPropertyFlags(CPF_HasGetValueTypeHash))
    {
        PropertyFlags |= CPF_HasGetValueTypeHash;
    }
}

FString FArrayProperty::GetCPPType() const
{
    return TEXT("TArray<") + Inner->GetCPPType() + TEXT(">");
}

bool FArrayProperty::Identical(const void* A, const void* B) const
{
    FScriptArrayHelper HelperA(this, A);
    FScriptArrayHelper HelperB(this, B);
    // Comparing lengths first keeps each index below valid in both arrays. Order counts: {1, 2} is
    // not identical to {2, 1}.
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < HelperA.Num(); ++Index)
    {
        if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index)))
        {
            return false;
        }
    }
    return true;
}

void FArrayProperty::InitializeValueInternal(void* Dest) const
{
    // ArrayDim covers fixed-size members: a member declared as three arrays in a row gets three
    // headers constructed here.
    ConstructContainers<FScriptArray>(Dest, ArrayDim);
}

void FArrayProperty::DestroyValueInternal(void* Dest) const
{
    DestroyContainers<FScriptArray>(Dest, ArrayDim,
                                    [this](FScriptArray* Container)
                                    { FScriptArrayHelper(this, Container).EmptyValues(); });
}

void FArrayProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FScriptArrayHelper DestHelper(this, static_cast<FScriptArray*>(Dest) + Index);
        FScriptArrayHelper SrcHelper(this, static_cast<const FScriptArray*>(Src) + Index);
        // Elements within both lengths are kept and assigned over. Copying 3 elements onto 5
        // destroys the last 2; copying 5 onto 3 constructs 2 more, so each copy below writes to a
        // live value.
        DestHelper.Resize(SrcHelper.Num());
        for (int32 Element = 0; Element < SrcHelper.Num(); ++Element)
        {
            Inner->CopySingleValue(DestHelper.GetRawPtr(Element), SrcHelper.GetRawPtr(Element));
        }
    }
}

uint32 FArrayProperty::GetValueTypeHashInternal(const void* Src) const
{
    FScriptArrayHelper Helper(this, Src);
    uint32 Hash = 0;
    for (int32 Index = 0; Index < Helper.Num(); ++Index)
    {
        // Identical arrays visit identical elements in the same order and so hash alike; an empty
        // array hashes to 0.
        Hash = HashCombine(Hash, Inner->GetValueTypeHash(Helper.GetRawPtr(Index)));
    }
    return Hash;
}

// -------------------------------------------------------------------------------------------------
// FScriptArrayHelper

FScriptArrayHelper::FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
    : InnerProperty(InProperty->Inner),
      Array(static_cast<FScriptArray*>(const_cast<void*>(InArray))),
      ElementSize(InProperty->Inner->ElementSize),
      ElementAlignment(AlignmentOf(InProperty->Inner))
{
}

uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
    // Index 0 is let through on an empty array so that a zero-count call such as InsertValues(0,
    // 0) can still form its pointer.
    check(IsValidIndex(Index) || (Index == 0 && Num() == 0));
    // Widening before the multiplication keeps the byte offset of a large array from overflowing
    // 32 bits.
    return static_cast<uint8*>(Array->GetData()) + static_cast<SIZE_T>(Index) * ElementSize;
}

void FScriptArrayHelper::EmptyValues(int32 Slack)
{
    // Runs while Num still counts the elements, because Empty releases storage without destroying
    // anything in it.
    DestructRange(0, Num());
    Array->Empty(Slack, ElementSize, ElementAlignment);
}

void FScriptArrayHelper::EmptyAndAddValues(int32 Count)
{
    // Passing Count as slack reserves the room that AddValues is about to fill.
    EmptyValues(Count);
    AddValues(Count);
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
    // Yields the first new index: adding 2 values to an array of 3 returns 3 and constructs
    // elements 3 and 4.
    const int32 Index = AddUninitializedValues(Count);
    ConstructRange(Index, Count);
    return Index;
}

int32 FScriptArrayHelper::AddUninitializedValues(int32 Count)
{
    // The new memory is zeroed despite the method's name, but no element is constructed, so a
    // caller has to do that before using the values.
    return Array->AddZeroed(Count, ElementSize, ElementAlignment);
}

void FScriptArrayHelper::InsertValues(int32 Index, int32 Count)
{
    Array->Insert(Index, Count, ElementSize, ElementAlignment);
    // The opened gap may still hold bytes of elements that were moved up, so it is cleared before
    // construction. Inserting 2 at index 1 of an array of 3 clears and constructs slots 1 and 2.
    FMemory::Memzero(GetRawPtr(Index), static_cast<SIZE_T>(Count) * ElementSize);
    ConstructRange(Index, Count);
}

void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
    // The whole range must lie inside the array: with 5 elements, index 3 accepts a count of 2 but
    // not 3.
    check(Count >= 0 && Index >= 0 && Index + Count <= Num());
    // Must precede Remove, which moves later elements down over this range.
    DestructRange(Index, Count);
    Array->Remove(Index, Count, ElementSize, ElementAlignment);
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
    check(NewNum >= 0);
    // Going from 3 to 5 constructs elements 3 and 4, going from 5 to 3 destroys them, and an equal
    // size changes nothing.
    if (NewNum > Num())
    {
        AddValues(NewNum - Num());
    }
    else if (NewNum < Num())
    {
        RemoveValues(NewNum, Num() - NewNum);
    }
}

void FScriptArrayHelper::ConstructRange(int32 Index, int32 Count)
{
    for (int32 Element = Index; Element < Index + Count; ++Element)
    {
        InnerProperty->InitializeValue(GetRawPtr(Element));
    }
}

void FScriptArrayHelper::DestructRange(int32 Index, int32 Count)
{
    for (int32 Element = Index; Element < Index + Count; ++Element)
    {
        InnerProperty->DestroyValue(GetRawPtr(Element));
    }
}

// -------------------------------------------------------------------------------------------------
// Shared by sets and maps: hashing and comparing keys through their property.

namespace
{
auto KeyHashOf(const FProperty* KeyProperty)
{
    // The callable keeps a bare pointer, so the property has to outlive it.
    return [KeyProperty](const void* Key) { return KeyProperty->GetValueTypeHash(Key); };
}

auto KeyEqualityOf(const FProperty* KeyProperty)
{
    // Used together with KeyHashOf on the same property; keys that are identical must also hash
    // alike, or lookups would miss them.
    return [KeyProperty](const void* A, const void* B) { return KeyProperty->Identical(A, B); };
}

auto DestroyerOf(const FProperty* Property)
{
    return [Property](void* Value) { Property->DestroyValue(Value); };
}

/// Zeroes an element's memory and default-constructs it through its property.
void ConstructElement(const FProperty* Property, void* Element)
{
    // Slots from AddUninitialized may hold old bytes, so they are cleared to give InitializeValue
    // the same zeroed start that array elements get.
    FMemory::Memzero(Element, static_cast<SIZE_T>(Property->ElementSize));
    Property->InitializeValue(Element);
}

/// Destroys the element in every live slot of a script set or map (DestroyElement takes its
/// address), then empties the container, keeping room for Slack.
template <typename TScriptContainer, typename TLayout, typename TDestroy>
void DestroyAndEmpty(TScriptContainer& Container, const TLayout& Layout, int32 Slack,
                     TDestroy DestroyElement)
{
    // The bound is the highest slot, not the number of elements: with slots 0 and 2 live and 1 a
    // hole, three slots are visited and two elements destroyed.
    for (int32 Index = 0; Index < Container.GetMaxIndex(); ++Index)
    {
        if (Container.IsValidIndex(Index))
        {
            DestroyElement(Container.GetData(Index, Layout));
        }
    }
    Container.Empty(Slack, Layout);
}

/// Destroys and removes Count live elements of a script set or map, starting at slot Index.
template <typename TScriptContainer, typename TLayout, typename TDestroy>
void DestroyAndRemove(TScriptContainer& Container, const TLayout& Layout, int32 Index, int32 Count,
                      TDestroy DestroyElement)
{
    // Count falls only on live slots, so holes are skipped without being counted. Starting at slot
    // 1 with 2 a hole, a Count of 2 removes slots 1 and 3.
    for (; Count > 0; ++Index)
    {
        // Stops a request for more live elements than remain from Index onward.
        check(Index < Container.GetMaxIndex());
        if (Container.IsValidIndex(Index))
        {
            // The element must be destroyed while its slot is still valid, since RemoveAt only
            // gives the slot back.
            DestroyElement(Container.GetData(Index, Layout));
            Container.RemoveAt(Index, Layout);
            --Count;
        }
    }
}
} // namespace

// -------------------------------------------------------------------------------------------------
// FSetProperty

IMPLEMENT_FIELD(FSetProperty)

FSetProperty::FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
    : FProperty(InOwner, InName, InObjectFlags)
{
    ElementSize = sizeof(FScriptSet);
}

FSetProperty::~FSetProperty()
{
    delete ElementProp;
}

void FSetProperty::AddCppProperty(FProperty* Property)
{
    check(ElementProp == nullptr && Property != nullptr);
    // A set finds its elements by hash.
    check(Property->HasAnyPropertyFlags(CPF_HasGetValueTypeHash));
    ElementProp = Property;
    // The layout depends on the element's size and alignment, so it is known only now. Helpers
    // copy it when they are built, so a helper must be created after this call.
    SetLayout = FScriptSet::GetScriptLayout(Property->ElementSize, Property->GetMinAlignment());
}

FString FSetProperty::GetCPPType() const
{
    return TEXT("TSet<") + ElementProp->GetCPPType() + TEXT(">");
}

bool FSetProperty::Identical(const void* A, const void* B) const
{
    FScriptSetHelper HelperA(this, A);
    const FScriptSetHelper HelperB(this, B);
    // Elements are unique, so with equal counts, finding each element of A in B proves equality
    // without a reverse pass. Order does not matter: {1, 2} is identical to {2, 1}.
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < HelperA.GetMaxIndex(); ++Index)
    {
        if (HelperA.IsValidIndex(Index) &&
            HelperB.FindElementIndex(HelperA.GetElementPtr(Index)) == INDEX_NONE)
        {
            return false;
        }
    }
    return true;
}

void FSetProperty::InitializeValueInternal(void* Dest) const
{
    ConstructContainers<FScriptSet>(Dest, ArrayDim);
}

void FSetProperty::DestroyValueInternal(void* Dest) const
{
    DestroyContainers<FScriptSet>(Dest, ArrayDim,
                                  [this](FScriptSet* Container)
                                  { FScriptSetHelper(this, Container).EmptyElements(); });
}

void FSetProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FScriptSetHelper DestHelper(this, static_cast<FScriptSet*>(Dest) + Index);
        FScriptSetHelper SrcHelper(this, static_cast<const FScriptSet*>(Src) + Index);
        // Dest and Src must be different containers, because emptying Dest would otherwise destroy
        // the elements about to be copied.
        DestHelper.EmptyElements(SrcHelper.Num());
        for (int32 Slot = 0; Slot < SrcHelper.GetMaxIndex(); ++Slot)
        {
            if (SrcHelper.IsValidIndex(Slot))
            {
                // The source elements are already unique, so they are appended without a duplicate
                // search and hashed once at the end.
                const int32 NewSlot = DestHelper.AddDefaultValue_Invalid_NeedsRehash();
                ElementProp->CopySingleValue(DestHelper.GetElementPtr(NewSlot),
                                             SrcHelper.GetElementPtr(Slot));
            }
        }
        // Until this runs, lookups cannot be relied on to find the copied elements.
        DestHelper.Rehash();
    }
}

uint32 FSetProperty::GetValueTypeHashInternal(const void* Src) const
{
    (void)Src;
    // Sets are never keys: the property does not claim CPF_HasGetValueTypeHash.
    checkNoEntry();
}

// -------------------------------------------------------------------------------------------------
// FMapProperty

IMPLEMENT_FIELD(FMapProperty)

FMapProperty::FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags)
    : FProperty(InOwner, InName, InObjectFlags)
{
    ElementSize = sizeof(FScriptMap);
}

FMapProperty::~FMapProperty()
{
    delete KeyProp;
    delete ValueProp;
}

void FMapProperty::AddCppProperty(FProperty* Property)
{
    // Expects two calls, the key property first and the value property second; a third fails here
    // because ValueProp is set.
    check(Property != nullptr && ValueProp == nullptr);
    if (!KeyProp)
    {
        // A map finds its pairs by the key's hash.
        check(Property->HasAnyPropertyFlags(CPF_HasGetValueTypeHash));
        KeyProp = Property;
        return;
    }
    ValueProp = Property;
    // Waits for the second call because the layout, including the value's offset within a pair,
    // needs both sizes and alignments.
    MapLayout = FScriptMap::GetScriptLayout(KeyProp->ElementSize, KeyProp->GetMinAlignment(),
                                            ValueProp->ElementSize, ValueProp->GetMinAlignment());
}

FString FMapProperty::GetCPPType() const
{
    return TEXT("TMap<") + KeyProp->GetCPPType() + TEXT(", ") + ValueProp->GetCPPType() + TEXT(">");
}

bool FMapProperty::Identical(const void* A, const void* B) const
{
    FScriptMapHelper HelperA(this, A);
    FScriptMapHelper HelperB(this, B);
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < HelperA.GetMaxIndex(); ++Index)
    {
        if (!HelperA.IsValidIndex(Index))
        {
            continue;
        }
        // Pairs are matched by key, not by slot, so insertion order is irrelevant. A null result
        // means B lacks the key, which with equal counts and unique keys is enough to make the
        // maps differ.
        const uint8* ValueB = HelperB.FindValueFromKey(HelperA.GetKeyPtr(Index));
        if (!ValueB || !ValueProp->Identical(HelperA.GetValuePtr(Index), ValueB))
        {
            return false;
        }
    }
    return true;
}

void FMapProperty::InitializeValueInternal(void* Dest) const
{
    ConstructContainers<FScriptMap>(Dest, ArrayDim);
}

void FMapProperty::DestroyValueInternal(void* Dest) const
{
    DestroyContainers<FScriptMap>(Dest, ArrayDim,
                                  [this](FScriptMap* Container)
                                  { FScriptMapHelper(this, Container).EmptyValues(); });
}

void FMapProperty::CopyValuesInternal(void* Dest, const void* Src, int32 Count) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FScriptMapHelper DestHelper(this, static_cast<FScriptMap*>(Dest) + Index);
        FScriptMapHelper SrcHelper(this, static_cast<const FScriptMap*>(Src) + Index);
        // As with sets, Dest must not be the source map, whose pairs would be destroyed here
        // before being copied.
        DestHelper.EmptyValues(SrcHelper.Num());
        for (int32 Slot = 0; Slot < SrcHelper.GetMaxIndex(); ++Slot)
        {
            if (SrcHelper.IsValidIndex(Slot))
            {
                // Source keys are unique, so the pairs go in unhashed, and the single Rehash after
                // the loop makes them findable.
                const int32 NewSlot = DestHelper.AddDefaultValue_Invalid_NeedsRehash();
                KeyProp->CopySingleValue(DestHelper.GetKeyPtr(NewSlot), SrcHelper.GetKeyPtr(Slot));
                ValueProp->CopySingleValue(DestHelper.GetValuePtr(NewSlot),
                                           SrcHelper.GetValuePtr(Slot));
            }
        }
        DestHelper.Rehash();
    }
}

uint32 FMapProperty::GetValueTypeHashInternal(const void* Src) const
{
    (void)Src;
    // Maps are never keys: the property does not claim CPF_HasGetValueTypeHash.
    checkNoEntry();
}

// -------------------------------------------------------------------------------------------------
// FScriptSetHelper

FScriptSetHelper::FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
    : ElementProp(InProperty->ElementProp),
      Set(static_cast<FScriptSet*>(const_cast<void*>(InSet))),
      SetLayout(InProperty->SetLayout)
{
}

uint8* FScriptSetHelper::GetElementPtr(int32 Index)
{
    // Holes are rejected as well as indices out of range, so callers walking the slots must test
    // IsValidIndex first.
    check(IsValidIndex(Index));
    return static_cast<uint8*>(Set->GetData(Index, SetLayout));
}

void FScriptSetHelper::EmptyElements(int32 Slack)
{
    DestroyAndEmpty(*Set, SetLayout, Slack, DestroyerOf(ElementProp));
}

int32 FScriptSetHelper::AddDefaultValue_Invalid_NeedsRehash()
{
    const int32 Index = Set->AddUninitialized(SetLayout);
    // The address is taken after the add, which may have moved the storage. The new element is
    // live but unhashed, and nothing has checked it for duplicates, so a Rehash must follow once
    // its value is set.
    ConstructElement(ElementProp, GetElementPtr(Index));
    return Index;
}

void FScriptSetHelper::Rehash()
{
    // Hashes come from the elements' current values, so this is also needed after an element is
    // changed in place.
    Set->Rehash(SetLayout, KeyHashOf(ElementProp));
}

void FScriptSetHelper::RemoveAt(int32 Index, int32 Count)
{
    // Index is a slot, while Count is a number of live elements, so the call can reach beyond slot
    // Index + Count when there are holes.
    DestroyAndRemove(*Set, SetLayout, Index, Count, DestroyerOf(ElementProp));
}

int32 FScriptSetHelper::FindElementIndex(const void* ElementToFind) const
{
    return Set->FindIndex(ElementToFind, SetLayout, KeyHashOf(ElementProp),
                          KeyEqualityOf(ElementProp));
}

int32 FScriptSetHelper::AddElement(const void* ElementToAdd)
{
    return Set->Add(
        ElementToAdd, SetLayout, KeyHashOf(ElementProp), KeyEqualityOf(ElementProp),
        [this, ElementToAdd](void* Slot)
        {
            // The raw set does not know the element type, so it calls back to fill a slot.
            // Constructing first matters because CopySingleValue assigns onto a live value.
            ConstructElement(ElementProp, Slot);
            ElementProp->CopySingleValue(Slot, ElementToAdd);
        },
        DestroyerOf(ElementProp));
}

// -------------------------------------------------------------------------------------------------
// FScriptMapHelper

FScriptMapHelper::FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
    : KeyProp(InProperty->KeyProp),
      ValueProp(InProperty->ValueProp),
      Map(static_cast<FScriptMap*>(const_cast<void*>(InMap))),
      MapLayout(InProperty->MapLayout)
{
}

uint8* FScriptMapHelper::GetPairPtr(int32 Index)
{
    check(IsValidIndex(Index));
    return static_cast<uint8*>(Map->GetData(Index, MapLayout));
}

void FScriptMapHelper::EmptyValues(int32 Slack)
{
    // A pair is destroyed as one unit, so the key and the value are both released for each live
    // slot.
    DestroyAndEmpty(*Map, MapLayout, Slack, [this](void* Pair) { DestroyPair(Pair); });
}

int32 FScriptMapHelper::AddDefaultValue_Invalid_NeedsRehash()
{
    const int32 Index = Map->AddUninitialized(MapLayout);
    // Leaves a default key and value in a slot that is not yet hashed; the caller fills in both
    // and then calls Rehash.
    ConstructPair(GetPairPtr(Index));
    return Index;
}

void FScriptMapHelper::Rehash()
{
    // Only keys are hashed, so editing a value in place needs no rehash, while editing a key does.
    Map->Rehash(MapLayout, KeyHashOf(KeyProp));
}

void FScriptMapHelper::RemoveAt(int32 Index, int32 Count)
{
    DestroyAndRemove(*Map, MapLayout, Index, Count, [this](void* Pair) { DestroyPair(Pair); });
}

int32 FScriptMapHelper::FindMapIndexWithKey(const void* KeyPtr) const
{
    // KeyPtr may point at a lone key. Stored pairs work with the same callables because the key
    // lies at the start of a pair.
    return Map->FindPairIndex(KeyPtr, MapLayout, KeyHashOf(KeyProp), KeyEqualityOf(KeyProp));
}

uint8* FScriptMapHelper::FindValueFromKey(const void* KeyPtr)
{
    const int32 Index = FindMapIndexWithKey(KeyPtr);
    // The pointer leads into the map's own storage, so it should not be kept across calls that add
    // or remove pairs.
    return Index == INDEX_NONE ? nullptr : GetValuePtr(Index);
}

int32 FScriptMapHelper::AddPair(const void* KeyPtr, const void* ValuePtr)
{
    return Map->Add(
        KeyPtr, MapLayout, KeyHashOf(KeyProp), KeyEqualityOf(KeyProp),
        [this, KeyPtr, ValuePtr](void* Pair)
        {
            // Both halves must be live before the two copies below, which assign to existing
            // values.
            ConstructPair(Pair);
            KeyProp->CopySingleValue(Pair, KeyPtr);
            ValueProp->CopySingleValue(static_cast<uint8*>(Pair) + MapLayout.ValueOffset, ValuePtr);
        },
        [this](void* Pair) { DestroyPair(Pair); });
}

void FScriptMapHelper::ConstructPair(void* Pair) const
{
    ConstructElement(KeyProp, Pair);
    // The key sits at byte 0 of the pair and the value at ValueOffset: with an offset of 8, the
    // value is cleared and constructed from byte 8.
    ConstructElement(ValueProp, static_cast<uint8*>(Pair) + MapLayout.ValueOffset);
}

void FScriptMapHelper::DestroyPair(void* Pair) const
{
    KeyProp->DestroyValue(Pair);
    // Must use the same offset as ConstructPair, or the wrong bytes would be treated as the value.
    ValueProp->DestroyValue(static_cast<uint8*>(Pair) + MapLayout.ValueOffset);
}
