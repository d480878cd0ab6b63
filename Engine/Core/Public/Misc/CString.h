// TCString: the zero-terminated string routines the engine uses instead of <cstring>. They work on
// UTF-16 as well as ANSI text, and the case-insensitive forms fold only A-Z (see Misc/Char.h).
// Comparisons order by code unit value; a null pointer is not a valid argument.
#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

template <typename CharType>
struct TCString
{
    static constexpr int32 Strlen(const CharType* String)
    {
        const CharType* End = String;
        while (*End)
        {
            ++End;
        }
        return static_cast<int32>(End - String);
    }

    static constexpr int32 Strcmp(const CharType* A, const CharType* B)
    {
        return Strncmp(A, B, MAX_int32);
    }

    static constexpr int32 Stricmp(const CharType* A, const CharType* B)
    {
        return Strnicmp(A, B, MAX_int32);
    }

    /// Compares at most Count characters.
    static constexpr int32 Strncmp(const CharType* A, const CharType* B, int32 Count)
    {
        return CompareFolded(A, B, Count, [](CharType C) { return C; });
    }

    static constexpr int32 Strnicmp(const CharType* A, const CharType* B, int32 Count)
    {
        return CompareFolded(A, B, Count, [](CharType C) { return TChar<CharType>::ToLower(C); });
    }

private:
    template <typename FoldType>
    static constexpr int32 CompareFolded(const CharType* A, const CharType* B, int32 Count,
                                         FoldType Fold)
    {
        using UnsignedType = std::make_unsigned_t<CharType>;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            const int32 CharA = static_cast<UnsignedType>(Fold(A[Index]));
            const int32 CharB = static_cast<UnsignedType>(Fold(B[Index]));
            if (CharA != CharB || CharA == 0)
            {
                return CharA - CharB;
            }
        }
        return 0;
    }
};

typedef TCString<TCHAR> FCString;
typedef TCString<ANSICHAR> FCStringAnsi;
