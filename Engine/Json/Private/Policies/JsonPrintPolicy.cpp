// String escaping and number text of the print policies.

#include "Policies/JsonPrintPolicy.h"

#include "Serialization/JsonNumbers.h"
#include "Serialization/JsonStringScan.h"

#include <algorithm>
#include <bit>

void TJsonPrintPolicy<TCHAR>::WriteString(TArray<TCHAR>& Stream, const TCHAR* Chars, int32 Length)
{
#if TESSEL_ENGINE_FAITHFUL
    // The engine's output of a string stops at its first U+0000.
    Length = static_cast<int32>(std::find(Chars, Chars + Length, TCHAR(0)) - Chars);
#endif
    static constexpr TCHAR HexDigits[] = TEXT("0123456789abcdef");
    // The longest escape, \u00XX, takes the room of its character and five more.
    constexpr int32 EscapeGrowth = 5;
    const TCHAR* Run = Chars;
    const TCHAR* const End = Run + Length;
    // Room for the quotes and every character as it is, taken once; an escape adds its own.
    const int32 Start = Stream.AddUninitialized(Length + 2);
    TCHAR* Out = Stream.GetData() + Start;
    *Out++ = '"';
    // Runs that need no escape are found several characters at a time and stored as they are
    // found; the characters that need one are exactly where the reader stops in a string.
    for (;;)
    {
#if defined(__SSE2__)
        // The first few vectors (most names and values end within them) are stored before they
        // are tested: the lanes past a stop are overwritten next, and the store stays within the
        // room of the characters it reads. A longer run is found first and copied whole.
        const TCHAR* const StoredUpTo = End - Run > 32 ? Run + 32 : End;
        for (; StoredUpTo - Run >= 8; Run += 8, Out += 8)
        {
            const __m128i Eight = JsonStringScan::LoadEight(Run);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Eight);
            if (const uint32 Mask = JsonStringScan::StringStopMask(Eight))
            {
                const int32 Kept = std::countr_zero(Mask) >> 1;
                Run += Kept;
                Out += Kept;
                break;
            }
        }
#endif
        const TCHAR* const Stop = JsonStringScan::FindStringStop(Run, End);
        FMemory::Memcpy(Out, Run, static_cast<SIZE_T>(Stop - Run) * sizeof(TCHAR));
        Out += Stop - Run;
        if (Stop == End)
        {
            break;
        }
        const TCHAR Char = *Stop;
        Run = Stop + 1;
        const int32 Written = static_cast<int32>(Out - Stream.GetData());
        Stream.AddUninitialized(EscapeGrowth);
        Out = Stream.GetData() + Written;
        TCHAR Short = 0;
        switch (Char)
        {
            case '"':
                Short = '"';
                break;
            case '\\':
                Short = '\\';
                break;
            case '\b':
                Short = 'b';
                break;
            case '\f':
                Short = 'f';
                break;
            case '\n':
                Short = 'n';
                break;
            case '\r':
                Short = 'r';
                break;
            case '\t':
                Short = 't';
                break;
            default:
                break;
        }
        *Out++ = '\\';
        if (Short != 0)
        {
            *Out++ = Short;
        }
        else
        {
            *Out++ = 'u';
            *Out++ = '0';
            *Out++ = '0';
            *Out++ = HexDigits[Char >> 4];
            *Out++ = HexDigits[Char & 0xF];
        }
    }
    *Out++ = '"';
    Stream.SetNumUninitialized(static_cast<int32>(Out - Stream.GetData()), false);
}

void TJsonPrintPolicy<TCHAR>::WriteDouble(TArray<TCHAR>& Stream, double Value)
{
    // Formatted in place at the end of the text: room for the longest form, then the unused tail
    // given back (the capacity stays).
    const int32 Start = Stream.AddUninitialized(JsonNumbers::MaxFormattedLength);
    const int32 Length = JsonNumbers::Format(Value, Stream.GetData() + Start);
    Stream.SetNumUninitialized(Start + Length, false);
}
