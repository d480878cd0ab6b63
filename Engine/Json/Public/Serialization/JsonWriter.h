// TJsonWriter: writes one JSON document, token by token, into an FString. Unlike a general
// formatter it enforces the document's structure (misuse is a failed check) and lays the text out
// exactly as its print policy says; the pretty policy's layout is fixed byte for byte.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Templates/SharedPointer.h"

#include <type_traits>

/// Writes one document whose root is an object or an array, and stores its text into the target
/// string on Close, or serializes it to the target archive (its TCHAR units) a piece at a time as
/// it is written, the rest on Close.
///
/// Layout (with the pretty policy; the condensed one writes no white space at all): a line break
/// is LINE_TERMINATOR (a line feed, or "\r\n" in the engine-faithful build) and one tab per open
/// container (plus the initial indent). A field is a line
/// break, its quoted name and ':', then one space before a string, a short value (number,
/// boolean, null) or '[', and a line break before '{'. An array element that is a short value
/// follows one space after '[' or after another short value, and a line break otherwise; any
/// other element follows a line break. '}' always follows a line break; ']' follows '[' directly,
/// one space after a short value, and a line break otherwise. Commas come directly after the
/// previous value. Numbers are "%.17g"; an infinity or a NaN is written as null (as the C library
/// prints it in the engine-faithful build, where a string also stops at its first U+0000).
///
/// Misuse (a value without a name inside an object, a name inside an array, a second root, an
/// unbalanced end, writing after Close) fails a check.
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
    static_assert(std::is_same<CharType, TCHAR>::value, "the writers produce FString text only");

public:
    /// Stream receives the text as it is written and must outlive the writer until Close.
    static TSharedRef<TJsonWriter> Create(FArchive* const Stream, int32 InitialIndent = 0)
    {
        return MakeShareable(new TJsonWriter(Stream, InitialIndent));
    }

    virtual ~TJsonWriter() = default;
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    /// Starts a field inside an object: the next value written is its value.
    void WriteIdentifierPrefix(const FString& Identifier)
    {
        check(!bClosed && Stack.Num() != 0 && !Stack.Last() && Previous != EPrevious::Identifier);
        WriteCommaIfNeeded();
        PrintPolicy::WriteLineBreak(Text, Level());
        PrintPolicy::WriteString(Text, Identifier);
        PrintPolicy::WriteChar(Text, ':');
        Previous = EPrevious::Identifier;
    }

    void WriteObjectStart() { OpenContainer(false); }
    void WriteObjectStart(const FString& Identifier)
    {
        WriteIdentifierPrefix(Identifier);
        OpenContainer(false);
    }
    void WriteArrayStart() { OpenContainer(true); }
    void WriteArrayStart(const FString& Identifier)
    {
        WriteIdentifierPrefix(Identifier);
        OpenContainer(true);
    }

    void WriteObjectEnd()
    {
        CloseContainer(false);
        PrintPolicy::WriteLineBreak(Text, Level());
        PrintPolicy::WriteChar(Text, '}');
    }

    void WriteArrayEnd()
    {
        const EPrevious Last = Previous;
        CloseContainer(true);
        if (Last == EPrevious::ShortValue)
        {
            PrintPolicy::WriteSpace(Text);
        }
        else if (Last != EPrevious::Open)
        {
            PrintPolicy::WriteLineBreak(Text, Level());
        }
        PrintPolicy::WriteChar(Text, ']');
    }

    void WriteValue(const FString& Value) { WriteStringValue(*Value, Value.Len()); }

#if !STANDIN_EXTRAS
private:
    // The serializer writes the strings of a document without copies.
    friend class FJsonSerializer;
#endif
    /// A string value from Length characters at Chars, for callers that hold no FString.
    void WriteStringValue(const TCHAR* Chars, int32 Length)
    {
        BeginValue(EShape::String);
        PrintPolicy::WriteString(Text, Chars, Length);
        Previous = EPrevious::LongValue;
    }
#if !STANDIN_EXTRAS
public:
#endif

    void WriteValue(double Value)
    {
        BeginValue(EShape::Short);
        PrintPolicy::WriteDouble(Text, Value);
        Previous = EPrevious::ShortValue;
    }

    // Only a real bool: a pointer or an integer must not turn into one silently.
    template <typename BoolType, std::enable_if_t<std::is_same<BoolType, bool>::value, int> = 0>
    void WriteValue(BoolType Value)
    {
        WriteShortWord(Value ? TEXT("true") : TEXT("false"), Value ? 4 : 5);
    }

    void WriteNull()
    {
        WriteShortWord(TEXT("null"), 4);
    }

    template <typename ValueType>
    void WriteValue(const FString& Identifier, const ValueType& Value)
    {
        WriteIdentifierPrefix(Identifier);
        WriteValue(Value);
    }
    void WriteNull(const FString& Identifier)
    {
        WriteIdentifierPrefix(Identifier);
        WriteNull();
    }

    /// Stores the text into the target (the first time) and tells whether it is one complete
    /// document. Later calls only tell.
    virtual bool Close()
    {
        if (!bClosed && Stream)
        {
            bClosed = true;
            SerializeText();
        }
        else if (!bClosed)
        {
            bClosed = true;
            if (Text.Num() != 0)
            {
                Text.Add(0); // the string's terminator
            }
            Target->GetCharArray() = MoveTemp(Text);
        }
        return Stack.Num() == 0 && Previous == EPrevious::LongValue;
    }

protected:
    TJsonWriter(FString* InTarget, int32 InitialIndent) : Target(InTarget), Indent(InitialIndent)
    {
        check(Target != nullptr && InitialIndent >= 0);
    }
    TJsonWriter(FArchive* InStream, int32 InitialIndent) : Stream(InStream), Indent(InitialIndent)
    {
        check(Stream != nullptr && InitialIndent >= 0);
    }

private:
    /// What was written last, which decides the white space before the next token.
    enum class EPrevious : uint8
    {
        None,
        Open,
        Identifier,
        ShortValue,
        /// A string or a closed container.
        LongValue
    };

    enum class EShape : uint8
    {
        Short,
        String,
        Object,
        Array
    };

    int32 Level() const
    {
        return Indent + Stack.Num();
    }

    /// Hands the text written so far to the archive, which then holds at most one piece: between
    /// tokens, so a surrogate pair is never split.
    void SerializeIfFull()
    {
        constexpr int32 PieceLength = 64 * 1024;
        if (Stream && Text.Num() >= PieceLength)
        {
            SerializeText();
        }
    }

    void SerializeText()
    {
        Stream->Serialize(Text.GetData(), static_cast<int64>(Text.Num()) * sizeof(TCHAR));
        Text.Reset();
    }

    void WriteCommaIfNeeded()
    {
        if (Previous == EPrevious::ShortValue || Previous == EPrevious::LongValue)
        {
            PrintPolicy::WriteChar(Text, ',');
        }
    }

    /// The separator and white space before a value.
    void BeginValue(EShape Shape)
    {
        check(!bClosed);
        SerializeIfFull();
        if (Previous == EPrevious::Identifier)
        {
            if (Shape == EShape::Object)
            {
                PrintPolicy::WriteLineBreak(Text, Level());
            }
            else
            {
                PrintPolicy::WriteSpace(Text);
            }
            return;
        }
        if (Stack.Num() == 0)
        {
            // The root: first character of the text, and an object or an array.
            check(Previous == EPrevious::None &&
                  (Shape == EShape::Object || Shape == EShape::Array));
            return;
        }
        check(Stack.Last()); // inside an object every value needs its name first
        WriteCommaIfNeeded();
        if (Shape == EShape::Short &&
            (Previous == EPrevious::Open || Previous == EPrevious::ShortValue))
        {
            PrintPolicy::WriteSpace(Text);
        }
        else
        {
            PrintPolicy::WriteLineBreak(Text, Level());
        }
    }

    void WriteShortWord(const TCHAR* Word, int32 Length)
    {
        BeginValue(EShape::Short);
        Text.Append(Word, Length);
        Previous = EPrevious::ShortValue;
    }

    void OpenContainer(bool bArray)
    {
        BeginValue(bArray ? EShape::Array : EShape::Object);
        PrintPolicy::WriteChar(Text, bArray ? '[' : '{');
        Stack.Add(bArray);
        Previous = EPrevious::Open;
    }

    /// Pops the container; the caller writes the white space and the bracket.
    void CloseContainer(bool bArray)
    {
        check(!bClosed && Stack.Num() != 0 && Stack.Last() == bArray &&
              Previous != EPrevious::Identifier);
        Stack.Pop(false);
        Previous = EPrevious::LongValue;
    }

    TArray<TCHAR> Text;
    /// Per open container: true for an array.
    TArray<bool> Stack;
    /// One of the two targets.
    FString* Target = nullptr;
    FArchive* Stream = nullptr;
    int32 Indent;
    EPrevious Previous = EPrevious::None;
    bool bClosed = false;

#if STANDIN_EXTRAS
public:
    /// Target receives the text on Close and must outlive the writer until then. (The engine's
    /// TJsonWriter::Create writes to an archive; string writers come from TJsonWriterFactory.)
    static TSharedRef<TJsonWriter> Create(FString* Target, int32 InitialIndent = 0)
    {
        return MakeShareable(new TJsonWriter(Target, InitialIndent));
    }
#endif
};

/// A writer into an FString. Create gives a reference to this class, which does not deduce as a
/// TJsonWriter in FJsonSerializer::Serialize: pass TJsonWriterFactory's writer there instead.
template <class PrintPolicy = TPrettyJsonPrintPolicy<TCHAR>>
class TJsonStringWriter : public TJsonWriter<TCHAR, PrintPolicy>
{
public:
    /// InStream receives the text on Close and must outlive the writer until then.
    static TSharedRef<TJsonStringWriter> Create(FString* const InStream, int32 InitialIndent = 0)
    {
        return MakeShareable(new TJsonStringWriter(InStream, InitialIndent));
    }

protected:
    TJsonStringWriter(FString* const InStream, int32 InitialIndent)
        : TJsonWriter<TCHAR, PrintPolicy>(InStream, InitialIndent)
    {
    }
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
    static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream,
                                                                 int32 InitialIndent = 0)
    {
        return TJsonStringWriter<PrintPolicy>::Create(Stream, InitialIndent);
    }
    static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FArchive* const Stream,
                                                                 int32 InitialIndent = 0)
    {
        return TJsonWriter<CharType, PrintPolicy>::Create(Stream, InitialIndent);
    }
};
