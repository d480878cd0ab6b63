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
    /// A program's own ending for an allocation that fails: called with the size after the fatal
    /// message is printed, in place of the abort. It must not return.
    using FOutOfMemoryHandler = void (*)(SIZE_T Count);
    // Stand-in extra (not in 4.25).
    static CORE_API void SetOutOfMemoryHandler(FOutOfMemoryHandler Handler);
#endif
};
