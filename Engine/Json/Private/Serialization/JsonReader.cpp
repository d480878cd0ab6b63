// The reader's state machine. Each ReadNext skips white space, reads one token (a field name and
// its value count as one) and returns its event; the open containers are a fixed array of flags.

#include "Serialization/JsonReader.h"

#include "JsonNumbers.h"
#include "JsonStringScan.h"
#include "Serialization/Archive.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
using JsonStringScan::FindStringStop;
#if defined(__SSE2__)
using JsonStringScan::LoadEight;
#endif

FORCEINLINE bool IsJsonWhitespace(TCHAR Char)
{
    return Char <= ' ' && (Char == ' ' || Char == '\n' || Char == '\r' || Char == '\t');
}

#if defined(__SSE2__)
/// Bit 2i set where lane i of Chars is not JSON white space.
FORCEINLINE uint32 NonWhitespaceMask(__m128i Chars)
{
    const __m128i Blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(Chars, _mm_set1_epi16(' ')),
                                                    _mm_cmpeq_epi16(Chars, _mm_set1_epi16('\t'))),
                                       _mm_or_si128(_mm_cmpeq_epi16(Chars, _mm_set1_epi16('\n')),
                                                    _mm_cmpeq_epi16(Chars, _mm_set1_epi16('\r'))));
    return ~static_cast<uint32>(_mm_movemask_epi8(Blank)) & 0xFFFFu;
}
#endif

/// The first character in [Scan, End) that is not white space, or End. Runs of white space are
/// line breaks and indentation, so after the first blank they are skipped eight at a time.
FORCEINLINE const TCHAR* SkipBlanks(const TCHAR* Scan, const TCHAR* End)
{
    if (Scan == End || !IsJsonWhitespace(*Scan))
    {
        return Scan;
    }
#if defined(__SSE2__)
    for (++Scan; End - Scan >= 8; Scan += 8)
    {
        if (const uint32 Mask = NonWhitespaceMask(LoadEight(Scan)))
        {
            return Scan + (std::countr_zero(Mask) >> 1);
        }
    }
#endif
    while (Scan < End && IsJsonWhitespace(*Scan))
    {
        ++Scan;
    }
    return Scan;
}

/// Line feeds in [Scan, End), eight units at a time where the processor has 128-bit vectors.
int32 CountLineFeeds(const TCHAR* Scan, const TCHAR* End)
{
    int32 Count = 0;
#if defined(__SSE2__)
    const __m128i LineFeed = _mm_set1_epi16('\n');
    while (End - Scan >= 8)
    {
        // Each lane counts down by one per line feed; a block stays within a lane's range.
        __m128i Lanes = _mm_setzero_si128();
        for (int32 Step = 0; Step < 4096 && End - Scan >= 8; ++Step, Scan += 8)
        {
            Lanes = _mm_add_epi16(Lanes, _mm_cmpeq_epi16(LoadEight(Scan), LineFeed));
        }
        const __m128i Sums = _mm_madd_epi16(Lanes, _mm_set1_epi16(-1));
        alignas(16) int32 Parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(Parts), Sums);
        Count += Parts[0] + Parts[1] + Parts[2] + Parts[3];
    }
#endif
    for (; Scan < End; ++Scan)
    {
        Count += *Scan == '\n';
    }
    return Count;
}

/// Just past the last line feed in [Begin, Stop), or Begin: minified text has long lines.
const TCHAR* LineStart(const TCHAR* Begin, const TCHAR* Stop)
{
#if defined(__SSE2__)
    const __m128i LineFeed = _mm_set1_epi16('\n');
    for (; Stop - Begin >= 8; Stop -= 8)
    {
        const uint32 Mask =
            static_cast<uint32>(_mm_movemask_epi8(_mm_cmpeq_epi16(LoadEight(Stop - 8), LineFeed)));
        if (Mask != 0)
        {
            return Stop - 8 + ((31 - std::countl_zero(Mask)) >> 1) + 1;
        }
    }
#endif
    while (Stop > Begin && Stop[-1] != '\n')
    {
        --Stop;
    }
    return Stop;
}

/// Value of each ASCII hexadecimal digit, -1 for every other ASCII character.
constexpr std::array<int8, 128> HexDigitValues = []
{
    std::array<int8, 128> Values{};
    for (int32 Char = 0; Char < 128; ++Char)
    {
        Values[Char] = Char >= '0' && Char <= '9'   ? static_cast<int8>(Char - '0')
                       : Char >= 'a' && Char <= 'f' ? static_cast<int8>(Char - 'a' + 10)
                       : Char >= 'A' && Char <= 'F' ? static_cast<int8>(Char - 'A' + 10)
                                                    : int8(-1);
    }
    return Values;
}();

int32 HexDigitValue(TCHAR Char)
{
    return Char < 128 ? HexDigitValues[Char] : -1;
}

/// The character each one-letter escape stands for ('u' is not one), 0 for every other letter.
constexpr std::array<TCHAR, 128> ShortEscapes = []
{
    std::array<TCHAR, 128> Units{};
    Units['"'] = '"';
    Units['\\'] = '\\';
    Units['/'] = '/';
    Units['b'] = '\b';
    Units['f'] = '\f';
    Units['n'] = '\n';
    Units['r'] = '\r';
    Units['t'] = '\t';
    return Units;
}();

/// The FString of the current name or string, made on the first request for it.
const FString& MadeWhenAsked(FString& Made, bool& bMade, const TCHAR* Chars, int32 Length)
{
    if (!bMade)
    {
        Made = FString(Length, Chars);
        bMade = true;
    }
    return Made;
}

#if TESSEL_ENGINE_FAITHFUL
// The engine's wording where it is known; the line and column follow.
const TCHAR* Describe(EJsonParseError Kind)
{
    switch (Kind)
    {
        case EJsonParseError::UnexpectedEndOfText:
            return TEXT("Unexpected end of text.");
        case EJsonParseError::RootNotContainer:
        case EJsonParseError::ExpectedValue:
            return TEXT("Invalid Json Token.");
        case EJsonParseError::ExpectedFieldName:
            return TEXT("Expected a field name in quotes.");
        case EJsonParseError::ExpectedColon:
            return TEXT("Expected ':' after the field name.");
        case EJsonParseError::ExpectedCommaOrObjectEnd:
        case EJsonParseError::ExpectedCommaOrArrayEnd:
            return TEXT("Expected ',' or the end of the container.");
        case EJsonParseError::InvalidNumber:
            return TEXT("Invalid number.");
        case EJsonParseError::InvalidEscape:
            return TEXT("Bad Json escaped char.");
        case EJsonParseError::CharactersAfterRoot:
            return TEXT("Unexpected additional input found.");
        case EJsonParseError::UnescapedControlCharacter:
        case EJsonParseError::TooDeep:
        case EJsonParseError::None:
            break;
    }
    return TEXT("");
}

/// Literals match without regard to case, as the engine reads them.
FORCEINLINE TCHAR LiteralFold(TCHAR Char)
{
    return Char >= 'A' && Char <= 'Z' ? static_cast<TCHAR>(Char + ('a' - 'A')) : Char;
}

/// The engine ends a container at either closer, whatever the container.
FORCEINLINE bool IsCloser(TCHAR Char, bool)
{
    return Char == ']' || Char == '}';
}

/// Whether the unit continues a number or a literal word.
bool ContinuesWord(TCHAR Char)
{
    return (Char >= '0' && Char <= '9') || (LiteralFold(Char) >= 'a' && LiteralFold(Char) <= 'z') ||
           Char == '-' || Char == '+' || Char == '.';
}
#else
FORCEINLINE TCHAR LiteralFold(TCHAR Char)
{
    return Char;
}

FORCEINLINE bool IsCloser(TCHAR Char, bool bArray)
{
    return Char == (bArray ? ']' : '}');
}

const TCHAR* Describe(EJsonParseError Kind)
{
    switch (Kind)
    {
        case EJsonParseError::UnexpectedEndOfText:
            return TEXT("Unexpected end of text");
        case EJsonParseError::RootNotContainer:
            return TEXT("The root must be an object or an array");
        case EJsonParseError::ExpectedValue:
            return TEXT("Expected a value");
        case EJsonParseError::ExpectedFieldName:
            return TEXT("Expected a field name in quotes");
        case EJsonParseError::ExpectedColon:
            return TEXT("Expected ':' after the field name");
        case EJsonParseError::ExpectedCommaOrObjectEnd:
            return TEXT("Expected ',' or '}'");
        case EJsonParseError::ExpectedCommaOrArrayEnd:
            return TEXT("Expected ',' or ']'");
        case EJsonParseError::InvalidNumber:
            return TEXT("Invalid number");
        case EJsonParseError::InvalidEscape:
            return TEXT("Invalid escape sequence");
        case EJsonParseError::UnescapedControlCharacter:
            return TEXT("Control character in a string");
        case EJsonParseError::CharactersAfterRoot:
            return TEXT("Unexpected text after the root");
        case EJsonParseError::TooDeep:
            return TEXT("Nesting too deep");
        case EJsonParseError::None:
            break;
    }
    return TEXT("");
}
#endif
} // namespace

TSharedRef<TJsonReader<TCHAR>> TJsonReader<TCHAR>::Create(const FString& JsonString)
{
    return MakeShared<TJsonReader>(FString(JsonString));
}

TSharedRef<TJsonReader<TCHAR>> TJsonReader<TCHAR>::Create(FString&& JsonString)
{
    return MakeShared<TJsonReader>(MoveTemp(JsonString));
}

TSharedRef<TJsonReader<TCHAR>> TJsonReader<TCHAR>::Create(FArchive* const Stream)
{
    // Large enough that refilling costs nothing beside the scan, small enough to stay in cache.
    return MakeShared<TJsonReader>(Stream, 1 << 16);
}

#if STANDIN_EXTRAS
TSharedRef<TJsonReader<TCHAR>> TJsonReader<TCHAR>::Create(FArchive* const Stream,
                                                          int32 WindowLength)
{
    return MakeShared<TJsonReader>(Stream, WindowLength);
}
#endif

TJsonReader<TCHAR>::TJsonReader(FString&& JsonString)
    : Text(MoveTemp(JsonString)), Begin(*Text), Cursor(Begin), End(Begin + Text.Len())
{
}

TJsonReader<TCHAR>::TJsonReader(FArchive* InStream, int32 WindowLength)
    : Begin(nullptr),
      Cursor(nullptr),
      End(nullptr),
      Stream(InStream),
      InitialWindowLength(std::max(WindowLength, 1))
{
}

int32 TJsonReader<TCHAR>::GetLineNumber() const
{
    return DroppedLines + 1 + CountLineFeeds(Begin, Cursor);
}

int32 TJsonReader<TCHAR>::GetCharacterNumber() const
{
    const TCHAR* const Start = LineStart(Begin, Cursor);
    const int32 Dropped = Start == Begin ? DroppedColumns : 0;
    return static_cast<int32>(Cursor - Start) + Dropped + 1;
}

bool TJsonReader<TCHAR>::Fail(EJsonParseError Kind, const TCHAR* Where)
{
    // The message is made once the fault is final (a streamed token may be read again).
    State = EState::Failed;
    ErrorKind = Kind;
    Cursor = Where;
    return false;
}

bool TJsonReader<TCHAR>::FailHere(EJsonParseError Kind)
{
    return Fail(Cursor == End ? EJsonParseError::UnexpectedEndOfText : Kind, Cursor);
}

FORCEINLINE void TJsonReader<TCHAR>::SkipWhitespace()
{
    Cursor = SkipBlanks(Cursor, End);
}

bool TJsonReader<TCHAR>::ReadNext(EJsonNotation& Notation)
{
    if (State == EState::Done || State == EState::Failed)
    {
        return false;
    }
    if (!(Stream ? ReadStreamedToken(Notation) : ReadToken(Notation)))
    {
        Notation = EJsonNotation::Error;
#if TESSEL_ENGINE_FAITHFUL
        const bool bEmptyText = Begin == End && DroppedLines == 0 && DroppedColumns == 0;
        ErrorMessage = FString::Printf(
            TEXT("%s Line: %u Ch: %u"), bEmptyText ? TEXT("Null Stream") : Describe(ErrorKind),
            static_cast<uint32>(GetLineNumber()), static_cast<uint32>(GetCharacterNumber()));
#else
        ErrorMessage = FString::Printf(TEXT("%s (line %d, column %d)"), Describe(ErrorKind),
                                       GetLineNumber(), GetCharacterNumber());
#endif
        return false;
    }
    return true;
}

bool TJsonReader<TCHAR>::ReadStreamedToken(EJsonNotation& Notation)
{
    // A token is settled unless its reading stopped at the end of the window: what follows there
    // may continue it (a number, a literal, white space) or supply what was missing. Every other
    // stop, success or fault, was decided by characters inside the window. Reading again from
    // the same place and state goes the same way up to where the window ended.
    for (;;)
    {
        const TCHAR* const TokenStart = Cursor;
        const EState StateBefore = State;
        const int32 DepthBefore = Depth;
        const TCHAR* const IdentifierBefore = IdentifierChars;
        const int32 IdentifierLengthBefore = IdentifierLength;
        const bool bIdentifierMadeBefore = bIdentifierMade;
        const bool bRead = ReadToken(Notation);
        if (Cursor != End || !HasMoreToRead())
        {
#if TESSEL_ENGINE_FAITHFUL
            // The engine asks the archive, not the text, whether anything follows the root.
            if (bRead && State == EState::Done && !Stream->AtEnd())
            {
                return Fail(EJsonParseError::CharactersAfterRoot, Cursor);
            }
#endif
            return bRead;
        }
        // A close after a field keeps that field's name; the first attempt may have cleared it.
        State = StateBefore;
        Depth = DepthBefore;
        IdentifierChars = IdentifierBefore;
        IdentifierLength = IdentifierLengthBefore;
        bIdentifierMade = bIdentifierMadeBefore;
        ErrorKind = EJsonParseError::None;
        Refill(TokenStart);
    }
}

bool TJsonReader<TCHAR>::HasMoreToRead()
{
#if TESSEL_ENGINE_FAITHFUL
    return !Stream->IsError() && !Stream->AtEnd();
#else
    return !Stream->IsError() &&
           Stream->TotalSize() / static_cast<int64>(sizeof(TCHAR)) > StreamUnits;
#endif
}

#if TESSEL_ENGINE_FAITHFUL
bool TJsonReader<TCHAR>::PullUnit(TCHAR& Unit)
{
    if (!HasMoreToRead())
    {
        return false;
    }
    Stream->Serialize(&Unit, sizeof(TCHAR));
    if (Stream->IsError())
    {
        return false;
    }
    ++StreamUnits;
    return true;
}

void TJsonReader<TCHAR>::PullLexeme()
{
    TCHAR Unit;
    if (!PullUnit(Unit))
    {
        return;
    }
    Window.Add(Unit);
    if (Unit == '"')
    {
        bool bEscaped = false;
        while (PullUnit(Unit))
        {
            Window.Add(Unit);
            if (Unit == '"' && !bEscaped)
            {
                return;
            }
            bEscaped = !bEscaped && Unit == '\\';
        }
        return;
    }
    if (!ContinuesWord(Unit))
    {
        return;
    }
    // A word ends at the first unit that cannot continue it; the engine reads that unit and steps
    // back over it, so an archive whose Seek does nothing loses it.
    while (PullUnit(Unit))
    {
        if (!ContinuesWord(Unit))
        {
            Stream->Seek(Stream->Tell() - static_cast<int64>(sizeof(TCHAR)));
            return;
        }
        Window.Add(Unit);
    }
}
#endif

void TJsonReader<TCHAR>::KeepOutsideWindow(const TCHAR*& Chars, int32 Length,
                                           TArray<TCHAR>& Decoded)
{
    if (Chars >= Begin && Chars < End)
    {
        Decoded.Reset();
        Decoded.Append(Chars, Length);
        Chars = Decoded.GetData();
    }
}

void TJsonReader<TCHAR>::Refill(const TCHAR* TokenStart)
{
    // Lines and columns keep counting the text that leaves the window.
    const TCHAR* const LastLineFeed = LineStart(Begin, TokenStart);
    if (LastLineFeed > Begin)
    {
        DroppedLines += CountLineFeeds(Begin, LastLineFeed);
        DroppedColumns = 0;
    }
    DroppedColumns += static_cast<int32>(TokenStart - LastLineFeed);

    // The last name and string stay valid until they are replaced, past the window's move.
    KeepOutsideWindow(IdentifierChars, IdentifierLength, DecodedName);
    KeepOutsideWindow(StringChars, StringLength, DecodedString);

    const int32 Kept = static_cast<int32>(End - TokenStart);
    if (Kept != 0)
    {
        FMemory::Memmove(Window.GetData(), TokenStart, Kept * sizeof(TCHAR));
    }
#if TESSEL_ENGINE_FAITHFUL
    // The window holds exactly the units read, one lexeme more each time.
    Window.SetNumUninitialized(Kept, false);
    PullLexeme();
    Begin = Window.GetData();
    Cursor = Begin;
    End = Begin + Window.Num();
#else
    const int64 Available = Stream->TotalSize() / static_cast<int64>(sizeof(TCHAR));
    if (Kept == Window.Num())
    {
        Window.SetNumUninitialized(std::max(Kept * 2, InitialWindowLength));
    }
    const int32 Added =
        static_cast<int32>(std::min<int64>(Window.Num() - Kept, Available - StreamUnits));
    TCHAR* const Data = Window.GetData();
    Stream->Serialize(Data + Kept, static_cast<int64>(Added) * sizeof(TCHAR));
    StreamUnits += Added;
    Begin = Data;
    Cursor = Data;
    // What a failed read left there is not text; the token is read again without it, and fails.
    End = Data + Kept + (Stream->IsError() ? 0 : Added);
#endif
}

bool TJsonReader<TCHAR>::ReadToken(EJsonNotation& Notation)
{
    SkipWhitespace();
    switch (State)
    {
        case EState::Root:
            if (Cursor < End && (*Cursor == '{' || *Cursor == '['))
            {
                return OpenContainer(Notation, *Cursor == '[');
            }
            return FailHere(EJsonParseError::RootNotContainer);
        case EState::FirstField:
            if (Cursor < End && IsCloser(*Cursor, false))
            {
                return CloseContainer(Notation);
            }
            return ReadField(Notation);
        case EState::FirstElement:
            if (Cursor < End && IsCloser(*Cursor, true))
            {
                return CloseContainer(Notation);
            }
            ClearIdentifier();
            return ReadValue(Notation);
        case EState::AfterValue:
            break;
        case EState::Done:
        case EState::Failed:
            checkNoEntry();
    }
    const bool bArray = InArray();
    if (Cursor < End && *Cursor == ',')
    {
        ++Cursor;
        SkipWhitespace();
        if (bArray)
        {
            // The engine takes a closer after an array's last comma as the array's end.
            if (TESSEL_ENGINE_FAITHFUL && Cursor < End && IsCloser(*Cursor, true))
            {
                return CloseContainer(Notation);
            }
            ClearIdentifier();
            return ReadValue(Notation);
        }
        return ReadField(Notation);
    }
    if (Cursor < End && IsCloser(*Cursor, bArray))
    {
        return CloseContainer(Notation);
    }
    return FailHere(bArray ? EJsonParseError::ExpectedCommaOrArrayEnd
                           : EJsonParseError::ExpectedCommaOrObjectEnd);
}

void TJsonReader<TCHAR>::ClearIdentifier()
{
    IdentifierLength = 0;
    bIdentifierMade = false;
}

const FString& TJsonReader<TCHAR>::GetIdentifier() const
{
    return MadeWhenAsked(Identifier, bIdentifierMade, IdentifierChars, IdentifierLength);
}

FString TJsonReader<TCHAR>::MoveIdentifier()
{
    GetIdentifier();
    return MoveTemp(Identifier);
}

const FString& TJsonReader<TCHAR>::GetValueAsString() const
{
    return MadeWhenAsked(StringValue, bStringValueMade, StringChars, StringLength);
}

FString TJsonReader<TCHAR>::MoveValueAsString()
{
    GetValueAsString();
    return MoveTemp(StringValue);
}

bool TJsonReader<TCHAR>::ReadField(EJsonNotation& Notation)
{
    if (Cursor == End || *Cursor != '"')
    {
        return FailHere(EJsonParseError::ExpectedFieldName);
    }
    if (!ReadString(IdentifierChars, IdentifierLength, DecodedName))
    {
        return false;
    }
    bIdentifierMade = false;
    SkipWhitespace();
    if (Cursor == End || *Cursor != ':')
    {
        return FailHere(EJsonParseError::ExpectedColon);
    }
    ++Cursor;
    SkipWhitespace();
    return ReadValue(Notation);
}

bool TJsonReader<TCHAR>::ReadValue(EJsonNotation& Notation)
{
    if (Cursor == End)
    {
        return FailHere(EJsonParseError::ExpectedValue);
    }
    bool bRead;
    switch (*Cursor)
    {
        case '{':
            return OpenContainer(Notation, false);
        case '[':
            return OpenContainer(Notation, true);
        case '"':
            Notation = EJsonNotation::String;
            bRead = ReadString(StringChars, StringLength, DecodedString);
            bStringValueMade = false;
            break;
        case 't':
#if TESSEL_ENGINE_FAITHFUL
        case 'T':
#endif
            Notation = EJsonNotation::Boolean;
            bBoolValue = true;
            bRead = ReadLiteral("true", 4);
            break;
        case 'f':
#if TESSEL_ENGINE_FAITHFUL
        case 'F':
#endif
            Notation = EJsonNotation::Boolean;
            bBoolValue = false;
            bRead = ReadLiteral("false", 5);
            break;
        case 'n':
#if TESSEL_ENGINE_FAITHFUL
        case 'N':
#endif
            Notation = EJsonNotation::Null;
            bRead = ReadLiteral("null", 4);
            break;
        default:
            Notation = EJsonNotation::Number;
            bRead = ReadNumber();
            break;
    }
    if (bRead)
    {
        State = EState::AfterValue;
    }
    return bRead;
}

bool TJsonReader<TCHAR>::ReadLiteral(const char* Word, int32 Length)
{
    const TCHAR* Start = Cursor;
    for (int32 Index = 0; Index < Length; ++Index)
    {
        if (Start + Index == End)
        {
            return Fail(EJsonParseError::UnexpectedEndOfText, End);
        }
        if (LiteralFold(Start[Index]) != static_cast<TCHAR>(Word[Index]))
        {
            return Fail(EJsonParseError::ExpectedValue, Start);
        }
    }
    Cursor = Start + Length;
    return true;
}

bool TJsonReader<TCHAR>::ReadNumber()
{
    if (*Cursor != '-' && (*Cursor < '0' || *Cursor > '9'))
    {
        return Fail(EJsonParseError::ExpectedValue, Cursor);
    }
    const JsonNumbers::FScanResult Scan = JsonNumbers::Scan(Cursor, End, NumberValue);
    if (!Scan.bValid)
    {
        return Fail(Scan.Stop == End ? EJsonParseError::UnexpectedEndOfText
                                     : EJsonParseError::InvalidNumber,
                    Scan.Stop);
    }
    Cursor = Scan.Stop;
    return true;
}

bool TJsonReader<TCHAR>::ReadString(const TCHAR*& OutChars, int32& OutLength,
                                    TArray<TCHAR>& Decoded)
{
    const TCHAR* const Start = ++Cursor; // past the opening quote
    // Most strings have no escape: their characters are those of the text.
    const TCHAR* Scan = FindStringStop(Start, End);
    if (Scan < End && *Scan == '"')
    {
        OutChars = Start;
        OutLength = static_cast<int32>(Scan - Start);
        Cursor = Scan + 1;
        return true;
    }

    Decoded.Reset();
    const TCHAR* Run = Start;
    for (;;)
    {
        if (Scan != Run)
        {
            Decoded.Append(Run, static_cast<int32>(Scan - Run));
        }
        if (Scan == End)
        {
            return Fail(EJsonParseError::UnexpectedEndOfText, End);
        }
        if (*Scan == '"')
        {
            break;
        }
        if (*Scan < 0x20)
        {
#if TESSEL_ENGINE_FAITHFUL
            // The engine keeps raw control characters as they are.
            Decoded.Add(*Scan);
            Run = ++Scan;
            Scan = FindStringStop(Scan, End);
            continue;
#else
            return Fail(EJsonParseError::UnescapedControlCharacter, Scan);
#endif
        }

        const TCHAR* const Escape = Scan;
        if (Escape + 1 == End)
        {
            return Fail(EJsonParseError::UnexpectedEndOfText, End);
        }
        TCHAR Unit;
        if (Escape[1] != 'u')
        {
            Unit = Escape[1] < 128 ? ShortEscapes[Escape[1]] : 0;
            if (Unit == 0)
            {
                return Fail(EJsonParseError::InvalidEscape, Escape);
            }
            Scan += 2;
        }
        else if (End - Escape >= 6 && (Escape[2] | Escape[3] | Escape[4] | Escape[5]) < 128)
        {
            // The four digits at once: a single test finds an invalid one.
            const int32 Digits[4] = {HexDigitValues[Escape[2]], HexDigitValues[Escape[3]],
                                     HexDigitValues[Escape[4]], HexDigitValues[Escape[5]]};
            if ((Digits[0] | Digits[1] | Digits[2] | Digits[3]) < 0)
            {
                return Fail(EJsonParseError::InvalidEscape, Escape);
            }
            const int32 Code = Digits[0] << 12 | Digits[1] << 8 | Digits[2] << 4 | Digits[3];
            Unit = static_cast<TCHAR>(Code);
            Scan += 6;
        }
        else
        {
            // Near the end of the text, or not ASCII: the first digit missing or wrong decides.
            const TCHAR* Digit = Escape + 2;
            while (Digit < End && HexDigitValue(*Digit) >= 0)
            {
                ++Digit;
            }
            return Fail(Digit == End ? EJsonParseError::UnexpectedEndOfText
                                     : EJsonParseError::InvalidEscape,
                        Digit == End ? End : Escape);
        }
        Decoded.Add(Unit);
        Run = Scan;
        Scan = FindStringStop(Scan, End);
    }
    OutChars = Decoded.GetData();
    OutLength = Decoded.Num();
    Cursor = Scan + 1;
    return true;
}

bool TJsonReader<TCHAR>::OpenContainer(EJsonNotation& Notation, bool bArray)
{
#if TESSEL_ENGINE_FAITHFUL
    if (Depth == bIsArrayAt.Num())
    {
        bIsArrayAt.Add(bArray);
    }
    bIsArrayAt[Depth++] = bArray;
#else
    if (Depth == JsonMaxNestingDepth)
    {
        return Fail(EJsonParseError::TooDeep, Cursor);
    }
    bIsArrayAt[Depth++] = bArray;
#endif
    ++Cursor;
    Notation = bArray ? EJsonNotation::ArrayStart : EJsonNotation::ObjectStart;
    State = bArray ? EState::FirstElement : EState::FirstField;
    return true;
}

bool TJsonReader<TCHAR>::CloseContainer(EJsonNotation& Notation)
{
    Notation = InArray() ? EJsonNotation::ArrayEnd : EJsonNotation::ObjectEnd;
    ++Cursor;
    if (--Depth > 0)
    {
        State = EState::AfterValue;
        return true;
    }
    // The document is complete only when nothing but white space follows the root.
    SkipWhitespace();
    if (Cursor != End)
    {
        return Fail(EJsonParseError::CharactersAfterRoot, Cursor);
    }
    State = EState::Done;
    return true;
}
