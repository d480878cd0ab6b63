// TMap: the FString-keyed rules (case of A-Z ignored, replacement in place, freed slots refilled
// first), the lookup and export members, element lifetimes, and a long random run against a
// model of the slot order.
#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include "CountingElement.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TesselTest::FCountingScope;
using TesselTest::SameText;
using TesselTest::ToUTF8;

using FStringMap = TMap<FString, FString>;
using FEntries = std::vector<std::pair<std::u16string, std::u16string>>;

/// The entries in iteration order, spelled exactly as stored.
FEntries Entries(const FStringMap& Map)
{
    FEntries Result;
    for (const TPair<FString, FString>& Pair : Map)
    {
        // The length is passed along with the pointer, and std::u16string compares exactly, so a
        // test sees which spelling of a key the map kept.
        Result.emplace_back(std::u16string(*Pair.Key, Pair.Key.Len()),
                            std::u16string(*Pair.Value, Pair.Value.Len()));
    }
    return Result;
}

// Each case runs its steps on a fresh map, checks the map's structure after every step and
// compares the final entries, in iteration order, with the expected ones.
TEST(MapTest, StringKeysFollowTheMapRules)
{
    enum class EOp
    {
        Add,
        Remove,
        Change // remove, then add
    };
    struct FStep
    {
        EOp Op;
        const TCHAR* Key;
        // The default lets a Remove step leave the value out.
        const TCHAR* Value = TEXT("");
    };
    struct FCase
    {
        const char* Name;
        std::vector<FStep> Steps;
        // Listed in iteration order, which is slot order and not always the order of addition.
        FEntries Expected;
    };
    // Freed slots act as a stack. In the case with two removals, a, b, c, d fill slots 0 to 3;
    // removing "B" frees slot 1 and removing "d" frees slot 3, so x takes 3 and y takes 1, giving
    // a, y, c, x. In the folding case, "[" and "{" differ by 0x20, as do "@" and "`", just like an
    // upper and lower case letter, so a fold that only touched that bit would merge them. There,
    // only "Z_9" and "z_9" meet, so eight additions leave seven entries.
    const FCase Cases[] = {
        {"a key spelled differently replaces the key text and the value",
         {{EOp::Add, TEXT("Name"), TEXT("x")}, {EOp::Add, TEXT("name"), TEXT("y")}},
         {{u"name", u"y"}}},
        {"a replaced entry keeps its place",
         {{EOp::Add, TEXT("a"), TEXT("true")},
          {EOp::Add, TEXT("b"), TEXT("false")},
          {EOp::Add, TEXT("a"), TEXT("false")}},
         {{u"a", u"false"}, {u"b", u"false"}}},
        {"a removal's slot is taken by the next addition",
         {{EOp::Add, TEXT("a"), TEXT("1")},
          {EOp::Add, TEXT("b"), TEXT("2")},
          {EOp::Add, TEXT("c"), TEXT("3")},
          {EOp::Remove, TEXT("b")},
          {EOp::Add, TEXT("d"), TEXT("4")}},
         {{u"a", u"1"}, {u"d", u"4"}, {u"c", u"3"}}},
        {"two removals are refilled last freed first",
         {{EOp::Add, TEXT("a"), TEXT("1")},
          {EOp::Add, TEXT("b"), TEXT("2")},
          {EOp::Add, TEXT("c"), TEXT("3")},
          {EOp::Add, TEXT("d"), TEXT("4")},
          {EOp::Remove, TEXT("B")},
          {EOp::Remove, TEXT("d")},
          {EOp::Add, TEXT("x"), TEXT("5")},
          {EOp::Add, TEXT("y"), TEXT("6")}},
         {{u"a", u"1"}, {u"y", u"6"}, {u"c", u"3"}, {u"x", u"5"}}},
        {"a change keeps the entry's place and takes the new spelling",
         {{EOp::Add, TEXT("a"), TEXT("1")},
          {EOp::Add, TEXT("b"), TEXT("2")},
          {EOp::Change, TEXT("A"), TEXT("3")}},
         {{u"A", u"3"}, {u"b", u"2"}}},
        {"a change of an absent key adds it",
         {{EOp::Change, TEXT("k"), TEXT("v")}},
         {{u"k", u"v"}}},
        {"removal ignores case",
         {{EOp::Add, TEXT("Key"), TEXT("1")}, {EOp::Remove, TEXT("KEY")}},
         {}},
        {"only A-Z fold: other characters must match exactly",
         {{EOp::Add, TEXT("\u00e9"), TEXT("1")},
          {EOp::Add, TEXT("\u00c9"), TEXT("2")},
          {EOp::Add, TEXT("["), TEXT("3")},
          {EOp::Add, TEXT("{"), TEXT("4")},
          {EOp::Add, TEXT("@"), TEXT("5")},
          {EOp::Add, TEXT("`"), TEXT("6")},
          {EOp::Add, TEXT("Z_9"), TEXT("7")},
          {EOp::Add, TEXT("z_9"), TEXT("8")}},
         {{u"\u00e9", u"1"},
          {u"\u00c9", u"2"},
          {u"[", u"3"},
          {u"{", u"4"},
          {u"@", u"5"},
          {u"`", u"6"},
          {u"z_9", u"8"}}},
        {"the empty key is a key",
         {{EOp::Add, TEXT(""), TEXT("1")}, {EOp::Add, TEXT(""), TEXT("2")}},
         {{u"", u"2"}}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FStringMap Map;
        for (const FStep& Step : Case.Steps)
        {
            switch (Step.Op)
            {
                case EOp::Add:
                    Map.Add(Step.Key, Step.Value);
                    break;
                case EOp::Remove:
                    // A Remove step must name a key that is present, in any case, or the count of
                    // 1 fails.
                    EXPECT_EQ(Map.Remove(Step.Key), 1);
                    break;
                case EOp::Change:
                    // The result is not checked because a change may name an absent key, as the
                    // "k" case does. When the key is present, its slot becomes the last one freed,
                    // so the Add that follows takes it again and the entry stays in place.
                    Map.Remove(Step.Key);
                    Map.Add(Step.Key, Step.Value);
                    break;
            }
            // Checking after each step ties a broken structure to the step that caused it, and the
            // assertion leaves the test before the map is iterated.
            ASSERT_TRUE(Map.Validate());
        }
        EXPECT_EQ(Entries(Map), Case.Expected);
    }
}

TEST(MapTest, LookupsIgnoreCase)
{
    TMap<FString, int32> Map;
    Map.Add(TEXT("Name"), 1);
    Map.Add(TEXT("other"), 2);
    // This has to be an assertion that ends the test, since the next line dereferences the result
    // of a lookup for the same key.
    ASSERT_NE(Map.Find(TEXT("NAME")), nullptr);
    EXPECT_EQ(*Map.Find(TEXT("nAmE")), 1);
    // A prefix of a stored key is no match.
    EXPECT_EQ(Map.Find(TEXT("Nam")), nullptr);
    EXPECT_TRUE(Map.Contains(TEXT("OTHER")));
    EXPECT_EQ(Map.FindRef(TEXT("OTHER")), 2);
    // An absent key yields a default value and is not added: the count of 3 further down covers
    // only "Name", "other" and "New".
    EXPECT_EQ(Map.FindRef(TEXT("absent")), 0);
    EXPECT_EQ(Map.FindChecked(TEXT("name")), 1);
    EXPECT_EQ(Map[TEXT("Other")], 2);

    // FindOrAdd of a present key keeps its text; of an absent one adds a default value.
    Map.FindOrAdd(TEXT("NAME")) = 10;
    // The reference points into the map, so it is written through before anything else is added.
    int32& Added = Map.FindOrAdd(TEXT("New"));
    EXPECT_EQ(Added, 0);
    Added = 3;
    TArray<FString> Keys;
    // Three keys, because FindOrAdd with "NAME" found "Name" and only "New" was added. The first
    // key still reads "Name", whereas Add would have stored the new spelling.
    EXPECT_EQ(Map.GetKeys(Keys), 3);
    ASSERT_EQ(Keys.Num(), 3);
    EXPECT_TRUE(SameText(Keys[0], TEXT("Name")));
    EXPECT_TRUE(SameText(Keys[2], TEXT("New")));
    EXPECT_EQ(Map[TEXT("name")], 10);

    // Emplace converts a character-pointer key to FString before hashing it.
    Map.Emplace(TEXT("NEW"), 4);
    // "NEW" matches "New", so the value is replaced and the count stays at 3.
    EXPECT_EQ(Map.Num(), 3);
    EXPECT_EQ(Map.FindRef(TEXT("new")), 4);
    EXPECT_TRUE(Map.Validate());
}

TEST(MapTest, AddRelocatedMatchesAddingOneByOne)
{
    // A map with a freed slot (refilled first) and a present key; the batch repeats a key of its
    // own and the present one, in other cases.
    const auto Start = []
    {
        // Leaves "Keep" in slot 0, slot 1 free and "Last" in slot 2. Each call builds the same
        // state, so both ways of adding start alike.
        FStringMap Map;
        Map.Add(TEXT("Keep"), TEXT("1"));
        Map.Add(TEXT("gone"), TEXT("2"));
        Map.Add(TEXT("Last"), TEXT("3"));
        Map.Remove(TEXT("gone"));
        return Map;
    };
    const std::vector<std::pair<const TCHAR*, const TCHAR*>> Batch = {
        {TEXT("b"), TEXT("4")}, {TEXT("KEEP"), TEXT("5")}, {TEXT("c"), TEXT("6")},
        {TEXT("B"), TEXT("7")}, {TEXT("d"), TEXT("8")},    {TEXT("e"), TEXT("9")}};

    // Plain Add calls give the reference result, so the batch call is held to the same order,
    // spelling and replacement rules.
    FStringMap Expected = Start();
    for (const auto& [Key, Value] : Batch)
    {
        Expected.Add(Key, Value);
    }

    // The batch's keys and values live in raw storage that is forgotten after the call.
    const int32 Count = static_cast<int32>(Batch.size());
    // A vector of raw storage frees its bytes without running FString destructors. AddRelocated
    // takes the strings over, so a vector of FString would destroy them a second time.
    std::vector<std::aligned_storage_t<sizeof(FString), alignof(FString)>> KeyBytes(Batch.size());
    std::vector<std::aligned_storage_t<sizeof(FString), alignof(FString)>> ValueBytes(Batch.size());
    FString* Keys = reinterpret_cast<FString*>(KeyBytes.data());
    FString* Values = reinterpret_cast<FString*>(ValueBytes.data());
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Constructs the strings in place; nothing here destroys them, because ownership passes to
        // the map in the call below.
        new (Keys + Index) FString(Batch[Index].first);
        new (Values + Index) FString(Batch[Index].second);
    }
    FStringMap Map = Start();
    // From here on the strings in Keys and Values belong to the map, including those of repeated
    // keys, and must not be read or destroyed through these pointers.
    Map.AddRelocated(Keys, Values, Count);

    // Traced by slot: b takes the free slot 1, KEEP replaces slot 0, c goes to 3, B replaces slot
    // 1, d goes to 4 and e to 5. The order is KEEP=5, B=7, Last=3, c=6, d=8, e=9, which makes six
    // entries.
    EXPECT_EQ(Entries(Map), Entries(Expected));
    EXPECT_EQ(Map.Num(), 6);
    EXPECT_TRUE(Map.Validate());
    // One more ordinary addition and a lookup show that the map still works normally after the
    // batch.
    Map.Add(TEXT("f"), TEXT("10"));
    EXPECT_EQ(Map.FindRef(TEXT("D")), TEXT("8"));
    EXPECT_TRUE(Map.Validate());
}

TEST(MapTest, ExportsAndIterationFollowSlotOrder)
{
    // a, b and c take slots 0, 1 and 2. Removing "a" frees slot 0 and "d" takes it, so the order
    // for the rest of the test is d, b, c.
    TMap<FString, int32> Map = {{TEXT("a"), 1}, {TEXT("b"), 2}, {TEXT("c"), 3}};
    Map.Remove(TEXT("a"));
    Map.Add(TEXT("d"), 4);

    TArray<FString> Keys = {TEXT("stale")};
    Map.GenerateKeyArray(Keys);
    ASSERT_EQ(Keys.Num(), 3) << "the output array is replaced, not appended to";
    EXPECT_TRUE(SameText(Keys[0], TEXT("d")));
    EXPECT_TRUE(SameText(Keys[1], TEXT("b")));
    TArray<int32> Values = {99};
    Map.GenerateValueArray(Values);
    // Values come out in the same order as the keys above, so equal indices in the two arrays
    // belong to the same entry.
    EXPECT_EQ(Values, (TArray<int32>{4, 2, 3}));

    // Binding by reference writes to the stored values, which become 40, 20 and 30.
    for (auto& Pair : Map)
    {
        Pair.Value *= 10;
    }
    for (TMap<FString, int32>::TIterator It = Map.CreateIterator(); It; ++It)
    {
        if (It.Value() == 20)
        {
            // Removing through the iterator keeps the loop valid, and the usual ++It still
            // follows. Only the entry "b" goes; the others keep their slots.
            It.RemoveCurrent();
        }
    }
    const TMap<FString, int32>& ConstMap = Map;
    std::vector<std::pair<std::string, int32>> Seen;
    for (TMap<FString, int32>::TConstIterator It = ConstMap.CreateConstIterator(); It; ++It)
    {
        Seen.emplace_back(ToUTF8(It.Key()), It->Value);
    }
    EXPECT_EQ(Seen, (std::vector<std::pair<std::string, int32>>{{"d", 40}, {"c", 30}}));
    EXPECT_EQ(Map.Num(), 2);
    EXPECT_FALSE(Map.IsEmpty());
    EXPECT_TRUE(Map.Validate());

    // The map must stay usable after Reset, after Empty and after Reserve on an emptied map, so
    // each is followed by another operation and the structure is checked at the end.
    Map.Reset();
    EXPECT_TRUE(Map.IsEmpty());
    Map.Add(TEXT("e"), 5);
    Map.Empty();
    EXPECT_EQ(Map.Num(), 0);
    Map.Reserve(100);
    Map.Add(TEXT("f"), 6);
    EXPECT_TRUE(Map.Validate());
}

TEST(MapTest, CopiesAreIndependentAndEqualityIgnoresOrder)
{
    TMap<FString, int32> Original = {{TEXT("a"), 1}, {TEXT("b"), 2}};
    TMap<FString, int32> Copy = Original;
    // Replaces the copy's "a", and the next line removes "b", leaving the copy with just A=5 while
    // the original keeps both entries.
    Copy.Add(TEXT("A"), 5);
    Copy.Remove(TEXT("b"));
    EXPECT_EQ(Original.FindRef(TEXT("a")), 1);
    EXPECT_EQ(Original.Num(), 2);

    const TMap<FString, int32> Reordered = {{TEXT("B"), 2}, {TEXT("A"), 1}};
    EXPECT_TRUE(Original == Reordered) << "keys compare ignoring case, in any order";
    EXPECT_FALSE(Original == Copy);
    EXPECT_FALSE(Original != Reordered);
    // The keys match here and one value differs, so equality has to look at values too.
    EXPECT_TRUE(Original != (TMap<FString, int32>{{TEXT("a"), 1}, {TEXT("b"), 3}}));

    // Appending replaces present keys in place and adds the others at the end.
    TMap<FString, int32> Target = {{TEXT("x"), 0}, {TEXT("A"), 0}};
    // Target holds x and A in slots 0 and 1. Appending a=1 and b=2 respells slot 1 as "a" and puts
    // b in slot 2.
    Target.Append(Original);
    std::vector<std::string> Keys;
    for (const auto& Pair : Target)
    {
        Keys.push_back(ToUTF8(Pair.Key));
    }
    EXPECT_EQ(Keys, (std::vector<std::string>{"x", "a", "b"}));
    Target.Append(MoveTemp(Copy));
    // Appending from a moved map leaves the source empty; its single entry A=5 has replaced the
    // one in Target.
    EXPECT_TRUE(Copy.IsEmpty());
    EXPECT_EQ(Target.FindRef(TEXT("a")), 5);
    // Source and destination are the same map, so each key is already present and the count must
    // not change.
    Target.Append(Target);
    EXPECT_EQ(Target.Num(), 3);
    EXPECT_TRUE(Target.Validate());
}

// Thousands of keys in changing case, added, replaced, changed and removed at random, against a
// model of the slots: the entry in each slot and the stack of freed slots.
TEST(MapTest, ManyKeysWithInterleavedRemovalsStayConsistent)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 Random(7);
    TMap<FString, int32> Map;
    // The index is the slot number, and an empty optional marks a freed slot. A slot is either
    // listed in FreeSlots or named by one entry of SlotOfKey, never both.
    std::vector<std::optional<std::pair<std::string, int32>>> Slots;
    // Used as a stack: the back is the slot freed last and the first to be refilled.
    std::vector<int32> FreeSlots;
    std::map<std::string, int32> SlotOfKey; // by lower-case key

    // Draws one random number per character, so the same key number comes back in different case.
    // toupper leaves the digits and the underscore alone.
    const auto Spell = [&Random](int32 Number)
    {
        std::string Key = "Key_" + std::to_string(Number);
        for (char& Char : Key)
        {
            if (Random() % 2)
            {
                // The cast to unsigned char is there because toupper is undefined for negative
                // values other than EOF.
                Char = static_cast<char>(std::toupper(static_cast<unsigned char>(Char)));
            }
        }
        return Key;
    };
    const auto Lower = [](std::string Key)
    {
        for (char& Char : Key)
        {
            Char = static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
        }
        return Key;
    };

    for (int32 Step = 0; Step < 30000; ++Step)
    {
        if (Step % 3000 == 0)
        {
            ASSERT_TRUE(Map.Validate());
        }
        const std::string Key = Spell(static_cast<int32>(Random() % 5000));
        const FString MapKey(Key.c_str());
        // Looked up before the map is touched, so Found tells whether the key was present when the
        // step began.
        const auto Found = SlotOfKey.find(Lower(Key));
        // 0 removes, 1 removes and adds again, and 2 and 3 just add, so additions outnumber
        // removals and the map fills up.
        const uint32 Op = Random() % 4;
        if (Op == 0)
        {
            ASSERT_EQ(Map.Remove(MapKey), Found != SlotOfKey.end() ? 1 : 0);
            if (Found != SlotOfKey.end())
            {
                // The model entry is erased last, because the two lines before it still read the
                // slot number through Found.
                Slots[Found->second].reset();
                FreeSlots.push_back(Found->second);
                SlotOfKey.erase(Found);
            }
            continue;
        }
        if (Op == 1 && Found != SlotOfKey.end())
        {
            // A change: the freed slot is the one the addition takes.
            Map.Remove(MapKey);
        }
        Map.Add(MapKey, Step);
        if (Found != SlotOfKey.end())
        {
            // A replacement and a change both end with the new spelling and value in the old slot,
            // so the model treats them alike and the free stack is unchanged.
            Slots[Found->second] = std::make_pair(Key, Step);
            continue;
        }
        int32 Slot;
        // A new key takes the slot freed last, and only when none is free does it open a new one
        // at the end.
        if (!FreeSlots.empty())
        {
            Slot = FreeSlots.back();
            FreeSlots.pop_back();
        }
        else
        {
            Slot = static_cast<int32>(Slots.size());
            Slots.emplace_back();
        }
        Slots[Slot] = std::make_pair(Key, Step);
        SlotOfKey[Lower(Key)] = Slot;
    }
    ASSERT_TRUE(Map.Validate());

    std::vector<std::pair<std::string, int32>> Expected;
    for (const auto& Slot : Slots)
    {
        // Iteration passes over freed slots, so the expected list leaves them out.
        if (Slot)
        {
            Expected.push_back(*Slot);
        }
    }
    std::vector<std::pair<std::string, int32>> Actual;
    for (const auto& Pair : Map)
    {
        Actual.emplace_back(ToUTF8(Pair.Key), Pair.Value);
    }
    // Compares order, exact spelling and values in one go.
    EXPECT_EQ(Actual, Expected);
}

TEST(MapTest, AValueFromTheMapItselfSurvivesRegrowth)
{
    TMap<FString, FString> Map;
    Map.Add(TEXT("first"), TEXT("a value long enough to live on the heap"));
    for (int32 I = 0; I < 100; ++I)
    {
        // Some of these additions move the storage that holds the argument.
        Map.Add(FString::Printf(TEXT("key%d"), I), Map.FindChecked(TEXT("first")));
    }
    // Here the value is replaced in place while the argument refers to another entry of the same
    // map. "FIRST" matches "first", so the count stays at 101: that entry plus key0 to key99.
    Map.Add(TEXT("FIRST"), Map.FindChecked(TEXT("key50")));
    EXPECT_EQ(Map.Num(), 101);
    EXPECT_TRUE(
        SameText(Map.FindChecked(TEXT("key99")), TEXT("a value long enough to live on the heap")));
    EXPECT_TRUE(Map.Validate());
}

template <typename ElementType>
class MapElementTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(MapElementTest, TesselTest::FCountingElementTypes);

// Each element type serves as both key and value, and the steps go through adding, replacing,
// removing, copying, moving, appending and emptying.
TYPED_TEST(MapElementTest, EveryMutationBalancesLifetimes)
{
    // Declared before the containers, so its destructor runs after they and their elements are
    // gone.
    FCountingScope Scope;
    using FMap = TMap<TypeParam, TypeParam>;
    FMap Map;
    for (int32 I = 0; I < 300; ++I)
    {
        Map.Add(TypeParam(I), TypeParam(-I));
    }
    const TypeParam Key(7);
    const TypeParam Value(70);
    // With the loop above and the two lines below, Add is called with every mix of named and
    // temporary key and value.
    Map.Add(Key, Value);
    Map.Add(Key, TypeParam(71));
    Map.Add(TypeParam(8), Value);
    Map.Emplace(9, 90);
    Map.FindOrAdd(TypeParam(1000)) = TypeParam(1);
    // The key is present, so its value stays 71, as the next check shows.
    Map.FindOrAdd(Key);
    EXPECT_EQ(Map.FindChecked(Key).Get(), 71);
    EXPECT_EQ(Map.FindRef(TypeParam(9)).Get(), 90);
    // Removes 0, 4, 8 and so on up to 296, which is 75 of the 301 entries, and leaves free slots
    // behind for the copies below to cope with.
    for (int32 I = 0; I < 300; I += 4)
    {
        EXPECT_EQ(Map.Remove(TypeParam(I)), 1);
    }
    ASSERT_TRUE(Map.Validate());

    FMap Copy(Map);
    FMap Assigned;
    // Gives the target an entry of its own, which the assignment must drop for the two maps to
    // compare equal.
    Assigned.Add(TypeParam(5000), TypeParam(0));
    Assigned = Copy;
    EXPECT_TRUE(Assigned == Map);
    FMap Moved(MoveTemp(Copy));
    // Each key is already in Moved, so this replaces entries and adds none; the next line adds -1,
    // the one extra entry in the count.
    Moved.Append(Assigned);
    Moved.Append(FMap{{TypeParam(-1), TypeParam(1)}});
    EXPECT_EQ(Moved.Num(), Map.Num() + 1);
    for (typename FMap::TIterator It = Moved.CreateIterator(); It; ++It)
    {
        if (It.Key().Get() % 3 == 0)
        {
            It.RemoveCurrent();
        }
    }
    ASSERT_TRUE(Moved.Validate());
    TArray<TypeParam> Keys;
    Moved.GenerateKeyArray(Keys);
    TArray<TypeParam> Values;
    Moved.GenerateValueArray(Values);
    EXPECT_EQ(Keys.Num(), Moved.Num());
    EXPECT_EQ(Values.Num(), Moved.Num());
    // Reset and Empty with a size are two ways to clear a map; after one equal addition to each,
    // the results must compare equal.
    Moved.Reset();
    Moved.Add(TypeParam(1), TypeParam(2));
    Map.Empty(10);
    Map.Add(TypeParam(1), TypeParam(2));
    EXPECT_TRUE(Map == Moved);
}

TEST(MapDeathTest, AMissingKeyIsACheckedFailureForCheckedLookups)
{
    TMap<FString, int32> Map = {{TEXT("a"), 1}};
    // EXPECT_DEATH runs its statement in a child process, so the map here is unchanged for the
    // next check.
    EXPECT_DEATH(Map.FindChecked(TEXT("b")), "Assertion failed");
    // Unlike std::map, operator[] does not add a missing key, even on the left of an assignment.
    EXPECT_DEATH(Map[TEXT("b")] = 2, "Assertion failed");
}
} // namespace
