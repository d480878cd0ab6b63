// TArray: growth, element lifetimes through every mutation, aliasing of arguments that live in the
// array itself, and the int32 size limit.
#include "Containers/Array.h"

#include "CountingElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using TesselTest::CountingValues;
using TesselTest::FCountingScope;

// Gives the elements 0 to Count - 1. They are added one at a time without reserving, so the array
// may have spare capacity; tests that need a full one call Shrink first.
template <typename ElementType>
TArray<ElementType> MakeRange(int32 Count)
{
    TArray<ElementType> Array;
    for (int32 I = 0; I < Count; ++I)
    {
        Array.Emplace(I);
    }
    return Array;
}

// Every test runs with an element the array must move-construct and with one it may move bitwise.
template <typename ElementType>
class ArrayTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(ArrayTest, TesselTest::FCountingElementTypes);

TYPED_TEST(ArrayTest, GrowthKeepsElementsAndIsAmortised)
{
    // The scope is declared before the array, here and in the other typed tests, so it is
    // destroyed after it and outlives every element the array still holds.
    FCountingScope Scope;
    constexpr int32 Count = 5000;
    TArray<TypeParam> Array;
    Array.Emplace(0);
    // One element must already reserve room for four, so the next three additions need no new
    // allocation.
    EXPECT_EQ(Array.Max(), 4) << "a first small allocation stays small";
    for (int32 I = 1; I < Count; ++I)
    {
        Array.Emplace(I);
        ASSERT_GE(Array.Max(), Array.Num());
    }
    ASSERT_EQ(Array.Num(), Count);
    for (int32 I = 0; I < Count; ++I)
    {
        ASSERT_EQ(Array[I].Get(), I);
    }
    // The two bounds differ because regrowth costs differ. With bitwise relocation the count
    // follows the number of regrowths, so 40 is ample for 5000 elements; otherwise each regrowth
    // moves all elements, and the bound is 20000. Growth by a fixed step would exceed both.
    if constexpr (StandInPrivate::TCanBitwiseRelocate<TypeParam>::Value)
    {
        // Growth copies memory; only the new element of each regrowth is moved, out of the
        // temporary that protects an argument living in the array.
        EXPECT_LT(Scope.NumMoves(), 40);
    }
    else
    {
        // Geometric growth moves each element a bounded number of times on average.
        EXPECT_LT(Scope.NumMoves(), 4 * Count);
    }
}

TYPED_TEST(ArrayTest, MutationsKeepOrderAndLifetimes)
{
    struct FCase
    {
        const char* Name;
        std::function<void(TArray<TypeParam>&)> Mutate;
        std::vector<int32> Expected;
    };
    // Each case starts from {0, 1, 2, 3, 4, 5}. RemoveAtSwap(2, 3) shows the less obvious rule: it
    // removes 2, 3 and 4, and since only the 5 is left behind the gap, that single element moves
    // to index 2, giving {0, 1, 5}.
    const FCase Cases[] = {
        {"Insert at front",
         [](TArray<TypeParam>& A) { A.Insert(TypeParam(42), 0); },
         {42, 0, 1, 2, 3, 4, 5}},
        {"Insert at end",
         [](TArray<TypeParam>& A) { A.Insert(TypeParam(42), 6); },
         {0, 1, 2, 3, 4, 5, 42}},
        {"Insert array in middle",
         [](TArray<TypeParam>& A) { A.Insert(MakeRange<TypeParam>(2), 3); },
         {0, 1, 2, 0, 1, 3, 4, 5}},
        {"RemoveAt one", [](TArray<TypeParam>& A) { A.RemoveAt(1); }, {0, 2, 3, 4, 5}},
        {"RemoveAt range", [](TArray<TypeParam>& A) { A.RemoveAt(1, 3); }, {0, 4, 5}},
        {"RemoveAt everything", [](TArray<TypeParam>& A) { A.RemoveAt(0, 6); }, {}},
        {"RemoveAtSwap fills from the end",
         [](TArray<TypeParam>& A) { A.RemoveAtSwap(1); },
         {0, 5, 2, 3, 4}},
        {"RemoveAtSwap range longer than tail",
         [](TArray<TypeParam>& A) { A.RemoveAtSwap(2, 3); },
         {0, 1, 5}},
        {"Remove every equal element",
         [](TArray<TypeParam>& A)
         {
             // A second 2 goes to the end, so that Remove has to find matches that are not
             // neighbours and report two.
             A.Add(TypeParam(2));
             EXPECT_EQ(A.Remove(TypeParam(2)), 2);
         },
         {0, 1, 3, 4, 5}},
        {"Remove an element of the array itself",
         [](TArray<TypeParam>& A) { EXPECT_EQ(A.Remove(A[3]), 1); },
         {0, 1, 2, 4, 5}},
        {"RemoveSingle",
         [](TArray<TypeParam>& A) { EXPECT_EQ(A.RemoveSingle(TypeParam(9)), 0); },
         {0, 1, 2, 3, 4, 5}},
        {"RemoveAll odd",
         [](TArray<TypeParam>& A)
         { EXPECT_EQ(A.RemoveAll([](const TypeParam& E) { return E.Get() % 2 == 1; }), 3); },
         {0, 2, 4}},
        {"SetNum grows with defaults",
         [](TArray<TypeParam>& A) { A.SetNum(8); },
         {0, 1, 2, 3, 4, 5, 0, 0}},
        {"SetNum shrinks", [](TArray<TypeParam>& A) { A.SetNum(2); }, {0, 1}},
        {"Pop", [](TArray<TypeParam>& A) { EXPECT_EQ(A.Pop().Get(), 5); }, {0, 1, 2, 3, 4}},
        {"Copy assignment",
         [](TArray<TypeParam>& A)
         {
             const TArray<TypeParam> Other = MakeRange<TypeParam>(2);
             A = Other;
         },
         {0, 1}},
        {"Move assignment",
         [](TArray<TypeParam>& A)
         {
             TArray<TypeParam> Other = MakeRange<TypeParam>(3);
             A = MoveTemp(Other);
             EXPECT_TRUE(Other.IsEmpty());
         },
         {0, 1, 2}},
    };
    for (const FCase& Case : Cases)
    {
        // All cases share the same expectation below, so the trace is what names the failing one.
        SCOPED_TRACE(Case.Name);
        FCountingScope Scope;
        TArray<TypeParam> Array = MakeRange<TypeParam>(6);
        Case.Mutate(Array);
        EXPECT_EQ(CountingValues(Array), Case.Expected);
    }
}

// Shrink before each insertion leaves no spare capacity, so every call has to reallocate while its
// argument still refers to the old storage. The contents go from {0, 1, 2, 3} to {0, 1, 2, 3, 1},
// then {0, 1, 2, 3, 1, 2}, then {3, 0, 1, 2, 3, 1, 2}.
TYPED_TEST(ArrayTest, ArgumentsFromTheArrayItselfSurviveRegrowth)
{
    FCountingScope Scope;
    TArray<TypeParam> Array = MakeRange<TypeParam>(4);
    Array.Shrink();
    // With spare capacity the storage would stay where it is and the test would prove nothing.
    ASSERT_EQ(Array.Num(), Array.Max());
    Array.Add(Array[1]); // the storage moves while the argument is read
    Array.Shrink();
    Array.Emplace(Array[2]);
    Array.Shrink();
    Array.Insert(Array[3], 0);
    Array.Shrink();
    // This moves the 0 out of index 1 and inserts it at index 2. The source lies before the
    // insertion point, so it stays at index 1 in its moved-from state.
    Array.Insert(MoveTemp(Array[1]), 2);
    EXPECT_EQ(CountingValues(Array),
              (std::vector<int32>{3, TypeParam::MovedFromValue, 0, 1, 2, 3, 1, 2}));
}

TYPED_TEST(ArrayTest, SelfAppendDoublesTheElements)
{
    FCountingScope Scope;
    TArray<TypeParam> Array = MakeRange<TypeParam>(3);
    Array.Shrink();
    // The array is full, so it must grow while it is also the source, and it must append the three
    // elements it had at the start, not the count as it grows.
    Array.Append(Array);
    EXPECT_EQ(CountingValues(Array), (std::vector<int32>{0, 1, 2, 0, 1, 2}));
    // Appending an array to itself as an rvalue must neither empty it nor leave moved-from values
    // in the first half: six elements become twelve.
    Array.Append(MoveTemp(Array));
    EXPECT_EQ(CountingValues(Array).size(), 12u);
    EXPECT_EQ(CountingValues(Array), (std::vector<int32>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TYPED_TEST(ArrayTest, CopiesAndMovesCountElements)
{
    FCountingScope Scope;
    const TArray<TypeParam> Source = MakeRange<TypeParam>(10);
    // Only differences are checked, so whatever building Source counted does not matter.
    const int32 CopiesBefore = Scope.NumCopies();
    TArray<TypeParam> Copy(Source);
    EXPECT_EQ(Scope.NumCopies() - CopiesBefore, 10);
    const int32 MovesBefore = Scope.NumMoves();
    TArray<TypeParam> Moved(MoveTemp(Copy));
    EXPECT_EQ(Scope.NumMoves(), MovesBefore) << "a moved array takes the storage";
    EXPECT_TRUE(Copy.IsEmpty());
    EXPECT_EQ(CountingValues(Moved), CountingValues(Source));
    TArray<TypeParam> Appended = MakeRange<TypeParam>(1);
    Appended.Append(MoveTemp(Moved));
    // The first 0 is the element Appended already had; the ten moved ones follow it.
    EXPECT_EQ(CountingValues(Appended), (std::vector<int32>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TYPED_TEST(ArrayTest, EmptyAndResetKeepTheRequestedSlack)
{
    FCountingScope Scope;
    TArray<TypeParam> Array = MakeRange<TypeParam>(20);
    const int32 GrownMax = Array.Max();
    Array.Reset();
    EXPECT_EQ(Array.Num(), 0);
    EXPECT_EQ(Array.Max(), GrownMax) << "Reset keeps the memory";
    Array.Reset(GrownMax + 100);
    EXPECT_EQ(Array.Max(), GrownMax + 100) << "Reset grows to the size asked for";
    // The element gives Empty something to destroy, and the buffer is far larger than 7, so the
    // check below shows that Empty also gives memory back.
    Array.Emplace(1);
    Array.Empty(7);
    EXPECT_EQ(Array.Num(), 0);
    EXPECT_EQ(Array.Max(), 7) << "Empty keeps exactly the slack asked for";
    Array.Empty();
    EXPECT_EQ(Array.Max(), 0);
    EXPECT_EQ(Array.GetData(), nullptr);
}

TEST(ArrayLimitsDeathTest, GrowingPastTheInt32LimitIsACheckedFailure)
{
    // The check fires before any allocation, so this costs nothing.
    TArray<uint8> Array;
    // One element is needed for the overflow: 1 + 2147483647 no longer fits in int32, whereas on
    // an empty array the same request would still be within the limit. Each death statement runs
    // in a child process, so the array here keeps its single element.
    Array.Add(1);
    EXPECT_DEATH(Array.AddUninitialized(MAX_int32), "Assertion failed");
    EXPECT_DEATH(Array.Reserve(-1), "Assertion failed");
    EXPECT_DEATH(Array.AddUninitialized(-1), "Assertion failed");
}

TEST(ArrayLimitsDeathTest, IndexOutOfRangeIsACheckedFailure)
{
    TArray<int32> Array = {1, 2, 3};
    // Each call is just past what is allowed for three elements. Index 3 is one past the end,
    // RemoveAt(2, 2) starts inside but would end at 4, and Insert takes the value first, so it
    // asks for position 4 where 3 would be the last valid one.
    EXPECT_DEATH(Array[3] = 0, "Assertion failed");
    EXPECT_DEATH(Array.RemoveAt(2, 2), "Assertion failed");
    EXPECT_DEATH(Array.Insert(0, 4), "Assertion failed");
}
} // namespace
