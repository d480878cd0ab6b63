// GUID generation from the kernel's random source and the text forms of a GUID.

#include "Misc/Guid.h"

#include <cerrno>

#include <sys/random.h>

// Draws 16 random bytes as four 32-bit words and passes them to the constructor unaltered, setting
// no version or variant bits. The text form reads A, B, C and D in that order as one run of 32
// uppercase digits.
FGuid FGuid::NewGuid()
{
    uint32 Words[4];
    uint8* Bytes = reinterpret_cast<uint8*>(Words);
    SIZE_T Filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so each pass
    // continues at Filled, and EINTR just tries again.
    while (Filled < sizeof(Words))
    {
        const ssize_t Got = getrandom(Bytes + Filled, sizeof(Words) - Filled, 0);
        if (Got > 0)
        {
            Filled += static_cast<SIZE_T>(Got);
        }
        else if (Got < 0 && errno != EINTR)
        {
            FDebug::AssertFailed("getrandom", __FILE__, __LINE__,
                                 TEXT("the operating system gave no random bytes for a new GUID"));
        }
    }
    return FGuid(Words[0], Words[1], Words[2], Words[3]);
}

FString FGuid::ToString(EGuidFormats Format) const
{
    static constexpr TCHAR HexDigits[] = u"0123456789ABCDEF";
    // Zero means no enclosing character; the tests before and after the digits rely on it.
    TCHAR Open = 0;
    TCHAR Close = 0;
    switch (Format)
    {
        case EGuidFormats::DigitsWithHyphensInBraces:
            Open = TEXT('{');
            Close = TEXT('}');
            break;
        case EGuidFormats::DigitsWithHyphensInParentheses:
            Open = TEXT('(');
            Close = TEXT(')');
            break;
        case EGuidFormats::Digits:
        case EGuidFormats::DigitsWithHyphens:
            break;
    }
    const bool bHyphens = Format != EGuidFormats::Digits;

    // Longest form: 32 digits, 4 hyphens and the 2 enclosing characters.
    TCHAR Text[38];
    int32 Length = 0;
    if (Open)
    {
        Text[Length++] = Open;
    }
    const uint32 Words[4] = {A, B, C, D};
    for (int32 Digit = 0; Digit < 32; ++Digit)
    {
        // Groups of 8-4-4-4-12 digits.
        if (bHyphens && (Digit == 8 || Digit == 12 || Digit == 16 || Digit == 20))
        {
            Text[Length++] = TEXT('-');
        }
        const uint32 Word = Words[Digit / 8];
        // Highest four bits first: digit 13 is in Words[1], shifted right by 28 - 4 * 5 = 8.
        Text[Length++] = HexDigits[(Word >> (28 - 4 * (Digit % 8))) & 0xF];
    }
    if (Close)
    {
        Text[Length++] = Close;
    }
    // Text has no terminating zero, so the length must go along.
    return FString(Length, Text);
}
