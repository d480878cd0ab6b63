#include "HAL/UnrealMemory.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace
{
[[noreturn]] void OutOfMemory(SIZE_T Count)
{
    std::fprintf(stderr, "Fatal: out of memory allocating %zu bytes\n", Count);
    std::abort();
}

void* AlignedAlloc(SIZE_T Count, uint32 Alignment)
{
    void* Result = nullptr;
    if (posix_memalign(&Result, Alignment, Count ? Count : 1) != 0)
    {
        OutOfMemory(Count);
    }
    return Result;
}
} // namespace

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
    if (Alignment > DEFAULT_ALIGNMENT)
    {
        return AlignedAlloc(Count, Alignment);
    }
    void* Result = std::malloc(Count ? Count : 1);
    if (!Result)
    {
        OutOfMemory(Count);
    }
    return Result;
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
    if (Count == 0)
    {
        Free(Original);
        return nullptr;
    }
    if (Alignment > DEFAULT_ALIGNMENT)
    {
        // realloc keeps only the default alignment, so move the block by hand.
        void* Result = AlignedAlloc(Count, Alignment);
        if (Original)
        {
            const SIZE_T OldSize = malloc_usable_size(Original);
            std::memcpy(Result, Original, OldSize < Count ? OldSize : Count);
            std::free(Original);
        }
        return Result;
    }
    void* Result = std::realloc(Original, Count);
    if (!Result)
    {
        OutOfMemory(Count);
    }
    return Result;
}

void FMemory::Free(void* Original)
{
    std::free(Original);
}
