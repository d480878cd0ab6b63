// The allocator behind FMemory. Documents are many small blocks (values, strings, field maps) made
// and freed together, which the C library's general-purpose allocator handles poorly (it merges
// freed neighbours on the way); a small-block allocator with per-size pages, like the engine's
// binned one, is used when the build found it. Sanitizer builds keep the C library's allocator,
// which the sanitizers watch.
#include "HAL/UnrealMemory.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#if TESSEL_WITH_MIMALLOC
#include <mimalloc.h>
#endif

namespace
{
[[noreturn]] void OutOfMemory(SIZE_T Count)
{
    std::fprintf(stderr, "Fatal: out of memory allocating %zu bytes\n", Count);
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

void* Allocate(SIZE_T Count, uint32 Alignment)
{
    return Alignment <= NaturalAlignment ? mi_malloc(Count)
                                         : mi_malloc_aligned(RoundUp(Count), Alignment);
}

void* Reallocate(void* Original, SIZE_T Count, uint32 Alignment)
{
    return Alignment <= NaturalAlignment ? mi_realloc(Original, Count)
                                         : mi_realloc_aligned(Original, RoundUp(Count), Alignment);
}

void Release(void* Original)
{
    mi_free(Original);
}

void ReturnFreeMemory()
{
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
