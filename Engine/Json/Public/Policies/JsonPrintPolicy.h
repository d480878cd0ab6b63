// The character output shared by every JSON print policy. Unlike a stream formatter it appends to
// a plain character array, and it knows the two JSON-specific forms: the quoted, escaped string
// and the "%.17g" number.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

template <class CharType>
struct TJsonPrintPolicy;

template <>
struct JSON_API TJsonPrintPolicy<TCHAR>
{
    static FORCEINLINE void WriteChar(TArray<TCHAR>& Stream, TCHAR Char) { Stream.Add(Char); }

    /// The string between double quotes: '"' and '\' after a backslash; backspace, form feed,
    /// line feed, carriage return and tab as \b \f \n \r \t; every other character below U+0020
    /// as \u00XX with lower-case digits; everything else as it is.
    static void WriteString(TArray<TCHAR>& Stream, const TCHAR* Chars, int32 Length);
    static FORCEINLINE void WriteString(TArray<TCHAR>& Stream, const FString& String)
    {
        WriteString(Stream, *String, String.Len());
    }

    /// printf's "%.17g" form, or null for an infinity or a NaN, which have no JSON form.
    static void WriteDouble(TArray<TCHAR>& Stream, double Value);
};
