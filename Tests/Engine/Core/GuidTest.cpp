// GUIDs: the text forms digit by digit, validity, and that new GUIDs come out random.
#include "Misc/Guid.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Compares FGuid's text forms, validity, equality and hash with fixed values, then draws a
// thousand new GUIDs and looks for repeats and missing digits. The first test establishes the
// digit layout that the random test relies on when it checks length and characters. The assertion
// here stops the build if Digits ever gets another number.
static_assert(static_cast<int>(EGuidFormats::Digits) == 0, "stored identifiers use format 0");

struct FFormatCase
{
    EGuidFormats Format;
    const TCHAR* Expected;
};

TEST(GuidTest, TextFormsSpellEveryWordMostSignificantDigitFirst)
{
    // The last word is mostly zeros, so a form that dropped leading zeros would come out short.
    // The hyphens also cut the second and third words in half, giving groups of 8, 4, 4, 4 and 12
    // digits.
    const FGuid Guid(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x0000000Fu);
    const FFormatCase Cases[] = {
        {EGuidFormats::Digits, TEXT("0123456789ABCDEFFEDCBA980000000F")},
        {EGuidFormats::DigitsWithHyphens, TEXT("01234567-89AB-CDEF-FEDC-BA980000000F")},
        {EGuidFormats::DigitsWithHyphensInBraces, TEXT("{01234567-89AB-CDEF-FEDC-BA980000000F}")},
        {EGuidFormats::DigitsWithHyphensInParentheses,
         TEXT("(01234567-89AB-CDEF-FEDC-BA980000000F)")},
    };
    for (const FFormatCase& Case : Cases)
    {
        EXPECT_TRUE(TesselTest::SameText(Guid.ToString(Case.Format), Case.Expected))
            << "format " << static_cast<int>(Case.Format);
    }
    EXPECT_TRUE(TesselTest::SameText(Guid.ToString(), Cases[0].Expected))
        << "Digits is the default";
    EXPECT_TRUE(TesselTest::SameText(FGuid().ToString(), TEXT("00000000000000000000000000000000")));
}

TEST(GuidTest, NewGuidsAreValidDistinctAndSpreadOverAllDigits)
{
    std::set<std::u16string> Seen;
    std::set<TCHAR> DigitsUsed;
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        const FGuid Guid = FGuid::NewGuid();
        ASSERT_TRUE(Guid.IsValid());
        const FString Text = Guid.ToString();
        ASSERT_EQ(Text.Len(), 32);
        for (const TCHAR Char : std::u16string_view(*Text, Text.Len()))
        {
            ASSERT_TRUE((Char >= TEXT('0') && Char <= TEXT('9')) ||
                        (Char >= TEXT('A') && Char <= TEXT('F')))
                << TesselTest::ToUTF8(Text);
            DigitsUsed.insert(Char);
        }
        // emplace reports false when the text is already in the set, which means that a GUID came
        // up twice.
        EXPECT_TRUE(Seen.emplace(*Text).second) << "repeated " << TesselTest::ToUTF8(Text);
    }
    // A source that left bytes unset or stuck would not reach every hexadecimal digit.
    EXPECT_EQ(DigitsUsed.size(), 16u);
}

TEST(GuidTest, ValidityEqualityAndHash)
{
    FGuid Guid(0u, 0u, 0u, 1u);
    EXPECT_TRUE(Guid.IsValid());
    EXPECT_FALSE(FGuid().IsValid());

    const FGuid Copy = Guid;
    EXPECT_EQ(Copy, Guid);
    EXPECT_EQ(GetTypeHash(Copy), GetTypeHash(Guid));
    EXPECT_NE(FGuid(1u, 0u, 0u, 0u), FGuid(0u, 0u, 0u, 1u));
    // Unequal values may share a hash in general; this pair must not. Merely combining the four
    // words with exclusive or would give 1 for both.
    EXPECT_NE(GetTypeHash(FGuid(1u, 0u, 0u, 0u)), GetTypeHash(FGuid(0u, 0u, 0u, 1u)));

    Guid.Invalidate();
    EXPECT_FALSE(Guid.IsValid());
    EXPECT_EQ(Guid, FGuid());
}
} // namespace
