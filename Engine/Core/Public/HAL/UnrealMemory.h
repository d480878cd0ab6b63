// Raw memory services. Every container allocates through FMemory, so the allocator behind it can
// be changed in one place. Allocation failure is fatal (the process aborts with a message): callers
// that take sizes from outside input check them before they allocate.
#pragma once

#include "CoreTypes.h"

#include <cstring>

enum
{
    /// Alignment the allocator gives when none is asked for.
    DEFAULT_ALIGNMENT = 16
};

struct FMemory
{
    static CORE_API void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
    /// Grows or shrinks a block from Malloc, keeping its content up to the smaller size. A null
    /// Original allocates; a zero Count frees and returns null.
    static CORE_API void* Realloc(void* Original, SIZE_T Count,
                                  uint32 Alignment = DEFAULT_ALIGNMENT);
    static CORE_API void Free(void* Original);
    /// Hands memory the allocator keeps for reuse back to the system.
    static CORE_API void Trim();
    static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count)
    {
        return Count ? std::memcpy(Dest, Src, Count) : Dest;
    }
    static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count)
    {
        return Count ? std::memmove(Dest, Src, Count) : Dest;
    }
    static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count)
    {
        return Count ? std::memset(Dest, Char, Count) : Dest;
    }
    static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }
    static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count)
    {
        return Count ? std::memcmp(A, B, Count) : 0;
    }

#if STANDIN_EXTRAS
    // Stand-in extra (not in 4.25).
    /// Region chunks taken and not yet given back (see FMemoryRegionScope).
    static CORE_API int64 NumRegionChunks();

    // Stand-in extra (not in 4.25).
    /// A program's own ending for an allocation that fails: called with the size after the fatal
    /// message is printed, in place of the abort. It must not return.
    using FOutOfMemoryHandler = void (*)(SIZE_T Count);
    // Stand-in extra (not in 4.25).
    static CORE_API void SetOutOfMemoryHandler(FOutOfMemoryHandler Handler);
#endif
};

#if STANDIN_EXTRAS
// Stand-in extra (not in 4.25).
/// While one is alive on a thread (and not made with false), the thread's small blocks are carved
/// in address order from large chunks that no other thread carves from. Blocks made and freed
/// together, a parsed document's, then cost a pointer bump each to make and a count each to free,
/// and a chunk goes back when its last block is freed, on whichever thread. A scope made with
/// false pauses carving inside another, for memory that outlives what is being made. Blocks are
/// freed, resized and handed between threads exactly as other blocks are.
class FMemoryRegionScope
{
public:
    CORE_API explicit FMemoryRegionScope(bool bCarve = true);
    CORE_API ~FMemoryRegionScope();
    FMemoryRegionScope(const FMemoryRegionScope&) = delete;
    FMemoryRegionScope& operator=(const FMemoryRegionScope&) = delete;

private:
    bool bWasCarving;
};
#endif
