// Number scanning and printing. Scanning takes exact fast paths for up to 19 significant digits
// with a small exponent, else std::from_chars (correctly rounded) on an ASCII copy; printing rounds
// with 128-bit powers of ten and defers to std::to_chars only at exact ties.

#include "JsonNumbers.h"

#include "Containers/Array.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JsonNumbers
{
namespace
{
FORCEINLINE bool IsDigit(TCHAR Char)
{
    return Char >= '0' && Char <= '9';
}

#if defined(__SSE2__)
/// The value of eight decimal digits, one per byte of Word, the most significant in the lowest
/// byte: pairs, then quads, then the eight, each step one multiplication.
FORCEINLINE uint32 EightDigitsValue(uint64 Word)
{
    Word = Word * 10 + (Word >> 8); // each 16-bit lane's low byte: two digits
    constexpr uint64 PairMask = 0x000000FF000000FFull;
    constexpr uint64 HighPairs = 100 + (uint64(1000000) << 32);
    constexpr uint64 LowPairs = 1 + (uint64(10000) << 32);
    return static_cast<uint32>(
        ((Word & PairMask) * HighPairs + ((Word >> 16) & PairMask) * LowPairs) >> 32);
}

constexpr uint64 SmallPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                       100000, 1000000, 10000000, 100000000};
#endif

/// Appends the run of digits at Cursor to Mantissa (wrapping past 19 digits, as the callers
/// allow) and moves Cursor past it: eight characters per step where the processor has 128-bit
/// vectors, then one by one.
FORCEINLINE void GatherDigits(const TCHAR*& Cursor, const TCHAR* End, uint64& Mantissa)
{
#if defined(__SSE2__)
    while (End - Cursor >= 8)
    {
        const __m128i Digits = _mm_sub_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cursor)), _mm_set1_epi16('0'));
        // A lane holds a digit when its difference is below 10 unsigned: flipping the top bit
        // turns that into a signed comparison.
        const __m128i Flip = _mm_set1_epi16(static_cast<int16>(0x8000));
        const __m128i IsDigit =
            _mm_cmplt_epi16(_mm_xor_si128(Digits, Flip), _mm_add_epi16(Flip, _mm_set1_epi16(10)));
        const int32 Count = std::countr_one(static_cast<uint32>(_mm_movemask_epi8(IsDigit))) >> 1;
        if (Count == 0)
        {
            return;
        }
        // The digits as bytes; shifting left drops the lanes past them and puts leading zeros in
        // front, which leave the value as it is.
        const uint64 Word = static_cast<uint64>(_mm_cvtsi128_si64(_mm_packus_epi16(Digits, Digits)))
                            << (8 * (8 - Count));
        Mantissa = Mantissa * SmallPowersOfTen[Count] + EightDigitsValue(Word);
        Cursor += Count;
        if (Count < 8)
        {
            return;
        }
    }
#endif
    for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
    {
        Mantissa = Mantissa * 10 + static_cast<uint32>(*Cursor - '0');
    }
}

// Powers of ten that a double holds exactly: with a mantissa below 2^53 one multiplication or
// division by them is a single correctly rounded operation, so the result equals from_chars'.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64 MaxExactPower = UE_ARRAY_COUNT(ExactPowersOfTen) - 1;
constexpr uint64 MaxExactMantissa = uint64(1) << 53;
// Mantissa digits gathered exactly into a uint64.
constexpr int32 MaxGatheredDigits = 19;
// Exponents beyond this are far outside the double range either way; saturating keeps the sums
// below from overflowing.
constexpr int64 ExponentLimit = 1000000000;

// The 64-bit significand of the x87 extended format holds any 19-digit mantissa and every power
// of ten up to 10^27 exactly, so Mantissa * 10^e is one correctly rounded operation. Rounding that
// again to double gives the correctly rounded result unless the extended value lies exactly
// halfway between two doubles (the true value is then on an unknown side of the halfway point).
constexpr bool bHasExtendedPrecision =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::radix == 2;
constexpr long double ExtendedPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                               1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                               1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                               1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int64 MaxExtendedPower = UE_ARRAY_COUNT(ExtendedPowersOfTen) - 1;

/// Mantissa * 10^DecimalExponent correctly rounded, when the extended path can tell; false
/// leaves the number to the exact conversion.
bool ConvertExtended(uint64 Mantissa, int64 DecimalExponent, double& OutValue)
{
    if constexpr (!bHasExtendedPrecision)
    {
        return false;
    }
    if (DecimalExponent < -MaxExtendedPower || DecimalExponent > MaxExtendedPower)
    {
        return false;
    }
    const long double Exact = static_cast<long double>(Mantissa);
    const long double Rounded = DecimalExponent >= 0
                                    ? Exact * ExtendedPowersOfTen[DecimalExponent]
                                    : Exact / ExtendedPowersOfTen[-DecimalExponent];
    uint64 Significand;
    std::memcpy(&Significand, &Rounded, sizeof(Significand));
    constexpr uint64 DroppedBits = (uint64(1) << 11) - 1; // below a double's 53 bits
    if ((Significand & DroppedBits) == (uint64(1) << 10))
    {
        return false;
    }
    OutValue = static_cast<double>(Rounded);
    return true;
}

double ConvertWithFromChars(const TCHAR* Begin, const TCHAR* End, bool bNegative,
                            int64 SignificantDigits, int64 DecimalExponent)
{
    const int32 Length = static_cast<int32>(End - Begin);
    char Small[128];
    TArray<ANSICHAR> Large;
    char* Ascii = Small;
    if (Length > static_cast<int32>(sizeof(Small)))
    {
        Large.SetNumUninitialized(Length);
        Ascii = Large.GetData();
    }
    for (int32 Index = 0; Index < Length; ++Index)
    {
        Ascii[Index] = static_cast<char>(Begin[Index]); // the grammar admitted only ASCII
    }
    double Value = 0.0;
    const std::from_chars_result Result = std::from_chars(Ascii, Ascii + Length, Value);
    if (Result.ec == std::errc::result_out_of_range)
    {
        // The value is Digits * 10^DecimalExponent with Digits significant digits, so its
        // decimal magnitude tells an overflow from an underflow.
        const bool bTooLarge = SignificantDigits - 1 + DecimalExponent > 0;
        Value = bTooLarge ? std::numeric_limits<double>::infinity() : 0.0;
        return bNegative ? -Value : Value;
    }
    return Value;
}
} // namespace

FScanResult Scan(const TCHAR* Begin, const TCHAR* End, double& OutValue)
{
    const TCHAR* Cursor = Begin;
    const bool bNegative = Cursor < End && *Cursor == '-';
    if (bNegative)
    {
        ++Cursor;
    }
    if (Cursor == End || !IsDigit(*Cursor))
    {
        return {Cursor, false};
    }

    // The mantissa's digits without leading zeros. Only up to 19 of them fit a uint64, and only
    // then does a fast path use Mantissa (past that it wraps, unused).
    uint64 Mantissa = 0;
    int64 SignificantDigits = 0;
    int64 FractionDigits = 0;
    if (*Cursor == '0')
    {
        ++Cursor;
        if (Cursor < End && IsDigit(*Cursor))
        {
            return {Cursor, false}; // leading zeros are not part of the grammar
        }
    }
    else
    {
        const TCHAR* DigitsStart = Cursor;
        GatherDigits(Cursor, End, Mantissa);
        SignificantDigits = Cursor - DigitsStart;
    }

    if (Cursor < End && *Cursor == '.')
    {
        ++Cursor;
        const TCHAR* FractionStart = Cursor;
        if (SignificantDigits == 0)
        {
            while (Cursor < End && *Cursor == '0')
            {
                ++Cursor;
            }
        }
        const TCHAR* DigitsStart = Cursor;
        GatherDigits(Cursor, End, Mantissa);
        if (Cursor == FractionStart)
        {
            return {Cursor, false};
        }
        SignificantDigits += Cursor - DigitsStart;
        FractionDigits = Cursor - FractionStart;
    }

    int64 Exponent = 0;
    if (Cursor < End && (*Cursor == 'e' || *Cursor == 'E'))
    {
        ++Cursor;
        const bool bNegativeExponent = Cursor < End && *Cursor == '-';
        if (Cursor < End && (*Cursor == '-' || *Cursor == '+'))
        {
            ++Cursor;
        }
        if (Cursor == End || !IsDigit(*Cursor))
        {
            return {Cursor, false};
        }
        for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
        {
            if (Exponent < ExponentLimit)
            {
                Exponent = Exponent * 10 + (*Cursor - '0');
            }
        }
        if (bNegativeExponent)
        {
            Exponent = -Exponent;
        }
    }

    const int64 DecimalExponent = Exponent - FractionDigits;
    double Value;
    if (SignificantDigits == 0)
    {
        Value = 0.0;
    }
    else if (SignificantDigits <= MaxGatheredDigits && Mantissa <= MaxExactMantissa &&
             DecimalExponent >= -MaxExactPower && DecimalExponent <= MaxExactPower)
    {
        const double Exact = static_cast<double>(Mantissa);
        Value = DecimalExponent >= 0 ? Exact * ExactPowersOfTen[DecimalExponent]
                                     : Exact / ExactPowersOfTen[-DecimalExponent];
    }
    else if (SignificantDigits > MaxGatheredDigits ||
             !ConvertExtended(Mantissa, DecimalExponent, Value))
    {
        OutValue =
            ConvertWithFromChars(Begin, Cursor, bNegative, SignificantDigits, DecimalExponent);
        return {Cursor, true};
    }
    OutValue = bNegative ? -Value : Value;
    return {Cursor, true};
}

// ---------------------------------------------------------------------------------------------
// Printing
//
// "%.17g" needs the value rounded to 17 significant digits. A whole number below 10^17 is its own
// digits. Any other value v = m * 2^q (m normalised to 64 bits) is multiplied by a 128-bit
// truncation of 10^(16 - X), X being v's decimal exponent, giving the 17-digit integer part and 64
// bits of fraction. The truncated power is low by less than 2 in its last place, so the product
// is low by less than 2^64 * 2 * 2^-130 = 2^-65 of a unit: the fraction F read in 2^-64 units
// brackets the true fraction in [F, F + 2), and the rounding is decided unless that bracket holds
// one half, F being 2^63 - 1 or 2^63. Only then (an exact tie among them, which must be rounded to
// even) does the conversion defer to std::to_chars, which rounds exactly as printf does but costs
// several times more on every value.

namespace
{
/// 10^Power is (Hi * 2^64 + Lo) * 2^BinaryExponent, truncated, with the top bit of Hi set.
struct FPowerOfTen
{
    uint64 Hi;
    uint64 Lo;
    int32 BinaryExponent;
};

__extension__ typedef unsigned __int128 FUint128;

// Decimal exponents of finite doubles lie in [-324, 308], so the scale 10^(16 - X) does too.
constexpr int32 MinScalePower = 16 - 308;
constexpr int32 MaxScalePower = 16 + 324;

/// A 192-bit value W[2]:W[1]:W[0] times 2^Exponent with the top bit of W[2] set; each step
/// truncates, so after the few hundred steps of the table it is low by far less than one unit in
/// its 128th bit.
struct FWidePower
{
    uint64 W[3];
    int32 Exponent;

    constexpr void MultiplyByTen()
    {
        uint64 Carry = 0;
        for (uint64& Word : W)
        {
            const FUint128 Product = FUint128(Word) * 10 + Carry;
            Word = static_cast<uint64>(Product);
            Carry = static_cast<uint64>(Product >> 64);
        }
        const int32 Shift = 64 - std::countl_zero(Carry);
        W[0] = (W[0] >> Shift) | (W[1] << (64 - Shift));
        W[1] = (W[1] >> Shift) | (W[2] << (64 - Shift));
        W[2] = (W[2] >> Shift) | (Carry << (64 - Shift));
        Exponent += Shift;
    }

    constexpr void DivideByTen()
    {
        uint64 Remainder = 0;
        for (int32 Index = 2; Index >= 0; --Index)
        {
            const FUint128 Dividend = (FUint128(Remainder) << 64) | W[Index];
            W[Index] = static_cast<uint64>(Dividend / 10);
            Remainder = static_cast<uint64>(Dividend % 10);
        }
        // floor(W * 2^Shift / 10) is floor(W / 10) * 2^Shift plus the remainder's share.
        const int32 Shift = std::countl_zero(W[2]);
        W[2] = (W[2] << Shift) | (W[1] >> (64 - Shift));
        W[1] = (W[1] << Shift) | (W[0] >> (64 - Shift));
        W[0] = (W[0] << Shift) | ((Remainder << Shift) / 10);
        Exponent -= Shift;
    }

    constexpr FPowerOfTen Truncated() const { return {W[2], W[1], Exponent + 64}; }
};

constexpr auto PowersOfTen = []
{
    std::array<FPowerOfTen, MaxScalePower - MinScalePower + 1> Table{};
    constexpr FWidePower One = {{0, 0, uint64(1) << 63}, -191};
    FWidePower Power = One;
    for (int32 Exponent = 0; Exponent <= MaxScalePower; ++Exponent)
    {
        Table[Exponent - MinScalePower] = Power.Truncated();
        Power.MultiplyByTen();
    }
    Power = One;
    for (int32 Exponent = -1; Exponent >= MinScalePower; --Exponent)
    {
        Power.DivideByTen();
        Table[Exponent - MinScalePower] = Power.Truncated();
    }
    return Table;
}();

constexpr uint64 DecimalPowers[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000};
constexpr int32 SignificantDigits = 17;
constexpr uint64 SmallestSignificand = DecimalPowers[SignificantDigits - 1];
constexpr uint64 SignificandLimit = DecimalPowers[SignificantDigits];

constexpr auto DigitPairs = []
{
    std::array<TCHAR, 200> Pairs{};
    for (int32 Pair = 0; Pair < 100; ++Pair)
    {
        Pairs[2 * Pair] = static_cast<TCHAR>('0' + Pair / 10);
        Pairs[2 * Pair + 1] = static_cast<TCHAR>('0' + Pair % 10);
    }
    return Pairs;
}();

FORCEINLINE void WritePair(TCHAR* Out, uint32 Pair)
{
    FMemory::Memcpy(Out, &DigitPairs[2 * Pair], 2 * sizeof(TCHAR));
}

/// Writes the Count lowest decimal digits of Value, most significant first, ending at End.
FORCEINLINE void WriteDigitsBackwards(uint64 Value, int32 Count, TCHAR* End)
{
    for (; Count >= 2; Count -= 2)
    {
        End -= 2;
        WritePair(End, static_cast<uint32>(Value % 100));
        Value /= 100;
    }
    if (Count == 1)
    {
        End[-1] = static_cast<TCHAR>('0' + Value % 10);
    }
}

/// Writes the eight digits of Value (below 10^8), leading zeros included. Value / 10^6 in 48-bit
/// fixed point, from a multiplier rounded up, is high by less than 10^8 * 2^-48 < 10^-6, which is
/// below the gap from any multiple of 10^-6 to the next, so each step's integer part (the fraction
/// times 100) is the next pair of digits.
FORCEINLINE void WriteEightDigits(TCHAR* Out, uint32 Value)
{
    constexpr int32 FractionBits = 48;
    constexpr uint64 FractionMask = (uint64(1) << FractionBits) - 1;
    uint64 Scaled = Value * ((uint64(1) << FractionBits) / 1000000 + 1);
    for (int32 Index = 0; Index < 8; Index += 2)
    {
        WritePair(Out + Index, static_cast<uint32>(Scaled >> FractionBits));
        Scaled = (Scaled & FractionMask) * 100;
    }
}

/// Writes the 17 digits of Significand.
FORCEINLINE void WriteSignificandDigits(TCHAR* Out, uint64 Significand)
{
    constexpr uint64 Eight = 100000000;
    const uint32 High = static_cast<uint32>(Significand / Eight);
    Out[0] = static_cast<TCHAR>('0' + High / Eight);
    WriteEightDigits(Out + 1, static_cast<uint32>(High % Eight));
    WriteEightDigits(Out + 9, static_cast<uint32>(Significand % Eight));
}

/// Number of decimal digits of Value.
FORCEINLINE int32 CountDigits(uint64 Value)
{
    // bit_width * log10(2), from below: either the digit count or one less. Zero counts as one
    // digit, as 1 does.
    const uint64 NonZero = Value | 1;
    const int32 Guess = (std::bit_width(NonZero) * 1233) >> 12;
    return Guess + (NonZero >= DecimalPowers[Guess] ? 1 : 0);
}

int32 FormatWithToChars(double Value, TCHAR* Buffer)
{
    char Ascii[MaxFormattedLength];
    const std::to_chars_result Result =
        std::to_chars(Ascii, Ascii + MaxFormattedLength, Value, std::chars_format::general, 17);
    const int32 Length = static_cast<int32>(Result.ptr - Ascii);
    for (int32 Index = 0; Index < Length; ++Index)
    {
        Buffer[Index] = static_cast<TCHAR>(Ascii[Index]);
    }
    return Length;
}

/// Lays out Significand (17 digits) times 10^(Exponent - 16) as "%.17g" does: fixed notation for
/// exponents from -4 to 16, else one digit, the rest after a point, and a signed exponent of at
/// least two digits; trailing zeros of the fraction and a bare point dropped.
TCHAR* WriteSignificand(uint64 Significand, int32 Exponent, TCHAR* Out)
{
    const bool bFixed = Exponent >= -4 && Exponent < SignificantDigits;
    // Below one the digits go straight after "0.000"; otherwise one place right of where they end
    // up, and those before the point move left over it.
    TCHAR* const Digits = Out + (bFixed && Exponent < 0 ? 1 - Exponent : 1);
    WriteSignificandDigits(Digits, Significand);
    TCHAR* End = Digits + SignificantDigits;
    while (End[-1] == '0')
    {
        --End;
    }
    if (bFixed && Exponent < 0)
    {
        for (TCHAR* Zero = Out; Zero < Digits; ++Zero)
        {
            *Zero = '0';
        }
        Out[1] = '.';
        return End;
    }
    const int32 IntegerDigits = bFixed ? Exponent + 1 : 1;
    for (int32 Index = 0; Index < IntegerDigits; ++Index)
    {
        Out[Index] = Digits[Index];
    }
    TCHAR* Point = Out + IntegerDigits;
    if (End > Point + 1)
    {
        *Point = '.';
    }
    else
    {
        End = Point; // no fraction digits are left
    }
    if (bFixed)
    {
        return End;
    }
    const int32 Magnitude = Exponent < 0 ? -Exponent : Exponent;
    *End++ = 'e';
    *End++ = Exponent < 0 ? '-' : '+';
    const int32 ExponentDigits = Magnitude >= 100 ? 3 : 2;
    End += ExponentDigits;
    WriteDigitsBackwards(static_cast<uint64>(Magnitude), ExponentDigits, End);
    return End;
}
} // namespace

int32 Format(double Value, TCHAR* Buffer)
{
    if (!std::isfinite(Value))
    {
#if TESSEL_ENGINE_FAITHFUL
        // The engine prints the C library's text, which is not JSON.
        char Text[MaxFormattedLength];
        const int32 Length = std::snprintf(Text, sizeof(Text), "%.17g", Value);
        for (int32 Index = 0; Index < Length; ++Index)
        {
            Buffer[Index] = static_cast<TCHAR>(Text[Index]);
        }
        return Length;
#else
        constexpr TCHAR Null[] = TEXT("null");
        FMemory::Memcpy(Buffer, Null, 4 * sizeof(TCHAR));
        return 4;
#endif
    }
    const uint64 Bits = __builtin_bit_cast(uint64, Value);
    TCHAR* Out = Buffer;
    if (Bits >> 63)
    {
        *Out++ = '-';
    }
    const double Magnitude = std::fabs(Value);
    if (Magnitude < static_cast<double>(SignificandLimit))
    {
        const uint64 Whole = static_cast<uint64>(Magnitude);
        if (static_cast<double>(Whole) == Magnitude)
        {
            const int32 Count = CountDigits(Whole);
            WriteDigitsBackwards(Whole, Count, Out + Count);
            return static_cast<int32>(Out + Count - Buffer);
        }
    }

    // Magnitude = Mantissa * 2^BinaryExponent with the mantissa's top bit set (zero took the
    // whole-number path).
    constexpr uint64 FractionMask = (uint64(1) << 52) - 1;
    const int32 BiasedExponent = static_cast<int32>((Bits >> 52) & 0x7FF);
    uint64 Mantissa = Bits & FractionMask;
    int32 BinaryExponent = -1074;
    if (BiasedExponent != 0)
    {
        Mantissa |= uint64(1) << 52;
        BinaryExponent = BiasedExponent - 1075;
    }
    const int32 Normalise = std::countl_zero(Mantissa);
    Mantissa <<= Normalise;
    BinaryExponent -= Normalise;

    // floor(Log2 * log10(2)), Log2 being the binade's exponent, is the decimal exponent or one
    // less (78913 / 2^18 gives that floor for every binade of a double, as the tests check); a
    // 17-digit integer part one digit too long says which.
    int32 Exponent = ((BinaryExponent + 63) * 78913) >> 18;
    uint64 Significand;
    uint64 Fraction;
    for (;;)
    {
        const FPowerOfTen& Power = PowersOfTen[SignificantDigits - 1 - Exponent - MinScalePower];
        const FUint128 Low = FUint128(Mantissa) * Power.Lo;
        const FUint128 High = FUint128(Mantissa) * Power.Hi + static_cast<uint64>(Low >> 64);
        const uint64 Word1 = static_cast<uint64>(High);
        const uint64 Word2 = static_cast<uint64>(High >> 64);
        // The point sits 130 to 139 bits up the 192-bit product, inside its top word.
        const int32 PointInWord2 = -(BinaryExponent + Power.BinaryExponent) - 128;
        Significand = Word2 >> PointInWord2;
        Fraction = (Word2 << (64 - PointInWord2)) | (Word1 >> PointInWord2);
        if (Significand < SignificandLimit)
        {
            break;
        }
        ++Exponent;
    }
    constexpr uint64 Half = uint64(1) << 63;
    if (Fraction == Half || Fraction == Half - 1)
    {
        return FormatWithToChars(Value, Buffer);
    }
    if (Fraction > Half)
    {
        ++Significand;
        if (Significand == SignificandLimit)
        {
            Significand = SmallestSignificand;
            ++Exponent;
        }
    }
    return static_cast<int32>(WriteSignificand(Significand, Exponent, Out) - Buffer);
}
} // namespace JsonNumbers
