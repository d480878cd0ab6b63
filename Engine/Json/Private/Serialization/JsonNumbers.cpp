// Number scanning and printing. Numbers of up to 19 significant digits with a small exponent take
// exact fast paths; everything else goes through std::from_chars, which rounds correctly, on an
// ASCII copy of the digits.

#include "JsonNumbers.h"

#include "Containers/Array.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace JsonNumbers
{
namespace
{
FORCEINLINE bool IsDigit(TCHAR Char)
{
    return Char >= '0' && Char <= '9';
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
        for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
        {
            Mantissa = Mantissa * 10 + static_cast<uint32>(*Cursor - '0');
        }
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
        for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
        {
            Mantissa = Mantissa * 10 + static_cast<uint32>(*Cursor - '0');
        }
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

int32 Format(double Value, TCHAR (&Buffer)[MaxFormattedLength])
{
    char Ascii[MaxFormattedLength];
    int32 Length;
    if (std::isfinite(Value))
    {
        const std::to_chars_result Result =
            std::to_chars(Ascii, Ascii + MaxFormattedLength, Value, std::chars_format::general, 17);
        Length = static_cast<int32>(Result.ptr - Ascii);
    }
    else
    {
        constexpr char Null[] = "null";
        Length = 4;
        FMemory::Memcpy(Ascii, Null, Length);
    }
    for (int32 Index = 0; Index < Length; ++Index)
    {
        Buffer[Index] = static_cast<TCHAR>(Ascii[Index]);
    }
    return Length;
}
} // namespace JsonNumbers
