// TChar: character classification for UTF-16 and ANSI text. Unlike the C library it never looks at
// a locale: case mapping covers the letters A-Z only, which is also what string and name
// comparisons fold, so every case rule in the system agrees.
#pragma once

#include "CoreTypes.h"

#include <type_traits>

template <typename CharType>
struct TChar
{
    static constexpr bool IsUpper(CharType Char) { return Char >= 'A' && Char <= 'Z'; }
    static constexpr bool IsLower(CharType Char) { return Char >= 'a' && Char <= 'z'; }
    static constexpr bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }

    static constexpr CharType ToUpper(CharType Char)
    {
        return IsLower(Char) ? static_cast<CharType>(Char - ('a' - 'A')) : Char;
    }
    static constexpr CharType ToLower(CharType Char)
    {
        return IsUpper(Char) ? static_cast<CharType>(Char + ('a' - 'A')) : Char;
    }

    /// The characters with the Unicode White_Space property that fit the character type.
    static constexpr bool IsWhitespace(CharType Char)
    {
        const uint32 C = static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(Char));
        if (C <= 0x7F)
        {
            return C == ' ' || (C >= 0x09 && C <= 0x0D);
        }
        if constexpr (sizeof(CharType) == 1)
        {
            return false;
        }
        else
        {
            return C == 0x85 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200A) ||
                   C == 0x2028 || C == 0x2029 || C == 0x202F || C == 0x205F || C == 0x3000;
        }
    }
};

typedef TChar<TCHAR> FChar;
