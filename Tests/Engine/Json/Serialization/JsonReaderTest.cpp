// The reader: its event stream, what it accepts and refuses with which fault and where, numbers
// against an independent correctly rounded conversion, nesting limits, and the public
// conformance suites.

#include "Serialization/JsonReader.h"
#include "../JsonTestHelpers.h"
#include "Containers/StringConv.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace
{
/// Reads the whole text; true when every event came and no fault was found.
bool ReadsCompletely(const FString& Text, EJsonParseError* OutError = nullptr)
{
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
    EJsonNotation Notation;
    // ReadNext returns false at the end of the document and on a fault alike, so the loop ends
    // either way. Only the error kind read afterwards tells the two apart.
    while (Reader->ReadNext(Notation))
    {
    }
    if (OutError)
    {
        *OutError = Reader->GetErrorKind();
    }
    return Reader->GetErrorKind() == EJsonParseError::None;
}

/// The first element of a root array, parsed through the document builder.
TSharedPtr<FJsonValue> ParseSingleElement(const FString& Text)
{
    TArray<TSharedPtr<FJsonValue>> Elements;
    // A refused text and an array of any length other than one both give a null pointer, so
    // callers test IsValid before they use the value.
    if (!FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Elements) ||
        Elements.Num() != 1)
    {
        return nullptr;
    }
    return Elements[0];
}

/// The number text read as a document's element gives the very double the C library's
/// conversion (correctly rounded in glibc) gives.
void ExpectReadAsStrtodReads(const std::string& Number)
{
    SCOPED_TRACE(Number);
    // The brackets are needed because the reader refuses a bare number as the root of a document.
    const TSharedPtr<FJsonValue> Value = ParseSingleElement(JsonTest::FromUtf8("[" + Number + "]"));
    // A fatal assertion returns from this helper only. A caller that must stop as well has to wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Value.IsValid());
    const double Expected = std::strtod(Number.c_str(), nullptr);
    const double Actual = Value->AsNumber();
    // The bytes are compared because == would take -0.0 and 0.0 for equal.
    ASSERT_EQ(std::memcmp(&Actual, &Expected, sizeof(double)), 0)
        << Actual << " against " << Expected;
}

TEST(JsonReaderTest, GivesTheEventsInDocumentOrder)
{
    // The blank before the root and the line end after it must produce no events and no fault.
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(
        TEXT(" {\"a\": [1, \"two\", true, false, null, {}], \"\": -0.5}\r\n"));
    struct FEvent
    {
        EJsonNotation Notation;
        const TCHAR* Identifier;
    };
    // One entry for each event, in order. An empty name stands both for an array element, which
    // has no name, and for the last field, whose name really is empty.
    const FEvent Expected[] = {
        {EJsonNotation::ObjectStart, TEXT("")}, {EJsonNotation::ArrayStart, TEXT("a")},
        {EJsonNotation::Number, TEXT("")},      {EJsonNotation::String, TEXT("")},
        {EJsonNotation::Boolean, TEXT("")},     {EJsonNotation::Boolean, TEXT("")},
        {EJsonNotation::Null, TEXT("")},        {EJsonNotation::ObjectStart, TEXT("")},
        {EJsonNotation::ObjectEnd, TEXT("")},   {EJsonNotation::ArrayEnd, TEXT("")},
        {EJsonNotation::Number, TEXT("")},      {EJsonNotation::ObjectEnd, TEXT("")},
    };
    int32 Index = 0;
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
        // Checked before the table is indexed, so a reader that gives too many events fails here
        // instead of reading past the end.
        ASSERT_LT(Index, static_cast<int32>(UE_ARRAY_COUNT(Expected)));
        SCOPED_TRACE(Index);
        EXPECT_EQ(Notation, Expected[Index].Notation);
        // Names are compared for neither the root's start nor the end events, so the empty texts
        // those entries hold in the table are only filler.
        if (Notation != EJsonNotation::ObjectEnd && Notation != EJsonNotation::ArrayEnd &&
            Index > 0)
        {
            EXPECT_TRUE(Reader->GetIdentifier().Equals(Expected[Index].Identifier));
        }
        // The cases are positions in Expected: 2 is the number 1, 3 is "two", 4 and 5 are true and
        // false, and 10 is -0.5. An event added to the text shifts the ones after it.
        switch (Index)
        {
            case 2:
                EXPECT_EQ(Reader->GetValueAsNumber(), 1.0);
                break;
            case 3:
                EXPECT_TRUE(Reader->GetValueAsString().Equals(TEXT("two")));
                break;
            case 4:
                EXPECT_TRUE(Reader->GetValueAsBoolean());
                break;
            case 5:
                EXPECT_FALSE(Reader->GetValueAsBoolean());
                break;
            case 10:
                EXPECT_EQ(Reader->GetValueAsNumber(), -0.5);
                break;
            default:
                break;
        }
        ++Index;
    }
    // Catches a stream that stops early, which the checks inside the loop cannot notice.
    EXPECT_EQ(Index, static_cast<int32>(UE_ARRAY_COUNT(Expected)));
    EXPECT_TRUE(Reader->GetErrorMessage().IsEmpty());
    // The end stays the end.
    EXPECT_FALSE(Reader->ReadNext(Notation));
}

// A string value is described until the next string value, however the names after it are
// decoded; moving it out leaves the reader's own copy empty.
TEST(JsonReaderTest, StringValueStaysUntilTheNextStringValue)
{
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(
        FString(TEXT(R"({"a": "x\ty", "b\n\u0041": 1, "c": "plain"})")));
    EJsonNotation Notation;
    ASSERT_TRUE(Reader->ReadNext(Notation));
    ASSERT_TRUE(Reader->ReadNext(Notation));
    ASSERT_EQ(Notation, EJsonNotation::String);
    ASSERT_TRUE(Reader->ReadNext(Notation));
    ASSERT_EQ(Notation, EJsonNotation::Number);
    EXPECT_TRUE(Reader->GetIdentifier().Equals(TEXT("b\nA"), ESearchCase::CaseSensitive));
    // The current event is now the number, whose name needed decoding too. The value of "a" must
    // have survived that, so names and string values cannot share one decoding buffer.
    EXPECT_TRUE(Reader->GetValueAsString().Equals(TEXT("x\ty")));
    EXPECT_TRUE(FString(Reader->GetStringLength(), Reader->GetStringChars()).Equals(TEXT("x\ty")));
    ASSERT_TRUE(Reader->ReadNext(Notation));
    ASSERT_EQ(Notation, EJsonNotation::String);
    // This value holds no escape, so moving is checked on a string that needed no decoding, while
    // the getters above were checked on a decoded one.
    EXPECT_TRUE(Reader->MoveValueAsString().Equals(TEXT("plain")));
    EXPECT_TRUE(Reader->GetValueAsString().IsEmpty());
}

// A text the reader must refuse, with the kind of fault and the place it must report.
struct FFaultCase
{
    const TCHAR* Text;
    EJsonParseError Kind;
    int32 Line;
    // Counted from 1 within the line, a tab being one column. When the text ends too soon this is
    // the column just past its last character, as in "[1,", which gives 4.
    int32 Column;
};

TEST(JsonReaderTest, RefusesWithTheKindAndPositionOfTheFault)
{
    SKIP_IF_ENGINE_FAITHFUL();
    using E = EJsonParseError;
    const FFaultCase Cases[] = {
        {TEXT(""), E::UnexpectedEndOfText, 1, 1},
        {TEXT(" \t\r\n "), E::UnexpectedEndOfText, 2, 2},
        {TEXT("42"), E::RootNotContainer, 1, 1},
        {TEXT("\"text\""), E::RootNotContainer, 1, 1},
        {TEXT("null"), E::RootNotContainer, 1, 1},
        {TEXT("\uFEFF{}"), E::RootNotContainer, 1, 1}, // a byte order mark is not white space
        {TEXT("// note\n[]"), E::RootNotContainer, 1, 1},
        {TEXT("{} x"), E::CharactersAfterRoot, 1, 4},
        {TEXT("[]]"), E::CharactersAfterRoot, 1, 3},
        {TEXT("{}{}"), E::CharactersAfterRoot, 1, 3},
        {TEXT("[1] // note"), E::CharactersAfterRoot, 1, 5},
        {TEXT("[1]\u00a0"), E::CharactersAfterRoot, 1, 4}, // only JSON's four white spaces
        {TEXT("[1,]"), E::ExpectedValue, 1, 4},
        {TEXT("[,1]"), E::ExpectedValue, 1, 2},
        {TEXT("[1,"), E::UnexpectedEndOfText, 1, 4},
        {TEXT("{\"a\":1,}"), E::ExpectedFieldName, 1, 8},
        {TEXT("{'a':1}"), E::ExpectedFieldName, 1, 2},
        {TEXT("{a:1}"), E::ExpectedFieldName, 1, 2},
        {TEXT("{\"a\" 1}"), E::ExpectedColon, 1, 6},
        {TEXT("{\"a\"}"), E::ExpectedColon, 1, 5},
        {TEXT("{\"a\":}"), E::ExpectedValue, 1, 6},
        {TEXT("{\"a\":1 \"b\":2}"), E::ExpectedCommaOrObjectEnd, 1, 8},
        {TEXT("{\"a\":1]"), E::ExpectedCommaOrObjectEnd, 1, 7},
        {TEXT("[1 2]"), E::ExpectedCommaOrArrayEnd, 1, 4},
        {TEXT("[1}"), E::ExpectedCommaOrArrayEnd, 1, 3},
        {TEXT("[1x]"), E::ExpectedCommaOrArrayEnd, 1, 3},
        {TEXT("[01]"), E::InvalidNumber, 1, 3},
        {TEXT("[-01]"), E::InvalidNumber, 1, 4},
        {TEXT("[1.]"), E::InvalidNumber, 1, 4},
        {TEXT("[1.e5]"), E::InvalidNumber, 1, 4},
        {TEXT("[-]"), E::InvalidNumber, 1, 3},
        {TEXT("[-x]"), E::InvalidNumber, 1, 3},
        {TEXT("[1e]"), E::InvalidNumber, 1, 4},
        {TEXT("[1e+]"), E::InvalidNumber, 1, 5},
        {TEXT("[1e"), E::UnexpectedEndOfText, 1, 4},
        {TEXT("[+1]"), E::ExpectedValue, 1, 2},
        {TEXT("[.5]"), E::ExpectedValue, 1, 2},
        {TEXT("[NaN]"), E::ExpectedValue, 1, 2},
        {TEXT("[-Infinity]"), E::InvalidNumber, 1, 3},
        {TEXT("[0x1F]"), E::ExpectedCommaOrArrayEnd, 1, 3},
        {TEXT("[tru]"), E::ExpectedValue, 1, 2},
        {TEXT("[True]"), E::ExpectedValue, 1, 2},
        {TEXT("[nul"), E::UnexpectedEndOfText, 1, 5},
        {TEXT("[\"a\\x\"]"), E::InvalidEscape, 1, 4},
        {TEXT("[\"\\u12G4\"]"), E::InvalidEscape, 1, 3},
        {TEXT("[\"\\U0041\"]"), E::InvalidEscape, 1, 3},
        {TEXT("[\"\\u00"), E::UnexpectedEndOfText, 1, 7},
        {TEXT("[\"\\u1G"), E::InvalidEscape, 1, 3},
        {TEXT("[\"\\u00\xFF10\x31\"]"), E::InvalidEscape, 1, 3},
        {TEXT("[\"\\\x00E9\"]"), E::InvalidEscape, 1, 3},
        {TEXT("[\"\\n\\u004"), E::UnexpectedEndOfText, 1, 10},
        {TEXT("[\"\\"), E::UnexpectedEndOfText, 1, 4},
        {TEXT("[\"a\tb\"]"), E::UnescapedControlCharacter, 1, 4},
        {TEXT("[\"a\\n\nb\"]"), E::UnescapedControlCharacter, 1, 6},
        {TEXT("{\"a\x1f\":1}"), E::UnescapedControlCharacter, 1, 4},
        {TEXT("[\"abc"), E::UnexpectedEndOfText, 1, 6},
        {TEXT("{\n\t\"a\": [1,\n\t\t2,,\n]}"), E::ExpectedValue, 3, 5},
        {TEXT("[\r\n1 x]"), E::ExpectedCommaOrArrayEnd, 2, 3},
    };
    for (const FFaultCase& Case : Cases)
    {
        SCOPED_TRACE(FTCHARToUTF8(Case.Text).Get());
        const TSharedRef<TJsonReader<TCHAR>> Reader = FJsonStringReader::Create(FString(Case.Text));
        EJsonNotation Notation;
        while (Reader->ReadNext(Notation))
        {
        }
        // The call that returns false must still set its out parameter, so after the loop Notation
        // holds Error and not the last good event.
        EXPECT_EQ(Notation, EJsonNotation::Error);
        EXPECT_EQ(Reader->GetErrorKind(), Case.Kind);
        EXPECT_EQ(Reader->GetLineNumber(), Case.Line);
        EXPECT_EQ(Reader->GetCharacterNumber(), Case.Column);
        EXPECT_FALSE(Reader->GetErrorMessage().IsEmpty());
        // A fault is final, and reading on does not move its position.
        EXPECT_FALSE(Reader->ReadNext(Notation));
        EXPECT_EQ(Reader->GetCharacterNumber(), Case.Column);
    }
}

TEST(JsonReaderTest, ErrorMessageNamesTheFaultAndItsPosition)
{
    SKIP_IF_ENGINE_FAITHFUL();
    // In the second line two blanks take columns 1 and 2, the name with its quotes 3 to 5 and a
    // blank 6. The 1 found in place of the colon is therefore at column 7.
    const TSharedRef<TJsonReader<TCHAR>> Reader =
        FJsonStringReader::Create(FString(TEXT("{\n  \"a\" 1}")));
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
    }
    EXPECT_TRUE(Reader->GetErrorMessage().Equals(
        TEXT("Expected ':' after the field name (line 2, column 7)")))
        << FTCHARToUTF8(*Reader->GetErrorMessage()).Get();
}

TEST(JsonReaderTest, RefusesCharactersInTheTextBeyondANul)
{
    // The NUL is the fourth unit and lies inside the length passed below. A reader that took it
    // for the terminator would see a complete "[1]" and accept the text.
    const TCHAR Text[] = {'[', '1', ']', 0};
    // Needs no starting value, since ReadsCompletely assigns it on success and on failure when
    // given a pointer.
    EJsonParseError Error;
    EXPECT_FALSE(ReadsCompletely(FString(4, Text), &Error));
    EXPECT_EQ(Error, EJsonParseError::CharactersAfterRoot);
}

struct FStringCase
{
    const TCHAR* Json;
    // The code units one by one, because a NUL or an unpaired surrogate is awkward to express and
    // compare as ordinary text.
    TArray<TCHAR> Expected;
};

TEST(JsonReaderTest, DecodesEscapesToUtf16CodeUnits)
{
    const FStringCase Cases[] = {
        {TEXT("[\"plain\"]"), {'p', 'l', 'a', 'i', 'n'}},
        {TEXT("[\"\"]"), {}},
        {TEXT("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]"), {'"', '\\', '/', '\b', '\f', '\n', '\r', '\t'}},
        {TEXT("[\"a\\u0041\\u00e9\\u00C9\"]"), {'a', 'A', 0xE9, 0xC9}},
        {TEXT("[\"\\u0000x\"]"), {0, 'x'}},
        // A pair forms its character; unpaired or reversed surrogates stay as they are.
        {TEXT("[\"\\ud834\\udd1e\"]"), {0xD834, 0xDD1E}},
        {TEXT("[\"\\uD800\"]"), {0xD800}},
        {TEXT("[\"\\uDC00\\uD800x\"]"), {0xDC00, 0xD800, 'x'}},
        // Characters above U+001F pass unescaped, whatever they are.
        {TEXT("[\"\x7f\u2028\U0001F600\"]"), {0x7F, 0x2028, 0xD83D, 0xDE00}},
        {TEXT("[\"long run before an escape \\n\"]"),
         {'l', 'o', 'n', 'g', ' ', 'r', 'u', 'n', ' ', 'b', 'e', 'f', 'o', 'r',
          'e', ' ', 'a', 'n', ' ', 'e', 's', 'c', 'a', 'p', 'e', ' ', '\n'}},
    };
    for (const FStringCase& Case : Cases)
    {
        SCOPED_TRACE(FTCHARToUTF8(Case.Json).Get());
        const TSharedPtr<FJsonValue> Value = ParseSingleElement(Case.Json);
        ASSERT_TRUE(Value.IsValid());
        const FString Decoded = Value->AsString();
        // Must be fatal, because the loop below indexes Expected by the decoded length.
        ASSERT_EQ(Decoded.Len(), Case.Expected.Num());
        for (int32 Index = 0; Index < Decoded.Len(); ++Index)
        {
            // The casts make a failure print the units as numbers, which stay legible for control
            // characters and lone surrogates.
            EXPECT_EQ(static_cast<int32>(Decoded[Index]), static_cast<int32>(Case.Expected[Index]))
                << "at " << Index;
        }
    }
}

// Strings are scanned several characters at a time: an escape, a closing quote or a control
// character must be found at every offset of two steps and a tail, between neighbours that differ
// from it by one bit, sit in the upper byte of a unit, or read as negative in a signed lane.
TEST(JsonReaderTest, FindsEveryStringStopAtEveryOffset)
{
    SKIP_IF_ENGINE_FAITHFUL();
    // The stops are the quote 0x22, the backslash 0x5C and the units below 0x20. '#' is 0x23 and
    // 0x5D is the backslash plus one, each a single bit away. 0x225C and 0x2200 hold the bytes of
    // stops without being stops, 0x20 is the lowest unit allowed unescaped, and units from 0x8000
    // up are negative as signed 16-bit numbers.
    const TCHAR Fillers[] = {'a',    '#',  '!',  0x5D,   0x225C, 0x2200,
                             0xFF20, 0x7F, 0x20, 0x8000, 0xFFFF};
    for (const TCHAR Filler : Fillers)
    {
        for (int32 Before = 0; Before < 20; ++Before)
        {
            SCOPED_TRACE(testing::Message()
                         << "filler " << static_cast<int32>(Filler) << ", " << Before << " before");
            FString Run;
            for (int32 Index = 0; Index < Before; ++Index)
            {
                Run.AppendChar(Filler);
            }
            // The second run also moves the closing quote away from the escape. With 3 fillers the
            // backslash is at index 5 of the text and the closing quote at index 10, so one text
            // tries two different offsets.
            const TSharedPtr<FJsonValue> Escaped =
                ParseSingleElement(TEXT("[\"") + Run + TEXT("\\n") + Run + TEXT("\"]"));
            ASSERT_TRUE(Escaped.IsValid());
            EXPECT_TRUE(Escaped->AsString().Equals(Run + TEXT("\n") + Run));
            // The null result is the expected one here: the closing quote after the run must end
            // the first string, which leaves two elements, and ParseSingleElement refuses that
            // count.
            const TSharedPtr<FJsonValue> Plain =
                ParseSingleElement(TEXT("[\"") + Run + TEXT("\", \"x\"]"));
            EXPECT_FALSE(Plain.IsValid()) << "two elements read as one";
            FString Control = TEXT("[\"") + Run;
            // 0x1F is the highest character that must be escaped, just below the blank 0x20, which
            // is one of the fillers and must pass.
            Control.AppendChar(0x1F);
            Control += Run + TEXT("\"]");
            EJsonParseError Error = EJsonParseError::None;
            EXPECT_FALSE(ReadsCompletely(Control, &Error));
            EXPECT_EQ(Error, EJsonParseError::UnescapedControlCharacter);
        }
    }
}

// White space is skipped several characters at a time after the first: runs of every length and
// mix end exactly at the next token.
TEST(JsonReaderTest, SkipsWhiteSpaceRunsOfEveryLength)
{
    const TCHAR Blanks[] = {' ', '\t', '\n', '\r'};
    for (int32 Length = 0; Length < 20; ++Length)
    {
        FString Run;
        for (int32 Index = 0; Index < Length; ++Index)
        {
            // A step of 7 goes backwards through the four blanks, and Length shifts the start. For
            // Length 5 the indices are 1, 0, 3, 2, 1: tab, blank, carriage return, line feed, tab.
            Run.AppendChar(Blanks[(Index * 7 + Length) % 4]);
        }
        SCOPED_TRACE(Length);
        // The same run stands before the number, between the number and the bracket, and after the
        // root, so all three places where white space is skipped meet each length.
        const TSharedPtr<FJsonValue> Value =
            ParseSingleElement(TEXT("[") + Run + TEXT("-12") + Run + TEXT("]") + Run);
        ASSERT_TRUE(Value.IsValid());
        EXPECT_EQ(Value->AsNumber(), -12.0);
        EJsonParseError Error = EJsonParseError::None;
        // The vertical tab is 0x0B, between the line feed 0x0A and the carriage return 0x0D, so a
        // test for a range of characters instead of the four exact ones would wrongly skip it.
        EXPECT_FALSE(ReadsCompletely(TEXT("[1,") + Run + TEXT("\v2]"), &Error))
            << "a vertical tab is not white space";
    }
}

struct FNumberCase
{
    const char* Json;
    // Infinity stands for a number too large for a double, and a zero with the number's sign for
    // one too small.
    double Expected;
};

TEST(JsonReaderTest, ConvertsNumbersCorrectlyRoundedAndOutOfRangeToInfinityOrZero)
{
    const double Infinity = std::numeric_limits<double>::infinity();
    // Doubles near 2^53 are 2 apart, so 9007199254740993 is a tie between ...992 and ...994 and
    // goes to the even mantissa, ...992. 2.4703282292062327e-324 is just under half the smallest
    // subnormal and becomes zero, and 1.7976931348623159e308 is past the point where rounding
    // still gives the largest double. In the 1e-301 case the exponent -330 alone is out of range
    // but the 29 zeros bring the value back, so range can be judged only from digits and exponent
    // together. The longest exponents do not fit a 32-bit integer.
    const FNumberCase Cases[] = {
        {"[0]", 0.0},
        {"[-0]", -0.0},
        {"[-0.0e5]", -0.0},
        {"[0.1]", 0.1},
        {"[1E2]", 100.0},
        {"[1e+2]", 100.0},
        {"[25e-1]", 2.5},
        {"[9007199254740993]", 9007199254740992.0},           // halfway: to even
        {"[9007199254740995]", 9007199254740996.0},           // halfway: to even, upwards
        {"[9007199254740993.000000001]", 9007199254740994.0}, // just past halfway
        {"[90071992547409930e-1]", 9007199254740992.0},
        {"[-65.613616999999977]", -65.613616999999977},
        {"[0.30000000000000004]", 0.30000000000000004},
        {"[0.0000000000000000000000000012345678901234567]", 1.2345678901234567e-27},
        {"[9999999999999999999e27]", 9.999999999999999999e45},
        {"[18446744073709551615]", 18446744073709551615.0},
        {"[123456789012345678901234567890]", 1.2345678901234568e29},
        {"[0.000000000000000000000000000001]", 1e-30},
        {"[1.7976931348623157e308]", 1.7976931348623157e308},
        {"[2.2250738585072011e-308]", 2.2250738585072011e-308},
        {"[5e-324]", 5e-324},
        {"[1e400]", Infinity},
        {"[-1e400]", -Infinity},
        {"[1.7976931348623159e308]", Infinity},
        {"[1e-400]", 0.0},
        {"[-1e-400]", -0.0},
        {"[2.4703282292062327e-324]", 0.0},
        {"[100000000000000000000000000000e-330]", 1e-301},
        {"[0.0001e99999999999999999999]", Infinity},
        {"[123e-99999999999999999999]", 0.0},
    };
    for (const FNumberCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Json);
        const TSharedPtr<FJsonValue> Value = ParseSingleElement(JsonTest::FromUtf8(Case.Json));
        ASSERT_TRUE(Value.IsValid());
        // A number out of range is still accepted as a number and is not a fault.
        ASSERT_EQ(Value->Type, EJson::Number);
        EXPECT_EQ(Value->AsNumber(), Case.Expected);
        // Checked apart from the value because -0.0 == 0.0 holds, so the line above cannot see a
        // lost sign.
        EXPECT_EQ(std::signbit(Value->AsNumber()), std::signbit(Case.Expected));
    }
}

// Digits are gathered several at a time: runs of every length end exactly at the first character
// that is not a digit, including the digits' neighbours and characters whose low byte is a digit.
TEST(JsonReaderTest, DigitRunsOfEveryLengthEndAtTheFirstNonDigit)
{
    // '/' is 0x2F and ':' is 0x3A, directly below '0' and above '9'. The others have a low byte
    // between 0x30 and 0x39, so a scan that dropped the upper byte would take them for digits. In
    // 0x3939 both bytes look like '9'.
    const TCHAR Stops[] = {'/', ':', 0x0130, 0x8030, 0xFF35, 0x3939};
    for (int32 Length = 1; Length <= 20; ++Length)
    {
        std::string Digits;
        for (int32 Index = 0; Index < Length; ++Index)
        {
            // Gives only 1 to 9, so the integer form has no leading zero, which the reader would
            // refuse. For Length 3 the digits are 4, 2, 9.
            Digits += static_cast<char>('1' + (Index * 7 + Length) % 9);
        }
        // The same digits are read once as the integer part and once as the fraction after "0.".
        for (const bool bFraction : {false, true})
        {
            const std::string Number = bFraction ? "0." + Digits : Digits;
            const double Expected = std::strtod(Number.c_str(), nullptr);
            for (const TCHAR Stop : Stops)
            {
                SCOPED_TRACE(testing::Message() << Number << " then " << static_cast<int32>(Stop));
                FString Text = JsonTest::FromUtf8("[" + Number);
                Text.AppendChar(Stop);
                // The blanks leave text after the stop, so a step that takes several characters at
                // once is possible near the end of the digits and has to notice the stop itself.
                Text += TEXT("          ]");
                const TSharedRef<TJsonReader<TCHAR>> Reader = FJsonStringReader::Create(Text);
                EJsonNotation Notation;
                ASSERT_TRUE(Reader->ReadNext(Notation));
                // The first call gives the array's start and the second the number. The number
                // must come out whole before the bad character after it is refused.
                ASSERT_TRUE(Reader->ReadNext(Notation));
                ASSERT_EQ(Notation, EJsonNotation::Number);
                EXPECT_EQ(Reader->GetValueAsNumber(), Expected);
                EXPECT_FALSE(Reader->ReadNext(Notation));
                // The bracket is column 1 and the number fills columns 2 to its size plus 1, so
                // the stop comes next. For "429" it is at column 5.
                EXPECT_EQ(Reader->GetCharacterNumber(), static_cast<int32>(Number.size()) + 2);
            }
        }
    }
}

// Random numbers of every shape against the C library's conversion (correctly rounded in glibc),
// so that the exact fast path and the general path are both held to the same result.
TEST(JsonReaderTest, NumbersAgreeWithAnIndependentConversion)
{
    // The seed is fixed, so a failing number turns up again on the next run.
    std::mt19937_64 Random(20240611);
    const auto Digits = [&Random](int32 Count, bool bNoLeadingZero)
    {
        std::string Text;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The integer part must not start with 0 when it has more digits, as JSON forbids it.
            // Fractions pass false and may start with zeros.
            const int32 Low = Index == 0 && bNoLeadingZero ? 1 : 0;
            Text += static_cast<char>('0' + std::uniform_int_distribution<int32>(Low, 9)(Random));
        }
        return Text;
    };
    for (int32 Round = 0; Round < 20000; ++Round)
    {
        std::string Number = Random() % 2 ? "-" : "";
        const int32 IntegerDigits = static_cast<int32>(Random() % 22) + 1;
        // About one number in eight has a lone 0 before the point, the others 1 to 22 digits. That
        // goes past the 17 digits that tell any two doubles apart.
        Number += Random() % 8 == 0 ? std::string("0") : Digits(IntegerDigits, true);
        if (Random() % 2)
        {
            Number += "." + Digits(static_cast<int32>(Random() % 22) + 1, false);
        }
        if (Random() % 2)
        {
            Number += (Random() % 2 ? "e" : "E");
            // Exponents run from -350 to 349, so some numbers overflow to infinity and some
            // underflow to zero. The reader must agree with strtod there as well.
            Number += std::to_string(static_cast<int32>(Random() % 700) - 350);
        }
        // Ends the test at the first mismatch. A plain call would go on, since the helper's
        // assertions return from the helper alone.
        ASSERT_NO_FATAL_FAILURE(ExpectReadAsStrtodReads(Number));
    }
}

// Mantissas of 15 to 19 digits with exponents around the exact range of the extended fast path,
// and numbers a hair above, at and below halfway between two doubles.
TEST(JsonReaderTest, LongMantissasAgreeWithAnIndependentConversion)
{
    std::mt19937_64 Random(20261220);
    // Called without a wrapper for fatal failures, so a mismatch is reported and the remaining
    // numbers are still tried.
    const auto Check = ExpectReadAsStrtodReads;
    for (int32 Round = 0; Round < 50000; ++Round)
    {
        const int32 DigitCount = 15 + static_cast<int32>(Random() % 5);
        std::string Digits = std::to_string(Random() % 9 + 1);
        while (static_cast<int32>(Digits.size()) < DigitCount)
        {
            Digits += static_cast<char>('0' + Random() % 10);
        }
        // The number of digits before the point, from 1 to all of them. When it is all of them no
        // point is written, because JSON refuses one without digits after it.
        const int32 Point = static_cast<int32>(Random() % DigitCount) + 1;
        std::string Number = Digits.substr(0, Point);
        if (Point < DigitCount)
        {
            Number += "." + Digits.substr(Point);
        }
        Number += "e" + std::to_string(static_cast<int32>(Random() % 61) - 30);
        Check(Number);
    }
    // From 2^53 up the halfway points between doubles are integers: each point, its neighbours,
    // and a hair above it.
    for (int32 Round = 0; Round < 2000; ++Round)
    {
        // A full 53-bit mantissa, from 2^52 up to 2^53 - 1.
        const uint64 Mantissa = (uint64(1) << 52) + Random() % (uint64(1) << 52);
        const int32 Shift = 1 + static_cast<int32>(Random() % 11);
        // The double is Mantissa * 2^Shift and the next one is 2^Shift above it, so the middle is
        // (2 * Mantissa + 1) * 2^(Shift - 1). For Mantissa 2^52 and Shift 1 that is
        // 9007199254740993. The factor is below 2^54 and is shifted by at most 10, so the result
        // fits in 64 bits.
        const uint64 Halfway = (2 * Mantissa + 1) << (Shift - 1);
        for (const uint64 Point : {Halfway - 1, Halfway, Halfway + 1})
        {
            Check(std::to_string(Point));
        }
        // The last digit of the fraction alone breaks the tie upwards. For 9007199254740993 the
        // result must be ...994 and not the even ...992, so a conversion that silently dropped
        // late digits would fail.
        Check(std::to_string(Halfway) + ".0000000000000000001");
    }
}

// The limit itself is allowed: a text nested exactly JsonMaxNestingDepth deep is read to its end,
// and the bracket that opens one level more is the fault.
TEST(JsonReaderTest, AcceptsTheMaximumDepthAndRefusesOneMore)
{
    SKIP_IF_ENGINE_FAITHFUL();
    EXPECT_TRUE(ReadsCompletely(JsonTest::NestedArrays(JsonMaxNestingDepth)));

    const TSharedRef<TJsonReader<TCHAR>> Reader =
        FJsonStringReader::Create(JsonTest::NestedArrays(JsonMaxNestingDepth + 1));
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
    }
    EXPECT_EQ(Reader->GetErrorKind(), EJsonParseError::TooDeep);
    // Each opening bracket takes one column, so the fault is at the first bracket past the limit
    // and not at the end of the text.
    EXPECT_EQ(Reader->GetCharacterNumber(), JsonMaxNestingDepth + 1);

    // Objects count alike.
    FString Objects;
    // With <= this opens one object more than the limit. None is closed, so the depth must be
    // refused at the last brace, before the reader can reach the early end of the text.
    for (int32 Level = 0; Level <= JsonMaxNestingDepth; ++Level)
    {
        Objects += TEXT("{\"a\":");
    }
    EJsonParseError Error;
    EXPECT_FALSE(ReadsCompletely(Objects, &Error));
    EXPECT_EQ(Error, EJsonParseError::TooDeep);
}

// ---------------------------------------------------------------------------------------------
// Public conformance suites

/// A file's text decoded as a text file is: a UTF-8 or UTF-16 byte order mark decides, else
/// UTF-8; invalid sequences become U+FFFD.
FString DecodeTextFile(const std::filesystem::path& Path)
{
    const std::string Bytes = TesselTest::ReadFileBytes(Path);
    // Unsigned bytes are needed for the comparisons below: where char is signed, a byte of 0xEF
    // would be negative and would not equal 0xEF.
    const auto* Data = reinterpret_cast<const uint8*>(Bytes.data());
    const int32 Size = static_cast<int32>(Bytes.size());
    FString Text;
    // The mark is left out of the text because the reader does not count U+FEFF as white space and
    // would refuse the root after it.
    if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF)
    {
        StringConv::AppendUTF8(Text, Bytes.data() + 3, Size - 3);
    }
    else if (Size >= 2 &&
             ((Data[0] == 0xFF && Data[1] == 0xFE) || (Data[0] == 0xFE && Data[1] == 0xFF)))
    {
        // The last argument is true for the mark FE FF, which means the high byte of each unit
        // comes first. The size is in bytes, without the two of the mark.
        StringConv::AppendUTF16(Text, Data + 2, Size - 2, Data[0] == 0xFE);
    }
    else
    {
        StringConv::AppendUTF8(Text, Bytes.data(), Size);
    }
    return Text;
}

/// Whether the text is accepted, checked to be the same through the reader's events and through
/// the document builder (root array or root object).
bool IsAccepted(const FString& Text)
{
    const bool bRead = ReadsCompletely(Text);
    TArray<TSharedPtr<FJsonValue>> Array;
    TSharedPtr<FJsonObject> Object;
    // Each attempt gets a reader of its own, since reading uses one up. The object form is tried
    // only when the array form returns false, so an accepted text needs one success and a refused
    // text must fail both.
    const bool bBuilt = FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Array) ||
                        FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Object);
    EXPECT_EQ(bRead, bBuilt);
    return bRead;
}

// Gives the distinct lines that are not empty. A file that cannot be opened gives an empty set,
// not an error, so the caller has to check for that.
std::set<std::string> ReadLines(const std::filesystem::path& Path)
{
    std::set<std::string> Lines;
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line);)
    {
        if (!Line.empty())
        {
            Lines.insert(Line);
        }
    }
    return Lines;
}

// The start of a file's name says what must happen: y_ is accepted, n_ is refused, and i_ may go
// either way. The test is skipped when the suite's folder gives no files.
TEST(JsonReaderTest, ConformanceSuiteParsingFiles)
{
    SKIP_IF_ENGINE_FAITHFUL();
    const std::vector<std::filesystem::path> Files =
        JsonTest::SharedJsonFiles("conformance/JSONTestSuite/test_parsing");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared conformance suite is not there";
    }
    // Names of y_ files that this reader is expected to refuse, because it takes only an array or
    // an object as the root.
    const std::set<std::string> ScalarRoots =
        ReadLines(TesselTest::SharedDir() / "conformance" / "JSONTestSuite" / "scalar_roots.txt");
    // Without the list those files would each fail below with no hint of the cause, so its absence
    // stops the test here.
    ASSERT_FALSE(ScalarRoots.empty());
    std::set<char> PrefixesSeen;
    for (const std::filesystem::path& File : Files)
    {
        const std::string Name = File.filename().string();
        SCOPED_TRACE(Name);
        const bool bAccepted = IsAccepted(DecodeTextFile(File));
        PrefixesSeen.insert(Name[0]);
        if (Name.starts_with("y_"))
        {
            EXPECT_EQ(bAccepted, !ScalarRoots.contains(Name));
        }
        else if (Name.starts_with("n_"))
        {
            EXPECT_FALSE(bAccepted);
        }
        else
        {
            ASSERT_TRUE(Name.starts_with("i_")); // either outcome, as long as nothing breaks
        }
    }
    // Shows that files of all three groups were read, so a suite that is only partly there does
    // not pass unnoticed.
    EXPECT_EQ(PrefixesSeen, (std::set<char>{'i', 'n', 'y'}));
}

TEST(JsonReaderTest, ConformanceCheckerFiles)
{
    SKIP_IF_ENGINE_FAITHFUL();
    const std::vector<std::filesystem::path> Files =
        JsonTest::SharedJsonFiles("conformance/jsonchecker");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared checker suite is not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        const std::string Name = File.filename().string();
        SCOPED_TRACE(Name);
        const bool bAccepted = IsAccepted(DecodeTextFile(File));
        // Any file whose name does not start with "pass" must be refused, apart from the one named
        // below.
        if (Name.starts_with("pass"))
        {
            EXPECT_TRUE(bAccepted);
        }
        else if (Name == "fail18_EXCLUDE.json")
        {
            EXPECT_TRUE(bAccepted); // 20 levels deep, well within the nesting limit
        }
        else
        {
            EXPECT_FALSE(bAccepted);
        }
    }
}
} // namespace

// A field name is the same through its view and its FString, escaped or not, and is empty inside
// an array; moving it out leaves the reader's own copy empty.
TEST(JsonReaderTest, FieldNameViewMatchesItsString)
{
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(
        FString(TEXT(R"({"plain": [7], "e\u0041\n": 1, "last": 2})")));
    struct FStep
    {
        EJsonNotation Notation;
        // Null where the name is not compared, as at the array's end. An empty text instead
        // demands an empty name.
        const TCHAR* Identifier;
    };
    const FStep Steps[] = {{EJsonNotation::ArrayStart, TEXT("plain")},
                           {EJsonNotation::Number, TEXT("")},
                           {EJsonNotation::ArrayEnd, nullptr},
                           {EJsonNotation::Number, TEXT("eA\n")}};
    EJsonNotation Notation;
    // Takes the root object's start, which has no entry in Steps, so that the first step meets the
    // field "plain".
    ASSERT_TRUE(Reader->ReadNext(Notation));
    for (const FStep& Step : Steps)
    {
        SCOPED_TRACE(static_cast<int32>(Step.Notation));
        ASSERT_TRUE(Reader->ReadNext(Notation));
        ASSERT_EQ(Notation, Step.Notation);
        if (Step.Identifier)
        {
            // The view is a pointer with a length, so the string is built from both and the
            // characters are not assumed to end in a NUL.
            const FString View(Reader->GetIdentifierLength(), Reader->GetIdentifierChars());
            EXPECT_TRUE(View.Equals(Step.Identifier, ESearchCase::CaseSensitive));
            EXPECT_TRUE(
                Reader->GetIdentifier().Equals(Step.Identifier, ESearchCase::CaseSensitive));
        }
    }
    // The field "last" is read outside the loop because moving its name out changes what the
    // reader returns afterwards.
    ASSERT_TRUE(Reader->ReadNext(Notation));
    EXPECT_TRUE(Reader->MoveIdentifier().Equals(TEXT("last"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(Reader->GetIdentifier().IsEmpty());
    // Moving a second time gives an empty name again, and not the one already taken.
    EXPECT_TRUE(Reader->MoveIdentifier().IsEmpty());
}
