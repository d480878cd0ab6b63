// The allocator behind FMemory. Documents are many small blocks (values, strings, field maps) made
// on every thread, freed together or kept in part, which the C library's general-purpose allocator
// handles poorly (it merges freed neighbours on the way). Every small block therefore comes from
// mimalloc, a small-block allocator with per-size pages and per-thread heaps like the engine's
// binned one; a kept block holds only its own size class's slot. Sanitizer builds keep the C
// library's allocator, each block its own allocation, which the sanitizers watch.
#include "HAL/UnrealMemory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

#if TESSEL_WITH_MIMALLOC
#include <mimalloc.h>
#include <unistd.h>
#endif

namespace
{
FMemory::FOutOfMemoryHandler OutOfMemoryHandler = nullptr;

[[noreturn]] void OutOfMemory(SIZE_T Count)
{
    std::fprintf(stderr, "Fatal: out of memory allocating %zu bytes\n", Count);
    if (OutOfMemoryHandler)
    {
        OutOfMemoryHandler(Count);
    }
    std::abort();
}

void* Checked(void* Result, SIZE_T Count)
{
    if (!Result)
    {
        OutOfMemory(Count);
    }
    return Result;
}

#if TESSEL_WITH_MIMALLOC
// Every block is 8-byte aligned, but the size classes of 8, 24, 40 ... bytes are no more than
// that: a block asked for with a larger alignment is rounded up to a multiple of 16, which the
// aligned fast path then serves from a 16-aligned class. Blocks that need 8 keep their exact class.
constexpr uint32 NaturalAlignment = 8;

SIZE_T RoundUp(SIZE_T Count)
{
    return (Count + DEFAULT_ALIGNMENT - 1) & ~static_cast<SIZE_T>(DEFAULT_ALIGNMENT - 1);
}

// Blocks of LargeBlockBytes or more are mappings of their own. A growing one grows with mremap: a
// text of many megabytes built by appending moves page tables instead of copying everything it
// holds into fresh memory at each step. A freed one is kept for the next large block (mimalloc
// hands its largest blocks, those of tens of megabytes, back to the system when they are freed):
// its pages are already present, and fresh pages cost a fault each. A large block starts LargeBlockOffset bytes into its mapping, so a
// pointer at any other page offset is mimalloc's without a look at the table.
constexpr SIZE_T LargeBlockBytes = SIZE_T(1) << 20;
constexpr uintptr_t LargeBlockOffset = 64;
// What freed mappings may keep for reuse.
constexpr int32 MaxKeptMappings = 4;
constexpr SIZE_T MaxKeptBytes = SIZE_T(256) << 20;

class FLargeBlocks
{
    struct FMapping
    {
        void* Base;
        SIZE_T Bytes;
    };

    struct FBlock
    {
        SIZE_T Mapped;
        /// What the block was last allocated or resized to hold.
        SIZE_T Requested;
    };

public:
    /// Mappings start on a page boundary, and pages are multiples of 4096 bytes.
    static FORCEINLINE bool IsCandidate(const void* Block)
    {
        return (reinterpret_cast<uintptr_t>(Block) & 4095) == LargeBlockOffset;
    }

    /// A large block for Count bytes holding the first CopyBytes of Source, or null when no
    /// mapping is left; bGrowing for a block on its way to a larger size.
    void* Allocate(SIZE_T Count, const void* Source, SIZE_T CopyBytes, bool bGrowing)
    {
        const SIZE_T Wanted = MappedBytes(Count);
        FMapping Mapping = TakeKept(Wanted, bGrowing);
        if (!Mapping.Base)
        {
            Mapping = {
                mmap(nullptr, Wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
                Wanted};
            if (Mapping.Base == MAP_FAILED)
            {
                return nullptr;
            }
        }
        const SIZE_T Bytes = Mapping.Bytes;
        void* Block = static_cast<char*>(Mapping.Base) + LargeBlockOffset;
        if (CopyBytes > 0)
        {
            std::memcpy(Block, Source, CopyBytes);
        }
        std::lock_guard Lock(Mutex);
        Blocks.emplace(reinterpret_cast<uintptr_t>(Block), FBlock{Bytes, Count});
        NumBlocks.store(static_cast<int64>(Blocks.size()), std::memory_order_relaxed);
        return Block;
    }

    /// Whether Block is a large block; its mapped size then goes to OutBytes.
    bool Find(const void* Block, SIZE_T& OutBytes)
    {
        // A live block was counted before its pointer reached the caller.
        if (NumBlocks.load(std::memory_order_relaxed) == 0)
        {
            return false;
        }
        std::lock_guard Lock(Mutex);
        const auto Found = Blocks.find(reinterpret_cast<uintptr_t>(Block));
        if (Found == Blocks.end())
        {
            return false;
        }
        OutBytes = Found->second.Mapped;
        return true;
    }

    /// Resizes a large block: within its mapping when that holds Count (unless the block shrinks
    /// to under a quarter of it), else with mremap in place or elsewhere; null when the system
    /// refuses.
    void* Resize(void* Block, SIZE_T OldBytes, SIZE_T Count)
    {
        const SIZE_T Bytes = MappedBytes(Count);
        if (Bytes <= OldBytes)
        {
            std::lock_guard Lock(Mutex);
            FBlock& Held = Blocks.at(reinterpret_cast<uintptr_t>(Block));
            if (Count >= Held.Requested || OldBytes / 4 <= Bytes)
            {
                Held.Requested = Count;
                return Block;
            }
        }
        void* Base =
            mremap(static_cast<char*>(Block) - LargeBlockOffset, OldBytes, Bytes, MREMAP_MAYMOVE);
        if (Base == MAP_FAILED)
        {
            return nullptr;
        }
        void* Moved = static_cast<char*>(Base) + LargeBlockOffset;
        std::lock_guard Lock(Mutex);
        Blocks.erase(reinterpret_cast<uintptr_t>(Block));
        Blocks.emplace(reinterpret_cast<uintptr_t>(Moved), FBlock{Bytes, Count});
        return Moved;
    }

    /// Frees a large block, keeping its mapping for reuse: when the room is taken, the mappings
    /// kept longest go back to the system instead, so a program that moves on to blocks of other
    /// sizes keeps those it uses now.
    void Release(void* Block, SIZE_T Bytes)
    {
        void* Base = static_cast<char*>(Block) - LargeBlockOffset;
        std::vector<FMapping> Released;
        {
            std::lock_guard Lock(Mutex);
            Blocks.erase(reinterpret_cast<uintptr_t>(Block));
            NumBlocks.store(static_cast<int64>(Blocks.size()), std::memory_order_relaxed);
            if (Bytes > MaxKeptBytes)
            {
                Released.push_back({Base, Bytes});
            }
            else
            {
                while (Kept.size() == MaxKeptMappings || KeptTotal + Bytes > MaxKeptBytes)
                {
                    Released.push_back(Kept.front());
                    KeptTotal -= Kept.front().Bytes;
                    Kept.erase(Kept.begin());
                }
                Kept.push_back({Base, Bytes});
                KeptTotal += Bytes;
            }
        }
        for (const FMapping& Mapping : Released)
        {
            munmap(Mapping.Base, Mapping.Bytes);
        }
    }

    /// Gives every kept mapping back to the system.
    void Trim()
    {
        std::vector<FMapping> Released;
        {
            std::lock_guard Lock(Mutex);
            Released.swap(Kept);
            KeptTotal = 0;
        }
        for (const FMapping& Mapping : Released)
        {
            munmap(Mapping.Base, Mapping.Bytes);
        }
    }

private:
    /// A kept mapping of at least Wanted bytes, no longer kept: for a growing block the largest
    /// (the most room to grow into), else the smallest of at most twice Wanted. A null Base when
    /// there is none.
    FMapping TakeKept(SIZE_T Wanted, bool bGrowing)
    {
        std::lock_guard Lock(Mutex);
        auto Best = Kept.end();
        for (auto It = Kept.begin(); It != Kept.end(); ++It)
        {
            const bool bFits = It->Bytes >= Wanted && (bGrowing || It->Bytes <= 2 * Wanted);
            if (bFits && (Best == Kept.end() ||
                          (bGrowing ? It->Bytes > Best->Bytes : It->Bytes < Best->Bytes)))
            {
                Best = It;
            }
        }
        if (Best == Kept.end())
        {
            return {nullptr, 0};
        }
        const FMapping Taken = *Best;
        KeptTotal -= Taken.Bytes;
        Kept.erase(Best);
        return Taken;
    }

    static SIZE_T PageBytes()
    {
        static const SIZE_T Bytes = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
        return Bytes;
    }

    static SIZE_T MappedBytes(SIZE_T Count)
    {
        return (Count + LargeBlockOffset + PageBytes() - 1) & ~(PageBytes() - 1);
    }

    std::mutex Mutex;
    std::atomic<int64> NumBlocks{0};
    /// By block address.
    std::unordered_map<uintptr_t, FBlock> Blocks;
    /// Oldest first.
    std::vector<FMapping> Kept;
    SIZE_T KeptTotal = 0;
};

FLargeBlocks& LargeBlocks()
{
    static FLargeBlocks* const Blocks = new FLargeBlocks; // outlives every static's destructor
    return *Blocks;
}

/// The mapped bytes of a candidate block when it is a large block, else 0. Out of line: few
/// blocks get this far, and the common path stays a mask test and a jump.
[[gnu::noinline]] SIZE_T FindLargeBlock(const void* Block)
{
    SIZE_T Bytes = 0;
    return LargeBlocks().Find(Block, Bytes) ? Bytes : 0;
}

/// The mapped bytes of Block when it is a large block, else 0.
FORCEINLINE SIZE_T LargeBlockBytesOf(const void* Block)
{
    return FLargeBlocks::IsCandidate(Block) ? FindLargeBlock(Block) : 0;
}

[[gnu::noinline]] void* AllocateLarge(SIZE_T Count)
{
    return LargeBlocks().Allocate(Count, nullptr, 0, false);
}

void* Allocate(SIZE_T Count, uint32 Alignment)
{
    if (Count >= LargeBlockBytes && Alignment <= LargeBlockOffset)
    {
        return AllocateLarge(Count);
    }
    return Alignment <= NaturalAlignment ? mi_malloc(Count)
                                         : mi_malloc_aligned(RoundUp(Count), Alignment);
}

/// Resizes a large block: it stays a mapping while it is large, else moves back to mimalloc.
[[gnu::noinline]] void* ResizeLarge(void* Original, SIZE_T Mapped, SIZE_T Count, uint32 Alignment)
{
    if (Count >= LargeBlockBytes)
    {
        return LargeBlocks().Resize(Original, Mapped, Count);
    }
    void* Result = Allocate(Count, Alignment);
    if (Result)
    {
        std::memcpy(Result, Original, Count);
        LargeBlocks().Release(Original, Mapped);
    }
    return Result;
}

/// Moves a mimalloc block that grows past LargeBlockBytes into a mapping.
[[gnu::noinline]] void* MoveToLarge(void* Original, SIZE_T Count)
{
    const SIZE_T Held = mi_usable_size(Original);
    void* Result = LargeBlocks().Allocate(Count, Original, Held < Count ? Held : Count, true);
    if (Result)
    {
        mi_free(Original);
    }
    return Result;
}

void* Reallocate(void* Original, SIZE_T Count, uint32 Alignment)
{
    if (!Original)
    {
        return Allocate(Count, Alignment);
    }
    if (const SIZE_T Mapped = LargeBlockBytesOf(Original))
    {
        return ResizeLarge(Original, Mapped, Count, Alignment);
    }
    if (Count >= LargeBlockBytes && Alignment <= LargeBlockOffset)
    {
        return MoveToLarge(Original, Count);
    }
    return Alignment <= NaturalAlignment ? mi_realloc(Original, Count)
                                         : mi_realloc_aligned(Original, RoundUp(Count), Alignment);
}

[[gnu::noinline]] void ReleaseCandidate(void* Original)
{
    if (const SIZE_T Mapped = FindLargeBlock(Original))
    {
        LargeBlocks().Release(Original, Mapped);
        return;
    }
    mi_free(Original);
}

void Release(void* Original)
{
    if (FLargeBlocks::IsCandidate(Original))
    {
        ReleaseCandidate(Original);
        return;
    }
    mi_free(Original);
}

void ReturnFreeMemory()
{
    LargeBlocks().Trim();
    mi_collect(true);
}
#else
void* Allocate(SIZE_T Count, uint32 Alignment)
{
    if (Alignment <= DEFAULT_ALIGNMENT)
    {
        return std::malloc(Count);
    }
    void* Result = nullptr;
    return posix_memalign(&Result, Alignment, Count) == 0 ? Result : nullptr;
}

void* Reallocate(void* Original, SIZE_T Count, uint32 Alignment)
{
    if (Alignment <= DEFAULT_ALIGNMENT)
    {
        return std::realloc(Original, Count);
    }
    // realloc keeps only the default alignment, so move the block by hand.
    void* Result = Checked(Allocate(Count, Alignment), Count);
    if (Original)
    {
        const SIZE_T OldSize = malloc_usable_size(Original);
        std::memcpy(Result, Original, OldSize < Count ? OldSize : Count);
        std::free(Original);
    }
    return Result;
}

void Release(void* Original)
{
    std::free(Original);
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}
#endif

} // namespace

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
    return Checked(Allocate(Count ? Count : 1, Alignment), Count);
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
    if (Count == 0)
    {
        Free(Original);
        return nullptr;
    }
    return Checked(Reallocate(Original, Count, Alignment), Count);
}

void FMemory::Free(void* Original)
{
    Release(Original);
}

void FMemory::Trim()
{
    ReturnFreeMemory();
}

void FMemory::SetOutOfMemoryHandler(FOutOfMemoryHandler Handler)
{
    OutOfMemoryHandler = Handler;
}
