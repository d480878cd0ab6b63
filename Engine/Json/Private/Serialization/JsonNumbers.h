// Number text of the JSON module: the RFC 8259 number grammar with correctly rounded conversion,
// and the "%.17g" form the writers print. Unlike strtod and printf neither looks at the locale,
// and the reader's grammar is strict (no leading '+', no leading zeros, no bare '.', no hex).
#pragma once

#include "CoreTypes.h"

namespace JsonNumbers
{
/// Where a number scan stopped: just past the number when it is valid, else at the first
/// character that breaks the grammar (End when the text ran out).
struct FScanResult
{
    const TCHAR* Stop;
    bool bValid;
};

/// Reads the longest number of the grammar at Begin. A valid number is converted correctly
/// rounded into OutValue; magnitudes beyond the double range become +-infinity, magnitudes below
/// its smallest subnormal become +-0. OutValue is untouched when the number is invalid.
FScanResult Scan(const TCHAR* Begin, const TCHAR* End, double& OutValue);

/// Longest text Format writes ("-2.2250738585072014e-308" is 24 characters).
inline constexpr int32 MaxFormattedLength = 32;

/// Writes Value as printf's "%.17g" does, or "null" when it is not finite (an infinity or a NaN
/// has no JSON form; the engine-faithful build writes the C library's text), into Buffer, which holds MaxFormattedLength characters; returns the number
/// of characters written.
int32 Format(double Value, TCHAR* Buffer);
} // namespace JsonNumbers
