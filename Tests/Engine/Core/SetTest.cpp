// TSet: unique keys with replacement in place, slot-order iteration, element lifetimes, long
// random runs and fully colliding hashes, each followed by the set's own consistency check.
#include "Containers/Set.h"
#include "Containers/UnrealString.h"

#include "CountingElement.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>
#include <vector>

namespace
{
using TesselTest::FCountingScope;
using TesselTest::SameText;

// Copies the elements out in iteration order, so that one vector comparison checks both the
// content of a set and the order of its slots.
std::vector<int32> Elements(const TSet<int32>& Set)
{
    std::vector<int32> Result;
    for (const int32 Element : Set)
    {
        Result.push_back(Element);
    }
    return Result;
}

TEST(SetTest, AddFindAndRemove)
{
    TSet<int32> Set;
    EXPECT_TRUE(Set.IsEmpty());
    EXPECT_EQ(Set.Find(1), nullptr);
    const FSetElementId First = Set.Add(10);
    const FSetElementId Second = Set.Emplace(20);
    EXPECT_TRUE(First.IsValidId());
    EXPECT_EQ(Set.Add(10), First) << "a present key keeps its element";
    EXPECT_EQ(Set.Num(), 2);
    EXPECT_EQ(Set[Second], 20);
    EXPECT_EQ(Set.FindId(20), Second);
    EXPECT_FALSE(Set.FindId(30).IsValidId());
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(Set.Find(10), nullptr);
    EXPECT_EQ(*Set.Find(10), 10);
    EXPECT_TRUE(Set.Contains(20));
    // Remove reports how many elements went: 0 for an absent key and 1 for a present one, so the
    // second removal of 10 gives 0 again.
    EXPECT_EQ(Set.Remove(30), 0);
    EXPECT_EQ(Set.Remove(10), 1);
    EXPECT_EQ(Set.Remove(10), 0);
    EXPECT_FALSE(Set.Contains(10));
    EXPECT_EQ(Elements(Set), std::vector<int32>{20});
    EXPECT_TRUE(Set.Validate());
}

TEST(SetTest, AnEqualElementReplacesThePresentOneInItsSlot)
{
    TSet<FString> Set = {TEXT("Name"), TEXT("Other")};
    // FString keys hash and compare without regard to case, so "name" finds the element stored as
    // "Name", and adding "NAME" below counts as adding a present key.
    const FSetElementId Id = Set.FindId(TEXT("name"));
    EXPECT_EQ(Set.Add(TEXT("NAME")), Id);
    ASSERT_EQ(Set.Num(), 2);
    // The == of FString ignores case and would accept the old "Name" here too. The text itself has
    // to be compared to see that the new spelling took the slot.
    EXPECT_TRUE(SameText(*Set.begin(), TEXT("NAME")));
    EXPECT_TRUE(Set.Validate());
}

TEST(SetTest, IterationFollowsSlotOrder)
{
    TSet<int32> Set = {1, 2, 3, 4, 5};
    // The values 1 to 5 sit in slots 0 to 4. Removing 2 frees slot 1, and 9 fills it, so 9 comes
    // second in iteration instead of last.
    Set.Remove(2);
    Set.Add(9);
    EXPECT_EQ(Elements(Set), (std::vector<int32>{1, 9, 3, 4, 5}));
    Set.Remove(4);
    Set.Remove(1);
    Set.Add(7); // takes the slot of 1, freed last
    Set.Add(8); // then the slot of 4
    EXPECT_EQ(Elements(Set), (std::vector<int32>{7, 9, 3, 8, 5}));

    // RemoveCurrent leaves a hole and keeps the iterator usable, so the loop's ++It goes on to the
    // next occupied slot. It removes 7, 9, 3 and 5 from slots 0, 1, 2 and 4; 8 stays in slot 3.
    for (TSet<int32>::TIterator It = Set.CreateIterator(); It; ++It)
    {
        if (*It % 2 == 1)
        {
            It.RemoveCurrent();
        }
    }
    EXPECT_EQ(Elements(Set), std::vector<int32>{8});
    EXPECT_TRUE(Set.Validate());
    // Slot 4 was freed last, so 6 lands there, behind 8. Reuse in the order of freeing would take
    // slot 0 and give {6, 8}.
    Set.Add(6);
    EXPECT_EQ(Elements(Set), (std::vector<int32>{8, 6}));

    const TSet<int32>& ConstSet = Set;
    TSet<int32>::TConstIterator It = ConstSet.CreateConstIterator();
    // Slots 0 to 2 are holes at this point, so a new iterator must already have skipped them to
    // stand on 8.
    EXPECT_EQ(It.GetId(), ConstSet.FindId(8));
    EXPECT_EQ(*It, 8);
}

TEST(SetTest, EqualityIgnoresOrder)
{
    const TSet<int32> Set = {1, 2, 3};
    EXPECT_TRUE(Set == (TSet<int32>{3, 2, 1}));
    EXPECT_FALSE(Set == (TSet<int32>{1, 2}));
    // The same size with one differing key: comparing the counts alone would call these two equal.
    EXPECT_FALSE(Set == (TSet<int32>{1, 2, 4}));
}

TEST(SetTest, RandomRunMatchesModel)
{
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 Random(42);
    TSet<int32> Set;
    std::unordered_set<int32> Model;
    for (int32 Step = 0; Step < 40000; ++Step)
    {
        // Keys from a range four times the steady size, so adds of present keys and removals of
        // absent ones both happen often.
        const int32 Key = static_cast<int32>(Random() % 8000) * 65536;
        // Two steps in three add on average. The factor 65536 leaves the low 16 bits of every key
        // zero, so choosing buckets by the low bits of the key alone would put all the keys in
        // one.
        if (Random() % 3 != 0)
        {
            Set.Add(Key);
            Model.insert(Key);
        }
        else
        {
            // Both calls return the number of elements removed, 0 or 1. The ASSERT stops at the
            // first step where set and model differ, before later steps blur the cause.
            ASSERT_EQ(Set.Remove(Key), static_cast<int32>(Model.erase(Key)));
        }
        if (Step % 5000 == 0)
        {
            ASSERT_TRUE(Set.Validate());
        }
    }
    ASSERT_TRUE(Set.Validate());
    // Equal counts, together with the loop below finding each model key in the set, mean that the
    // set holds exactly the keys of the model.
    ASSERT_EQ(Set.Num(), static_cast<int32>(Model.size()));
    for (int32 Key : Model)
    {
        ASSERT_TRUE(Set.Contains(Key));
    }
    // Emptying must leave a state that is consistent and can still take new elements.
    Set.Empty();
    EXPECT_TRUE(Set.Validate());
    Set.Add(1);
    EXPECT_TRUE(Set.Validate());
}

// Every key in one chain: lookups, and removal from the head, middle and tail of a chain.
struct FCollidingKeyFuncs : DefaultKeyFuncs<int32>
{
    // Hides the base's hash function by name. Equality still comes from DefaultKeyFuncs, so keys
    // that share the hash 7 remain distinct.
    static uint32 GetKeyHash(int32) { return 7; }
};

TEST(SetTest, SetsFindTheirKeysOnBothSidesOfTheTableThreshold)
{
    // Small sets keep no hash table; a set crossing that size, by additions or by Reserve, hashes
    // its elements then. Lookups ignore the case of A-Z either way.
    for (int32 Count = 1; Count <= 20; ++Count)
    {
        for (const bool bReserveFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << Count << (bReserveFirst ? " reserved" : ""));
            TSet<FString> Set;
            const auto Key = [](int32 Index) { return FString::Printf(TEXT("Key%d"), Index); };
            // Half the keys go in before the optional Reserve and the rest after it. For a Count
            // of 1 the half rounds down to 0, so Reserve then meets an empty set.
            for (int32 Index = 0; Index < Count / 2; ++Index)
            {
                Set.Add(Key(Index));
            }
            if (bReserveFirst)
            {
                // Elements may already be present, so a table built here has to take them in too;
                // otherwise the lookups below would miss the first half.
                Set.Reserve(Count);
            }
            for (int32 Index = Count / 2; Index < Count; ++Index)
            {
                Set.Add(Key(Index));
            }
            Set.Add(Key(0).ToUpper()); // replaces, when present
            // Count is at least 1, so key 0 is present by now and its upper-case form replaces it
            // without raising the count.
            ASSERT_EQ(Set.Num(), Count);
            ASSERT_TRUE(Set.Validate());
            for (int32 Index = 0; Index < Count; ++Index)
            {
                EXPECT_TRUE(Set.Contains(Key(Index).ToLower()));
            }
            EXPECT_FALSE(Set.Contains(TEXT("absent")));
            // Removing every other key and adding them again refills the freed slots.
            for (int32 Index = 0; Index < Count; Index += 2)
            {
                // With Count 5 this removes keys 0, 2 and 4 and leaves 1 and 3. Key 0 is stored in
                // upper case and must still be found.
                EXPECT_EQ(Set.Remove(Key(Index)), 1);
            }
            EXPECT_TRUE(Set.Validate());
            for (int32 Index = 0; Index < Count; ++Index)
            {
                EXPECT_EQ(Set.Contains(Key(Index)), Index % 2 == 1);
            }
            for (int32 Index = 0; Index < Count; Index += 2)
            {
                Set.Add(Key(Index));
            }
            EXPECT_EQ(Set.Num(), Count);
            EXPECT_TRUE(Set.Validate());
            // The highest slot ever used is still Count - 1, so the re-added keys went into the
            // holes. Appending them would give 8 for a Count of 5.
            EXPECT_EQ(Set.GetMaxIndex(), Count);
        }
    }
}

TEST(SetTest, FullyCollidingHashesStayCorrect)
{
    TSet<int32, FCollidingKeyFuncs> Set;
    for (int32 I = 0; I < 200; ++I)
    {
        Set.Add(I);
    }
    // Keys 0 and 199 were added first and last, so they are the two ends of the chain whichever
    // way it is linked. Keys 100 and 57 lie in the middle, and 1 is next to the end that 0 has
    // left.
    for (const int32 Key : {0, 199, 100, 57, 1})
    {
        EXPECT_EQ(Set.Remove(Key), 1);
        EXPECT_FALSE(Set.Contains(Key));
        ASSERT_TRUE(Set.Validate());
    }
    EXPECT_EQ(Set.Num(), 195);
    // The range leaves out 0, 1 and 199, which are gone, so 100 and 57 are the two keys that must
    // be missing within it.
    for (int32 I = 2; I < 199; ++I)
    {
        EXPECT_EQ(Set.Contains(I), I != 100 && I != 57) << I;
    }
}

// An empty fixture: it exists so that the typed tests below run once for each type in
// FCountingElementTypes.
template <typename ElementType>
class SetElementTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(SetElementTest, TesselTest::FCountingElementTypes);

TYPED_TEST(SetElementTest, EveryMutationBalancesLifetimes)
{
    // Declared before the sets and so destroyed after them: the destructors of their elements
    // still run within the scope.
    FCountingScope Scope;
    TSet<TypeParam> Set;
    for (int32 I = 0; I < 300; ++I)
    {
        Set.Add(TypeParam(I));
    }
    // Adds one present key by copying an lvalue and another by building it from an argument.
    // Neither may raise the count.
    const TypeParam Existing(5);
    Set.Add(Existing);
    Set.Emplace(6);
    EXPECT_EQ(Set.Num(), 300);
    // Removes 0, 3, 6 and so on up to 297, which is 100 keys. The 200 that stay have holes between
    // them for the copies below to deal with.
    for (int32 I = 0; I < 300; I += 3)
    {
        EXPECT_EQ(Set.Remove(TypeParam(I)), 1);
    }
    ASSERT_TRUE(Set.Validate());

    TSet<TypeParam> Copy(Set);
    TSet<TypeParam> Assigned;
    // Gives the target an element of its own, which the assignment has to destroy.
    Assigned.Add(TypeParam(1000));
    Assigned = Copy;
    EXPECT_TRUE(Assigned == Set);
    TSet<TypeParam> Moved(MoveTemp(Copy));
    EXPECT_EQ(Copy.Num(), 0);
    Moved.Append(Assigned);
    EXPECT_EQ(Moved.Num(), 200) << "appending the same keys replaces them";
    // Neither key is among 0 to 299, so both are new and the count goes from 200 to 202.
    TSet<TypeParam> Extra = {TypeParam(-5), TypeParam(-6)};
    Moved.Append(MoveTemp(Extra));
    EXPECT_EQ(Moved.Num(), 202);
    EXPECT_TRUE(Extra.IsEmpty());
    ASSERT_TRUE(Moved.Validate());

    for (typename TSet<TypeParam>::TIterator It = Moved.CreateIterator(); It; ++It)
    {
        // Comparing with 0 also works for the negative keys: -6 % 2 is 0, while -5 % 2 is -1 and
        // not 1.
        if (It->Get() % 2 == 0)
        {
            It.RemoveCurrent();
        }
    }
    ASSERT_TRUE(Moved.Validate());
    Moved.Reset();
    EXPECT_EQ(Moved.Num(), 0);
    Moved.Add(TypeParam(1));
    ASSERT_TRUE(Moved.Validate());
    // Empty with an expected size, like Reset above, must leave a set that accepts additions.
    Set.Empty(50);
    Set.Add(TypeParam(1));
    ASSERT_TRUE(Set.Validate());
}

TYPED_TEST(SetElementTest, ReserveSizesTheElementStorage)
{
    FCountingScope Scope;
    TSet<TypeParam> Set;
    Set.Reserve(500);
    for (int32 I = 0; I < 500; ++I)
    {
        Set.Add(TypeParam(I));
    }
    // The one move per element is from the temporary into its slot. A growth of the storage would
    // add moves for the elements already there.
    EXPECT_EQ(Scope.NumMoves(), 500) << "each element moves into its slot once, and never again";
    EXPECT_TRUE(Set.Validate());
}

TEST(SetDeathTest, UsingARemovedIdIsACheckedFailure)
{
    TSet<int32> Set = {1, 2};
    // The id still names slot 0, which lies below the set's maximum index. A range check would let
    // it pass, so the failure has to come from checking that the slot is allocated.
    const FSetElementId Id = Set.FindId(1);
    Set.Remove(Id);
    EXPECT_DEATH(Set[Id], "Assertion failed");
    // A death test runs its statement in a child process, so the failure above left this process
    // and its set unchanged.
    EXPECT_DEATH(Set.Remove(Id), "Assertion failed");
}
} // namespace
