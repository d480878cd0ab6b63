// The allocator behind FMemory. Documents are many small blocks (values, strings, field maps) made
// and freed together, which the C library's general-purpose allocator handles poorly (it merges
// freed neighbours on the way). Blocks made inside a region scope (a parse) are carved in address
// order from large chunks instead, whatever the allocator below; outside one, a small-block
// allocator with per-size pages, like the engine's binned one, is used when the build found it.
// Sanitizer builds keep the C library's allocator, which the sanitizers watch.
#include "HAL/UnrealMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

#if TESSEL_WITH_MIMALLOC
#include <mimalloc.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TESSEL_REGION_BLOCKS_OF_THEIR_OWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSEL_REGION_BLOCKS_OF_THEIR_OWN 1
#endif
#endif
#ifndef TESSEL_REGION_BLOCKS_OF_THEIR_OWN
#define TESSEL_REGION_BLOCKS_OF_THEIR_OWN 0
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
#elif TESSEL_REGION_BLOCKS_OF_THEIR_OWN
// Under AddressSanitizer every block is a C library block of its own, so that the sanitizer sees
// each one (overruns, use after free, leaks), with a header before it: the C library's block and
// the region chunk the block counts in (null when it was not carved).
struct FBlockHeader
{
    void* Base;
    void* Chunk;
};
constexpr SIZE_T HeaderBytes = 16;

FBlockHeader& HeaderOf(void* Block)
{
    return *reinterpret_cast<FBlockHeader*>(static_cast<char*>(Block) - HeaderBytes);
}

/// Bytes that Block holds.
SIZE_T HeldBytes(void* Block)
{
    void* Base = HeaderOf(Block).Base;
    return malloc_usable_size(Base) -
           static_cast<SIZE_T>(static_cast<char*>(Block) - static_cast<char*>(Base));
}

void* AllocateCounted(SIZE_T Count, uint32 Alignment, void* Chunk)
{
    const SIZE_T Offset = Alignment > HeaderBytes ? Alignment : HeaderBytes;
    void* Base = nullptr;
    if (posix_memalign(&Base, Offset, Count + Offset) != 0)
    {
        return nullptr;
    }
    char* Block = static_cast<char*>(Base) + Offset;
    HeaderOf(Block) = {Base, Chunk};
    return Block;
}

void* Allocate(SIZE_T Count, uint32 Alignment)
{
    return AllocateCounted(Count, Alignment, nullptr);
}

void* Reallocate(void* Original, SIZE_T Count, uint32 Alignment)
{
    void* Result = Checked(Allocate(Count, Alignment), Count);
    if (Original)
    {
        const SIZE_T OldSize = HeldBytes(Original);
        std::memcpy(Result, Original, OldSize < Count ? OldSize : Count);
        std::free(HeaderOf(Original).Base);
    }
    return Result;
}

void Release(void* Original)
{
    if (Original)
    {
        std::free(HeaderOf(Original).Base);
    }
}

void ReturnFreeMemory()
{
    malloc_trim(0);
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

// Regions. A thread inside a region scope carves its small blocks, one after another, from a
// chunk of its own; a chunk full, it takes the next. A chunk counts its live blocks and goes back
// to the pool when the last is freed (on whichever thread) after its thread has moved on, so a
// destroyed document hands back whole chunks, and a value that outlives its document keeps only
// its own chunk. The count starts at a bias the carving thread settles when it moves on, so
// carving counts nothing atomically; a free is one atomic decrement.
namespace Region
{
constexpr SIZE_T ChunkBytes = SIZE_T(1) << 18;
/// Larger blocks (long strings, big field maps) come from the allocator below.
constexpr SIZE_T MaxBlockBytes = 4096;
constexpr int64 Bias = int64(1) << 40;

/// Chunks taken and not yet given back, for the tests.
std::atomic<int64> ChunksInUse{0};

struct FChunk
{
    std::atomic<int64> Live{Bias};
};

/// The carving state of a thread. Trivially destructible, so readable during the thread's exit.
struct FThreadState
{
    char* Cursor = nullptr;
    char* End = nullptr;
    FChunk* Chunk = nullptr;
    int64 Carved = 0;
    bool bCarving = false;
    /// The thread is exiting: no more carving.
    bool bGone = false;
};

// Initial-exec: Core is loaded with the program, and the test costs one load on every Malloc.
[[gnu::tls_model("initial-exec")]] thread_local FThreadState Thread;

void ReleaseChunk(FChunk* Chunk);

/// The thread is done with its chunk: settles the bias, handing the chunk back when every block
/// carved from it is already free.
void Retire()
{
    FThreadState& State = Thread;
    if (!State.Chunk)
    {
        return;
    }
    const int64 Settled = Bias - State.Carved;
    if (State.Chunk->Live.fetch_sub(Settled, std::memory_order_acq_rel) == Settled)
    {
        ReleaseChunk(State.Chunk);
    }
    State.Chunk = nullptr;
    State.Cursor = nullptr;
    State.End = nullptr;
    State.Carved = 0;
}

/// Retires the thread's chunk when the thread exits.
struct FThreadExit
{
    ~FThreadExit()
    {
        Retire();
        Thread.bGone = true;
    }
};

thread_local FThreadExit ThreadExit;

/// One block freed; the chunk goes back when it was the last and its thread has moved on.
FORCEINLINE void Drop(FChunk* Chunk)
{
    if (Chunk->Live.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        ReleaseChunk(Chunk);
    }
}

#if TESSEL_REGION_BLOCKS_OF_THEIR_OWN
// Under AddressSanitizer a carved block is a C library block of its own like any other (see
// FBlockHeader); the chunks are bookkeeping only, filled by a number of blocks, and counted,
// retired and released as in other builds.
void ReleaseChunk(FChunk* Chunk)
{
    ChunksInUse.fetch_sub(1, std::memory_order_relaxed);
    delete Chunk;
}

/// Blocks a chunk is counted to hold: as many as it would of a typical value's size.
constexpr int64 BlocksPerChunk = ChunkBytes / 32;

void* Carve(SIZE_T Count, uint32 Alignment)
{
    FThreadState& State = Thread;
    if (!State.Chunk || State.Carved == BlocksPerChunk)
    {
        (void)ThreadExit;
        Retire();
        State.Chunk = new FChunk;
        ChunksInUse.fetch_add(1, std::memory_order_relaxed);
    }
    void* Block = AllocateCounted(Count, Alignment, State.Chunk);
    if (Block)
    {
        ++State.Carved;
    }
    return Block;
}

bool Owns(void* Block)
{
    return HeaderOf(Block).Chunk != nullptr;
}

/// Frees Block when it was carved; false for another block.
bool TryFree(void* Block)
{
    if (!Block || !Owns(Block))
    {
        return false;
    }
    FChunk* Chunk = static_cast<FChunk*>(HeaderOf(Block).Chunk);
    std::free(HeaderOf(Block).Base);
    Drop(Chunk);
    return true;
}

/// Bytes of Block that a move to a new block may copy.
SIZE_T Readable(void* Block)
{
    return HeldBytes(Block);
}

void ReturnKept() {}
#else
/// Chunks come from one reserved range of address space, so a block is told from the allocator
/// below's by its address alone, and a chunk is found from its block by a mask.
constexpr SIZE_T RangeBytes = SIZE_T(1) << 36;
/// Where address space is limited (a ulimit, a tool), a range down to this one is taken instead:
/// the regions stay on, and when the range is spent blocks come from the allocator below.
constexpr SIZE_T MinRangeBytes = SIZE_T(1) << 30;
/// A chunk's count, then its blocks on a cache line of their own.
constexpr SIZE_T ChunkHeaderBytes = 64;
/// Freed chunks kept with their pages, so the next parse does not fault in fresh ones.
constexpr SIZE_T MaxKeptChunks = 256;

/// The reserved range, set once the pool exists; empty before, so no block is taken for carved.
std::atomic<uintptr_t> RangeBase{0};
std::atomic<uintptr_t> RangeSize{0};

class FPool
{
public:
    FPool()
    {
        for (SIZE_T Bytes = RangeBytes; Bytes >= MinRangeBytes; Bytes /= 4)
        {
            void* Reserved = mmap(nullptr, Bytes + SpanBytes, PROT_NONE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (Reserved != MAP_FAILED)
            {
                // Aligned to a large page, which the system may then use (see Take).
                const uintptr_t Aligned =
                    (reinterpret_cast<uintptr_t>(Reserved) + SpanBytes - 1) & ~(SpanBytes - 1);
                Next = reinterpret_cast<char*>(Aligned);
                Limit = Next + Bytes;
                Writable = Next;
                // A document's chunks are filled one after another: large pages, where the system
                // offers them on request, take one fault where small ones take 512.
                madvise(Reserved, Bytes + SpanBytes, MADV_HUGEPAGE);
                RangeBase.store(Aligned, std::memory_order_relaxed);
                RangeSize.store(Bytes, std::memory_order_relaxed);
                return;
            }
        }
        // No regions: every block comes from the allocator below.
    }

    /// A chunk with a fresh count, or null when the range is spent.
    FChunk* Take()
    {
        char* Base = nullptr;
        {
            std::lock_guard Lock(Mutex);
            if (!Kept.empty())
            {
                Base = Kept.back();
                Kept.pop_back();
            }
            else if (!Cold.empty())
            {
                Base = Cold.back();
                Cold.pop_back();
            }
            else if (Next != Limit)
            {
                // Opened a large page's span at a time, so that a large page can back it whole.
                if (Next == Writable)
                {
                    const SIZE_T Opened = std::min<SIZE_T>(SpanBytes, Limit - Next);
                    if (mprotect(Next, Opened, PROT_READ | PROT_WRITE) != 0)
                    {
                        Next = Limit;
                        return nullptr;
                    }
                    Writable = Next + Opened;
                }
                Base = Next;
                Next += ChunkBytes;
            }
        }
        if (!Base)
        {
            return nullptr;
        }
        ChunksInUse.fetch_add(1, std::memory_order_relaxed);
        return new (Base) FChunk;
    }

    void Give(FChunk* Chunk)
    {
        char* Base = reinterpret_cast<char*>(Chunk);
        Chunk->~FChunk();
        ChunksInUse.fetch_sub(1, std::memory_order_relaxed);
        {
            std::lock_guard Lock(Mutex);
            if (Kept.size() < MaxKeptChunks)
            {
                Kept.push_back(Base);
                return;
            }
        }
        madvise(Base, ChunkBytes, MADV_DONTNEED);
        std::lock_guard Lock(Mutex);
        Cold.push_back(Base);
    }

    /// Hands the pages of every kept chunk back to the system.
    void ReturnKept()
    {
        std::vector<char*> Returned;
        {
            std::lock_guard Lock(Mutex);
            Returned.swap(Kept);
        }
        for (char* Base : Returned)
        {
            madvise(Base, ChunkBytes, MADV_DONTNEED);
        }
        std::lock_guard Lock(Mutex);
        Cold.insert(Cold.end(), Returned.begin(), Returned.end());
    }

private:
    /// The range opened for reading and writing at a time: a large page's span.
    static constexpr SIZE_T SpanBytes = SIZE_T(1) << 21;

    std::mutex Mutex;
    char* Next = nullptr;
    char* Limit = nullptr;
    /// End of the part of the range opened so far (Next is at most this).
    char* Writable = nullptr;
    /// Freed chunks with their pages, then freed chunks without.
    std::vector<char*> Kept;
    std::vector<char*> Cold;
};

FPool& Pool()
{
    static FPool* const Chunks = new FPool; // outlives every static's destructor
    return *Chunks;
}

void ReleaseChunk(FChunk* Chunk)
{
    Pool().Give(Chunk);
}

[[gnu::noinline]] void* CarveFromNewChunk(SIZE_T Count, uint32 Alignment);

FORCEINLINE void* Carve(SIZE_T Count, uint32 Alignment)
{
    FThreadState& State = Thread;
    const SIZE_T Bytes = (Count + 7) & ~SIZE_T(7);
    char* Block = State.Cursor;
    if (Alignment > 8)
    {
        Block = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(Block) + 15) & ~uintptr_t(15));
    }
    if (static_cast<SIZE_T>(State.End - Block) < Bytes || !State.Chunk)
    {
        return CarveFromNewChunk(Count, Alignment);
    }
    State.Cursor = Block + Bytes;
    ++State.Carved;
    return Block;
}

void* CarveFromNewChunk(SIZE_T Count, uint32 Alignment)
{
    (void)ThreadExit;
    Retire();
    FThreadState& State = Thread;
    FChunk* Chunk = Pool().Take();
    if (!Chunk)
    {
        return nullptr;
    }
    State.Chunk = Chunk;
    State.Cursor = reinterpret_cast<char*>(Chunk) + ChunkHeaderBytes;
    State.End = reinterpret_cast<char*>(Chunk) + ChunkBytes;
    return Carve(Count, Alignment);
}

FORCEINLINE bool Owns(void* Block)
{
    return reinterpret_cast<uintptr_t>(Block) - RangeBase.load(std::memory_order_relaxed) <
           RangeSize.load(std::memory_order_relaxed);
}

/// Frees Block when it was carved; false for another block.
FORCEINLINE bool TryFree(void* Block)
{
    if (!Owns(Block))
    {
        return false;
    }
    Drop(reinterpret_cast<FChunk*>(reinterpret_cast<uintptr_t>(Block) & ~(ChunkBytes - 1)));
    return true;
}

/// Bytes of Block that a move to a new block may copy: up to its chunk's end, which is always
/// readable (a carved block's size is not recorded).
SIZE_T Readable(void* Block)
{
    return ChunkBytes - (reinterpret_cast<uintptr_t>(Block) & (ChunkBytes - 1));
}

void ReturnKept()
{
    Pool().ReturnKept();
}
#endif

/// Moves a carved block into a new block of Count bytes.
void* Move(void* Block, SIZE_T Count, uint32 Alignment)
{
    void* Result = FMemory::Malloc(Count, Alignment);
    const SIZE_T Held = Readable(Block);
    std::memcpy(Result, Block, Held < Count ? Held : Count);
    TryFree(Block);
    return Result;
}
} // namespace Region
} // namespace

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
    if (Region::Thread.bCarving && Count <= Region::MaxBlockBytes && Alignment <= 16)
    {
        if (void* Block = Region::Carve(Count ? Count : 1, Alignment))
        {
            return Block;
        }
    }
    return Checked(Allocate(Count ? Count : 1, Alignment), Count);
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
    if (Count == 0)
    {
        Free(Original);
        return nullptr;
    }
    if (!Original)
    {
        return Malloc(Count, Alignment); // containers allocate this way: it may be carved
    }
    if (Region::Owns(Original))
    {
        return Region::Move(Original, Count, Alignment);
    }
    return Checked(Reallocate(Original, Count, Alignment), Count);
}

void FMemory::Free(void* Original)
{
    if (!Region::TryFree(Original))
    {
        Release(Original);
    }
}

void FMemory::Trim()
{
    ReturnFreeMemory();
    Region::ReturnKept();
}

int64 FMemory::NumRegionChunks()
{
    return Region::ChunksInUse.load(std::memory_order_relaxed);
}

FMemoryRegionScope::FMemoryRegionScope(bool bCarve) : bWasCarving(Region::Thread.bCarving)
{
    Region::Thread.bCarving = bCarve && !Region::Thread.bGone;
}

FMemoryRegionScope::~FMemoryRegionScope()
{
    Region::Thread.bCarving = bWasCarving;
}

void FMemory::SetOutOfMemoryHandler(FOutOfMemoryHandler Handler)
{
    OutOfMemoryHandler = Handler;
}
