// TBitArray: bits across the inline/heap boundary, searching for set bits across word boundaries,
// and reuse of memory without stale bits.
#include "Containers/BitArray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Builds bit arrays one bit at a time and compares their length, set-bit count, single bits and
// search results with values worked out by hand. The shared builder appends NumBits clear bits
// before it sets the listed ones, so each listed index must be below NumBits. The sizes fall on
// both sides of 32 and of 128 bits. The last test keeps one array through Reset and Empty, so each
// of its steps relies on what the step before left in memory.
TBitArray<> MakeBits(int32 NumBits, std::initializer_list<int32> SetBits)
{
    TBitArray<> Bits;
    for (int32 I = 0; I < NumBits; ++I)
    {
        Bits.Add(false);
    }
    for (int32 Index : SetBits)
    {
        Bits[Index] = true;
    }
    return Bits;
}

TEST(BitArrayTest, BitsSurviveGrowthCopiesAndMovesAcrossTheInlineLimit)
{
    for (const int32 NumBits : {0, 1, 31, 32, 127, 128, 129, 1000})
    {
        SCOPED_TRACE(NumBits);
        TBitArray<> Bits;
        for (int32 I = 0; I < NumBits; ++I)
        {
            // Add returns the index of the new bit, which is the length before the call.
            EXPECT_EQ(Bits.Add(I % 3 == 0), I);
        }
        const TBitArray<> Copy(Bits);
        TBitArray<> Moved(MoveTemp(Bits));
        EXPECT_EQ(Bits.Num(), 0);
        TBitArray<> Assigned;
        // The target starts with one set bit, so an assignment that appended or merged would show,
        // above all when NumBits is 0.
        Assigned.Add(true);
        Assigned = Copy;
        const TBitArray<>* const Results[] = {&Copy, &Moved, &Assigned};
        for (const TBitArray<>* Each : Results)
        {
            ASSERT_EQ(Each->Num(), NumBits);
            // Counts the multiples of 3 below NumBits: for 31 they are 0, 3 and so on to 30, and
            // (31 + 2) / 3 gives 11.
            EXPECT_EQ(Each->CountSetBits(), (NumBits + 2) / 3);
            for (int32 I = 0; I < NumBits; ++I)
            {
                ASSERT_EQ((*Each)[I], I % 3 == 0) << I;
            }
        }
    }
}

TEST(BitArrayTest, FindNextSetBitCrossesWords)
{
    struct FCase
    {
        int32 NumBits;
        std::initializer_list<int32> SetBits;
        int32 Start;
        int32 Expected;
    };
    // The start index itself is searched too, and a search that finds nothing returns the number
    // of bits, as in the row with 10 bits, bit 0 set and start 1.
    const FCase Cases[] = {
        {0, {}, 0, 0},
        {10, {}, 0, 10},
        {10, {0}, 0, 0},
        {10, {0}, 1, 10},
        {64, {31}, 0, 31},
        {64, {32}, 31, 32},
        {64, {63}, 32, 63},
        {200, {127, 128}, 128, 128},
        {200, {199}, 5, 199},
        {1000, {500}, 129, 500},
        {1000, {3, 999}, 4, 999},
        {1000, {999}, 999, 999},
        {1000, {999}, 1000, 1000},
    };
    for (const FCase& Case : Cases)
    {
        const TBitArray<> Bits = MakeBits(Case.NumBits, Case.SetBits);
        EXPECT_EQ(Bits.FindNextSetBit(Case.Start), Case.Expected)
            << Case.NumBits << " bits, start " << Case.Start;
    }
}

TEST(BitArrayTest, ReusedMemoryHoldsNoStaleBits)
{
    TBitArray<> Bits = MakeBits(300, {});
    for (int32 I = 0; I < 300; ++I)
    {
        Bits[I] = true;
    }
    Bits[7] = false;
    EXPECT_FALSE(Bits[7]);
    EXPECT_EQ(Bits.CountSetBits(), 299);

    Bits.Reset();
    EXPECT_EQ(Bits.Num(), 0);
    for (int32 I = 0; I < 250; ++I)
    {
        // These bits land where ones were stored before Reset, so Add has to write the zero and
        // not merely raise the count.
        Bits.Add(false);
    }
    EXPECT_EQ(Bits.CountSetBits(), 0);
    EXPECT_EQ(Bits.FindNextSetBit(0), 250);

    Bits.Empty(2000);
    Bits.Add(true);
    EXPECT_EQ(Bits.CountSetBits(), 1);
    Bits.Empty();
    EXPECT_EQ(Bits.Num(), 0);
    EXPECT_EQ(Bits.FindNextSetBit(0), 0);
}
} // namespace
