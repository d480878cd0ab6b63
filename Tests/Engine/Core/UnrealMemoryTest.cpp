// FMemory: every block honours its alignment through growth and shrinking, keeps its content, and
// shared pointers' controllers (which come from FMemory) keep their objects' alignment too.

#include "HAL/UnrealMemory.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
bool IsAligned(const void* Pointer, uint32 Alignment)
{
    return reinterpret_cast<std::uintptr_t>(Pointer) % Alignment == 0;
}

/// Blocks of many sizes and alignments, written, grown, shrunk and freed.
void CheckBlocksThroughRealloc()
{
    struct FCase
    {
        SIZE_T Size;
        uint32 Alignment;
    };
    const FCase Cases[] = {{0, DEFAULT_ALIGNMENT},
                           {1, DEFAULT_ALIGNMENT},
                           {24, DEFAULT_ALIGNMENT},
                           {4000, DEFAULT_ALIGNMENT},
                           {1 << 20, DEFAULT_ALIGNMENT},
                           {8, 64},
                           {100, 256},
                           {5000, 4096}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Size << " bytes aligned to " << Case.Alignment);
        uint8* Block = static_cast<uint8*>(FMemory::Malloc(Case.Size, Case.Alignment));
        ASSERT_NE(Block, nullptr);
        EXPECT_TRUE(IsAligned(Block, Case.Alignment));
        for (SIZE_T Index = 0; Index < Case.Size; ++Index)
        {
            Block[Index] = static_cast<uint8>(Index * 7);
        }
        // Grow past any small-block size class, then shrink below the original size.
        for (const SIZE_T NewSize : {Case.Size * 3 + 100000, Case.Size / 2 + 1})
        {
            Block = static_cast<uint8*>(FMemory::Realloc(Block, NewSize, Case.Alignment));
            ASSERT_NE(Block, nullptr);
            EXPECT_TRUE(IsAligned(Block, Case.Alignment));
            const SIZE_T Kept = std::min(Case.Size, NewSize);
            for (SIZE_T Index = 0; Index < Kept; ++Index)
            {
                ASSERT_EQ(Block[Index], static_cast<uint8>(Index * 7)) << "at " << Index;
            }
        }
        EXPECT_EQ(FMemory::Realloc(Block, 0, Case.Alignment), nullptr);
    }
    void* Fresh = FMemory::Realloc(nullptr, 16);
    EXPECT_NE(Fresh, nullptr) << "a null block reallocates as a new one";
    FMemory::Free(Fresh);
    FMemory::Trim();
}

TEST(UnrealMemoryTest, BlocksKeepAlignmentAndContentThroughRealloc)
{
    CheckBlocksThroughRealloc();
}

TEST(UnrealMemoryTest, BlockGrownStepByStepPastMegabytesKeepsEveryByte)
{
    // The way a text grows while a document is printed into it: many reallocations, each keeping
    // all that was written so far, then a shrink and a free.
    SIZE_T Size = 1000;
    uint8* Block = static_cast<uint8*>(FMemory::Malloc(Size));
    SIZE_T Written = 0;
    while (Size < (SIZE_T(24) << 20))
    {
        for (; Written < Size; ++Written)
        {
            Block[Written] = static_cast<uint8>(Written % 251);
        }
        Size += Size * 3 / 8 + 16;
        Block = static_cast<uint8*>(FMemory::Realloc(Block, Size));
        ASSERT_TRUE(IsAligned(Block, DEFAULT_ALIGNMENT));
    }
    Block = static_cast<uint8*>(FMemory::Realloc(Block, Written - 7));
    for (SIZE_T Index = 0; Index < Written - 7; ++Index)
    {
        ASSERT_EQ(Block[Index], static_cast<uint8>(Index % 251)) << "at " << Index;
    }
    FMemory::Free(Block);
}

TEST(UnrealMemoryTest, FreedLargeBlocksAreReusedWithTheRightContent)
{
    const auto Fill = [](uint8* Block, SIZE_T Size, uint8 Seed)
    {
        for (SIZE_T Index = 0; Index < Size; Index += 4093)
        {
            Block[Index] = static_cast<uint8>(Seed + Index);
        }
    };
    const auto Holds = [](const uint8* Block, SIZE_T Size, uint8 Seed)
    {
        for (SIZE_T Index = 0; Index < Size; Index += 4093)
        {
            if (Block[Index] != static_cast<uint8>(Seed + Index))
            {
                return false;
            }
        }
        return true;
    };
    // Freed mappings of several sizes, then blocks of fixed and of growing size that may take
    // them: each holds what was written into it, also across growth and shrinking.
    for (const SIZE_T Size : {SIZE_T(5) << 20, SIZE_T(3) << 20, SIZE_T(9) << 20})
    {
        uint8* Block = static_cast<uint8*>(FMemory::Malloc(Size));
        Fill(Block, Size, 1);
        FMemory::Free(Block);
    }
    uint8* Fixed = static_cast<uint8*>(FMemory::Malloc(SIZE_T(4) << 20));
    Fill(Fixed, SIZE_T(4) << 20, 2);
    uint8* Growing = static_cast<uint8*>(FMemory::Malloc(100000));
    Fill(Growing, 100000, 3);
    for (const SIZE_T Size : {SIZE_T(2) << 20, SIZE_T(7) << 20, SIZE_T(12) << 20})
    {
        Growing = static_cast<uint8*>(FMemory::Realloc(Growing, Size));
        ASSERT_TRUE(Holds(Growing, 100000, 3));
    }
    Fill(Growing, SIZE_T(12) << 20, 4);
    for (const SIZE_T Size : {SIZE_T(11) << 20, SIZE_T(2) << 20, SIZE_T(300000)})
    {
        Growing = static_cast<uint8*>(FMemory::Realloc(Growing, Size));
        ASSERT_TRUE(Holds(Growing, Size, 4)) << Size << " bytes";
    }
    EXPECT_TRUE(Holds(Fixed, SIZE_T(4) << 20, 2));
    FMemory::Free(Fixed);
    FMemory::Free(Growing);
    FMemory::Trim();
}

TEST(UnrealMemoryTest, SharedObjectsKeepTheirAlignment)
{
    struct alignas(64) FWide
    {
        uint8 Bytes[64];
    };
    const TSharedRef<FWide> Made = MakeShared<FWide>();
    const TSharedRef<FWide> Adopted = MakeShareable(new FWide());
    EXPECT_TRUE(IsAligned(&*Made, 64));
    EXPECT_TRUE(IsAligned(&*Adopted, 64));
}
} // namespace
