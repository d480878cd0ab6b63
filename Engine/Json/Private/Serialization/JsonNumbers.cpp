// Number scanning and printing. Short numbers take an exact fast path; everything else goes
// through std::from_chars, which rounds correctly, on an ASCII copy of the digits.

#include "JsonNumbers.h"

#include "Containers/Array.h"

#include <charconv>
#include <cmath>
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

    uint64 Mantissa = 0;
    int64 SignificantDigits = 0; // digits after the leading zeros
    int64 FractionDigits = 0;
    const auto GatherDigit = [&](TCHAR Char)
    {
        const uint32 Digit = static_cast<uint32>(Char - '0');
        if (SignificantDigits == 0 && Digit == 0)
        {
            return;
        }
        if (SignificantDigits < MaxGatheredDigits)
        {
            Mantissa = Mantissa * 10 + Digit;
        }
        ++SignificantDigits;
    };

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
        for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
        {
            GatherDigit(*Cursor);
        }
    }

    if (Cursor < End && *Cursor == '.')
    {
        ++Cursor;
        if (Cursor == End || !IsDigit(*Cursor))
        {
            return {Cursor, false};
        }
        for (; Cursor < End && IsDigit(*Cursor); ++Cursor)
        {
            GatherDigit(*Cursor);
            ++FractionDigits;
        }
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
    else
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
