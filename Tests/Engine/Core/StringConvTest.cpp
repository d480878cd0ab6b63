// UTF-8 and UTF-16 conversions: every code point both ways, every class of invalid input with the
// exact replacement characters expected, and the ASCII fast paths at their word boundaries.
#include "Containers/StringConv.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TesselTest::SameText;

namespace
{
// Cases are given as raw code units, so a list can hold unpaired surrogates and zeros that would
// be awkward to write as a text literal.
FString FromUnits(const std::vector<uint16>& Units)
{
    FString Str;
    for (const uint16 Unit : Units)
    {
        Str.AppendChar(static_cast<TCHAR>(Unit));
    }
    return Str;
}

// The byte count is passed along with the pointer, so a zero byte inside the input reaches the
// decoder instead of ending the text.
FString DecodeUTF8(const std::string& Bytes)
{
    FString Str;
    StringConv::AppendUTF8(Str, Bytes.data(), static_cast<int32>(Bytes.size()));
    return Str;
}

std::string EncodeUTF8(const FString& Str)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Str, Str.Len());
    return Bytes;
}

/// Reference encoding of one scalar value, written out from the definition.
void AppendScalar(std::string& Bytes, uint32 Code)
{
    if (Code < 0x80)
    {
        Bytes += static_cast<char>(Code);
    }
    else if (Code < 0x800)
    {
        Bytes += static_cast<char>(0xC0 + Code / 64);
        Bytes += static_cast<char>(0x80 + Code % 64);
    }
    else if (Code < 0x10000)
    {
        // Division and remainder cut the value into six-bit groups without the shifts and masks a
        // converter would typically use. U+20AC is 8364: 8364 / 4096 = 2 gives E2, 130 % 64 = 2
        // gives 82, and 8364 % 64 = 44 gives AC. Surrogates would also land in this branch, so the
        // caller must leave them out.
        Bytes += static_cast<char>(0xE0 + Code / 4096);
        Bytes += static_cast<char>(0x80 + Code / 64 % 64);
        Bytes += static_cast<char>(0x80 + Code % 64);
    }
    else
    {
        Bytes += static_cast<char>(0xF0 + Code / 262144);
        Bytes += static_cast<char>(0x80 + Code / 4096 % 64);
        Bytes += static_cast<char>(0x80 + Code / 64 % 64);
        Bytes += static_cast<char>(0x80 + Code % 64);
    }
}
} // namespace

TEST(StringConvTest, EveryScalarValueRoundTrips)
{
    FString Text;
    std::string Expected;
    for (uint32 Code = 0; Code <= 0x10FFFF; ++Code)
    {
        // Surrogates are not scalar values. Alone they encode as U+FFFD, so they could not come
        // back unchanged.
        if (Code >= 0xD800 && Code <= 0xDFFF)
        {
            continue;
        }
        if (Code < 0x10000)
        {
            Text.AppendChar(static_cast<TCHAR>(Code));
        }
        else
        {
            // Taking off 0x10000 leaves twenty bits, ten for each half of the pair. U+1F600 leaves
            // 0xF600, whose upper bits 0x3D give D83D and whose lower bits 0x200 give DE00.
            Text.AppendChar(static_cast<TCHAR>(0xD800 + ((Code - 0x10000) >> 10)));
            Text.AppendChar(static_cast<TCHAR>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
        }
        AppendScalar(Expected, Code);
    }
    const std::string Bytes = EncodeUTF8(Text);
    // The sizes are compared first, and the contents only as a bool, so a mismatch does not print
    // megabytes of text. The total is 128 + 1920 * 2 + 61440 * 3 + 1048576 * 4 = 4382592 bytes.
    ASSERT_EQ(Bytes.size(), Expected.size());
    EXPECT_TRUE(Bytes == Expected);
    EXPECT_EQ(StringConv::TCHARToUTF8Length(*Text, Text.Len()), static_cast<int64>(Bytes.size()));
    const FString Decoded = DecodeUTF8(Bytes);
    EXPECT_EQ(Decoded.Len(), Text.Len());
    EXPECT_TRUE(Decoded.Equals(Text));

    TArray<uint8> Array;
    StringConv::AppendAsUTF8(Array, *Text, Text.Len());
    EXPECT_EQ(Array.Num(), static_cast<int32>(Bytes.size()));
    EXPECT_EQ(FMemory::Memcmp(Array.GetData(), Bytes.data(), Bytes.size()), 0);
}

// A maximal subpart is the longest run that could still begin a valid sequence. It gives one
// U+FFFD, and decoding resumes at the byte that broke it. F0 9F 98 at the end is one such run, so
// one replacement. In E0 80 AF the 80 cannot follow E0, so each of the three bytes is replaced
// alone.
TEST(StringConvTest, InvalidUTF8BecomesOneReplacementPerMaximalSubpart)
{
    constexpr uint16 R = 0xFFFD;
    const struct
    {
        const char* Name;
        // A std::string can carry an explicit length, which the case with an embedded zero needs.
        // Some literals are split because a hex escape swallows any hex digits after it, such as
        // the A following 82.
        std::string Bytes;
        std::vector<uint16> Expected;
    } Cases[] = {
        {"lone continuation bytes", "\x80\xBF", {R, R}},
        {"C0 and C1 never start a sequence", "\xC0\x80\xC1\xBF", {R, R, R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"encoded high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"encoded low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 to FF never start a sequence", "\xF5\x80\xFF\xFE", {R, R, R, R}},
        {"two-byte cut by the end", "a\xC3", {'a', R}},
        {"three-byte cut by the end", "\xE2\x82", {R}},
        {"four-byte cut by the end", "\xF0\x9F\x98", {R}},
        {"cut by an ASCII byte",
         "\xE2\x82"
         "A",
         {R, 'A'}},
        {"cut by a new lead", "\xF0\x9F\xC3\xA9", {R, 0xE9}},
        {"Unicode's own example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},
        {"edges of the valid ranges",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         {0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
        {"zero bytes are characters", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(SameText(DecodeUTF8(Case.Bytes), FromUnits(Case.Expected))) << Case.Name;
    }
}

TEST(StringConvTest, ASCIIFastPathStopsAtTheFirstOtherByte)
{
    // Twenty positions cover every offset within a word of four, eight or sixteen bytes. At
    // position 7 the lead is byte 7 and its continuation byte 8, so the sequence straddles an
    // eight-byte boundary.
    for (int32 Position = 0; Position < 20; ++Position)
    {
        std::string Bytes(20, 'x');
        Bytes[Position] = '\xC3';
        Bytes.insert(Bytes.begin() + Position + 1, '\xA9');
        const FString Decoded = DecodeUTF8(Bytes);
        // Two bytes become one unit, so the 21 bytes decode to 20 units. The check must stop the
        // test on failure, as the next line indexes into the result.
        ASSERT_EQ(Decoded.Len(), 20);
        EXPECT_EQ(Decoded[Position], 0xE9);
        EXPECT_TRUE(EncodeUTF8(Decoded) == Bytes);

        std::string Broken(20, 'x');
        Broken[Position] = '\x80';
        EXPECT_EQ(DecodeUTF8(Broken)[Position], 0xFFFD);
    }
}

TEST(StringConvTest, UnpairedSurrogatesBecomeReplacementInUTF8)
{
    // Each unpaired unit becomes these three bytes. In D800 D800 DC00 the first unit has no
    // partner and is replaced, while the second pairs with DC00 to give U+10000.
    const std::string Replacement = "\xEF\xBF\xBD";
    const struct
    {
        std::vector<uint16> Units;
        std::string Expected;
    } Cases[] = {
        {{0xD800}, Replacement},
        {{0xDC00}, Replacement},
        {{0xD800, 'a'}, Replacement + "a"},
        {{'a', 'b', 'c', 0xDBFF}, "abc" + Replacement},
        {{0xDC00, 0xD800}, Replacement + Replacement},
        {{0xD800, 0xD800, 0xDC00}, Replacement + "\xF0\x90\x80\x80"},
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        {{'a', 'b', 'c', 'd', 0xE9, 'e'},
         "abcd\xC3\xA9"
         "e"},
    };
    for (const auto& Case : Cases)
    {
        const FString Text = FromUnits(Case.Units);
        EXPECT_TRUE(EncodeUTF8(Text) == Case.Expected) << TesselTest::ToUTF8(Text);
        // The length computed in advance has to count replacements too: D800 followed by 'a' is 3
        // + 1 = 4 bytes.
        EXPECT_EQ(StringConv::TCHARToUTF8Length(*Text, Text.Len()),
                  static_cast<int64>(Case.Expected.size()));
    }
}

TEST(StringConvTest, UTF16BytesInBothByteOrders)
{
    constexpr uint16 R = 0xFFFD;
    const struct
    {
        std::vector<uint8> Little;
        std::vector<uint16> Expected;
    } Cases[] = {
        {{'a', 0, 0xE9, 0}, {'a', 0xE9}},
        {{0x3D, 0xD8, 0x00, 0xDE}, {0xD83D, 0xDE00}},
        {{0x3D, 0xD8, 'a', 0}, {R, 'a'}},
        {{0x00, 0xDE}, {R}},
        {{0x3D, 0xD8}, {R}},
        {{'a', 0, 'b'}, {'a', R}},
        {{}, {}},
    };
    for (const auto& Case : Cases)
    {
        std::vector<uint8> Big = Case.Little;
        // Swapping whole pairs derives the big-endian input from the little-endian one. An odd
        // last byte stays in place: 'a', 0, 'b' becomes 0, 'a', 'b', and the tail gives one
        // replacement in either order.
        for (size_t Index = 0; Index + 1 < Big.size(); Index += 2)
        {
            std::swap(Big[Index], Big[Index + 1]);
        }
        // The leading character shows that the conversion appends rather than overwrites, even for
        // the empty input.
        FString FromLittle(TEXT(">"));
        StringConv::AppendUTF16(FromLittle, Case.Little.data(),
                                static_cast<int32>(Case.Little.size()), false);
        FString FromBig(TEXT(">"));
        StringConv::AppendUTF16(FromBig, Big.data(), static_cast<int32>(Big.size()), true);
        const FString Expected = TEXT(">") + FromUnits(Case.Expected);
        EXPECT_TRUE(SameText(FromLittle, Expected));
        EXPECT_TRUE(SameText(FromBig, Expected));
    }
}

TEST(StringConvTest, AppendsKeepWhatIsThere)
{
    FString Text(TEXT("[é]"));
    StringConv::AppendUTF8(Text, "\xE2\x82\xAC!", 4);
    EXPECT_TRUE(SameText(Text, TEXT("[é]€!")));
    StringConv::AppendUTF8(Text, "", 0);
    EXPECT_TRUE(SameText(Text, TEXT("[é]€!")));

    std::string Bytes = "start:";
    StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
    EXPECT_TRUE(Bytes == "start:[\xC3\xA9]\xE2\x82\xAC!");
    TArray<uint8> Array = {'>', '>'};
    StringConv::AppendAsUTF8(Array, *Text, Text.Len());
    // Two bytes were there before. The text adds 1 for the bracket, 2 for é, 1 for the bracket, 3
    // for € and 1 for the exclamation mark.
    EXPECT_EQ(Array.Num(), 2 + 8);
    EXPECT_EQ(Array[2], '[');
}

TEST(StringConvTest, ConverterObjectsAndMacros)
{
    const FTCHARToUTF8 Narrow(TEXT("h€llo"));
    EXPECT_EQ(Narrow.Length(), 7);
    EXPECT_STREQ(Narrow.Get(), "h\xE2\x82\xACllo");
    // The length counts UTF-16 units, not bytes: two units, h and €, become four bytes. In the
    // other direction, below, it counts bytes.
    const FTCHARToUTF8 Part(TEXT("h€llo"), 2);
    EXPECT_STREQ(Part.Get(), "h\xE2\x82\xAC");
    const FTCHARToUTF8 Null(nullptr);
    EXPECT_STREQ(Null.Get(), "");
    EXPECT_EQ(Null.Length(), 0);

    const FUTF8ToTCHAR Wide("h\xE2\x82\xACllo");
    EXPECT_EQ(Wide.Length(), 5);
    EXPECT_TRUE(SameText(Wide.Get(), TEXT("h€llo")));
    EXPECT_TRUE(SameText(FUTF8ToTCHAR("abc", 2).Get(), TEXT("ab")));
    EXPECT_TRUE(SameText(FUTF8ToTCHAR(nullptr).Get(), TEXT("")));

    EXPECT_STREQ(TCHAR_TO_UTF8(TEXT("ü")), "\xC3\xBC");
    EXPECT_TRUE(SameText(UTF8_TO_TCHAR("\xC3\xBC"), TEXT("ü")));
    // A narrow literal is decoded as UTF-8 when an FString is built from it, so the stray FF turns
    // into one U+FFFD.
    EXPECT_TRUE(SameText(FString("caf\xC3\xA9 \xFF"), TEXT("café \uFFFD")));
}

TEST(StringConvTest, TextInPiecesDecodesAsTheWholeDoes)
{
    // Marks, sequences of every length, a surrogate pair, invalid bytes and an odd UTF-16 tail.
    const std::string Texts[] = {
        "plain ASCII text that runs past sixteen bytes",
        "\xEF\xBB\xBF"
        "a\xC3\xA9"
        "b\xE2\x82\xAC"
        "c\xF0\x9F\x98\x80"
        "d",
        "x\xF0\x9F\x98"
        "y\xC3"
        "z\xFF\xED\xA0\x80"
        "\xE2\x82",
        std::string("\xFF\xFE"
                    "a\0=\xD8\x00\xDE"
                    "b",
                    9),
        std::string("\xFE\xFF\0a\xD8=\xDE\0\0", 9),
        "\xEF\xBB",
        "",
    };
    for (const std::string& Text : Texts)
    {
        const uint8* Bytes = reinterpret_cast<const uint8*>(Text.data());
        // The size comes from the string because the UTF-16 samples contain zero bytes. The
        // little-endian one has 9: a mark of 2, three units of 2 and one odd byte.
        const int32 Size = static_cast<int32>(Text.size());
        FString Whole;
        // Decoding in a single final call gives the reference that each cut version must match.
        StringConv::FChunkedTextDecoder().Append(Whole, Bytes, Size, true);
        // Cut in three pieces at every pair of places, the last piece possibly empty.
        for (int32 First = 0; First <= Size; ++First)
        {
            for (int32 Second = First; Second <= Size; ++Second)
            {
                // A decoder carries unfinished bytes from one call to the next, so each pair of
                // cuts needs a fresh one, fed in order. Only the last call passes true: until then
                // a cut sequence or mark has to wait for its remaining bytes, and with true an
                // incomplete tail becomes a replacement. That call is needed even when its piece
                // is empty.
                StringConv::FChunkedTextDecoder Decoder;
                FString Pieces;
                Decoder.Append(Pieces, Bytes, First, false);
                Decoder.Append(Pieces, Bytes + First, Second - First, false);
                Decoder.Append(Pieces, Bytes + Second, Size - Second, true);
                EXPECT_TRUE(SameText(Pieces, Whole))
                    << Text << " cut at " << First << ", " << Second;
            }
        }
    }
    // The byte order marks, told as the file helper tells them.
    int32 Mark = 0;
    EXPECT_EQ(StringConv::DetectTextEncoding(reinterpret_cast<const uint8*>("\xFE\xFF"), 2, Mark),
              StringConv::ETextEncoding::UTF16BigEndian);
    EXPECT_EQ(Mark, 2);
    EXPECT_EQ(
        StringConv::DetectTextEncoding(reinterpret_cast<const uint8*>("\xEF\xBB\xBF"), 3, Mark),
        StringConv::ETextEncoding::UTF8);
    EXPECT_EQ(Mark, 3);
    EXPECT_EQ(StringConv::DetectTextEncoding(reinterpret_cast<const uint8*>("\xEF\xBB"), 2, Mark),
              StringConv::ETextEncoding::UTF8);
    // Two of the mark's three bytes are not a mark, so they count as text. Mark still held 3 from
    // the call before, so this also shows that it is reset when no mark is found.
    EXPECT_EQ(Mark, 0);
}
