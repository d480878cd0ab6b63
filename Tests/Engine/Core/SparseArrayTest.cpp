// TSparseArray: which slot each addition takes, iteration over holes, element lifetimes through
// growth, copies and removals, and a long random run checked against a simple model.
#include "Containers/SparseArray.h"

#include "CountingElement.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <random>
#include <vector>

namespace
{
using TesselTest::CountingValues;
using TesselTest::FCountingScope;

// Collects slot indices, not values, so that the holes show up as gaps in the result.
std::vector<int32> AllocatedIndices(const TSparseArray<int32>& Array)
{
    std::vector<int32> Result;
    for (TSparseArray<int32>::TConstIterator It = Array.CreateConstIterator(); It; ++It)
    {
        Result.push_back(It.GetIndex());
    }
    return Result;
}

TEST(SparseArrayTest, AdditionsTakeTheMostRecentlyFreedSlot)
{
    enum class EOp
    {
        Add,
        RemoveAt,
        Empty,
        Reset
    };
    struct FStep
    {
        EOp Op;
        // RemoveAt reads it as the first slot to free; Empty and Reset ignore it.
        int32 Index; // for Add: the index it must return
        // Read by RemoveAt alone, as the length of the range to free.
        int32 Count = 1;
    };
    struct FCase
    {
        const char* Name;
        std::vector<FStep> Steps;
        // The slots that must be occupied after the last step, in ascending order.
        std::vector<int32> Allocated;
    };
    // The free slots act as a stack. In the second case, removing 1 and then 3 leaves 3 on top, so
    // the additions take 3, then 1, then the new slot 4. In the range case, slots 1, 2 and 3 are
    // freed in that order, so 3 is again the first one reused.
    const FCase Cases[] = {
        {"a removal's slot is the next one filled",
         {{EOp::Add, 0}, {EOp::Add, 1}, {EOp::Add, 2}, {EOp::RemoveAt, 1}, {EOp::Add, 1}},
         {0, 1, 2}},
        {"free slots are reused last freed first, then the end grows",
         {{EOp::Add, 0},
          {EOp::Add, 1},
          {EOp::Add, 2},
          {EOp::Add, 3},
          {EOp::RemoveAt, 1},
          {EOp::RemoveAt, 3},
          {EOp::Add, 3},
          {EOp::Add, 1},
          {EOp::Add, 4}},
         {0, 1, 2, 3, 4}},
        {"a range removal frees its slots in index order",
         {{EOp::Add, 0},
          {EOp::Add, 1},
          {EOp::Add, 2},
          {EOp::Add, 3},
          {EOp::RemoveAt, 1, 3},
          {EOp::Add, 3},
          {EOp::Add, 2}},
         {0, 2, 3}},
        {"removing everything keeps the holes",
         {{EOp::Add, 0}, {EOp::Add, 1}, {EOp::RemoveAt, 0}, {EOp::RemoveAt, 1}, {EOp::Add, 1}},
         {1}},
        {"Empty forgets the free list",
         {{EOp::Add, 0},
          {EOp::Add, 1},
          {EOp::RemoveAt, 0},
          {EOp::Empty, 0},
          {EOp::Add, 0},
          {EOp::Add, 1}},
         {0, 1}},
        {"Reset forgets the free list",
         {{EOp::Add, 0}, {EOp::Add, 1}, {EOp::RemoveAt, 1}, {EOp::Reset, 0}, {EOp::Add, 0}},
         {0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TSparseArray<int32> Array;
        for (const FStep& Step : Case.Steps)
        {
            switch (Step.Op)
            {
                case EOp::Add:
                    // The value is derived from the expected slot, so the final loop can check the
                    // content of any slot from its index alone.
                    EXPECT_EQ(Array.Add(100 + Step.Index), Step.Index);
                    break;
                case EOp::RemoveAt:
                    Array.RemoveAt(Step.Index, Step.Count);
                    break;
                case EOp::Empty:
                    Array.Empty();
                    break;
                case EOp::Reset:
                    Array.Reset();
                    break;
            }
            // Checked after each step, so a failure points to the operation that broke the array
            // and not to a later one.
            ASSERT_TRUE(Array.Validate());
        }
        EXPECT_EQ(AllocatedIndices(Array), Case.Allocated);
        for (int32 Index : Case.Allocated)
        {
            EXPECT_EQ(Array[Index], 100 + Index);
        }
    }
}

TEST(SparseArrayTest, AddUninitializedHandsOutTheSlotTheNextAdditionWouldTake)
{
    FCountingScope Scope;
    TSparseArray<TesselTest::FCountingElement> Array;
    Array.Emplace(0);
    Array.Emplace(1);
    Array.RemoveAt(0);
    // The slot counts as allocated from here on, but its memory is raw. An element must be built
    // at Pointer before anything reads the slot or the array destroys its elements.
    const FSparseArrayAllocationInfo Reused = Array.AddUninitialized();
    EXPECT_EQ(Reused.Index, 0);
    ::new (Reused.Pointer) TesselTest::FCountingElement(10);
    // Slot 0 was the only hole, so this one extends the array. That may move the storage, so
    // Reused.Pointer must not be used after this call.
    const FSparseArrayAllocationInfo Appended = Array.AddUninitialized();
    EXPECT_EQ(Appended.Index, 2);
    ::new (Appended.Pointer) TesselTest::FCountingElement(12);
    EXPECT_EQ(&Array[2], Appended.Pointer);
    EXPECT_EQ(CountingValues(Array), (std::vector<int32>{10, 1, 12}));
    EXPECT_TRUE(Array.Validate());
}

TEST(SparseArrayTest, IterationSkipsHolesAndRemovesCurrent)
{
    TSparseArray<int32> Array;
    for (int32 I = 0; I < 10; ++I)
    {
        Array.Add(I);
    }
    // The holes are the first slot, one in the middle and the last, so iteration must skip at its
    // start, on its way and at its end.
    Array.RemoveAt(0);
    Array.RemoveAt(4);
    Array.RemoveAt(9);
    EXPECT_EQ(AllocatedIndices(Array), (std::vector<int32>{1, 2, 3, 5, 6, 7, 8}));
    // Slot 4 is in range but free, 10 is one past the end, and -1 lies below the start; all three
    // must be refused.
    EXPECT_FALSE(Array.IsValidIndex(4));
    EXPECT_FALSE(Array.IsValidIndex(10));
    EXPECT_FALSE(Array.IsValidIndex(-1));
    EXPECT_TRUE(Array.IsAllocated(5));
    // Freeing the last slot does not lower the maximum index, which counts holes as well.
    EXPECT_EQ(Array.GetMaxIndex(), 10);

    // The current slot may be freed during the loop, since the iterator holds its position and
    // ++It looks for the next allocated slot from there.
    for (TSparseArray<int32>::TIterator It = Array.CreateIterator(); It; ++It)
    {
        if (*It % 2 == 1)
        {
            It.RemoveCurrent();
        }
    }
    EXPECT_EQ(AllocatedIndices(Array), (std::vector<int32>{2, 6, 8}));
    EXPECT_EQ(Array.Num(), 3);
    EXPECT_TRUE(Array.Validate());

    // The range loop hands out references to the stored elements, so the products are written into
    // the slots.
    for (int32& Element : Array)
    {
        Element *= 10;
    }
    EXPECT_EQ(Array[6], 60);
}

template <typename ElementType>
class SparseArrayElementTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(SparseArrayElementTest, TesselTest::FCountingElementTypes);

TYPED_TEST(SparseArrayElementTest, CopiesKeepHolesAndFreeList)
{
    FCountingScope Scope;
    TSparseArray<TypeParam> Array;
    for (int32 I = 0; I < 6; ++I)
    {
        Array.Emplace(I);
    }
    // Leaves slots 1 and 4 free, with 4 on top because it was freed last.
    Array.RemoveAt(1);
    Array.RemoveAt(4);

    // Taken just before the copy, so that earlier operations do not enter the difference.
    const int32 CopiesBefore = Scope.NumCopies();
    TSparseArray<TypeParam> Copy(Array);
    // Six slots less two holes: the elements are copied one by one and the free slots are not
    // touched.
    EXPECT_EQ(Scope.NumCopies() - CopiesBefore, 4);
    EXPECT_EQ(CountingValues(Copy), (std::vector<int32>{0, 2, 3, 5}));
    EXPECT_EQ(Copy.Emplace(40), 4) << "the copy kept the free list";
    // The original also gives out slot 4, so the addition to the copy did not use up its free
    // list.
    EXPECT_EQ(Array.Emplace(40), 4);
    EXPECT_TRUE(Copy.Validate());

    TSparseArray<TypeParam> Assigned;
    // An element that the assignment below has to destroy before or while it takes over the new
    // content.
    Assigned.Emplace(99);
    Assigned = Copy;
    EXPECT_EQ(CountingValues(Assigned), CountingValues(Copy));

    TSparseArray<TypeParam> Moved(MoveTemp(Assigned));
    EXPECT_EQ(Assigned.Num(), 0);
    EXPECT_EQ(Assigned.GetMaxIndex(), 0);
    EXPECT_TRUE(Assigned.Validate());
    // Slot 4 was refilled before Assigned was copied, so 1 is the one hole left, and the move has
    // to bring it along.
    EXPECT_EQ(Moved.Emplace(10), 1);
    Moved = MoveTemp(Array);
    // The 10 just added to Moved is gone, and slot 1 is a hole again as it was in Array. The 40
    // sits in slot 4, before the 5.
    EXPECT_EQ(CountingValues(Moved), (std::vector<int32>{0, 2, 3, 40, 5}));
    EXPECT_TRUE(Moved.Validate());
}

TYPED_TEST(SparseArrayElementTest, ArgumentsFromTheArrayItselfSurviveRegrowth)
{
    FCountingScope Scope;
    TSparseArray<TypeParam> Array;
    Array.Emplace(7);
    for (int32 I = 0; I < 100; ++I)
    {
        Array.Add(Array[I]); // some of these additions move the storage
    }
    EXPECT_EQ(CountingValues(Array), std::vector<int32>(101, 7));
}

TYPED_TEST(SparseArrayElementTest, ReserveSizesTheStorage)
{
    FCountingScope Scope;
    TSparseArray<TypeParam> Array;
    Array.Reserve(300);
    for (int32 I = 0; I < 300; ++I)
    {
        Array.Emplace(I);
    }
    // Emplace builds each element directly in its slot, so even the additions need no move, unlike
    // adding a temporary.
    EXPECT_EQ(Scope.NumMoves(), 0) << "nothing grew, so nothing moved";
    // Destroys all the elements and asks for room for ten; the array must work on afterwards.
    Array.Empty(10);
    EXPECT_EQ(Array.Num(), 0);
    Array.Emplace(1);
    EXPECT_TRUE(Array.Validate());
}

// A long run of additions and removals against a model: a vector of slots and a stack of freed
// slot indices. It crosses the inline limit of the allocation flags and regrows many times.
TYPED_TEST(SparseArrayElementTest, RandomRunMatchesModel)
{
    FCountingScope Scope;
    std::mt19937 Random(1234);
    TSparseArray<TypeParam> Array;
    // One entry for each slot ever used; an empty optional stands for a hole.
    std::vector<std::optional<int32>> ModelSlots;
    std::vector<int32> ModelFree;
    // The occupied slot indices in no particular order, kept so that a random one can be picked
    // directly.
    std::vector<int32> ModelAllocated;
    for (int32 Step = 0; Step < 20000; ++Step)
    {
        // Biased towards adding while small, towards removing once large.
        const int32 NumAllocated = static_cast<int32>(ModelAllocated.size());
        // The chance of a removal is NumAllocated in 1000: one in four at 250 elements and even at
        // 500, around which the size settles. At 1000 a removal is certain, so the array cannot
        // grow beyond that.
        const bool bAdd = NumAllocated == 0 || static_cast<int32>(Random() % 1000) >= NumAllocated;
        if (bAdd)
        {
            int32 Expected;
            if (!ModelFree.empty())
            {
                // Takes from the back, where removals push, which is the same last-freed-first
                // order that the array must follow.
                Expected = ModelFree.back();
                ModelFree.pop_back();
            }
            else
            {
                Expected = static_cast<int32>(ModelSlots.size());
                ModelSlots.emplace_back();
            }
            ModelSlots[Expected] = Step;
            ModelAllocated.push_back(Expected);
            // Step differs for each addition, so two elements that changed places would show in
            // the final comparison.
            ASSERT_EQ(Array.Emplace(Step), Expected);
        }
        else
        {
            const size_t Pick = Random() % ModelAllocated.size();
            const int32 Index = ModelAllocated[Pick];
            // Fills the gap with the last entry instead of shifting the rest, which is fine
            // because the order of this list has no meaning.
            ModelAllocated[Pick] = ModelAllocated.back();
            ModelAllocated.pop_back();
            ModelSlots[Index].reset();
            ModelFree.push_back(Index);
            Array.RemoveAt(Index);
        }
        if (Step % 1000 == 0)
        {
            ASSERT_TRUE(Array.Validate());
        }
    }
    ASSERT_TRUE(Array.Validate());
    // Removals do not shrink either side, so both still count each slot that was ever used.
    ASSERT_EQ(Array.GetMaxIndex(), static_cast<int32>(ModelSlots.size()));
    ASSERT_EQ(Array.Num(), static_cast<int32>(ModelAllocated.size()));
    // Gathers the values in slot order, the order in which the array iterates.
    std::vector<int32> Expected;
    for (const std::optional<int32>& Slot : ModelSlots)
    {
        if (Slot)
        {
            Expected.push_back(*Slot);
        }
    }
    EXPECT_EQ(CountingValues(Array), Expected);
}

TEST(SparseArrayTest, SmallAndOverAlignedElements)
{
    TSparseArray<uint8> Bytes;
    for (int32 I = 0; I < 50; ++I)
    {
        Bytes.Add(static_cast<uint8>(I));
    }
    // An element of one byte has no room for an int32 free-list index. Freeing and refilling slot
    // 10 must not spill into slot 11, which is checked below.
    Bytes.RemoveAt(10);
    EXPECT_EQ(Bytes.Add(200), 10);
    EXPECT_EQ(Bytes[10], 200);
    EXPECT_EQ(Bytes[11], 11);
    EXPECT_TRUE(Bytes.Validate());

    struct alignas(64) FWide
    {
        int32 Value;
    };
    TSparseArray<FWide> Wide;
    for (int32 I = 0; I < 20; ++I)
    {
        Wide.Add(FWide{I});
    }
    for (const FWide& Element : Wide)
    {
        // Each block the array moves to while growing has to be aligned to 64 bytes, and the slots
        // must lie at multiples of 64 within it.
        EXPECT_EQ(reinterpret_cast<UPTRINT>(&Element) % 64, 0u);
    }
    EXPECT_EQ(Wide[19].Value, 19);
}

TEST(SparseArrayDeathTest, UsingAFreeSlotIsACheckedFailure)
{
    TSparseArray<int32> Array;
    Array.Add(1);
    Array.Add(2);
    Array.RemoveAt(0);
    // Slot 0 is within the array's range but free, so a bounds check alone would accept it.
    EXPECT_DEATH(Array[0] = 3, "Assertion failed");
    EXPECT_DEATH(Array.RemoveAt(0), "Assertion failed");
    // The range starts at the occupied slot 1 but also covers slot 2, which lies past the end.
    // Every slot of a range must be allocated, not just its first.
    EXPECT_DEATH(Array.RemoveAt(1, 2), "Assertion failed");
}
} // namespace
