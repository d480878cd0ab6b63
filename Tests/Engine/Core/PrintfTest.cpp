// FString::Printf: numbers must come out exactly as C printf gives them (the C library is the
// reference here), text conversions and "*" follow C, and formats that do not fit their arguments
// are refused at compile time (literals) or by check (run-time formats).
#include "Containers/UnrealString.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using FormatPrivate::EError;
using FormatPrivate::ValidateFor;
using TesselTest::SameText;

namespace
{
// Carries narrow formats and C library output over to FString, so that both sides of a comparison
// have the same character type.
FString Widen(const char* Narrow)
{
    return FString(Narrow);
}

/// Our output and the C library's for the same narrow format and argument.
template <typename T>
void ExpectSameAsC(const char* Format, T Value)
{
    // Large enough for the longest output of these tests: DBL_MAX with "%.200f" needs a sign, 309
    // digits, a point and 200 more digits. Longer output would be cut short by snprintf and the
    // comparison would then fail.
    char Expected[2048];
    std::snprintf(Expected, sizeof(Expected), Format, Value);
    const FString Wide = Widen(Format);
    // Format is a function parameter and not a constant, so it has to be wrapped in
    // FRuntimeFormat, which moves the check against the argument types to run time.
    const FString Actual = FString::Printf(FRuntimeFormat(*Wide), Value);
    EXPECT_TRUE(SameText(Actual, Widen(Expected))) << "format " << Format;
}

// The refusals below must stay compile-time facts.
template <typename... ArgTypes>
constexpr bool CanPrintf = requires(ArgTypes... Args)
{
    // The format is fixed and only the argument types vary. The call is never run: the constant is
    // true if the expression is valid for those types and false if it is refused.
    FString::Printf(TEXT("%d"), Args...);
};

// The accepted case shows that the refusals below come from the argument type and not from the
// form of the call.
static_assert(CanPrintf<int32>);
static_assert(!CanPrintf<FString>);
static_assert(!CanPrintf<const ANSICHAR*>);
static_assert(!CanPrintf<void*>);
static_assert(!CanPrintf<long double>);

// ValidateFor takes the argument types as template arguments and returns the error as a constant,
// so a changed rule stops the build here.
static_assert(ValidateFor<const TCHAR*, int32>(TEXT("%s: %d")) == EError::None);
static_assert(ValidateFor<int32>(TEXT("%s")) == EError::TypeMismatch);
static_assert(ValidateFor<const TCHAR*>(TEXT("%d")) == EError::TypeMismatch);
static_assert(ValidateFor<double>(TEXT("%d")) == EError::TypeMismatch);
static_assert(ValidateFor<int32>(TEXT("%f")) == EError::TypeMismatch);
// An int64 does not fit "%d" and is refused, while an int32 under "%lld" is accepted two lines
// below because widening loses nothing.
static_assert(ValidateFor<int64>(TEXT("%d")) == EError::TypeMismatch);
static_assert(ValidateFor<int64>(TEXT("%lld")) == EError::None);
static_assert(ValidateFor<int32>(TEXT("%lld")) == EError::None);
static_assert(ValidateFor<uint64>(TEXT("%x")) == EError::TypeMismatch);
static_assert(ValidateFor<int64>(TEXT("%c")) == EError::TypeMismatch);
// The "*" takes its own argument before the converted value, and that argument may not be 64 bits
// wide. Here the int64 is the width and the int32 is the value.
static_assert(ValidateFor<int64, int32>(TEXT("%*d")) == EError::TypeMismatch);
static_assert(ValidateFor<int32>(TEXT("%d %d")) == EError::TooFewArguments);
static_assert(ValidateFor<int32, int32>(TEXT("%d")) == EError::TooManyArguments);
// A percent sign at the end starts a conversion that never gets its letter; a literal percent sign
// has to be written "%%", which uses up no argument.
static_assert(ValidateFor<>(TEXT("100%")) == EError::BadSpecifier);
static_assert(ValidateFor<int32>(TEXT("%n")) == EError::BadSpecifier);
static_assert(ValidateFor<const TCHAR*>(TEXT("%ls")) == EError::BadSpecifier);
static_assert(ValidateFor<double>(TEXT("%Lf")) == EError::BadSpecifier);
static_assert(ValidateFor<>(TEXT("%%")) == EError::None);
} // namespace

TEST(PrintfTest, IntegersMatchC)
{
    // The mixes aim at places where flags interact: precision zero prints no digits for the value
    // 0, "#" adds no "0x" to 0, "%#.0o" still prints one "0" for it, and a precision turns off
    // zero padding, as in "%08.3x".
    const char* const Formats[] = {"%d",     "%i",    "%5d",   "%-5d|", "%05d",   "%+d",
                                   "% d",    "%.3d",  "%.0d",  "%u",    "%x",     "%X",
                                   "%#x",    "%#X",   "%o",    "%#o",   "%04x",   "%08.3x",
                                   "%-+6d|", "%+05d", "%#.0o", "%.0x",  "%-#8x|", "% 03d"};
    // MIN_int32 is included because its magnitude does not fit in an int32, so printing it by
    // negating the value in that type would overflow.
    const int32 Values[] = {0, 1, -1, 7, 42, -42, 255, 4096, MAX_int32, MIN_int32};
    for (const char* Format : Formats)
    {
        for (const int32 Value : Values)
        {
            ExpectSameAsC(Format, Value);
        }
    }
}

// The conversion sets the width, not the argument: int32(-1) under "%u" gives 4294967295, and
// int16(-1) under "%x" gives ffffffff because it is promoted to int with its sign first.
TEST(PrintfTest, SizedIntegersMatchC)
{
    const int64 Signed[] = {0, -5, MAX_int64, std::numeric_limits<int64>::min()};
    for (const char* Format : {"%lld", "%20lld", "%-+21lld|", "%llx", "%ld", "%jd"})
    {
        for (const int64 Value : Signed)
        {
            // snprintf reads its arguments by the format alone, so the value is cast to the exact
            // type that "%lld" names.
            ExpectSameAsC(Format, static_cast<long long>(Value));
        }
    }
    for (const char* Format : {"%llu", "%llX", "%#llo", "%zu"})
    {
        // All bits set, then only the top bit set: both would turn negative if they were read as
        // signed.
        ExpectSameAsC(Format, static_cast<unsigned long long>(~0ull));
        ExpectSameAsC(Format, static_cast<unsigned long long>(1ull << 63));
    }
    // A narrower argument is read at the conversion's width, as C reads it after promotion.
    EXPECT_TRUE(SameText(
        FString::Printf(TEXT("%hhd %hu %u %x"), int8(-128), uint16(65535), int32(-1), int16(-1)),
        TEXT("-128 65535 4294967295 ffffffff")));
    // A negative int32 is widened with its sign, so "%lld" prints -3 and not 4294967293. A bool
    // and a character count as integers under "%d".
    EXPECT_TRUE(
        SameText(FString::Printf(TEXT("%lld %d %d"), int32(-3), true, 'A'), TEXT("-3 1 65")));
}

TEST(PrintfTest, FloatsMatchC)
{
    // "%.30f" and "%.200f" ask for far more digits than a double needs to be told apart, so the
    // exact decimal expansion has to be produced. With "#" the point stays even when no digits
    // follow it.
    const char* const Formats[] = {"%f",      "%.0f",  "%.17g",  "%g",       "%e",    "%E",
                                   "%G",      "%F",    "%10.3f", "%-12.2e|", "%+f",   "% g",
                                   "%010.4f", "%.3g",  "%#g",    "%#.0f",    "%#.0e", "%-#10.3g|",
                                   "%+.1e",   "%.30f", "%.0e",   "%012g",    "%.200f"};
    // 0.5, 1.5 and 2.5 are exact ties under "%.0f" and round to even, giving 0, 2 and 2. Negative
    // zero and negative NaN test the sign apart from the value, 5e-324 is the smallest subnormal,
    // and infinities must not be padded with zeros under "%012g".
    const double Values[] = {0.0,
                             -0.0,
                             1.0,
                             0.1,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             1e-7,
                             123.456,
                             123456789.0,
                             1e21,
                             1e300,
                             5e-324,
                             DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const char* Format : Formats)
    {
        for (const double Value : Values)
        {
            ExpectSameAsC(Format, Value);
        }
    }
    // A float argument prints as the double it widens to.
    EXPECT_TRUE(SameText(FString::Printf(TEXT("%.17g"), 0.1f), TEXT("0.10000000149011612")));
}

TEST(PrintfTest, RandomDoublesMatchC)
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 Random(20240611);
    for (int32 Iteration = 0; Iteration < 20000; ++Iteration)
    {
        // Using random bits as a double spreads the values over the whole range of exponents,
        // which random numbers from an interval would not do.
        const double Value = __builtin_bit_cast(double, Random());
        // NaN bit patterns are left out here; infinities would still pass through.
        if (std::isnan(Value))
        {
            continue;
        }
        for (const char* Format : {"%.17g", "%g", "%.10e", "%.3f"})
        {
            ExpectSameAsC(Format, Value);
        }
    }
}

TEST(PrintfTest, TextAndCharacters)
{
    struct FCase
    {
        FString Actual;
        const TCHAR* Expected;
    };
    // The variable gives the null pointer a text type, so that it matches "%s" and prints as
    // "(null)".
    const TCHAR* const Null = nullptr;
    // A writable array, to show that text need not be const to match "%s".
    TCHAR Buffer[] = TEXT("buffer");
    // A precision cuts text before the width pads it, so "%5.1s" of "abc" is four spaces and "a".
    // A negative "*" width means left alignment in its magnitude, and a negative "*" precision
    // counts as absent, so six decimals are printed. "%c" takes whole code points; 0x110000 lies
    // just past the last one, 0x10FFFF, and becomes U+FFFD.
    const FCase Cases[] = {
        {FString::Printf(TEXT("%s"), TEXT("héllo")), TEXT("héllo")},
        {FString::Printf(TEXT("[%8s]"), TEXT("abc")), TEXT("[     abc]")},
        {FString::Printf(TEXT("[%-8s]"), TEXT("abc")), TEXT("[abc     ]")},
        {FString::Printf(TEXT("[%.2s]"), TEXT("abc")), TEXT("[ab]")},
        {FString::Printf(TEXT("[%5.1s]"), TEXT("abc")), TEXT("[    a]")},
        {FString::Printf(TEXT("%s"), Null), TEXT("(null)")},
        {FString::Printf(TEXT("%s"), Buffer), TEXT("buffer")},
        {FString::Printf(TEXT("%c%c"), 'A', TCHAR(0xE9)), TEXT("Aé")},
        {FString::Printf(TEXT("%c"), 0x1F600), TEXT("\U0001F600")},
        {FString::Printf(TEXT("%c"), 0x110000), TEXT("\uFFFD")},
        {FString::Printf(TEXT("[%3c][%-3c]"), 'x', 'y'), TEXT("[  x][y  ]")},
        {FString::Printf(TEXT("100%% of %d%%"), 5), TEXT("100% of 5%")},
        {FString::Printf(TEXT("%%d")), TEXT("%d")},
        {FString::Printf(TEXT("")), TEXT("")},
        {FString::Printf(TEXT("no conversions")), TEXT("no conversions")},
        {FString::Printf(TEXT("[%*d]"), 5, 42), TEXT("[   42]")},
        {FString::Printf(TEXT("[%-*d]"), 5, 42), TEXT("[42   ]")},
        {FString::Printf(TEXT("[%*d]"), -5, 42), TEXT("[42   ]")},
        {FString::Printf(TEXT("[%.*f]"), 2, 3.14159), TEXT("[3.14]")},
        {FString::Printf(TEXT("[%.*f]"), -1, 3.14159), TEXT("[3.141590]")},
        {FString::Printf(TEXT("[%*.*s]"), 4, 2, TEXT("abc")), TEXT("[  ab]")},
        {FString::Printf(TEXT("%s: %d"), TEXT("Count"), 3), TEXT("Count: 3")},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(SameText(Case.Actual, Case.Expected));
    }
}

TEST(PrintfTest, EnumsPrintAsTheirValue)
{
    // A scoped enum does not convert to an integer by itself, so Printf has to take its underlying
    // value. The plain enum checks that a negative value keeps its sign.
    enum class EScoped : uint8
    {
        Seven = 7
    };
    enum EPlain
    {
        Minus = -2
    };
    EXPECT_TRUE(SameText(FString::Printf(TEXT("%d %d"), EScoped::Seven, Minus), TEXT("7 -2")));
}

TEST(PrintfTest, AppendfAppendsAndFromIntFormats)
{
    FString Text(TEXT("x="));
    // Appendf returns the string it extended, which is what lets the second call chain on. A
    // format without conversions needs no arguments.
    Text.Appendf(TEXT("%d, y=%.1f"), 3, 0.5).Appendf(TEXT("!"));
    EXPECT_TRUE(SameText(Text, TEXT("x=3, y=0.5!")));
    EXPECT_TRUE(SameText(FString::FromInt(MIN_int32), TEXT("-2147483648")));
}

TEST(PrintfTest, WideFieldsAndLongOutput)
{
    // Two fields of 300 characters and two bars make 602.
    const FString Wide = FString::Printf(TEXT("%300d|%-300s|"), 1, TEXT("a"));
    EXPECT_EQ(Wide.Len(), 602);
    // Empty text padded to 299 followed by "1" is the same as 1 right-aligned in 300.
    EXPECT_TRUE(Wide.StartsWith(FString::Printf(TEXT("%299s1"), TEXT(""))));
    // A bounded precision reads no further than it, as C does with unterminated buffers.
    const TCHAR Unterminated[3] = {'a', 'b', 'c'};
    // The array has no final zero, so this call is valid only because the precision stops the
    // reading after three characters.
    EXPECT_TRUE(SameText(FString::Printf(TEXT("%.3s"), Unterminated), TEXT("abc")));
}

TEST(PrintfDeathTest, RunTimeFormatMismatchFailsACheck)
{
    // Each format is called with one text argument: "%d" has the wrong type, "%s %s" asks for two,
    // the empty format leaves one unused, and "%q" is no conversion.
    const struct
    {
        const TCHAR* Format;
    } Cases[] = {{TEXT("%d")}, {TEXT("%s %s")}, {TEXT("")}, {TEXT("%q")}};
    for (const auto& Case : Cases)
    {
        // The call runs in a child process that has to die with this message, so the test itself
        // goes on to the next case.
        EXPECT_DEATH((void)FString::Printf(FRuntimeFormat(Case.Format), TEXT("x")),
                     "Format does not match its arguments");
    }
    EXPECT_TRUE(SameText(FString::Printf(FRuntimeFormat(TEXT("<%s>")), TEXT("x")), TEXT("<x>")));
}
