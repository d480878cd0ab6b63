// JSON text to and from the library's value, through the engine reader and pretty writer. Unlike
// a plain serializer it can cut a padding wrapper off the outermost braces and put it back, and
// it projects an array root into typed arrays.

#include "TesselText.h"
#include "HAL/UnrealMemory.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
/// Deepest nesting printed (the root is level 1). It is the limit of the reader the library is
/// tested with (the engine's own sets none), so that every printed text reads back there.
constexpr int32 MaxPrintedDepth = 512;

/// Whether the document printed for Value (its array when bArrayRoot, else its object) nests
/// deeper than a reader accepts. Such text could not be read back, and its multi-line layout
/// would grow with the square of the depth, so it is not printed. Walked without recursion,
/// stopping at the first container too deep.
bool NestsTooDeep(const FSJsonObject& Value, bool bArrayRoot)
{
    struct FPending
    {
        const FJsonValue* Value;
        int32 Depth;
    };
    TArray<FPending> Pending;
    // Only containers can nest: the scalars, most of a document, are never pushed.
    const auto AddIfContainer = [&Pending](const TSharedPtr<FJsonValue>& Element, int32 Depth)
    {
        if (Element.IsValid() && (Element->Type == EJson::Array || Element->Type == EJson::Object))
        {
            Pending.Add({Element.Get(), Depth});
        }
    };
    const auto AddElements =
        [&AddIfContainer](const TArray<TSharedPtr<FJsonValue>>& Elements, int32 Depth)
    {
        for (const TSharedPtr<FJsonValue>& Element : Elements)
        {
            AddIfContainer(Element, Depth);
        }
    };
    const auto AddFields = [&AddIfContainer](const FJsonObject& Object, int32 Depth)
    {
        for (const auto& Field : Object.Values)
        {
            AddIfContainer(Field.Value, Depth);
        }
    };
    if (bArrayRoot)
    {
        AddElements(Value.JsonArray, 2);
    }
    else
    {
        AddFields(*Value.JsonObject, 2);
    }
    while (Pending.Num() != 0)
    {
        const FPending Next = Pending.Pop(false);
        const bool bArray = Next.Value->Type == EJson::Array;
        const FJsonObject* Object = bArray ? nullptr : Next.Value->AsObject().Get();
        if (!bArray && !Object)
        {
            continue;
        }
        if (Next.Depth > MaxPrintedDepth)
        {
            return true;
        }
        if (bArray)
        {
            AddElements(Next.Value->AsArray(), Next.Depth + 1);
        }
        else
        {
            AddFields(*Object, Next.Depth + 1);
        }
    }
    return false;
}

/// Whether Char is one of the characters the compact text drops: tab, line feed, carriage return.
FORCEINLINE bool IsRemoved(TCHAR Char)
{
    // Bits 9, 10 and 13.
    constexpr uint32 RemovedBelow14 = (1u << 9) | (1u << 10) | (1u << 13);
    return Char < 14 && ((RemovedBelow14 >> Char) & 1u);
}

#if defined(__SSE2__) && defined(__GNUC__)
/// Bit 2i set where lane i of Chars is below 14 (every removed character is).
FORCEINLINE uint32 BelowFourteenMask(__m128i Chars)
{
    const __m128i Low =
        _mm_cmpeq_epi16(_mm_subs_epu16(Chars, _mm_set1_epi16(13)), _mm_setzero_si128());
    return static_cast<uint32>(_mm_movemask_epi8(Low));
}

/// Bit 2i set where lane i of Chars is removed.
FORCEINLINE uint32 RemovedMask(__m128i Chars)
{
    const __m128i Removed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(Chars, _mm_set1_epi16('\t')),
                                                      _mm_cmpeq_epi16(Chars, _mm_set1_epi16('\n'))),
                                         _mm_cmpeq_epi16(Chars, _mm_set1_epi16('\r')));
    return static_cast<uint32>(_mm_movemask_epi8(Removed));
}
#endif

/// Copies Length characters from In to Out without their carriage returns, line feeds and tabs,
/// in one pass. The number of characters kept.
int32 CopyWithoutLineBreaksAndTabs(TCHAR* Out, const TCHAR* In, int32 Length)
{
    TCHAR* const OutStart = Out;
    const TCHAR* const End = In + Length;
#if defined(__SSE2__) && defined(__GNUC__)
    // Eight characters at a time: a kept run is stored whole (the lanes past it are overwritten
    // next; Out never passes In, so the store stays inside Out's Length), and a line break with
    // the indentation after it, mostly tabs, is skipped up to eight at a time.
    while (End - In >= 8)
    {
        const __m128i Chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Chars);
        const uint32 Low = BelowFourteenMask(Chars);
        if (Low == 0)
        {
            In += 8;
            Out += 8;
            continue;
        }
        const int32 Run = __builtin_ctz(Low) >> 1;
        In += Run;
        Out += Run;
        if (!IsRemoved(*In))
        {
            ++In; // another control character, kept (stored above)
            ++Out;
            continue;
        }
        // The last few characters are left to the loop below.
        while (End - In >= 8)
        {
            const uint32 Removed =
                RemovedMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(In)));
            if (Removed != 0xFFFFu)
            {
                In += __builtin_ctz(~Removed) >> 1;
                break;
            }
            In += 8;
        }
    }
#endif
    static_assert(sizeof(TCHAR) == 2, "four characters to a word");
    while (In < End)
    {
        // Four characters at a time while none is below 14, where there are no vectors. A borrow
        // can only flag a word wrongly, never miss one.
        if (End - In >= 4)
        {
            uint64 Word;
            FMemory::Memcpy(&Word, In, sizeof(Word));
            if (((Word - 0x000E000E000E000Eull) & ~Word & 0x8000800080008000ull) == 0)
            {
                FMemory::Memcpy(Out, &Word, sizeof(Word));
                In += 4;
                Out += 4;
                continue;
            }
        }
        *Out = *In;
        Out += !IsRemoved(*In++);
    }
    return static_cast<int32>(Out - OutStart);
}

/// Takes TCHAR text without its carriage returns, line feeds and tabs, appended to a string or
/// passed on to another archive. Removing them from each piece as it comes gives the same text as
/// three replace-all passes over the whole, one per character.
class FLineBreakRemovingArchive : public FArchive
{
public:
    explicit FLineBreakRemovingArchive(FString& InText) : Text(&InText) {}
    explicit FLineBreakRemovingArchive(FArchive& InTarget) : Target(&InTarget) {}

    void Serialize(void* V, int64 Length) override
    {
        const TCHAR* Chars = static_cast<const TCHAR*>(V);
        const int64 Count = Length / static_cast<int64>(sizeof(TCHAR));
        // A string holds what the three passes started from: the multi-line text, padded.
        Received += Count;
        check(!Text || Received < MAX_int32);
        for (int64 Done = 0; Done < Count;)
        {
            const int32 Piece =
                static_cast<int32>(Count - Done < BufferLength ? Count - Done : BufferLength);
            if (Text)
            {
                TArray<TCHAR>& Appended = Text->GetCharArray();
                const int32 First = Appended.AddUninitialized(Piece);
                const int32 Kept =
                    CopyWithoutLineBreaksAndTabs(Appended.GetData() + First, Chars + Done, Piece);
                Appended.SetNum(First + Kept, false);
            }
            else
            {
                const int32 Kept = CopyWithoutLineBreaksAndTabs(Buffer, Chars + Done, Piece);
                Target->Serialize(Buffer, static_cast<int64>(Kept) * sizeof(TCHAR));
            }
            Done += Piece;
        }
    }

    int64 TotalSize() override { return -1; }

    /// Ends the appended string with its terminator.
    void FinishText()
    {
        if (Text->GetCharArray().Num() > 0)
        {
            Text->GetCharArray().Add(0);
        }
    }

private:
    static constexpr int32 BufferLength = 16 * 1024;
    FString* Text = nullptr;
    FArchive* Target = nullptr;
    int64 Received = 0;
    TCHAR Buffer[BufferLength];
};

/// Makes mainObject the value that JsonObjectToString prints (rebuilt from its typed arrays when it
/// has no object: its padding goes with it) and tells whether its root is its array. False when
/// it nests too deep to be printed.
bool PrepareRoot(FSJsonObject& mainObject, bool& bOutArrayRoot)
{
    if (!mainObject.JsonObject.IsValid())
    {
        mainObject = UTesselBPLibrary::generateFSJsonObject(MoveTemp(mainObject));
    }
    bOutArrayRoot = mainObject.JsonObject->Values.Num() == 0 && mainObject.JsonArray.Num() > 0;
    return !NestsTooDeep(mainObject, bOutArrayRoot);
}

template <class PolicyType>
bool SerializeRoot(const FSJsonObject& mainObject, bool bArrayRoot,
                   const TSharedRef<TJsonWriter<TCHAR, PolicyType>>& Writer)
{
    if (bArrayRoot)
    {
        return FJsonSerializer::Serialize(mainObject.JsonArray, Writer, true);
    }
    return FJsonSerializer::Serialize(mainObject.JsonObject.ToSharedRef(), Writer, true);
}

void SerializeText(FArchive& Stream, const FString& Text)
{
    Stream.Serialize(const_cast<TCHAR*>(*Text), static_cast<int64>(Text.Len()) * sizeof(TCHAR));
}

/// The padded text of a prepared value, serialized to Stream as it is made.
bool SerializePadded(FArchive& Stream, const FSJsonObject& mainObject, bool bArrayRoot,
                     bool addPadding)
{
    if (addPadding)
    {
        SerializeText(Stream, mainObject.PaddingPrefix);
    }
    const bool bWritten =
        SerializeRoot(mainObject, bArrayRoot,
                      TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Stream, 0));
    if (addPadding)
    {
        SerializeText(Stream, mainObject.PaddingSuffix);
    }
    return bWritten;
}
} // namespace

FString UTesselBPLibrary::JsonObjectToString(bool& successful, FSJsonObject mainObject,
                                             bool removeLineBreaks, bool addPadding)
{
    FString Text;
    bool bArrayRoot = false;
    if (!PrepareRoot(mainObject, bArrayRoot))
    {
        successful = false;
        return Text;
    }
    if (removeLineBreaks)
    {
        // The compact text is made directly, never held in its multi-line form. Padding too long
        // for any text beside it fails before it is copied.
        check(!addPadding || static_cast<int64>(mainObject.PaddingPrefix.Len()) +
                                     mainObject.PaddingSuffix.Len() + 2 <
                                 MAX_int32);
        FLineBreakRemovingArchive Compacting(Text);
        successful = SerializePadded(Compacting, mainObject, bArrayRoot, addPadding);
        Compacting.FinishText();
        return Text;
    }
    successful =
        SerializeRoot(mainObject, bArrayRoot,
                      TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, 0));
    if (successful && addPadding)
    {
        Text = mainObject.PaddingPrefix + Text + mainObject.PaddingSuffix;
    }
    return Text;
}

bool TesselText::WriteJsonObject(FArchive& Stream, FSJsonObject mainObject, bool removeLineBreaks,
                                 bool addPadding)
{
    bool bArrayRoot = false;
    if (!PrepareRoot(mainObject, bArrayRoot))
    {
        return false;
    }
    if (removeLineBreaks)
    {
        FLineBreakRemovingArchive Compacting(Stream);
        return SerializePadded(Compacting, mainObject, bArrayRoot, addPadding);
    }
    return SerializePadded(Stream, mainObject, bArrayRoot, addPadding);
}

namespace
{
/// Completes Result with the document Reader reads: its root array (with the typed arrays made
/// from it) when bArrayRoot, else its root object. At most one of the two can succeed.
FSJsonObject ReadRoot(const TSharedRef<TJsonReader<TCHAR>>& Reader, bool bArrayRoot,
                      FSJsonObject Result, bool& successful)
{
    if (bArrayRoot)
    {
        TArray<TSharedPtr<FJsonValue>> RootElements;
        successful = FJsonSerializer::Deserialize(Reader, RootElements);
        if (successful)
        {
            // Nested arrays and nulls have no typed counterpart; they stay in JsonArray only.
            for (const TSharedPtr<FJsonValue>& Element : RootElements)
            {
                TesselJsonValues::AppendTypedElement(Result, Element);
            }
            Result.JsonArray = MoveTemp(RootElements);
        }
        return Result;
    }
    TSharedPtr<FJsonObject> RootObject;
    successful = FJsonSerializer::Deserialize(Reader, RootObject);
    if (successful)
    {
        Result.JsonObject = MoveTemp(RootObject);
    }
    return Result;
}
} // namespace

FSJsonObject UTesselBPLibrary::JsonStringToObject(FString JSON, bool removeAndSavePadding,
                                                  bool& successful)
{
    FSJsonObject Result;
    if (removeAndSavePadding)
    {
        // Raw character search: a brace inside a JSON string counts like any other.
        int32 OpenIndex = INDEX_NONE;
        if (JSON.FindChar(TEXT('{'), OpenIndex))
        {
            Result.PaddingPrefix = JSON.Left(OpenIndex);
            JSON = JSON.RightChop(OpenIndex);
        }
        int32 CloseIndex = INDEX_NONE;
        if (JSON.FindLastChar(TEXT('}'), CloseIndex))
        {
            Result.PaddingSuffix = JSON.Mid(CloseIndex + 1);
            JSON = JSON.Left(CloseIndex + 1);
        }
    }

    // At most one of the two parses can succeed, and the first character that is not white space
    // tells which: the text moves into that parse's reader instead of being copied for each.
    const TCHAR* First = *JSON;
    while (*First == TEXT(' ') || *First == TEXT('\t') || *First == TEXT('\r') ||
           *First == TEXT('\n'))
    {
        ++First;
    }
    const bool bArrayRoot = *First == TEXT('[');
    return ReadRoot(TJsonReaderFactory<TCHAR>::Create(MoveTemp(JSON)), bArrayRoot, MoveTemp(Result),
                    successful);
}

namespace
{
/// Serves the units read ahead to see how a text starts, then the rest of the archive.
class FReadAheadArchive final : public FArchive
{
public:
    explicit FReadAheadArchive(FArchive& InInner) : Inner(InInner) {}

    /// Reads past the leading white space; the first other unit, or 0 at the end of the text.
    TCHAR FirstNonWhitespace()
    {
        // The size is asked for each unit: a stream that decodes as it goes reports what is ready.
        while (!Inner.IsError() &&
               Ahead.Num() < Inner.TotalSize() / static_cast<int64>(sizeof(TCHAR)))
        {
            TCHAR Unit = 0;
            Inner.Serialize(&Unit, sizeof(Unit));
            if (Inner.IsError())
            {
                break;
            }
            Ahead.Add(Unit);
            if (Unit != TEXT(' ') && Unit != TEXT('\t') && Unit != TEXT('\r') && Unit != TEXT('\n'))
            {
                return Unit;
            }
        }
        return 0;
    }

    void Serialize(void* V, int64 Length) override
    {
        uint8* Out = static_cast<uint8*>(V);
        const int64 Waiting = static_cast<int64>(Ahead.Num() - Served) * sizeof(TCHAR);
        const int64 FromAhead = Length < Waiting ? Length : Waiting;
        if (FromAhead > 0)
        {
            FMemory::Memcpy(Out, Ahead.GetData() + Served, FromAhead);
            Served += static_cast<int32>(FromAhead / static_cast<int64>(sizeof(TCHAR)));
        }
        if (Length > FromAhead)
        {
            Inner.Serialize(Out + FromAhead, Length - FromAhead);
        }
        if (Inner.IsError())
        {
            SetError();
        }
    }

    int64 TotalSize() override { return Inner.TotalSize(); }

private:
    FArchive& Inner;
    TArray<TCHAR> Ahead;
    int32 Served = 0;
};
} // namespace

FSJsonObject TesselText::ReadJsonObject(FArchive& Stream, bool& successful)
{
    FReadAheadArchive Text(Stream);
    // As for a whole text, the first unit that is not white space tells which parse can succeed.
    const bool bArrayRoot = Text.FirstNonWhitespace() == TEXT('[');
    return ReadRoot(TJsonReaderFactory<TCHAR>::Create(&Text), bArrayRoot, FSJsonObject(),
                    successful);
}
