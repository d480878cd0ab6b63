// FMemory: every block honours its alignment through growth and shrinking, keeps its content, and
// shared pointers' controllers (which come from FMemory) keep their objects' alignment too. Blocks
// carved in a region do the same, and their chunks go back when their last block is freed.

#include "HAL/UnrealMemory.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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

TEST(UnrealMemoryTest, RegionBlocksKeepAlignmentAndContentThroughRealloc)
{
    FMemoryRegionScope Region;
    CheckBlocksThroughRealloc();
}

/// Chunks in use while a fresh thread carves Count blocks of Size bytes, handed to the caller
/// after the thread has exited.
std::vector<uint8*> CarveOnThread(int32 Count, SIZE_T Size)
{
    std::vector<uint8*> Blocks;
    std::thread(
        [&]
        {
            FMemoryRegionScope Region;
            for (int32 Index = 0; Index < Count; ++Index)
            {
                Blocks.push_back(static_cast<uint8*>(FMemory::Malloc(Size, 8)));
                std::fill_n(Blocks.back(), Size, static_cast<uint8>(Index));
            }
        })
        .join();
    return Blocks;
}

TEST(UnrealMemoryTest, RegionChunkGoesBackWhenItsLastBlockIsFreed)
{
    const int64 Before = FMemory::NumRegionChunks();
    // About 5 MB of small blocks: many chunks, which stay while any block of theirs lives.
    std::vector<uint8*> Blocks = CarveOnThread(80000, 64);
    EXPECT_GT(FMemory::NumRegionChunks(), Before + 4);
    uint8* const Survivor = Blocks[100];
    Blocks.erase(Blocks.begin() + 100);
    // Freed on this thread, not the one that carved them.
    for (uint8* Block : Blocks)
    {
        FMemory::Free(Block);
    }
    EXPECT_EQ(FMemory::NumRegionChunks(), Before + 1) << "the survivor keeps its chunk only";
    EXPECT_EQ(Survivor[0], 100);
    EXPECT_EQ(Survivor[63], 100);
    // Grown out of its chunk, the block takes its content along and the chunk goes back.
    uint8* const Grown = static_cast<uint8*>(FMemory::Realloc(Survivor, 100000));
    EXPECT_EQ(FMemory::NumRegionChunks(), Before);
    EXPECT_TRUE(std::all_of(Grown, Grown + 64, [](uint8 Byte) { return Byte == 100; }));
    FMemory::Free(Grown);
}

#if defined(__SANITIZE_ADDRESS__)
#define TESSEL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSEL_TEST_UNDER_ASAN 1
#endif
#endif
#ifndef TESSEL_TEST_UNDER_ASAN
/// Exits with 0 when a block made in a region was carved, in a process limited to 8 GB of address
/// space (far below the range the chunks ask for).
[[noreturn]] void CarveUnderAnAddressSpaceLimit()
{
    const rlimit Limit{SIZE_T(8) << 30, SIZE_T(8) << 30};
    setrlimit(RLIMIT_AS, &Limit);
    const int64 Before = FMemory::NumRegionChunks();
    void* Block = nullptr;
    {
        FMemoryRegionScope Region;
        Block = FMemory::Malloc(64);
    }
    const bool bCarved = FMemory::NumRegionChunks() > Before;
    FMemory::Free(Block);
    std::_Exit(bCarved ? 0 : 1);
}

TEST(UnrealMemoryDeathTest, RegionsStayOnWhereAddressSpaceIsLimited)
{
    // A fresh process, whose chunks' range is reserved under the limit; the sanitizer's build
    // carves no range of its own (and needs the address space).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CarveUnderAnAddressSpaceLimit(), testing::ExitedWithCode(0), "");
}
#endif

TEST(UnrealMemoryTest, PausedRegionAndLargeBlocksCarveNothing)
{
    const int64 Before = FMemory::NumRegionChunks();
    std::vector<void*> Blocks;
    std::thread(
        [&]
        {
            FMemoryRegionScope Region;
            Blocks.push_back(FMemory::Malloc(100000));
            Blocks.push_back(FMemory::Malloc(64, 64));
            FMemoryRegionScope Paused(false);
            for (int32 Index = 0; Index < 20000; ++Index)
            {
                Blocks.push_back(FMemory::Malloc(64));
            }
        })
        .join();
    EXPECT_EQ(FMemory::NumRegionChunks(), Before);
    for (void* Block : Blocks)
    {
        FMemory::Free(Block);
    }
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
