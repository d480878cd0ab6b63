// The type-erased script containers over native ones: their layouts match the native element
// layouts, a native map or set reads correctly through them, and one filled through them (slots
// constructed in place, then rehashed) behaves correctly through the native interface.
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"

#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace
{
using TesselTest::SameText;
using TesselTest::ToUTF8;

/// An over-aligned member type, for the layout checks.
struct alignas(32) FWideKey
{
    // One byte of data, but the alignment rounds the size of the type up to 32, so a member next
    // to it sits behind a large stretch of padding.
    uint8 Byte = 0;
};

// Packs a key type and a value type into one, because a typed test suite hands each test a single
// type parameter.
template <typename InKeyType, typename InValueType>
struct TKeyValue
{
    using KeyType = InKeyType;
    using ValueType = InValueType;
};

// Empty because the tests need no shared state; a typed suite has to name a class template.
template <typename KeyValueType>
class ScriptLayoutTest : public ::testing::Test
{
};
using KeyValueTypes =
    ::testing::Types<TKeyValue<int32, int32>, TKeyValue<uint8, double>, TKeyValue<double, uint8>,
                     TKeyValue<uint8, uint8>, TKeyValue<FString, int32>,
                     TKeyValue<FString, FString>, TKeyValue<uint16, FString>,
                     TKeyValue<FWideKey, uint8>, TKeyValue<int64, FWideKey>>;
TYPED_TEST_SUITE(ScriptLayoutTest, KeyValueTypes);

// Distance in bytes from the start of an object to one of its members. Both pointers must lie in
// the same object.
int32 OffsetWithin(const void* Member, const void* Object)
{
    return static_cast<int32>(static_cast<const uint8*>(Member) -
                              static_cast<const uint8*>(Object));
}

// The script form gets only sizes and alignments and has to reach the offsets the compiler chose.
// The other tests here cast native containers to script ones, so any difference would make them
// read the wrong bytes.
TYPED_TEST(ScriptLayoutTest, ScriptLayoutsMatchTheNativeElements)
{
    using KeyType = typename TypeParam::KeyType;
    using ValueType = typename TypeParam::ValueType;
    using PairElementType = TSetElement<TPair<KeyType, ValueType>>;
    // Only the addresses of its members are used, never their contents.
    const PairElementType Element(ESetElementInit::InPlace);

    const FScriptMapLayout MapLayout = FScriptMap::GetScriptLayout(
        sizeof(KeyType), alignof(KeyType), sizeof(ValueType), alignof(ValueType));
    EXPECT_EQ(MapLayout.ValueOffset, OffsetWithin(&Element.Value.Value, &Element.Value));
    EXPECT_EQ(MapLayout.SetLayout.Size, static_cast<int32>(sizeof(PairElementType)));
    EXPECT_EQ(MapLayout.SetLayout.HashLinkOffset, OffsetWithin(&Element.HashLink, &Element));
    // The sparse array steps from slot to slot by this size, so it has to cover the whole element
    // with its hash link and padding, not just the pair.
    EXPECT_EQ(MapLayout.SetLayout.SparseArrayLayout.Size,
              static_cast<int32>(sizeof(PairElementType)));
    EXPECT_EQ(MapLayout.SetLayout.SparseArrayLayout.Alignment,
              static_cast<int32>(alignof(PairElementType)));

    using KeyElementType = TSetElement<KeyType>;
    // A set element holds the key alone, so its layout is computed and checked separately from
    // that of the map.
    const KeyElementType KeyElement(ESetElementInit::InPlace);
    const FScriptSetLayout SetLayout =
        FScriptSet::GetScriptLayout(sizeof(KeyType), alignof(KeyType));
    EXPECT_EQ(SetLayout.Size, static_cast<int32>(sizeof(KeyElementType)));
    EXPECT_EQ(SetLayout.HashLinkOffset, OffsetWithin(&KeyElement.HashLink, &KeyElement));
    EXPECT_EQ(SetLayout.SparseArrayLayout.Alignment, static_cast<int32>(alignof(KeyElementType)));
}

// Run-time key functions, as reflection supplies them.
uint32 HashString(const void* Key)
{
    // Uses the same hash as the native containers; otherwise entries rehashed through the script
    // form would not be found by native lookups.
    return GetTypeHash(*static_cast<const FString*>(Key));
}
// Has to agree with HashString: keys that are equal here need equal hashes. Both ignore case,
// which lets the tests find "c" by "C".
bool StringsEqual(const void* A, const void* B)
{
    return *static_cast<const FString*>(A) == *static_cast<const FString*>(B);
}
uint32 HashInt(const void* Key)
{
    return GetTypeHash(*static_cast<const int32*>(Key));
}
bool IntsEqual(const void* A, const void* B)
{
    return *static_cast<const int32*>(A) == *static_cast<const int32*>(B);
}

using FNativeMap = TMap<FString, int32>;
// The script map knows no element types, so this layout goes along with each call that has to
// locate an element.
const FScriptMapLayout StringIntLayout =
    FScriptMap::GetScriptLayout(sizeof(FString), alignof(FString), sizeof(int32), alignof(int32));

// Gives a second view of the same memory without copying, so a change made through either form
// shows in the other.
FScriptMap& AsScript(FNativeMap& Map)
{
    return reinterpret_cast<FScriptMap&>(Map);
}

// A pair begins with its key, so the slot address is also the key address. The index must be that
// of a slot whose key has been constructed.
const FString& KeyAt(FScriptMap& Script, int32 Index)
{
    return *static_cast<const FString*>(Script.GetData(Index, StringIntLayout));
}
// The value lies ValueOffset bytes after the start of the pair. The reference is writable and
// leads straight into the map.
int32& ValueAt(FScriptMap& Script, int32 Index)
{
    return *reinterpret_cast<int32*>(static_cast<uint8*>(Script.GetData(Index, StringIntLayout)) +
                                     StringIntLayout.ValueOffset);
}

// Lists the keys in iteration order, which follows the slots, so the tests can tell from it which
// slot a new entry took.
std::vector<std::string> NativeKeys(const FNativeMap& Map)
{
    std::vector<std::string> Keys;
    for (const auto& Pair : Map)
    {
        Keys.push_back(ToUTF8(Pair.Key));
    }
    return Keys;
}

TEST(ScriptContainersTest, ANativeMapReadsThroughTheScriptForm)
{
    FNativeMap Map = {{TEXT("a"), 1}, {TEXT("b"), 2}, {TEXT("c"), 3}, {TEXT("d"), 4}};
    // Removal leaves a hole at slot 1 and does not move the others: a, c and d stay at 0, 2 and 3.
    // Hence Num is 3 while GetMaxIndex is 4.
    Map.Remove(TEXT("b"));
    FScriptMap& Script = AsScript(Map);

    EXPECT_EQ(Script.Num(), 3);
    EXPECT_EQ(Script.GetMaxIndex(), 4);
    EXPECT_FALSE(Script.IsValidIndex(1));
    std::vector<const void*> NativePairs;
    for (const auto& Pair : Map)
    {
        NativePairs.push_back(&Pair);
    }
    std::vector<const void*> ScriptPairs;
    // The loop has to run to GetMaxIndex and skip holes; stopping at Num, which is 3, would miss d
    // in slot 3.
    for (int32 Index = 0; Index < Script.GetMaxIndex(); ++Index)
    {
        if (Script.IsValidIndex(Index))
        {
            ScriptPairs.push_back(Script.GetData(Index, StringIntLayout));
        }
    }
    // Compares addresses, so both forms have to visit the very same pairs in the same order.
    EXPECT_EQ(ScriptPairs, NativePairs);
    EXPECT_TRUE(SameText(KeyAt(Script, 2), TEXT("c")));
    EXPECT_EQ(ValueAt(Script, 3), 4);

    const FString Probe(TEXT("C"));
    EXPECT_EQ(Script.FindPairIndex(&Probe, StringIntLayout, HashString, StringsEqual), 2);
    const FString Absent(TEXT("b"));
    EXPECT_EQ(Script.FindPairIndex(&Absent, StringIntLayout, HashString, StringsEqual), INDEX_NONE);
    // FindValue returns a pointer into the map, so the write through it below is visible to the
    // native lookup.
    int32* Value =
        static_cast<int32*>(Script.FindValue(&Probe, StringIntLayout, HashString, StringsEqual));
    ASSERT_NE(Value, nullptr);
    *Value = 30;
    EXPECT_EQ(Map.FindRef(TEXT("c")), 30);
}

TEST(ScriptContainersTest, AMapFilledThroughTheScriptFormWorksNatively)
{
    FNativeMap Map;
    FScriptMap& Script = AsScript(Map);
    const TCHAR* const Keys[] = {TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"),
                                 TEXT("Five")};
    for (int32 I = 0; I < 5; ++I)
    {
        // The slot is counted at once, but its memory is raw and the hash does not know it yet.
        // Key and value have to be constructed before Rehash, which reads the key in each used
        // slot.
        const int32 Index = Script.AddUninitialized(StringIntLayout);
        EXPECT_EQ(Index, I);
        uint8* Pair = static_cast<uint8*>(Script.GetData(Index, StringIntLayout));
        ::new (Pair) FString(Keys[I]);
        ::new (Pair + StringIntLayout.ValueOffset) int32(I + 1);
    }
    Script.Rehash(StringIntLayout, HashString);

    ASSERT_TRUE(Map.Validate());
    EXPECT_EQ(Map.Num(), 5);
    EXPECT_EQ(Map.FindRef(TEXT("three")), 3);
    EXPECT_EQ(NativeKeys(Map), (std::vector<std::string>{"One", "Two", "Three", "Four", "Five"}));

    // A native removal frees a slot that the next script addition takes, and the other way round.
    EXPECT_EQ(Map.Remove(TEXT("TWO")), 1);
    const FString Six(TEXT("Six"));
    // Add gets one callback that constructs a pair in raw memory and one that destroys an old
    // pair. The second destroys only the key because an int32 needs no destructor.
    const int32 SixIndex = Script.Add(
        &Six, StringIntLayout, HashString, StringsEqual,
        [&Six](void* Pair)
        {
            ::new (Pair) FString(Six);
            ::new (static_cast<uint8*>(Pair) + StringIntLayout.ValueOffset) int32(6);
        },
        [](void* Pair) { static_cast<FString*>(Pair)->~FString(); });
    // Slot 1 was freed by removing "Two".
    EXPECT_EQ(SixIndex, 1);
    // RemoveAt is given no way to destroy a key, so the string has to be destroyed first or its
    // memory would leak.
    KeyAt(Script, 3).~FString();
    Script.RemoveAt(3, StringIntLayout);
    Map.Add(TEXT("Seven"), 7);
    // "Seven" took slot 3, which "Four" had left, so it is listed between "Three" and "Five".
    EXPECT_EQ(NativeKeys(Map), (std::vector<std::string>{"One", "Six", "Three", "Seven", "Five"}));

    // Adding through the script form under a present key replaces the entry in its slot.
    const FString Renamed(TEXT("ONE"));
    // "ONE" equals the stored "One", so slot 0 is returned and the count stays 5. Key and value
    // are both replaced, which is why the new spelling and 100 appear below.
    EXPECT_EQ(Script.Add(
                  &Renamed, StringIntLayout, HashString, StringsEqual,
                  [&Renamed](void* Pair)
                  {
                      ::new (Pair) FString(Renamed);
                      ::new (static_cast<uint8*>(Pair) + StringIntLayout.ValueOffset) int32(100);
                  },
                  [](void* Pair) { static_cast<FString*>(Pair)->~FString(); }),
              0);
    EXPECT_EQ(Map.Num(), 5);
    EXPECT_EQ(Map.FindRef(TEXT("one")), 100);
    EXPECT_TRUE(SameText(Map.CreateConstIterator().Key(), TEXT("ONE")));
    ASSERT_TRUE(Map.Validate());

    // Emptying through the script form after destroying the keys leaves a usable native map.
    for (int32 Index = 0; Index < Script.GetMaxIndex(); ++Index)
    {
        // A free slot holds no string, so running the destructor on it would act on garbage.
        if (Script.IsValidIndex(Index))
        {
            KeyAt(Script, Index).~FString();
        }
    }
    Script.Empty(0, StringIntLayout);
    EXPECT_TRUE(Map.IsEmpty());
    // Adding after the emptying shows that the hash was cleared together with the slots.
    Map.Add(TEXT("again"), 1);
    EXPECT_TRUE(Map.Validate());
}

TEST(ScriptContainersTest, ASetRoundTripsThroughTheScriptForm)
{
    const FScriptSetLayout Layout = FScriptSet::GetScriptLayout(sizeof(int32), alignof(int32));
    TSet<int32> Set;
    // Value I * 3 lands in slot I, so 30 is in slot 10 and 33 in slot 11.
    for (int32 I = 0; I < 100; ++I)
    {
        Set.Add(I * 3);
    }
    Set.Remove(30);
    FScriptSet& Script = reinterpret_cast<FScriptSet&>(Set);
    EXPECT_EQ(Script.Num(), 99);
    const int32 Probe = 33;
    const int32 Index = Script.FindIndex(&Probe, Layout, HashInt, IntsEqual);
    ASSERT_NE(Index, INDEX_NONE);
    EXPECT_EQ(*static_cast<const int32*>(Script.GetData(Index, Layout)), 33);
    // A native element id and a script index are the same slot number.
    EXPECT_EQ(Set.FindId(33).AsInteger(), Index);

    // Elements constructed in place are found natively after a rehash; the first takes the slot
    // freed by the removal of 30.
    for (int32 I = 0; I < 200; ++I)
    {
        // The slot address is fetched after this call in each pass, because growing may move the
        // storage.
        const int32 Slot = Script.AddUninitialized(Layout);
        if (I == 0)
        {
            EXPECT_EQ(Slot, 10);
        }
        ::new (Script.GetData(Slot, Layout)) int32(1000 + I);
    }
    // Until this call, lookups cannot find the new elements. The 99 old ones have to survive it
    // too, giving 299 in all; 99 is one of them.
    Script.Rehash(Layout, HashInt);
    ASSERT_TRUE(Set.Validate());
    EXPECT_EQ(Set.Num(), 299);
    for (int32 I = 0; I < 200; ++I)
    {
        ASSERT_TRUE(Set.Contains(1000 + I)) << I;
    }
    EXPECT_TRUE(Set.Contains(99));
    EXPECT_EQ(Set.Remove(1000), 1);
    // An int32 needs no destructor, so the slot can be given up directly.
    Script.RemoveAt(Script.FindIndex(&Probe, Layout, HashInt, IntsEqual), Layout);
    EXPECT_FALSE(Set.Contains(33));
    ASSERT_TRUE(Set.Validate());
}

TEST(ScriptContainersTest, ASparseArrayAndAnArrayReadThroughTheirScriptForms)
{
    TSparseArray<double> Sparse;
    for (int32 I = 0; I < 5; ++I)
    {
        Sparse.Add(I * 0.5);
    }
    // The later elements keep their indices: slot 4 still holds 4 * 0.5 = 2.0, with four elements
    // spread over five slots.
    Sparse.RemoveAt(2);
    const FScriptSparseArrayLayout Layout =
        FScriptSparseArray::GetScriptLayout(sizeof(double), alignof(double));
    const FScriptSparseArray& Script = reinterpret_cast<const FScriptSparseArray&>(Sparse);
    EXPECT_EQ(Script.Num(), 4);
    EXPECT_EQ(Script.GetMaxIndex(), 5);
    EXPECT_FALSE(Script.IsValidIndex(2));
    EXPECT_EQ(*static_cast<const double*>(Script.GetData(4, Layout)), 2.0);
    EXPECT_TRUE(Script.Validate(Layout));

    TArray<int32> Array = {4, 5, 6};
    FScriptArray& ScriptArray = reinterpret_cast<FScriptArray&>(Array);
    EXPECT_EQ(ScriptArray.Num(), 3);
    EXPECT_EQ(ScriptArray.GetData(), Array.GetData());
    // Adds one raw element and returns its index, 3. The data pointer is fetched again afterwards
    // because growing may have moved the memory.
    const int32 Added = ScriptArray.Add(1, sizeof(int32), alignof(int32));
    static_cast<int32*>(ScriptArray.GetData())[Added] = 7;
    EXPECT_EQ(Array, (TArray<int32>{4, 5, 6, 7}));

    // ScriptArray is another view of Array, so moving from it empties Array as well. Otherwise two
    // arrays would own and free the same memory.
    FScriptArray Taken(MoveTemp(ScriptArray));
    EXPECT_EQ(Array.Num(), 0) << "the move took the memory";
    EXPECT_EQ(Taken.Num(), 4);
    FScriptArray Other;
    // Covers move assignment, as the line above covered move construction; the elements have to
    // arrive unchanged.
    Other = MoveTemp(Taken);
    EXPECT_EQ(Other.Num(), 4);
    EXPECT_EQ(static_cast<int32*>(Other.GetData())[3], 7);
}
} // namespace
