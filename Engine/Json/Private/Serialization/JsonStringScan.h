// Finding where a JSON string needs attention: its closing quote, an escape, or a control
// character. The reader stops there to end or decode a string, the writers to escape one.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JsonStringScan
{
/// Whether a string ends or needs decoding at Char: its closing quote, an escape, or a control
/// character (which the grammar refuses).
FORCEINLINE bool IsStringStop(TCHAR Char)
{
    return Char == '"' || Char == '\\' || Char < 0x20;
}

/// Whether any of the four UTF-16 units packed in Word is a string stop. Per 16-bit lane,
/// (V - 1) & ~V keeps the top bit only where V was zero; a lane borrows from the next only when it
/// is itself a hit, so the test for "any" is exact.
FORCEINLINE bool HasStringStop(uint64 Word)
{
    constexpr uint64 Ones = 0x0001000100010001ull;
    constexpr uint64 TopBits = 0x8000800080008000ull;
    const uint64 Quote = Word ^ ('"' * Ones);
    const uint64 Backslash = Word ^ ('\\' * Ones);
    const uint64 Hits = ((Quote - Ones) & ~Quote) | ((Backslash - Ones) & ~Backslash) |
                        ((Word - 0x20 * Ones) & ~Word);
    return (Hits & TopBits) != 0;
}

#if defined(__SSE2__)
/// Bit 2i set where lane i of Chars is a string stop.
FORCEINLINE uint32 StringStopMask(__m128i Chars)
{
    // Below 0x20 exactly where the saturating 0x20 - Char is not zero.
    const __m128i Control =
        _mm_cmpeq_epi16(_mm_subs_epu16(_mm_set1_epi16(0x20), Chars), _mm_setzero_si128());
    const __m128i Marks = _mm_or_si128(_mm_cmpeq_epi16(Chars, _mm_set1_epi16('"')),
                                       _mm_cmpeq_epi16(Chars, _mm_set1_epi16('\\')));
    return static_cast<uint32>(_mm_movemask_epi8(Marks)) |
           (~static_cast<uint32>(_mm_movemask_epi8(Control)) & 0xFFFFu);
}

/// Eight characters as one vector; they need no alignment.
FORCEINLINE __m128i LoadEight(const TCHAR* Chars)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Chars));
}
#endif

/// The first string stop in [Scan, End), or End: eight characters at a time where the processor
/// has 128-bit vectors, four otherwise, then one by one.
FORCEINLINE const TCHAR* FindStringStop(const TCHAR* Scan, const TCHAR* End)
{
#if defined(__SSE2__)
    for (; End - Scan >= 8; Scan += 8)
    {
        if (const uint32 Mask = StringStopMask(LoadEight(Scan)))
        {
            return Scan + (std::countr_zero(Mask) >> 1);
        }
    }
#endif
    for (; End - Scan >= 4; Scan += 4)
    {
        uint64 Word;
        FMemory::Memcpy(&Word, Scan, sizeof(Word));
        if (HasStringStop(Word))
        {
            break;
        }
    }
    while (Scan < End && !IsStringStop(*Scan))
    {
        ++Scan;
    }
    return Scan;
}

} // namespace JsonStringScan
