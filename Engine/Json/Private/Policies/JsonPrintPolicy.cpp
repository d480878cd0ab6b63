// String escaping and number text of the print policies.

#include "Policies/JsonPrintPolicy.h"

#include "Serialization/JsonNumbers.h"
#include "Serialization/JsonStringScan.h"

void TJsonPrintPolicy<TCHAR>::WriteString(TArray<TCHAR>& Stream, const TCHAR* Chars, int32 Length)
{
    static constexpr TCHAR HexDigits[] = TEXT("0123456789abcdef");
    const TCHAR* Run = Chars;
    const TCHAR* const End = Run + Length;
    Stream.Add('"');
    // Runs that need no escape are found several characters at a time and copied whole; the
    // characters that need one are exactly where the reader stops in a string.
    for (;;)
    {
        const TCHAR* const Stop = JsonStringScan::FindStringStop(Run, End);
        Stream.Append(Run, static_cast<int32>(Stop - Run));
        if (Stop == End)
        {
            break;
        }
        const TCHAR Char = *Stop;
        Run = Stop + 1;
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
        if (Short != 0)
        {
            Stream.Append({TCHAR('\\'), Short});
        }
        else
        {
            Stream.Append({TCHAR('\\'), TCHAR('u'), TCHAR('0'), TCHAR('0'), HexDigits[Char >> 4],
                           HexDigits[Char & 0xF]});
        }
    }
    Stream.Add('"');
}

void TJsonPrintPolicy<TCHAR>::WriteDouble(TArray<TCHAR>& Stream, double Value)
{
    // Formatted in place at the end of the text: room for the longest form, then the unused tail
    // given back (the capacity stays).
    const int32 Start = Stream.AddUninitialized(JsonNumbers::MaxFormattedLength);
    const int32 Length = JsonNumbers::Format(Value, Stream.GetData() + Start);
    Stream.SetNumUninitialized(Start + Length, false);
}
