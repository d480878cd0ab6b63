// JSON text to and from the library's value, through the engine reader and pretty writer. Unlike
// a plain serializer it can cut a padding wrapper off the outermost braces and put it back, and
// it projects an array root into typed arrays. It holds the text to strict JSON and every value
// to what the writer can print itself, since the engine's reader and writer do neither.

#include "TesselText.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/UnrealMemory.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"
#include "TesselTextScan.h"

#include <cmath>

namespace
{
using TesselTextScan::MaxJsonDepth;

// =================================================================================================
// What the engine's writer is handed
//
// The engine's serializer dereferences every value pointer and the object of every object value,
// stops the program at a field named "" (and writes no name for it where checks are compiled
// out), prints an infinity or a NaN in the C library's form, which is not JSON, and cuts a string
// at its first U+0000. So the document is looked over first, without recursion, and where it holds
// any of these a copy is printed instead: null for what has no JSON form, and in place of U+0000
// and of an empty name a control character that the document does not hold, which the writer
// escapes as \u00XX and which the printed text then gets back as \u0000 and as "".

/// How a document is printed.
struct FPrintPlan
{
    /// False when it cannot be: a container nests deeper than MaxJsonDepth (no reader would take
    /// the text, and the multi-line layout would grow with the square of the depth), or every
    /// control character that could stand in is taken.
    bool bPrintable = true;
    /// Whether a copy is printed.
    bool bCopied = false;
    /// What stands in for U+0000 in the copy's names and strings, and for an empty name; 0 for
    /// none.
    TCHAR ZeroStandIn = 0;
    TCHAR EmptyNameStandIn = 0;
};

/// One bit for each control character (below U+0020) that Text holds.
uint32 ControlsIn(const FString& Text)
{
    return TesselTextScan::ControlsIn(*Text, Text.Len());
}

/// Whether Value prints as null: a null pointer, an object value without an object, a number
/// that is not finite.
bool PrintsAsNull(const TSharedPtr<FJsonValue>& Value)
{
    if (!Value.IsValid())
    {
        return true;
    }
    if (Value->Type == EJson::Object)
    {
        return !Value->AsObject().IsValid();
    }
    return Value->Type == EJson::Number && !std::isfinite(Value->AsNumber());
}

/// How the document printed for Value (its array when bArrayRoot, else its object) is printed.
FPrintPlan PlanPrinting(const FSJsonObject& Value, bool bArrayRoot)
{
    struct FPending
    {
        const FJsonValue* Value;
        int32 Depth;
    };
    TArray<FPending> Pending;
    FPrintPlan Plan;
    uint32 Controls = 0;
    bool bEmptyNames = false;
    // One string takes each string's text in turn (the engine gives a string's text as a copy).
    FString String;
    // Only containers wait: the scalars, most of a document, are looked at as they are met.
    const auto Look =
        [&Pending, &Plan, &Controls, &String](const TSharedPtr<FJsonValue>& Element, int32 Depth)
    {
        if (PrintsAsNull(Element))
        {
            Plan.bCopied = true;
        }
        else if (Element->Type == EJson::Array || Element->Type == EJson::Object)
        {
            Pending.Add({Element.Get(), Depth});
        }
        else if (Element->Type == EJson::String)
        {
            Element->TryGetString(String);
            Controls |= ControlsIn(String);
        }
    };
    const auto LookAtElements = [&Look](const TArray<TSharedPtr<FJsonValue>>& Elements, int32 Depth)
    {
        for (const TSharedPtr<FJsonValue>& Element : Elements)
        {
            Look(Element, Depth);
        }
    };
    const auto LookAtFields =
        [&Look, &Controls, &bEmptyNames](const FJsonObject& Object, int32 Depth)
    {
        for (const auto& Field : Object.Values)
        {
            bEmptyNames |= Field.Key.IsEmpty();
            Controls |= ControlsIn(Field.Key);
            Look(Field.Value, Depth);
        }
    };
    if (bArrayRoot)
    {
        LookAtElements(Value.JsonArray, 2);
    }
    else
    {
        LookAtFields(*Value.JsonObject, 2);
    }
    while (Pending.Num() != 0)
    {
        const FPending Next = Pending.Pop(false);
        if (Next.Depth > MaxJsonDepth)
        {
            Plan.bPrintable = false;
            return Plan;
        }
        if (Next.Value->Type == EJson::Array)
        {
            LookAtElements(Next.Value->AsArray(), Next.Depth + 1);
        }
        else
        {
            LookAtFields(*Next.Value->AsObject(), Next.Depth + 1);
        }
    }
    // The candidates are the control characters that the writer escapes as \u00XX.
    constexpr uint32 ShortEscaped =
        (1u << '\b') | (1u << '\t') | (1u << '\n') | (1u << '\f') | (1u << '\r');
    uint32 Free = ~(Controls | ShortEscaped | 1u);
    const auto TakeStandIn = [&Free, &Plan]
    {
        if (Free == 0)
        {
            Plan.bPrintable = false;
            return TCHAR(0);
        }
        int32 Code = 0;
        while (!((Free >> Code) & 1u))
        {
            ++Code;
        }
        Free &= ~(1u << Code);
        Plan.bCopied = true;
        return static_cast<TCHAR>(Code);
    };
    if (Controls & 1u)
    {
        Plan.ZeroStandIn = TakeStandIn();
    }
    if (bEmptyNames)
    {
        Plan.EmptyNameStandIn = TakeStandIn();
    }
    return Plan;
}

/// Text with each U+0000 replaced by ZeroStandIn.
FString WithoutZeros(const FString& Text, TCHAR ZeroStandIn)
{
    FString Replaced = Text;
    TCHAR* const Chars = Replaced.GetCharArray().GetData();
    for (int32 Index = 0; Index < Replaced.Len(); ++Index)
    {
        Chars[Index] = Chars[Index] == 0 ? ZeroStandIn : Chars[Index];
    }
    return Replaced;
}

/// The name the copy gives a field.
FString CopiedName(const FString& Name, const FPrintPlan& Plan)
{
    if (Name.IsEmpty())
    {
        FString StandIn;
        StandIn.AppendChar(Plan.EmptyNameStandIn);
        return StandIn;
    }
    return Plan.ZeroStandIn != 0 ? WithoutZeros(Name, Plan.ZeroStandIn) : Name;
}

/// The copy of Root (an array or an object value) that Plan prints: its containers are new, its
/// values that print as null are null values, its strings and names as Plan has them; other
/// scalars are shared. Made bottom-up without recursion.
TSharedPtr<FJsonValue> CopyForPrinting(const TSharedPtr<FJsonValue>& Root, const FPrintPlan& Plan)
{
    struct FTask
    {
        const TSharedPtr<FJsonValue>* Value;
        /// Where its children's copies start in Made, once it has been opened.
        int32 FirstMade;
    };
    TArray<FTask> Tasks;
    TArray<TSharedPtr<FJsonValue>> Made;
    Tasks.Add({&Root, INDEX_NONE});
    while (Tasks.Num() != 0)
    {
        const FTask Task = Tasks.Last();
        const TSharedPtr<FJsonValue>& Value = *Task.Value;
        const bool bArray = !PrintsAsNull(Value) && Value->Type == EJson::Array;
        const bool bObject = !PrintsAsNull(Value) && Value->Type == EJson::Object;
        if (!bArray && !bObject)
        {
            Tasks.Pop(false);
            if (PrintsAsNull(Value))
            {
                Made.Add(MakeShared<FJsonValueNull>());
            }
            else if (Value->Type == EJson::String && Plan.ZeroStandIn != 0)
            {
                Made.Add(MakeShared<FJsonValueString>(
                    WithoutZeros(Value->AsString(), Plan.ZeroStandIn)));
            }
            else
            {
                Made.Add(Value);
            }
            continue;
        }
        if (Task.FirstMade == INDEX_NONE)
        {
            // The children are copied first, in order: the last one pushed is copied first.
            Tasks.Last().FirstMade = Made.Num();
            const int32 FirstChild = Tasks.Num();
            if (bArray)
            {
                for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
                {
                    Tasks.Add({&Element, INDEX_NONE});
                }
            }
            else
            {
                for (const auto& Field : Value->AsObject()->Values)
                {
                    Tasks.Add({&Field.Value, INDEX_NONE});
                }
            }
            for (int32 Low = FirstChild, High = Tasks.Num() - 1; Low < High; ++Low, --High)
            {
                Swap(Tasks[Low], Tasks[High]);
            }
            continue;
        }
        Tasks.Pop(false);
        TSharedPtr<FJsonValue> Copy;
        if (bArray)
        {
            TArray<TSharedPtr<FJsonValue>> Elements;
            Elements.Reserve(Made.Num() - Task.FirstMade);
            for (int32 Index = Task.FirstMade; Index < Made.Num(); ++Index)
            {
                Elements.Add(MoveTemp(Made[Index]));
            }
            Copy = MakeShared<FJsonValueArray>(Elements);
        }
        else
        {
            const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
            int32 Index = Task.FirstMade;
            for (const auto& Field : Value->AsObject()->Values)
            {
                Object->SetField(CopiedName(Field.Key, Plan), Made[Index++]);
            }
            Copy = MakeShared<FJsonValueObject>(Object);
        }
        Made.SetNum(Task.FirstMade, false);
        Made.Add(MoveTemp(Copy));
    }
    return Made[0];
}

/// The value of a hexadecimal digit the writer writes, or -1.
int32 HexDigit(TCHAR Char)
{
    const uint32 Code = static_cast<uint32>(Char);
    return Code - '0' < 10           ? static_cast<int32>(Code - '0')
           : (Code | 0x20) - 'a' < 6 ? static_cast<int32>((Code | 0x20) - 'a' + 10)
                                     : -1;
}

/// Gives printed Text back what Plan's stand-ins stood for: each escape of ZeroStandIn becomes
/// \u0000, and each name that is EmptyNameStandIn alone becomes "".
void RestoreStandIns(FString& Text, const FPrintPlan& Plan)
{
    TArray<TCHAR>& Chars = Text.GetCharArray();
    TCHAR* const Data = Chars.GetData();
    const int32 Length = Text.Len();
    int32 Kept = 0;
    for (int32 Read = 0; Read < Length;)
    {
        // Outside strings there are no backslashes, and inside one every escape is met whole.
        if (Data[Read] != TEXT('\\'))
        {
            Data[Kept++] = Data[Read++];
            continue;
        }
        const int32 EscapeLength = Read + 5 < Length && Data[Read + 1] == TEXT('u') ? 6 : 2;
        int32 Code = -1;
        if (EscapeLength == 6)
        {
            Code = 0;
            for (int32 Digit = 2; Digit < 6; ++Digit)
            {
                Code = Code * 16 + HexDigit(Data[Read + Digit]);
            }
        }
        if (Plan.EmptyNameStandIn != 0 && Code == static_cast<int32>(Plan.EmptyNameStandIn))
        {
            Read += EscapeLength;
            continue;
        }
        const bool bZero = Plan.ZeroStandIn != 0 && Code == static_cast<int32>(Plan.ZeroStandIn);
        for (int32 Unit = 0; Unit < EscapeLength; ++Unit)
        {
            Data[Kept++] = bZero && Unit >= 4 ? TEXT('0') : Data[Read + Unit];
        }
        Read += EscapeLength;
    }
    if (Kept != Length)
    {
        Chars.SetNum(Kept, false);
        Chars.Add(0);
    }
}

/// Takes TCHAR text without the characters of RemovedSet, appended to a string or passed on to
/// another archive. Removing them from each piece as it comes gives the same text as one
/// replace-all pass over the whole per character.
template <uint32 RemovedSet>
class TRemovingArchive : public FArchive
{
public:
    explicit TRemovingArchive(FString& InText) : Text(&InText) {}
    explicit TRemovingArchive(FArchive& InTarget) : Target(&InTarget) {}

    void Serialize(void* V, int64 Length) override
    {
        const TCHAR* Chars = static_cast<const TCHAR*>(V);
        const int64 Count = Length / static_cast<int64>(sizeof(TCHAR));
        // A string holds what the passes started from: the multi-line text, padded.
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
                const int32 Kept = TesselTextScan::CopyWithout<RemovedSet>(
                    Appended.GetData() + First, Chars + Done, Piece);
                Appended.SetNum(First + Kept, false);
            }
            else
            {
                const int32 Kept =
                    TesselTextScan::CopyWithout<RemovedSet>(Buffer, Chars + Done, Piece);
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
/// has no object: its padding goes with it; the copy that Plan says when the writer could not
/// take it as it is) and tells whether its root is its array. False when it cannot be printed.
bool PrepareRoot(FSJsonObject& mainObject, bool& bOutArrayRoot, FPrintPlan& OutPlan)
{
    if (!mainObject.JsonObject.IsValid())
    {
        mainObject = UTesselBPLibrary::generateFSJsonObject(MoveTemp(mainObject));
    }
    bOutArrayRoot = mainObject.JsonObject->Values.Num() == 0 && mainObject.JsonArray.Num() > 0;
    OutPlan = PlanPrinting(mainObject, bOutArrayRoot);
    if (OutPlan.bPrintable && OutPlan.bCopied)
    {
        if (bOutArrayRoot)
        {
            mainObject.JsonArray =
                CopyForPrinting(MakeShared<FJsonValueArray>(mainObject.JsonArray), OutPlan)
                    ->AsArray();
        }
        else
        {
            mainObject.JsonObject =
                CopyForPrinting(MakeShared<FJsonValueObject>(mainObject.JsonObject), OutPlan)
                    ->AsObject();
        }
    }
    return OutPlan.bPrintable;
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

using FCompactingArchive = TRemovingArchive<TesselTextScan::LineBreaksAndTabs>;
using FLineFeedArchive = TRemovingArchive<TesselTextScan::CarriageReturns>;

/// The multi-line text of a prepared value's root, in Text. Its lines end with a line feed alone
/// on every platform: the engine's writer ends them as the platform does, and a carriage return
/// is never part of the text otherwise (in strings it is escaped).
bool PrintRoot(const FSJsonObject& mainObject, bool bArrayRoot, const FPrintPlan& Plan,
               FString& Text)
{
    FLineFeedArchive Lines(Text);
    const bool bWritten =
        SerializeRoot(mainObject, bArrayRoot,
                      TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Lines, 0));
    Lines.FinishText();
    if (Plan.ZeroStandIn != 0 || Plan.EmptyNameStandIn != 0)
    {
        RestoreStandIns(Text, Plan);
    }
    return bWritten;
}

void SerializeText(FArchive& Stream, const FString& Text)
{
    Stream.Serialize(const_cast<TCHAR*>(*Text), static_cast<int64>(Text.Len()) * sizeof(TCHAR));
}

/// The padded text of a prepared value, serialized to Stream as it is made (when stand-ins are
/// to be restored, once its root's text is whole). When bCompact, Stream drops the line breaks.
bool SerializePadded(FArchive& Stream, const FSJsonObject& mainObject, bool bArrayRoot,
                     const FPrintPlan& Plan, bool bCompact, bool addPadding)
{
    if (addPadding)
    {
        SerializeText(Stream, mainObject.PaddingPrefix);
    }
    bool bWritten = false;
    if (Plan.ZeroStandIn != 0 || Plan.EmptyNameStandIn != 0)
    {
        FString Root;
        bWritten = PrintRoot(mainObject, bArrayRoot, Plan, Root);
        SerializeText(Stream, Root);
    }
    else if (bCompact)
    {
        bWritten = SerializeRoot(
            mainObject, bArrayRoot,
            TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Stream, 0));
    }
    else
    {
        FLineFeedArchive Lines(Stream);
        bWritten = SerializeRoot(
            mainObject, bArrayRoot,
            TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Lines, 0));
    }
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
    FPrintPlan Plan;
    if (!PrepareRoot(mainObject, bArrayRoot, Plan))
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
        FCompactingArchive Compacting(Text);
        successful = SerializePadded(Compacting, mainObject, bArrayRoot, Plan, true, addPadding);
        Compacting.FinishText();
        return Text;
    }
    successful = PrintRoot(mainObject, bArrayRoot, Plan, Text);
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
    FPrintPlan Plan;
    if (!PrepareRoot(mainObject, bArrayRoot, Plan))
    {
        return false;
    }
    if (removeLineBreaks)
    {
        FCompactingArchive Compacting(Stream);
        return SerializePadded(Compacting, mainObject, bArrayRoot, Plan, true, addPadding);
    }
    return SerializePadded(Stream, mainObject, bArrayRoot, Plan, false, addPadding);
}

namespace
{
using FTextCheck = TesselTextScan::TStrictJsonCheck<TCHAR>;

/// What a refused text's fault is and where, as the library words it.
TesselText::FJsonTextError DescribeFault(const FTextCheck& Check)
{
    using TesselTextScan::EStrictJsonError;
    const TCHAR* What = TEXT("");
    switch (Check.GetError())
    {
        case EStrictJsonError::UnexpectedEndOfText:
            What = TEXT("Unexpected end of text");
            break;
        case EStrictJsonError::RootNotContainer:
            What = TEXT("The root must be an object or an array");
            break;
        case EStrictJsonError::ExpectedValue:
            What = TEXT("Expected a value");
            break;
        case EStrictJsonError::ExpectedFieldName:
            What = TEXT("Expected a field name in quotes");
            break;
        case EStrictJsonError::ExpectedColon:
            What = TEXT("Expected ':' after the field name");
            break;
        case EStrictJsonError::ExpectedCommaOrObjectEnd:
            What = TEXT("Expected ',' or '}'");
            break;
        case EStrictJsonError::ExpectedCommaOrArrayEnd:
            What = TEXT("Expected ',' or ']'");
            break;
        case EStrictJsonError::InvalidNumber:
            What = TEXT("Invalid number");
            break;
        case EStrictJsonError::InvalidEscape:
            What = TEXT("Invalid escape sequence");
            break;
        case EStrictJsonError::UnescapedControlCharacter:
            What = TEXT("Control character in a string");
            break;
        case EStrictJsonError::CharactersAfterRoot:
            What = TEXT("Unexpected text after the root");
            break;
        case EStrictJsonError::TooDeep:
            What = TEXT("Nesting too deep");
            break;
        case EStrictJsonError::None:
            break;
    }
    return {What, Check.GetLine(), Check.GetColumn()};
}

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

FString TesselText::FJsonTextError::ToString() const
{
    if (Line == 0)
    {
        return Message;
    }
    return FString::Printf(TEXT("%s (line %lld, column %lld)"), *Message, Line, Column);
}

bool TesselText::CheckJsonText(const FString& Text, FJsonTextError& OutError)
{
    FTextCheck Check;
    if (Check.Check(*Text, Text.Len()) && Check.Finish())
    {
        OutError = FJsonTextError();
        return true;
    }
    OutError = DescribeFault(Check);
    return false;
}

bool TesselText::CheckJsonText(const FString& Text, FString& OutError)
{
    FJsonTextError Error;
    const bool bTaken = CheckJsonText(Text, Error);
    OutError = Error.ToString();
    return bTaken;
}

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

    // The engine's reader is laxer and sets no depth limit, so it only sees text held to both.
    FTextCheck Check;
    if (!Check.Check(*JSON, JSON.Len()) || !Check.Finish())
    {
        successful = false;
        return Result;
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
/// The text of an archive as the engine's reader is to see it: from its first unit that is not
/// white space to the root's closing bracket, each unit checked as it is first read. The reader
/// reads it a unit at a time (asking AtEnd, stepping back a unit with Seek) or in larger pieces
/// (asking TotalSize); either way the units come once from the archive, and the last few are kept
/// for a step back. Once the check refuses the text the stream fails, so the reader never sees
/// the unit refused (nor, in particular, a container nested past the limit).
class FCheckedTextArchive final : public FArchive
{
public:
    explicit FCheckedTextArchive(FArchive& InInner) : Inner(InInner) {}

    /// Reads past the leading white space; the first other unit, or 0 at the end of the text.
    TCHAR FirstNonWhitespace()
    {
        // The size is asked for each unit: a stream that decodes as it goes reports what is ready.
        while (InnerUnitsLeft() > 0)
        {
            TCHAR Unit = 0;
            if (!Pull(&Unit, 1))
            {
                break;
            }
            if (Unit != TEXT(' ') && Unit != TEXT('\t') && Unit != TEXT('\r') && Unit != TEXT('\n'))
            {
                // The text starts at this unit, which the first read gives again.
                Recent[0] = Unit;
                Skipped = Pulled - 1;
                Pulled = 1;
                Position = 0;
                return Unit;
            }
        }
        Skipped = Pulled;
        Position = Pulled = 0;
        return 0;
    }

    /// Checks the rest of the archive, which the reader need not have read. True when the whole
    /// text was one document the library reads; else OutError says why.
    bool FinishCheck(TesselText::FJsonTextError& OutError)
    {
        TCHAR Piece[1024];
        while (!IsError() && InnerUnitsLeft() > 0)
        {
            const int64 Count = InnerUnitsLeft() < 1024 ? InnerUnitsLeft() : 1024;
            Pull(Piece, Count);
        }
        if (!IsError() && Check.Finish())
        {
            return true;
        }
        OutError = Check.GetError() != TesselTextScan::EStrictJsonError::None
                       ? DescribeFault(Check)
                       : TesselText::FJsonTextError{TEXT("The archive failed"), 0, 0};
        return false;
    }

    void Serialize(void* V, int64 Length) override
    {
        TCHAR* Out = static_cast<TCHAR*>(V);
        int64 Count = Length / static_cast<int64>(sizeof(TCHAR));
        if (IsError() || Length % static_cast<int64>(sizeof(TCHAR)) != 0)
        {
            SetError();
            FMemory::Memzero(V, static_cast<SIZE_T>(Length));
            return;
        }
        for (; Count > 0 && Position < Pulled; --Count)
        {
            *Out++ = Recent[Position++ % KeptUnits];
        }
        if (Count > 0)
        {
            if (!Pull(Out, Count))
            {
                FMemory::Memzero(Out, static_cast<SIZE_T>(Count) * sizeof(TCHAR));
                return;
            }
            Position = Pulled;
        }
    }

    int64 Tell() override { return Position * static_cast<int64>(sizeof(TCHAR)); }

    void Seek(int64 InPos) override
    {
        const int64 Unit = InPos / static_cast<int64>(sizeof(TCHAR));
        if (InPos % static_cast<int64>(sizeof(TCHAR)) != 0 || Unit > Pulled ||
            Unit < Pulled - KeptUnits || Unit < 0)
        {
            SetError();
            return;
        }
        Position = Unit;
    }

    int64 TotalSize() override
    {
        if (DocumentEnd != INDEX_NONE)
        {
            return DocumentEnd * static_cast<int64>(sizeof(TCHAR));
        }
        const int64 InnerSize = Inner.TotalSize();
        return InnerSize < 0 ? InnerSize : InnerSize - Skipped * static_cast<int64>(sizeof(TCHAR));
    }

    bool AtEnd() override
    {
        const int64 Size = TotalSize();
        return IsError() || (Size >= 0 && Tell() >= Size);
    }

private:
    static constexpr int64 KeptUnits = 64;

    int64 InnerUnitsLeft()
    {
        return Inner.TotalSize() / static_cast<int64>(sizeof(TCHAR)) - (Skipped + Pulled);
    }

    /// Reads the next Count units of the archive into Out and checks them; false, with the
    /// stream failed, when the archive fails or the check refuses the text.
    bool Pull(TCHAR* Out, int64 Count)
    {
        Inner.Serialize(Out, Count * static_cast<int64>(sizeof(TCHAR)));
        if (Inner.IsError() || !Check.Check(Out, Count))
        {
            SetError();
            return false;
        }
        for (int64 Index = Count > KeptUnits ? Count - KeptUnits : 0; Index < Count; ++Index)
        {
            Recent[(Pulled + Index) % KeptUnits] = Out[Index];
        }
        Pulled += Count;
        if (DocumentEnd == INDEX_NONE && Check.GetDocumentLength() != INDEX_NONE)
        {
            DocumentEnd = Check.GetDocumentLength() - Skipped;
        }
        return true;
    }

    FArchive& Inner;
    TesselTextScan::TStrictJsonCheck<TCHAR> Check;
    /// White space before the text, in units.
    int64 Skipped = 0;
    /// Units of the text read from the archive and where the reader stands, from its start.
    int64 Pulled = 0;
    int64 Position = 0;
    /// Where the root ends, once the check has seen its closing bracket.
    int64 DocumentEnd = INDEX_NONE;
    /// The last units read, for a reader that steps back.
    TCHAR Recent[KeptUnits];
};
} // namespace

FSJsonObject TesselText::ReadJsonObject(FArchive& Stream, bool& successful)
{
    FJsonTextError Unused;
    return ReadJsonObject(Stream, successful, Unused);
}

FSJsonObject TesselText::ReadJsonObject(FArchive& Stream, bool& successful,
                                        FJsonTextError& OutError)
{
    FCheckedTextArchive Text(Stream);
    // As for a whole text, the first unit that is not white space tells which parse can succeed.
    const bool bArrayRoot = Text.FirstNonWhitespace() == TEXT('[');
    FSJsonObject Result =
        ReadRoot(TJsonReaderFactory<TCHAR>::Create(&Text), bArrayRoot, FSJsonObject(), successful);
    if (!Text.FinishCheck(OutError))
    {
        successful = false;
        return FSJsonObject();
    }
    OutError = FJsonTextError();
    return Result;
}
