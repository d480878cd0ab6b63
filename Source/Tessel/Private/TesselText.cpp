// JSON text to and from the library's value, through the engine reader and pretty writer. Unlike
// a plain serializer it can cut a padding wrapper off the outermost braces and put it back, and
// it projects an array root into typed arrays.

#include "TesselText.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"

namespace
{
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
    while (!Pending.IsEmpty())
    {
        const FPending Next = Pending.Pop(false);
        const bool bArray = Next.Value->Type == EJson::Array;
        const FJsonObject* Object = bArray ? nullptr : Next.Value->AsObject().Get();
        if (!bArray && !Object)
        {
            continue;
        }
        if (Next.Depth > JsonMaxNestingDepth)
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

/// Copies Length characters from In to Out without their carriage returns, line feeds and tabs,
/// in one pass; Out may be In. The number of characters kept.
int32 CopyWithoutLineBreaksAndTabs(TCHAR* Out, const TCHAR* In, int32 Length)
{
    // Bits 9, 10 and 13: tab, line feed, carriage return.
    constexpr uint32 RemovedBelow14 = (1u << 9) | (1u << 10) | (1u << 13);
    int32 Kept = 0;
    for (int32 Index = 0; Index < Length; ++Index)
    {
        const TCHAR Char = In[Index];
        Out[Kept] = Char;
        Kept += !(Char < 14 && ((RemovedBelow14 >> Char) & 1u));
    }
    return Kept;
}

/// Removes every carriage return, line feed and tab in place: the same characters as three
/// replace-all passes of each of them, without their three copies. The compacted text gives back
/// the room it no longer needs.
void RemoveLineBreaksAndTabs(FString& Text)
{
    const int32 Length = Text.Len();
    if (Length == 0)
    {
        return;
    }
    TArray<TCHAR>& Chars = Text.GetCharArray();
    const int32 Kept = CopyWithoutLineBreaksAndTabs(Chars.GetData(), Chars.GetData(), Length);
    if (Kept == Length)
    {
        return;
    }
    if (Kept == 0)
    {
        Text.Empty();
        return;
    }
    Chars[Kept] = 0;
    Chars.SetNum(Kept + 1, false);
    Chars.Shrink();
}

/// Passes TCHAR text on to another archive without its carriage returns, line feeds and tabs.
class FLineBreakRemovingArchive : public FArchive
{
public:
    explicit FLineBreakRemovingArchive(FArchive& InTarget) : Target(InTarget) {}

    void Serialize(void* V, int64 Length) override
    {
        const TCHAR* Chars = static_cast<const TCHAR*>(V);
        for (int64 Done = 0, Count = Length / static_cast<int64>(sizeof(TCHAR)); Done < Count;)
        {
            const int32 Piece =
                static_cast<int32>(Count - Done < BufferLength ? Count - Done : BufferLength);
            const int32 Kept = CopyWithoutLineBreaksAndTabs(Buffer, Chars + Done, Piece);
            Target.Serialize(Buffer, static_cast<int64>(Kept) * sizeof(TCHAR));
            Done += Piece;
        }
    }

    int64 TotalSize() override { return Target.TotalSize(); }

private:
    static constexpr int32 BufferLength = 16 * 1024;
    FArchive& Target;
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
} // namespace

FString UTesselBPLibrary::JsonObjectToString(bool& successful, FSJsonObject mainObject,
                                             bool removeLineBreaks, bool addPadding)
{
    FString Text;
    bool bArrayRoot = false;
    successful =
        PrepareRoot(mainObject, bArrayRoot) &&
        SerializeRoot(mainObject, bArrayRoot,
                      TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, 0));
    if (!successful)
    {
        return Text;
    }
    if (addPadding)
    {
        Text = mainObject.PaddingPrefix + Text + mainObject.PaddingSuffix;
    }
    if (removeLineBreaks)
    {
        RemoveLineBreaksAndTabs(Text);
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
    FLineBreakRemovingArchive Compacting(Stream);
    FArchive& Out = removeLineBreaks ? static_cast<FArchive&>(Compacting) : Stream;
    if (addPadding)
    {
        SerializeText(Out, mainObject.PaddingPrefix);
    }
    const bool bWritten =
        SerializeRoot(mainObject, bArrayRoot,
                      TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out, 0));
    if (addPadding)
    {
        SerializeText(Out, mainObject.PaddingSuffix);
    }
    return bWritten;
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

    // At most one of the two parses can succeed, and the first character that is not white space
    // tells which: the text moves into that parse's reader instead of being copied for each.
    const TCHAR* First = *JSON;
    while (*First == TEXT(' ') || *First == TEXT('\t') || *First == TEXT('\r') ||
           *First == TEXT('\n'))
    {
        ++First;
    }
    if (*First == TEXT('['))
    {
        TArray<TSharedPtr<FJsonValue>> RootElements;
        successful = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(MoveTemp(JSON)),
                                                  RootElements);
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
    successful =
        FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(MoveTemp(JSON)), RootObject);
    if (successful)
    {
        Result.JsonObject = MoveTemp(RootObject);
    }
    return Result;
}
