// TJsonReader: a strict, streaming reader of JSON text held in an FString or pulled from an
// archive a window at a time. Unlike a recursive
// descent parser it keeps the open containers on its own small stack, so no input can exhaust the
// machine stack, and it accepts exactly RFC 8259 text whose root is one object or one array.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Serialization/JsonTypes.h"
#include "Templates/SharedPointer.h"

class FArchive;

template <class CharType = TCHAR>
class TJsonReader;

/// Reads one document from its own copy of a text, as a stream of events: each ReadNext gives the
/// next event, and the Get... accessors describe it until the following ReadNext.
///
/// Accepted: one object or array in RFC 8259 syntax with only spaces, tabs, carriage returns and
/// line feeds around it, nested at most JsonMaxNestingDepth deep. Refused: a scalar root, anything
/// after the root, comments, trailing commas, unescaped characters below U+0020 in strings, and
/// numbers outside the grammar. Numbers are rounded correctly to double; magnitudes beyond its
/// range become +-infinity and magnitudes below its smallest subnormal +-0. A \u escape gives its
/// UTF-16 code unit, so an escaped surrogate pair forms its character and an unpaired surrogate is
/// kept as it is.
///
/// A fault stops the reader for good: ReadNext gives false with Notation = Error, and
/// GetErrorMessage says what was wrong and where ("... (line L, column C)"). Lines and columns
/// count from 1; a line ends at each line feed, and columns count UTF-16 code units.
///
/// Over an archive the reader holds only a window of the text: it reads TCHAR units as it needs
/// them, and every event, value and error is the one the same text held in an FString gives. The
/// archive's TotalSize (in bytes) is asked again each time the window runs out, so a stream that
/// decodes as it goes may report only what it has ready; the text ends when TotalSize reports
/// nothing beyond what was read, or when the archive fails. The archive must outlive the reader.
///
/// The engine-faithful build reads as the engine does instead: literals in any letter case, raw
/// control characters in strings, a closer after an array's last comma, either closer ending any
/// container, no depth limit, and the engine's messages ("... Line: L Ch: C"). Over an archive it
/// reads a unit at a time, asking AtEnd before each, and steps back over the unit after a number
/// or a literal with Seek(Tell() - sizeof(TCHAR)); the text ends at AtEnd or a failed read, and
/// the root must be followed by AtEnd.
template <>
class JSON_API TJsonReader<TCHAR>
{
public:
    static TSharedRef<TJsonReader> Create(const FString& JsonString);
    static TSharedRef<TJsonReader> Create(FString&& JsonString);
    static TSharedRef<TJsonReader> Create(FArchive* const Stream);
#if STANDIN_EXTRAS
    /// Reads the archive into a window of WindowLength units at first (it grows when one token
    /// fills it).
    static TSharedRef<TJsonReader> Create(FArchive* const Stream, int32 WindowLength);
#endif

    /// Use Create; public for MakeShared.
    explicit TJsonReader(FString&& JsonString);
    TJsonReader(FArchive* Stream, int32 WindowLength);
    TJsonReader(const TJsonReader&) = delete;
    TJsonReader& operator=(const TJsonReader&) = delete;

    /// Reads the next event. False at the end of the document (after the root's closing event)
    /// or on a fault (then Notation = Error).
    bool ReadNext(EJsonNotation& Notation);

    /// The field name of the current event inside an object; empty inside an array.
    const FString& GetIdentifier() const;
    /// The current String event's text.
    const FString& GetValueAsString() const;
    double GetValueAsNumber() const
    {
        return NumberValue;
    }
    bool GetValueAsBoolean() const
    {
        return bBoolValue;
    }

    /// Empty unless a fault was found.
    const FString& GetErrorMessage() const
    {
        return ErrorMessage;
    }

#if STANDIN_EXTRAS
    /// The current field name's characters without a copy (not terminated), valid until the
    /// next ReadNext.
    const TCHAR* GetIdentifierChars() const
    {
        return IdentifierChars;
    }
    int32 GetIdentifierLength() const
    {
        return IdentifierLength;
    }
    /// The current string's characters without a copy (not terminated), valid until the next
    /// ReadNext.
    const TCHAR* GetStringChars() const
    {
        return StringChars;
    }
    int32 GetStringLength() const
    {
        return StringLength;
    }
    /// Hand the current field name or string over to a consumer that keeps it, without a copy;
    /// the reader's own copy is left empty.
    FString MoveIdentifier();
    FString MoveValueAsString();
    EJsonParseError GetErrorKind() const
    {
        return ErrorKind;
    }
    /// Where the fault is after a failed read, else where reading stands (see above for units).
    int32 GetLineNumber() const;
    int32 GetCharacterNumber() const;
#endif

private:
    enum class EState : uint8
    {
        Root,
        FirstField,
        FirstElement,
        AfterValue,
        Done,
        Failed
    };

    void SkipWhitespace();
    /// Inside an array an event has no field name.
    void ClearIdentifier();
    /// ReadNext of an active reader: false on a fault.
    bool ReadToken(EJsonNotation& Notation);
    bool ReadValue(EJsonNotation& Notation);
    bool ReadField(EJsonNotation& Notation);
    /// Reads the string at Cursor; its characters are then in the text or, when it has escapes,
    /// decoded into Decoded.
    bool ReadString(const TCHAR*& OutChars, int32& OutLength, TArray<TCHAR>& Decoded);
    bool ReadLiteral(const char* Word, int32 Length);
    bool ReadNumber();
    bool OpenContainer(EJsonNotation& Notation, bool bArray);
    bool CloseContainer(EJsonNotation& Notation);
    bool Fail(StandInPrivate::EJsonParseError Kind, const TCHAR* Where);
    /// Fail for a missing character: at the end of the text that is UnexpectedEndOfText.
    bool FailHere(StandInPrivate::EJsonParseError Kind);
    bool InArray() const
    {
        return bIsArrayAt[Depth - 1];
    }
    /// ReadNext over an archive: a token that ran into the window's end is read again with more.
    bool ReadStreamedToken(EJsonNotation& Notation);
    bool HasMoreToRead();
    /// Keeps the text from TokenStart on, moved to the front of the window, and adds what the
    /// archive has ready after it.
    void Refill(const TCHAR* TokenStart);
    /// Copies characters of the window into Decoded, which they then point to.
    void KeepOutsideWindow(const TCHAR*& Chars, int32 Length, TArray<TCHAR>& Decoded);
#if TESSEL_ENGINE_FAITHFUL
    /// Reads the archive's next unit; false, reading nothing, at its end.
    bool PullUnit(TCHAR& Unit);
    /// Appends the archive's next lexeme to the window, a unit at a time: a string up to its
    /// closing quote, a word or number up to the unit after it (stepped back over), else one unit.
    void PullLexeme();
#endif

    FString Text;
    /// The text of the current window: all of Text, or the part of the archive's text held.
    const TCHAR* Begin;
    const TCHAR* Cursor;
    const TCHAR* End;
    FArchive* Stream = nullptr;
    TArray<TCHAR> Window;
    int32 InitialWindowLength = 0;
    /// Units read from the archive so far.
    int64 StreamUnits = 0;
    /// Line feeds in the text dropped from the window, and units after the last of them.
    int32 DroppedLines = 0;
    int32 DroppedColumns = 0;
    const TCHAR* IdentifierChars = nullptr;
    int32 IdentifierLength = 0;
    /// The current field name as an FString, made only when asked for.
    mutable FString Identifier;
    mutable bool bIdentifierMade = true;
    const TCHAR* StringChars = nullptr;
    int32 StringLength = 0;
    /// The current string as an FString, made only when asked for.
    mutable FString StringValue;
    mutable bool bStringValueMade = false;
    /// Reused for strings with escapes, so decoding them allocates nothing per string; names have
    /// their own, so reading one leaves the last string value's characters in place.
    TArray<TCHAR> DecodedName;
    TArray<TCHAR> DecodedString;
    double NumberValue = 0.0;
    bool bBoolValue = false;
    EState State = EState::Root;
    StandInPrivate::EJsonParseError ErrorKind = StandInPrivate::EJsonParseError::None;
    FString ErrorMessage;
    int32 Depth = 0;
#if TESSEL_ENGINE_FAITHFUL
    // As deep as the text goes.
    TArray<bool> bIsArrayAt;
#else
    bool bIsArrayAt[StandInPrivate::JsonMaxNestingDepth];
#endif
};

#if STANDIN_EXTRAS
/// Readers over text in an FString; every one is a TJsonReader<TCHAR>. (The engine's are classes
/// derived from it, whose references do not deduce in FJsonSerializer::Deserialize.)
template <class CharType = TCHAR>
using TJsonStringReader = TJsonReader<CharType>;
using FJsonStringReader = TJsonStringReader<TCHAR>;
#endif

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
    static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
    {
        return TJsonReader<CharType>::Create(JsonString);
    }
    // Not in every engine release, yet harmless to offer: a call that picks it compiles against
    // the const FString& form as well (which copies).
    static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString)
    {
        return TJsonReader<CharType>::Create(MoveTemp(JsonString));
    }
    static TSharedRef<TJsonReader<CharType>> Create(FArchive* const Stream)
    {
        return TJsonReader<CharType>::Create(Stream);
    }
};
