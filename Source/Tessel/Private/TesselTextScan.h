// The library's own passes over JSON text, written for any unit type so that both engine TCHAR
// sizes (two bytes, or four where PLATFORM_TCHAR_IS_4_BYTES) build the same code: the check that
// a text is strict JSON within the depth limit before the engine's reader sees it, and the copy
// that drops line breaks and tabs from printed text. Where the engine compiles its SSE vector
// code, two-byte units are scanned eight at a time; every other case takes the scalar path.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"

// The engine states whether its SSE vector code is on (it is off where NEON is used instead);
// a build without the engine's macro asks the compiler, MSVC included.
#if defined(PLATFORM_ENABLE_VECTORINTRINSICS)
#if PLATFORM_ENABLE_VECTORINTRINSICS
#if defined(PLATFORM_ENABLE_VECTORINTRINSICS_NEON)
#if !PLATFORM_ENABLE_VECTORINTRINSICS_NEON
#define TESSEL_TEXT_SSE2 1
#endif
#else
#define TESSEL_TEXT_SSE2 1
#endif
#endif
#elif defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64) ||                                 \
    (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TESSEL_TEXT_SSE2 1
#endif
#ifndef TESSEL_TEXT_SSE2
#define TESSEL_TEXT_SSE2 0
#endif

#if TESSEL_TEXT_SSE2
#include <emmintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif
#endif

namespace TesselTextScan
{
/// Whether units of UnitType take the vector path by default.
template <typename UnitType>
inline constexpr bool bVectorsByDefault = TESSEL_TEXT_SSE2 && sizeof(UnitType) == 2;

/// Sets of characters below 14 that printed text can drop, one bit per character: the line breaks
/// and tabs that compact text drops, and the carriage returns of "\r\n" line ends.
inline constexpr uint32 LineBreaksAndTabs = (1u << '\t') | (1u << '\n') | (1u << '\r');
inline constexpr uint32 CarriageReturns = 1u << '\r';

/// Whether Unit is in RemovedSet.
template <uint32 RemovedSet, typename UnitType>
FORCEINLINE bool IsRemoved(UnitType Unit)
{
    const uint32 Code = static_cast<uint32>(Unit);
    return Code < 14 && ((RemovedSet >> Code) & 1u);
}

#if TESSEL_TEXT_SSE2
/// Index of the lowest set bit of a mask that has one.
FORCEINLINE uint32 LowestSetBit(uint32 Mask)
{
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long Index = 0;
    _BitScanForward(&Index, Mask);
    return static_cast<uint32>(Index);
#else
    return static_cast<uint32>(__builtin_ctz(Mask));
#endif
}

FORCEINLINE __m128i LoadEight(const void* Units)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(Units));
}

/// Lanes of Units equal to Unit set to all ones.
FORCEINLINE __m128i Equal(__m128i Units, int16 Unit)
{
    return _mm_cmpeq_epi16(Units, _mm_set1_epi16(Unit));
}

/// Bit 2i set where lane i of Lanes is set.
FORCEINLINE uint32 Mask(__m128i Lanes)
{
    return static_cast<uint32>(_mm_movemask_epi8(Lanes));
}

/// Bit 2i set where lane i of Units is in RemovedSet.
template <uint32 RemovedSet>
FORCEINLINE uint32 RemovedMask(__m128i Units)
{
    __m128i Removed = _mm_setzero_si128();
    for (int16 Code = 0; Code < 14; ++Code)
    {
        if ((RemovedSet >> Code) & 1u)
        {
            Removed = _mm_or_si128(Removed, Equal(Units, Code));
        }
    }
    return Mask(Removed);
}

/// Bit 2i set where lane i of Units is below Limit.
FORCEINLINE uint32 BelowMask(__m128i Units, int16 Limit)
{
    return Mask(
        _mm_cmpeq_epi16(_mm_subs_epu16(Units, _mm_set1_epi16(Limit - 1)), _mm_setzero_si128()));
}
#endif

/// Copies Length units from In to Out without those in RemovedSet, in one pass. The number of
/// units kept. Out may be In, or any place that In does not run ahead of.
template <uint32 RemovedSet, typename UnitType, bool bVectors = bVectorsByDefault<UnitType>>
int32 CopyWithout(UnitType* Out, const UnitType* In, int32 Length)
{
    static_assert(RemovedSet < (1u << 14), "only characters below 14");
    UnitType* const OutStart = Out;
    const UnitType* const End = In + Length;
#if TESSEL_TEXT_SSE2
    if constexpr (bVectors)
    {
        static_assert(sizeof(UnitType) == 2, "eight units to a vector");
        // Eight units at a time: a kept run is stored whole (the lanes past it are overwritten
        // next; Out never passes In, so the store stays inside Out's Length), and a run of
        // removed units (a line break with the indentation after it) is skipped up to eight at a
        // time.
        while (End - In >= 8)
        {
            const __m128i Units = LoadEight(In);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Units);
            const uint32 Low = BelowMask(Units, 14);
            if (Low == 0)
            {
                In += 8;
                Out += 8;
                continue;
            }
            const int32 Run = static_cast<int32>(LowestSetBit(Low) >> 1);
            In += Run;
            Out += Run;
            if (!IsRemoved<RemovedSet>(*In))
            {
                ++In; // another control character, kept (stored above)
                ++Out;
                continue;
            }
            // The last few units are left to the loop below.
            while (End - In >= 8)
            {
                const uint32 Removed = RemovedMask<RemovedSet>(LoadEight(In));
                if (Removed != 0xFFFFu)
                {
                    In += LowestSetBit(~Removed) >> 1;
                    break;
                }
                In += 8;
            }
        }
    }
#endif
    // A word of units at a time while none is below 14. A borrow can only flag a word wrongly,
    // never miss one.
    constexpr int32 PerWord = static_cast<int32>(sizeof(uint64) / sizeof(UnitType));
    constexpr uint64 LaneBits = 8 * sizeof(UnitType);
    constexpr uint64 Lanes = ~uint64(0) / ((LaneBits == 64 ? 0 : (uint64(1) << LaneBits)) - 1);
    while (In < End)
    {
        if (End - In >= PerWord)
        {
            uint64 Word;
            FMemory::Memcpy(&Word, In, sizeof(Word));
            if (((Word - Lanes * 14) & ~Word & (Lanes << (LaneBits - 1))) == 0)
            {
                FMemory::Memcpy(Out, &Word, sizeof(Word));
                In += PerWord;
                Out += PerWord;
                continue;
            }
        }
        *Out = *In;
        Out += !IsRemoved<RemovedSet>(*In++);
    }
    return static_cast<int32>(Out - OutStart);
}

/// One bit for each control character (below U+0020) among Length units.
template <typename UnitType, bool bVectors = bVectorsByDefault<UnitType>>
uint32 ControlsIn(const UnitType* Units, int32 Length)
{
    uint32 Controls = 0;
    int32 Index = 0;
#if TESSEL_TEXT_SSE2
    if constexpr (bVectors)
    {
        // Text rarely holds any: eight units at a time are passed over.
        for (; Length - Index >= 8; Index += 8)
        {
            if (BelowMask(LoadEight(Units + Index), 0x20) != 0)
            {
                for (int32 Lane = 0; Lane < 8; ++Lane)
                {
                    const uint32 Code = static_cast<uint32>(Units[Index + Lane]);
                    Controls |= Code < 32 ? 1u << Code : 0u;
                }
            }
        }
    }
#endif
    for (; Index < Length; ++Index)
    {
        const uint32 Code = static_cast<uint32>(Units[Index]);
        Controls |= Code < 32 ? 1u << Code : 0u;
    }
    return Controls;
}

/// What is wrong with a refused text. The order is that of the reader's fault kinds.
enum class EStrictJsonError : uint8
{
    None,
    UnexpectedEndOfText,
    RootNotContainer,
    ExpectedValue,
    ExpectedFieldName,
    ExpectedColon,
    ExpectedCommaOrObjectEnd,
    ExpectedCommaOrArrayEnd,
    InvalidNumber,
    InvalidEscape,
    UnescapedControlCharacter,
    CharactersAfterRoot,
    TooDeep
};

/// Deepest nesting the library reads or prints (the root is level 1).
inline constexpr int32 MaxJsonDepth = 512;

/// Checks that a text is one JSON document as RFC 8259 has it, with an object or array root,
/// white space (space, tab, carriage return, line feed) around it and at most MaxJsonDepth levels,
/// fed in pieces of any size. It holds no text: only the open containers, one bit each, and where
/// it stands. A refusal is final and names the first fault and where it is: the line (counting
/// from 1, each line feed ending one) and the column (counting units from 1).
template <typename UnitType, bool bVectors = bVectorsByDefault<UnitType>>
class TStrictJsonCheck
{
public:
    /// Checks the next Count units of the text. False once the text is refused.
    bool Check(const UnitType* Units, int64 Count);

    /// Ends the text. True when it was one whole document.
    bool Finish()
    {
        if (State != EState::Done && State != EState::Failed)
        {
            Fail(EStrictJsonError::UnexpectedEndOfText, Offset);
        }
        return State == EState::Done;
    }

    /// Where the root's closing bracket was found, counting units from the start of the text (the
    /// units before it and the bracket); INDEX_NONE until then.
    int64 GetDocumentLength() const { return DocumentLength; }

    EStrictJsonError GetError() const { return Error; }
    int64 GetLine() const { return ErrorLine; }
    int64 GetColumn() const { return ErrorColumn; }

private:
    enum class EState : uint8
    {
        Root,
        FirstField,
        FieldName,
        Colon,
        FirstElement,
        Value,
        AfterValue,
        Name,
        String,
        Escape,
        Hex,
        Literal,
        Minus,
        Zero,
        Integer,
        Dot,
        Fraction,
        ExponentMark,
        ExponentSign,
        Exponent,
        Done,
        Failed
    };

    static bool IsDigit(uint32 Code) { return Code - '0' < 10; }
    static bool IsHexDigit(uint32 Code) { return Code - '0' < 10 || (Code | 0x20) - 'a' < 6; }
    static bool IsShortEscape(uint32 Code)
    {
        return Code == '"' || Code == '\\' || Code == '/' || Code == 'b' || Code == 'f' ||
               Code == 'n' || Code == 'r' || Code == 't';
    }

    bool InArray() const { return (Open[(Depth - 1) >> 6] >> ((Depth - 1) & 63)) & 1u; }

    /// Faults at the unit with index At in the whole text; every line feed before it is counted.
    bool Fail(EStrictJsonError Kind, int64 At)
    {
        State = EState::Failed;
        Error = Kind;
        ErrorLine = Lines + 1;
        ErrorColumn = At - LineStart + 1;
        return false;
    }

    /// Past the white space from Scan on, counting its line feeds.
    const UnitType* SkipWhitespace(const UnitType* Scan, const UnitType* End, const UnitType* Units)
    {
        for (; Scan < End; ++Scan)
        {
            // Most units a skip starts at are not blank, and none of those is below a space.
            const uint32 Code = static_cast<uint32>(*Scan);
            if (Code > ' ')
            {
                break;
            }
            if (Code == ' ' || Code == '\t' || Code == '\r')
            {
                continue;
            }
            if (Code != '\n')
            {
                break;
            }
            ++Lines;
            LineStart = Offset + (Scan - Units) + 1;
            if (bVectors && End - Scan > 8 && Scan[1] == ' ')
            {
                Scan = SkipSpaces(Scan + 1, End) - 1; // an indentation
            }
        }
        return Scan;
    }

    /// Past the spaces from Scan on, eight units at a time where vectors are used.
    FORCEINLINE static const UnitType* SkipSpaces(const UnitType* Scan, const UnitType* End)
    {
#if TESSEL_TEXT_SSE2
        if constexpr (bVectors)
        {
            for (; End - Scan >= 8; Scan += 8)
            {
                const uint32 Spaces = Mask(Equal(LoadEight(Scan), ' '));
                if (Spaces != 0xFFFFu)
                {
                    return Scan + (LowestSetBit(~Spaces) >> 1);
                }
            }
        }
#endif
        while (Scan < End && *Scan == ' ')
        {
            ++Scan;
        }
        return Scan;
    }

    /// The first unit from Scan on that ends a run of string characters: a quote, a backslash or
    /// a control character.
    static const UnitType* SkipStringCharacters(const UnitType* Scan, const UnitType* End)
    {
#if TESSEL_TEXT_SSE2
        if constexpr (bVectors)
        {
            for (; End - Scan >= 8; Scan += 8)
            {
                const __m128i Units = LoadEight(Scan);
                if (const uint32 Stops = BelowMask(Units, 0x20) |
                                         Mask(_mm_or_si128(Equal(Units, '"'), Equal(Units, '\\'))))
                {
                    return Scan + (LowestSetBit(Stops) >> 1);
                }
            }
        }
#endif
        for (; Scan < End; ++Scan)
        {
            const uint32 Code = static_cast<uint32>(*Scan);
            if (Code < 0x20 || Code == '"' || Code == '\\')
            {
                break;
            }
        }
        return Scan;
    }

    /// Past the digits from Scan on. Those of a fraction (bLongRun) tend to run long and go
    /// eight at a time where vectors are used; the others are mostly a few, cheaper one by one.
    template <bool bLongRun = false>
    static const UnitType* SkipDigits(const UnitType* Scan, const UnitType* End)
    {
#if TESSEL_TEXT_SSE2
        if constexpr (bVectors && bLongRun)
        {
            // Units below '0' wrap round to large ones, so one unsigned comparison finds digits.
            for (; End - Scan >= 8; Scan += 8)
            {
                const uint32 Digits =
                    BelowMask(_mm_sub_epi16(LoadEight(Scan), _mm_set1_epi16('0')), 10);
                if (Digits != 0xFFFFu)
                {
                    return Scan + (LowestSetBit(~Digits) >> 1);
                }
            }
        }
#endif
        while (Scan < End && IsDigit(static_cast<uint32>(*Scan)))
        {
            ++Scan;
        }
        return Scan;
    }

    /// Opens a container at index At; false past the depth limit.
    bool OpenContainer(bool bArray, int64 At)
    {
        if (Depth == MaxJsonDepth)
        {
            return Fail(EStrictJsonError::TooDeep, At);
        }
        const uint64 Bit = uint64(1) << (Depth & 63);
        Open[Depth >> 6] = bArray ? (Open[Depth >> 6] | Bit) : (Open[Depth >> 6] & ~Bit);
        ++Depth;
        return true;
    }

    /// Closes a container at index At.
    void CloseContainer(int64 At)
    {
        --Depth;
        DocumentLength = Depth == 0 ? At + 1 : DocumentLength;
    }

    EState State = EState::Root;
    EStrictJsonError Error = EStrictJsonError::None;
    int32 Depth = 0;
    /// Hexadecimal digits of a \u escape still to come, and whether the escape is in a name.
    int32 HexDigitsLeft = 0;
    bool bEscapeInName = false;
    /// The rest of the literal being read.
    const char* Literal = nullptr;
    /// Where the escape or literal being read starts, for a fault found inside it.
    int64 TokenStart = 0;
    /// Index of the first unit of the piece being checked, in the whole text.
    int64 Offset = 0;
    int64 Lines = 0;
    int64 LineStart = 0;
    int64 ErrorLine = 0;
    int64 ErrorColumn = 0;
    int64 DocumentLength = INDEX_NONE;
    /// One bit per open container, set for an array.
    uint64 Open[MaxJsonDepth / 64] = {};
};

// One label per state: a piece is checked by jumps from token to token, and only where it runs
// out is the state stored, to resume there with the next piece.
#define TESSEL_RESUME_AT_END(Resume)                                                               \
    if (Scan == End)                                                                               \
    {                                                                                              \
        State = EState::Resume;                                                                    \
        goto Suspend;                                                                              \
    }

template <typename UnitType, bool bVectors>
bool TStrictJsonCheck<UnitType, bVectors>::Check(const UnitType* const Units, const int64 Length)
{
    const UnitType* Scan = Units;
    const UnitType* const End = Units + Length;
    const auto Here = [&Scan, Units, this] { return Offset + (Scan - Units); };
    uint32 Code = 0;
    switch (State)
    {
        case EState::Root:
            goto Root;
        case EState::FirstField:
            goto FirstField;
        case EState::FieldName:
            goto FieldName;
        case EState::Colon:
            goto Colon;
        case EState::FirstElement:
            goto FirstElement;
        case EState::Value:
            goto Value;
        case EState::AfterValue:
            goto AfterValue;
        case EState::Name:
        case EState::String:
            goto StringCharacters;
        case EState::Escape:
            goto Escape;
        case EState::Hex:
            goto Hex;
        case EState::Literal:
            goto LiteralLetters;
        case EState::Minus:
            goto Minus;
        case EState::Zero:
            goto Zero;
        case EState::Integer:
            goto Integer;
        case EState::Dot:
            goto Dot;
        case EState::Fraction:
            goto Fraction;
        case EState::ExponentMark:
            goto ExponentMark;
        case EState::ExponentSign:
            goto ExponentSign;
        case EState::Exponent:
            goto Exponent;
        case EState::Done:
            goto Done;
        case EState::Failed:
            return false;
    }

Root:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(Root)
    if (*Scan != '{' && *Scan != '[')
    {
        return Fail(EStrictJsonError::RootNotContainer, Here());
    }
    OpenContainer(*Scan == '[', Here());
    if (*Scan++ == '[')
    {
        goto FirstElement;
    }

FirstField:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(FirstField)
    if (*Scan == '}')
    {
        goto Close;
    }
    goto NameStart;

FieldName:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(FieldName)
NameStart:
    if (*Scan != '"')
    {
        return Fail(EStrictJsonError::ExpectedFieldName, Here());
    }
    ++Scan;
    State = EState::Name;
    goto StringCharacters;

Colon:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(Colon)
    if (*Scan != ':')
    {
        return Fail(EStrictJsonError::ExpectedColon, Here());
    }
    ++Scan;
    goto Value;

FirstElement:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(FirstElement)
    if (*Scan == ']')
    {
        goto Close;
    }
    goto ValueStart;

Value:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(Value)
ValueStart:
    Code = static_cast<uint32>(*Scan);
    switch (Code)
    {
        case '{':
        case '[':
            if (!OpenContainer(Code == '[', Here()))
            {
                return false;
            }
            ++Scan;
            if (Code == '[')
            {
                goto FirstElement;
            }
            goto FirstField;
        case '"':
            ++Scan;
            State = EState::String;
            goto StringCharacters;
        case 't':
        case 'f':
        case 'n':
            Literal = Code == 't' ? "rue" : Code == 'f' ? "alse" : "ull";
            TokenStart = Here();
            ++Scan;
            goto LiteralLetters;
        case '-':
            ++Scan;
            goto Minus;
        case '0':
            ++Scan;
            goto Zero;
        default:
            if (!IsDigit(Code))
            {
                return Fail(EStrictJsonError::ExpectedValue, Here());
            }
            ++Scan;
            goto Integer;
    }

StringCharacters:
    // State tells which string this is: a name or a value.
    Scan = SkipStringCharacters(Scan, End);
    if (Scan == End)
    {
        goto Suspend;
    }
    Code = static_cast<uint32>(*Scan);
    if (Code == '"')
    {
        ++Scan;
        if (State == EState::Name)
        {
            goto Colon;
        }
        goto AfterValue;
    }
    if (Code != '\\')
    {
        return Fail(EStrictJsonError::UnescapedControlCharacter, Here());
    }
    TokenStart = Here();
    bEscapeInName = State == EState::Name;
    ++Scan;
Escape:
    TESSEL_RESUME_AT_END(Escape)
    Code = static_cast<uint32>(*Scan++);
    if (Code == 'u')
    {
        // Four digits at once when the piece holds them; the loop below takes every other case.
        if (End - Scan >= 4 && IsHexDigit(static_cast<uint32>(Scan[0])) &&
            IsHexDigit(static_cast<uint32>(Scan[1])) && IsHexDigit(static_cast<uint32>(Scan[2])) &&
            IsHexDigit(static_cast<uint32>(Scan[3])))
        {
            Scan += 4;
            State = bEscapeInName ? EState::Name : EState::String;
            goto StringCharacters;
        }
        HexDigitsLeft = 4;
        goto Hex;
    }
    if (!IsShortEscape(Code))
    {
        return Fail(EStrictJsonError::InvalidEscape, TokenStart);
    }
    State = bEscapeInName ? EState::Name : EState::String;
    goto StringCharacters;
Hex:
    while (HexDigitsLeft > 0)
    {
        TESSEL_RESUME_AT_END(Hex)
        if (!IsHexDigit(static_cast<uint32>(*Scan)))
        {
            return Fail(EStrictJsonError::InvalidEscape, TokenStart);
        }
        ++Scan;
        --HexDigitsLeft;
    }
    State = bEscapeInName ? EState::Name : EState::String;
    goto StringCharacters;

LiteralLetters:
    while (*Literal != 0)
    {
        TESSEL_RESUME_AT_END(Literal)
        if (static_cast<uint32>(*Scan) != static_cast<uint8>(*Literal))
        {
            return Fail(EStrictJsonError::ExpectedValue, TokenStart);
        }
        ++Scan;
        ++Literal;
    }
    goto AfterValue;

Minus:
    TESSEL_RESUME_AT_END(Minus)
    if (!IsDigit(static_cast<uint32>(*Scan)))
    {
        return Fail(EStrictJsonError::InvalidNumber, Here());
    }
    if (*Scan++ != '0')
    {
        goto Integer;
    }
Zero:
    TESSEL_RESUME_AT_END(Zero)
    if (IsDigit(static_cast<uint32>(*Scan)))
    {
        return Fail(EStrictJsonError::InvalidNumber, Here());
    }
    goto IntegerEnd;
Integer:
    Scan = SkipDigits(Scan, End);
    TESSEL_RESUME_AT_END(Integer)
IntegerEnd:
    if (*Scan == '.')
    {
        ++Scan;
        goto Dot;
    }
    goto FractionEnd;
Dot:
    TESSEL_RESUME_AT_END(Dot)
    if (!IsDigit(static_cast<uint32>(*Scan)))
    {
        return Fail(EStrictJsonError::InvalidNumber, Here());
    }
    ++Scan;
Fraction:
    Scan = SkipDigits<true>(Scan, End);
    TESSEL_RESUME_AT_END(Fraction)
FractionEnd:
    if ((static_cast<uint32>(*Scan) | 0x20) != 'e')
    {
        goto AfterValue; // the unit is read again there
    }
    ++Scan;
ExponentMark:
    TESSEL_RESUME_AT_END(ExponentMark)
    if (*Scan == '+' || *Scan == '-')
    {
        ++Scan;
    }
ExponentSign:
    TESSEL_RESUME_AT_END(ExponentSign)
    if (!IsDigit(static_cast<uint32>(*Scan)))
    {
        return Fail(EStrictJsonError::InvalidNumber, Here());
    }
    ++Scan;
Exponent:
    Scan = SkipDigits(Scan, End);
    TESSEL_RESUME_AT_END(Exponent)

AfterValue:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(AfterValue)
    if (*Scan == ',')
    {
        ++Scan;
        if (InArray())
        {
            goto Value;
        }
        goto FieldName;
    }
    if (static_cast<uint32>(*Scan) != (InArray() ? ']' : '}'))
    {
        return Fail(InArray() ? EStrictJsonError::ExpectedCommaOrArrayEnd
                              : EStrictJsonError::ExpectedCommaOrObjectEnd,
                    Here());
    }
Close:
    CloseContainer(Here());
    ++Scan;
    if (Depth != 0)
    {
        goto AfterValue;
    }

Done:
    Scan = SkipWhitespace(Scan, End, Units);
    TESSEL_RESUME_AT_END(Done)
    return Fail(EStrictJsonError::CharactersAfterRoot, Here());

Suspend:
    Offset += Length;
    return true;
}

#undef TESSEL_RESUME_AT_END
} // namespace TesselTextScan
