// Number printing: Format must give printf's "%.17g" text byte for byte for every finite double,
// so each case is checked against the C library's own output.

#include "Serialization/JsonNumbers.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string Expected(double Value)
{
    if (!std::isfinite(Value))
    {
        return "null";
    }
    char Text[64];
    const int Length = std::snprintf(Text, sizeof(Text), "%.17g", Value);
    return std::string(Text, static_cast<size_t>(Length));
}

std::string Formatted(double Value)
{
    TCHAR Text[JsonNumbers::MaxFormattedLength];
    const int32 Length = JsonNumbers::Format(Value, Text);
    EXPECT_TRUE(Length > 0 && Length <= JsonNumbers::MaxFormattedLength);
    return std::string(Text, Text + Length);
}

/// Checks every value, reporting the first few differences with the bits of the value.
void ExpectAllMatch(const std::vector<double>& Values)
{
    int32 Mismatches = 0;
    for (const double Value : Values)
    {
        const std::string Want = Expected(Value);
        const std::string Got = Formatted(Value);
        if (Want != Got && ++Mismatches <= 10)
        {
            ADD_FAILURE() << "value with bits " << std::hex << __builtin_bit_cast(uint64, Value)
                          << ": expected " << Want << ", got " << Got;
        }
    }
    EXPECT_EQ(Mismatches, 0) << "of " << Values.size() << " values";
}

double Below(double Value)
{
    return std::nextafter(Value, -std::numeric_limits<double>::infinity());
}

double Above(double Value)
{
    return std::nextafter(Value, std::numeric_limits<double>::infinity());
}
} // namespace

TEST(JsonNumbersFormatTest, HardCasesMatchPrintf)
{
    SKIP_IF_ENGINE_FAITHFUL();
    const double Infinity = std::numeric_limits<double>::infinity();
    std::vector<double> Values = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 0.5, 2.5, -2.5, 1.5e-7,
        // Subnormals and the ends of the range.
        std::numeric_limits<double>::denorm_min(), Below(DBL_MIN), DBL_MIN, Above(DBL_MIN), DBL_MAX,
        Below(DBL_MAX), 4.9406564584124654e-324 * 3, 2.2250738585072009e-308,
        // Whole numbers around 2^53 and 10^17, where the plain-digits form ends.
        9007199254740991.0, 9007199254740992.0, 9007199254740993.0, 9007199254740994.0,
        9007199254740995.0, 1e16, Below(1e16), Above(1e16), 1e17, Below(1e17), Above(1e17),
        99999999999999999.0, 123456789012345678.0, 1e18, 1e22, 1e23, 18446744073709551616.0,
        // The 18th significant digit is a 5 followed by zeros: an exact tie, rounded to even.
        1000000000000000.25, 1000000000000000.75, 1000000000000001.25, 100000000000000.125,
        100000000000000.375, 2.98023223876953125e-08, 4503599627370495.5, 7.450580596923828125e-09,
        // Decimal exponents at the edges of the fixed notation, and digits that carry into them.
        1e-4, Below(1e-4), Above(1e-4), 1e-5, Below(1e-5), Above(1e-5), 0.00099999999999999999,
        9.9999999999999999e15, 0.99999999999999999, Below(1.0), Above(1.0), Below(10.0),
        9.99999999999999999e-5, 1e-300, 1e300, 1.7976931348623157e308, 5e-324, 1e-323,
        // Non-finite values have no JSON form.
        Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN()};
    // Every binary exponent: its power of two and the largest value of its binade.
    for (int32 Exponent = -1074; Exponent <= 1023; ++Exponent)
    {
        const double Power = std::ldexp(1.0, Exponent);
        Values.push_back(Power);
        Values.push_back(-Below(std::ldexp(1.0, Exponent + 1)));
    }
    // Every power of ten a double reaches, with its neighbours.
    for (int32 Exponent = -323; Exponent <= 308; ++Exponent)
    {
        const double Power = std::strtod(("1e" + std::to_string(Exponent)).c_str(), nullptr);
        Values.insert(Values.end(), {Power, Below(Power), Above(Power)});
    }
    ExpectAllMatch(Values);
}

TEST(JsonNumbersFormatTest, RandomValuesMatchPrintf)
{
    SKIP_IF_ENGINE_FAITHFUL();
    std::mt19937_64 Random(20240917);
    std::vector<double> Values;
    // Any bit pattern, NaNs and infinities included.
    for (int32 Index = 0; Index < 200000; ++Index)
    {
        Values.push_back(__builtin_bit_cast(double, Random()));
    }
    // Whole numbers of every size, below and above 2^53.
    for (int32 Index = 0; Index < 50000; ++Index)
    {
        const int32 Bits = static_cast<int32>(Random() % 64) + 1;
        Values.push_back(static_cast<double>(Random() >> (64 - Bits)));
    }
    // Short decimals as documents hold them, and widened floats.
    std::uniform_int_distribution<int32> Exponents(-30, 30);
    for (int32 Index = 0; Index < 50000; ++Index)
    {
        const uint64 Digits = Random() % 100000000;
        const std::string Text = std::to_string(Digits) + "e" + std::to_string(Exponents(Random));
        Values.push_back(std::strtod(Text.c_str(), nullptr));
        Values.push_back(
            static_cast<double>(__builtin_bit_cast(float, static_cast<uint32>(Random()))));
    }
    ExpectAllMatch(Values);
}
