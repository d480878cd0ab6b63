// Canonical text against the published examples of the JSON Canonicalization Scheme (RFC 8785):
// its number table (IEEE 754 bits and their text), its sample document and its key sorting
// example; and deep equality.

#include "CanonicalJson.h"
#include "ExtrasTestSupport.h"
#include "TesselExtrasBPLibrary.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Checks the canonical text of numbers, strings and whole documents, and the comparison
// JsonEquals. Numbers go straight to AppendNumber and are compared with fixed tables or with
// ReferenceNumberText, a slow search on decimal strings that shares no code with the library.
// Documents are parsed with the other suite's Parse and written by JsonObjectToCanonicalString,
// except where a string is built by hand to get characters past the parser. Comparisons are made
// in UTF-8 or plain narrow text.
double FromBits(uint64 Bits)
{
    double Number = 0;
    // Copies the bit pattern instead of converting the integer's value; both types are eight bytes
    // wide.
    std::memcpy(&Number, &Bits, sizeof(Number));
    return Number;
}

// Inputs are kept as bits so that neighbouring doubles and negative zero reach the code exactly,
// without depending on how a decimal literal is read.
struct FNumberCase
{
    uint64 Bits;
    const TCHAR* Expected;
};

// RFC 8785, Appendix B.
const FNumberCase NumberCases[] = {
    {0x0000000000000000ull, TEXT("0")},
    {0x8000000000000000ull, TEXT("0")},
    {0x0000000000000001ull, TEXT("5e-324")},
    {0x8000000000000001ull, TEXT("-5e-324")},
    {0x7fefffffffffffffull, TEXT("1.7976931348623157e+308")},
    {0xffefffffffffffffull, TEXT("-1.7976931348623157e+308")},
    {0x4340000000000000ull, TEXT("9007199254740992")},
    {0xc340000000000000ull, TEXT("-9007199254740992")},
    {0x4430000000000000ull, TEXT("295147905179352830000")},
    {0x44b52d02c7e14af5ull, TEXT("9.999999999999997e+22")},
    {0x44b52d02c7e14af6ull, TEXT("1e+23")},
    {0x44b52d02c7e14af7ull, TEXT("1.0000000000000001e+23")},
    {0x444b1ae4d6e2ef4eull, TEXT("999999999999999700000")},
    {0x444b1ae4d6e2ef4full, TEXT("999999999999999900000")},
    {0x444b1ae4d6e2ef50ull, TEXT("1e+21")},
    {0x3eb0c6f7a0b5ed8cull, TEXT("9.999999999999997e-7")},
    {0x3eb0c6f7a0b5ed8dull, TEXT("0.000001")},
    {0x41b3de4355555553ull, TEXT("333333333.3333332")},
    {0x41b3de4355555554ull, TEXT("333333333.33333325")},
    {0x41b3de4355555555ull, TEXT("333333333.3333333")},
    {0x41b3de4355555556ull, TEXT("333333333.3333334")},
    {0x41b3de4355555557ull, TEXT("333333333.33333343")},
    {0xbecbf647612f3696ull, TEXT("-0.0000033333333333333333")},
    {0x43143ff3c1cb0959ull, TEXT("1424953923781206.2")},
};

TEST(CanonicalJsonTest, NumbersAsTheSchemesTableGivesThem)
{
    for (const FNumberCase& Case : NumberCases)
    {
        // Must be a fresh string for each case, since AppendNumber adds to what is already there.
        FString Text;
        TesselExtrasCanonical::AppendNumber(FromBits(Case.Bits), Text);
        EXPECT_STREQ(TCHAR_TO_UTF8(*Text), TCHAR_TO_UTF8(Case.Expected)) << std::hex << Case.Bits;
    }
}

TEST(CanonicalJsonTest, SmallAndPlainNumbers)
{
    // The pairs sit at the changes of notation: 1e20 is still written out with its 20 zeros while
    // 1e21 takes an exponent, and 0.002 stays plain while 1e-7 does not.
    const struct
    {
        double Number;
        const TCHAR* Expected;
    } Cases[] = {{0.1, TEXT("0.1")},     {4.5, TEXT("4.5")},
                 {2e-3, TEXT("0.002")},  {1e-7, TEXT("1e-7")},
                 {1e21, TEXT("1e+21")},  {1e20, TEXT("100000000000000000000")},
                 {-1.5, TEXT("-1.5")},   {123, TEXT("123")},
                 {1e-27, TEXT("1e-27")}, {1.5e300, TEXT("1.5e+300")}};
    for (const auto& Case : Cases)
    {
        FString Text;
        TesselExtrasCanonical::AppendNumber(Case.Number, Text);
        EXPECT_STREQ(TCHAR_TO_UTF8(*Text), TCHAR_TO_UTF8(Case.Expected));
    }
}

/// ECMAScript's Number::toString for a positive finite double, found independently of the
/// library's way: from Value's exact decimal expansion (every double has a finite one, which the C
/// library prints in full), each length from one digit up takes the decimals just below and just
/// above Value by cutting the expansion, keeps those that read back, and picks the closer by
/// comparing the expansion with their midpoint (a tie goes to the even last digit).
std::string ReferenceNumberText(double Value)
{
    // The longest output is a digit, a point, 1100 decimals, the "e", a sign, three exponent
    // digits and the terminator, 1108 characters in all, so it fits. No double needs more than 767
    // significant digits, so nothing is rounded away.
    char Exact[1200];
    std::snprintf(Exact, sizeof(Exact), "%.1100e", Value);
    std::string Expansion;
    const char* Cursor = Exact;
    // Collects the digits and skips the decimal point, leaving Cursor on the "e" for the exponent
    // to be read next.
    for (; *Cursor != 'e'; ++Cursor)
    {
        if (*Cursor >= '0' && *Cursor <= '9')
        {
            Expansion += *Cursor;
        }
    }
    // For 1.5e300 the digits are 15 followed by zeros and the printed exponent is 300, which gives
    // Point 301, because 0.15 x 10^301 is the same number.
    const int Point = std::atoi(Cursor + 1) + 1; // Value = 0.Expansion x 10^Point
    const auto ReadsBack = [Value](const std::string& Digits, int DigitsPoint)
    {
        // Turns the digits into an integer with a matching exponent: "15" with point 301 becomes
        // "15e299".
        const std::string Text =
            Digits + "e" + std::to_string(DigitsPoint - static_cast<int>(Digits.size()));
        return std::strtod(Text.c_str(), nullptr) == Value;
    };
    std::string Digits;
    int DigitsPoint = Point;
    // Seventeen significant digits are enough to identify any double, so the search ends with a
    // result at that length at the latest.
    for (size_t Length = 1; Length <= 17 && Digits.empty(); ++Length)
    {
        const std::string Below = Expansion.substr(0, Length);
        const std::string Rest = Expansion.substr(Length);
        // The remaining decimals are all zero, so the cut is exact. For 4.5 this happens at length
        // two, after neither 4 nor 5 has read back.
        if (Rest.find_first_not_of('0') == std::string::npos)
        {
            Digits = Below; // Value itself
            break;
        }
        std::string Above = Below;
        int AbovePoint = Point;
        size_t Index = Above.size();
        // Adds one in the last place with carry: "299" becomes "300". If every digit is a nine,
        // "99" turns into "00", then "10", and the point moves up by one.
        while (Index > 0 && Above[Index - 1] == '9')
        {
            Above[--Index] = '0';
        }
        if (Index == 0)
        {
            Above[0] = '1';
            ++AbovePoint;
        }
        else
        {
            ++Above[Index - 1];
        }
        const bool bBelow = ReadsBack(Below, Point);
        const bool bAbove = ReadsBack(Above, AbovePoint);
        // Tells where Value lies against the midpoint of the two candidates: a rest of "4..."
        // gives -1, "5001" gives 1, and "5000" gives 0, an exact tie.
        const int Side = Rest[0] != '5'                                        ? Rest[0] - '5'
                         : Rest.find_first_not_of('0', 1) != std::string::npos ? 1
                                                                               : 0;
        // The upper candidate wins if it reads back and the lower one does not, if it is closer,
        // or on a tie when the lower one ends in an odd digit. When neither reads back, Digits
        // stays empty and the next length is tried.
        const bool bPickAbove =
            bAbove && (!bBelow || Side > 0 || (Side == 0 && (Below.back() - '0') % 2 == 1));
        if (bPickAbove || bBelow)
        {
            Digits = bPickAbove ? Above : Below;
            DigitsPoint = bPickAbove ? AbovePoint : Point;
        }
    }
    // A carry can leave zeros at the end. Dropping them keeps the value, since DigitsPoint counts
    // from the left.
    while (Digits.size() > 1 && Digits.back() == '0')
    {
        Digits.pop_back();
    }
    const int Count = static_cast<int>(Digits.size());
    // Whole numbers of up to 21 digits: "1" with point 21 gets 20 zeros, which is 1e20 in full.
    // 1e21 has point 22 and falls through to the exponent form.
    if (Count <= DigitsPoint && DigitsPoint <= 21)
    {
        return Digits + std::string(static_cast<size_t>(DigitsPoint - Count), '0');
    }
    // More digits than places before the point, so it falls inside them: "45" with point 1 gives
    // "4.5".
    if (0 < DigitsPoint && DigitsPoint <= 21)
    {
        return Digits.substr(0, static_cast<size_t>(DigitsPoint)) + "." +
               Digits.substr(static_cast<size_t>(DigitsPoint));
    }
    // For 0.002 the digits are "2" and the point is -2, giving "0.", two zeros and the 2. The
    // smallest power of ten still written this way is 0.000001 with point -5; 1e-7 has point -6.
    if (-6 < DigitsPoint && DigitsPoint <= 0)
    {
        return "0." + std::string(static_cast<size_t>(-DigitsPoint), '0') + Digits;
    }
    // The exponent form has one digit before the point, so the exponent is one less than
    // DigitsPoint. A single digit gets no decimal point, as in "1e-7".
    const int Exponent = DigitsPoint - 1;
    return Digits.substr(0, 1) + (Count > 1 ? "." + Digits.substr(1) : "") +
           (Exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(Exponent));
}

std::string LibraryNumberText(double Value)
{
    FString Text;
    TesselExtrasCanonical::AppendNumber(Value, Text);
    return TCHAR_TO_UTF8(*Text);
}

// The double just below a power of two is half as far away as the one just above. 2^-24 is exactly
// 5.9604644775390625e-8, a tie at 16 digits; rounding to even gives ...062, which reads back as
// another double, while ...063 returns to 2^-24.
TEST(CanonicalJsonTest, NumbersAtPowersOfTwoWhereTheIntervalBelowIsNarrower)
{
    // The correctly rounded 16 digits of each lie below it, outside the narrower half of its
    // interval; the decimal above, as short, reads back.
    EXPECT_EQ(LibraryNumberText(std::ldexp(1.0, -24)), "5.960464477539063e-8");
    EXPECT_EQ(LibraryNumberText(std::ldexp(1.0, 89)), "6.189700196426902e+26");
    EXPECT_EQ(LibraryNumberText(std::ldexp(1.0, -44)), "5.684341886080802e-14");
    EXPECT_EQ(LibraryNumberText(-std::ldexp(1.0, -24)), "-5.960464477539063e-8");
}

TEST(CanonicalJsonTest, NumbersAgreeWithAnIndependentShortestDigitsSearch)
{
    std::vector<double> Numbers;
    // Covers every power of two a double can hold, from the smallest subnormal to the largest
    // exponent: 1074 + 1023 + 1 = 2098 values.
    for (int Exponent = -1074; Exponent <= 1023; ++Exponent)
    {
        Numbers.push_back(std::ldexp(1.0, Exponent));
    }
    EXPECT_EQ(Numbers.size(), 2098u);
    // Subnormal numbers: the smallest, the largest, and random ones.
    for (uint64 Bits = 1; Bits <= 2000; ++Bits)
    {
        Numbers.push_back(FromBits(Bits));
        // Counts down from the largest subnormal, which is reached at Bits = 1.
        Numbers.push_back(FromBits(0x000FFFFFFFFFFFFFull - Bits + 1));
    }
    // The fixed seed makes each run draw the same bit patterns, so a difference can be reproduced.
    std::mt19937_64 Random(20270104);
    for (int Index = 0; Index < 20000; ++Index)
    {
        // The mask keeps the 52 fraction bits and clears sign and exponent, which leaves a
        // subnormal number or, if all bits are clear, zero.
        Numbers.push_back(FromBits(Random() & 0x000FFFFFFFFFFFFFull));
    }
    // Random bit patterns of every finite positive double.
    while (Numbers.size() < 80000)
    {
        // Clears the sign bit alone; patterns for infinity, NaN and zero can still occur and are
        // turned away below.
        const double Number = FromBits(Random() & 0x7FFFFFFFFFFFFFFFull);
        if (std::isfinite(Number) && Number > 0)
        {
            Numbers.push_back(Number);
        }
    }
    int32 Differences = 0;
    for (const double Number : Numbers)
    {
        // A masked draw may be zero, while the reference is written for positive numbers.
        if (Number == 0)
        {
            continue;
        }
        const std::string Expected = ReferenceNumberText(Number);
        const std::string Actual = LibraryNumberText(Number);
        // Each difference is counted, but just the first 20 are printed, so a broad failure does
        // not flood the output.
        if (Actual != Expected && ++Differences <= 20)
        {
            ADD_FAILURE() << Actual << " instead of " << Expected;
        }
    }
    EXPECT_EQ(Differences, 0);
}

TEST(CanonicalJsonTest, TheSchemesSampleDocument)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({
        "numbers": [333333333.33333329, 1E30, 4.50, 2e-3, 0.000000000000000000000000001],
        "string": "\u20ac$\u000F\u000aA'\u0042\u0022\u005c\\\"\/",
        "literals": [null, true, false]
    })"));
    bool bSuccessful = false;
    const FString Text = UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Value, bSuccessful);
    EXPECT_TRUE(bSuccessful);
    EXPECT_STREQ(TCHAR_TO_UTF8(*Text),
                 TCHAR_TO_UTF8(TEXT("{\"literals\":[null,true,false],\"numbers\":[333333333."
                                    "3333333,1e+30,4.5,0.002,1e-27],\"string\":\"\u20ac$\\u000f\\"
                                    "nA'B\\\"\\\\\\\\\\\"/\"}")));
}

// The emoji shows which order is meant: its first UTF-16 unit is D83D, below FB33, so it comes
// before the Hebrew letter, although its code point 1F600 is the higher one.
TEST(CanonicalJsonTest, KeysSortedByUtf16CodeUnits)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({
        "\u20ac": "Euro Sign",
        "\r": "Carriage Return",
        "\ufb33": "Hebrew Letter Dalet With Dagesh",
        "1": "One",
        "\ud83d\ude00": "Emoji: Grinning Face",
        "\u0080": "Control",
        "\u00f6": "Latin Small Letter O With Diaeresis"
    })"));
    EXPECT_STREQ(TCHAR_TO_UTF8(*ExtrasTest::Canonical(Value)),
                 TCHAR_TO_UTF8(TEXT("{\"\\r\":\"Carriage Return\",\"1\":\"One\",\"\u0080\":"
                                    "\"Control\",\"\u00f6\":\"Latin Small Letter O With "
                                    "Diaeresis\",\"\u20ac\":\"Euro Sign\",\"\U0001F600\":\"Emoji: "
                                    "Grinning Face\",\"\ufb33\":\"Hebrew Letter Dalet With "
                                    "Dagesh\"}")));
}

TEST(CanonicalJsonTest, EscapesControlCharactersAndUnpairedSurrogates)
{
    // The surrogate D800 is followed by "x" and so has no partner, which makes it come out as an
    // escape. 0x7F is written as it is, and the final zero ends the string.
    const TCHAR Characters[] = {TEXT('\b'), TEXT('\f'), 0x1F, 0x7F, 0xD800, TEXT('x'), 0};
    TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField(TEXT("s"), Characters);
    FString Text;
    ASSERT_TRUE(TesselExtrasCanonical::AppendCanonical(MakeShared<FJsonValueObject>(Object), Text));
    EXPECT_STREQ(TCHAR_TO_UTF8(*Text),
                 TCHAR_TO_UTF8(TEXT("{\"s\":\"\\b\\f\\u001f\u007f\\ud800x\"}")));
}

TEST(CanonicalJsonTest, RefusesNumbersThatAreNotFinite)
{
    for (const double Number :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
    {
        FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({"a": [1, {"b": 2}]})"));
        // The bad number sits under "c", which sorts after the valid "a"; the result must still be
        // empty and not the part before it. JsonObjectToString, by contrast, writes null for such
        // a number.
        Value.JsonObject->SetNumberField(TEXT("c"), Number);
        bool bSuccessful = true;
        const FString Text =
            UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Value, bSuccessful);
        EXPECT_FALSE(bSuccessful);
        EXPECT_TRUE(Text.IsEmpty());
    }
}

// An array root keeps its order, its null and its nested array here, whereas JsonObjectToString
// regroups a parsed array by kind. The empty value becomes {}.
TEST(CanonicalJsonTest, ArrayRootsAndTheEmptyValue)
{
    bool bSuccessful = false;
    const FString Array = UTesselExtrasBPLibrary::JsonObjectToCanonicalString(
        TesselTestValues::Parse(TEXT("[3, \"x\", null, [true]]")), bSuccessful);
    EXPECT_TRUE(bSuccessful);
    EXPECT_STREQ(TCHAR_TO_UTF8(*Array), "[3,\"x\",null,[true]]");
    EXPECT_STREQ(TCHAR_TO_UTF8(*UTesselExtrasBPLibrary::JsonObjectToCanonicalString(FSJsonObject(),
                                                                                    bSuccessful)),
                 "{}");
    EXPECT_TRUE(bSuccessful);
}

TEST(JsonEqualsTest, DeepEqualityIgnoresKeyOrderOnly)
{
    // Numbers compare by value and not by spelling, so 1e2 equals 100, and 0.1 equals
    // 0.10000000000000001 because both read as the same double. A missing field differs from one
    // set to null, and element order and letter case count.
    const struct
    {
        const TCHAR* A;
        const TCHAR* B;
        bool bEqual;
    } Cases[] = {
        {TEXT(R"({"a": 1, "b": {"c": [1, 2]}})"), TEXT(R"({"b": {"c": [1, 2]}, "a": 1})"), true},
        {TEXT(R"({"a": 1})"), TEXT(R"({"a": 1.0})"), true},
        {TEXT(R"({"a": 1e2})"), TEXT(R"({"a": 100})"), true},
        {TEXT(R"({"a": [1, 2]})"), TEXT(R"({"a": [2, 1]})"), false},
        {TEXT(R"({"a": "x"})"), TEXT(R"({"a": "X"})"), false},
        {TEXT(R"({"a": 1})"), TEXT(R"({"a": 1, "b": null})"), false},
        {TEXT(R"({"a": null})"), TEXT(R"({"a": false})"), false},
        {TEXT(R"({"a": 0.1})"), TEXT(R"({"a": 0.10000000000000001})"), true},
        {TEXT("[1, {\"a\": true}]"), TEXT("[1, {\"a\": true}]"), true},
        {TEXT("[1]"), TEXT(R"({"0": 1})"), false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(UTesselExtrasBPLibrary::JsonEquals(TesselTestValues::Parse(Case.A),
                                                     TesselTestValues::Parse(Case.B)),
                  Case.bEqual)
            << TCHAR_TO_UTF8(Case.A) << " vs " << TCHAR_TO_UTF8(Case.B);
    }
}
} // namespace
