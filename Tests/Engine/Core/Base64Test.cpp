// Base64: the standard's test vectors both ways, every byte value and length through a round
// trip, strict refusal of everything that is not a canonical encoding, and the size limit.
#include "Misc/Base64.h"

#include "FileTestSupport.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using TesselTest::BytesOf;
TEST(Base64Test, StandardVectorsEncodeAndDecode)
{
    const struct
    {
        const char* Plain;
        const char16_t* Encoded;
    } Cases[] = {
        {"", u""},
        {"f", u"Zg=="},
        {"fo", u"Zm8="},
        {"foo", u"Zm9v"},
        {"foob", u"Zm9vYg=="},
        {"fooba", u"Zm9vYmE="},
        {"foobar", u"Zm9vYmFy"},
        {"\xfb\xff\xbf", u"+/+/"},
    };
    for (const auto& Case : Cases)
    {
        const FString Encoded = FBase64::Encode(BytesOf(Case.Plain));
        EXPECT_TRUE(TesselTest::SameText(Encoded, FString(Case.Encoded))) << Case.Plain;

        TArray<uint8> Decoded = {9, 9};
        EXPECT_TRUE(FBase64::Decode(FString(Case.Encoded), Decoded)) << Case.Plain;
        EXPECT_EQ(Decoded, BytesOf(Case.Plain));
    }
}

TEST(Base64Test, EveryByteValueAndLengthRoundTrips)
{
    TArray<uint8> All;
    for (int32 Index = 0; Index < 256 * 3 + 2; ++Index)
    {
        All.Add(static_cast<uint8>(Index * 7 + Index / 256));
    }
    for (int32 Length = 0; Length <= All.Num(); Length += Length < 16 ? 1 : 37)
    {
        const TArray<uint8> Source(All.GetData(), Length);
        const FString Encoded = FBase64::Encode(Source);
        EXPECT_EQ(Encoded.Len(), (Length + 2) / 3 * 4);
        TArray<uint8> Decoded;
        ASSERT_TRUE(FBase64::Decode(Encoded, Decoded)) << Length;
        EXPECT_EQ(Decoded, Source) << Length;
    }
}

TEST(Base64Test, AnythingButACanonicalEncodingIsRefused)
{
    FString WithZero(u"Zm9v");
    WithZero[2] = 0;
    const FString Cases[] = {
        FString(u"Zg="),       // length not a multiple of four
        FString(u"Zg"),        // padding missing
        FString(u"Zm9vY"),     // a character too many
        FString(u"Zh=="),      // bits under the padding not zero
        FString(u"Zm9="),      // likewise with one padding character
        FString(u"Zg==Zg=="),  // padding before the end
        FString(u"Z==="),      // more padding than a group can have
        FString(u"===="),      // only padding
        FString(u"Zm=v"),      // padding inside the last group
        FString(u"Zm9v\r\n"),  // a line break
        FString(u"Zm 9"),      // white space
        FString(u"Zm-_"),      // the URL-safe alphabet
        FString(u"Zm9\u00e9"), // a letter outside the alphabet
        FString(u"Zm9\u015a"), // a unit whose low byte is the alphabet's "Z"
        WithZero,
    };
    for (const FString& Case : Cases)
    {
        TArray<uint8> Decoded = {1, 2, 3};
        EXPECT_FALSE(FBase64::Decode(Case, Decoded)) << TesselTest::ToUTF8(Case);
        EXPECT_EQ(Decoded, (TArray<uint8>{1, 2, 3})) << "output untouched";
    }
}

TEST(Base64Test, TextTooLongForAStringIsRefusedBeforeReading)
{
    // 1610612734 bytes would need 2^31 characters plus the terminating zero.
    const uint8 One = 0;
    EXPECT_TRUE(FBase64::Encode(&One, 1610612734u).IsEmpty());
    EXPECT_TRUE(FBase64::Encode(&One, 0xFFFFFFFFu).IsEmpty());
}
} // namespace
