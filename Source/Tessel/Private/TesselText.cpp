// JSON text to and from the library's value, through the engine reader and pretty writer. Unlike
// a plain serializer it can cut a padding wrapper off the outermost braces and put it back, and
// it projects an array root into typed arrays.

#include "Policies/PrettyJsonPrintPolicy.h"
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
    const auto AddElements = [&Pending](const TArray<TSharedPtr<FJsonValue>>& Elements, int32 Depth)
    {
        for (const TSharedPtr<FJsonValue>& Element : Elements)
        {
            Pending.Add({Element.Get(), Depth});
        }
    };
    const auto AddFields = [&Pending](const FJsonObject& Object, int32 Depth)
    {
        for (const auto& Field : Object.Values)
        {
            Pending.Add({Field.Value.Get(), Depth});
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
        const bool bArray = Next.Value && Next.Value->Type == EJson::Array;
        const FJsonObject* Object = Next.Value && Next.Value->Type == EJson::Object
                                        ? Next.Value->AsObject().Get()
                                        : nullptr;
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

/// Removes every carriage return, line feed and tab in one pass over the text, in place: the same
/// characters as three replace-all passes of each of them, without their three copies. The
/// compacted text gives back the room it no longer needs.
void RemoveLineBreaksAndTabs(FString& Text)
{
    const int32 Length = Text.Len();
    if (Length == 0)
    {
        return;
    }
    TArray<TCHAR>& Chars = Text.GetCharArray();
    TCHAR* const Data = Chars.GetData();
    // Bits 9, 10 and 13: tab, line feed, carriage return.
    constexpr uint32 RemovedBelow14 = (1u << 9) | (1u << 10) | (1u << 13);
    int32 Kept = 0;
    for (int32 Index = 0; Index < Length; ++Index)
    {
        const TCHAR Char = Data[Index];
        Data[Kept] = Char;
        Kept += !(Char < 14 && ((RemovedBelow14 >> Char) & 1u));
    }
    if (Kept == Length)
    {
        return;
    }
    if (Kept == 0)
    {
        Text.Empty();
        return;
    }
    Data[Kept] = 0;
    Chars.SetNum(Kept + 1, false);
    Chars.Shrink();
}
} // namespace

FString UTesselBPLibrary::JsonObjectToString(bool& successful, FSJsonObject mainObject,
                                             bool removeLineBreaks, bool addPadding)
{
    FString Text;
    const auto Writer = TJsonStringWriter<TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, 0);

    // A value without an object is printed from its typed arrays; its padding goes with it.
    if (!mainObject.JsonObject.IsValid())
    {
        mainObject = generateFSJsonObject(MoveTemp(mainObject));
    }
    const bool bArrayRoot =
        mainObject.JsonObject->Values.Num() == 0 && mainObject.JsonArray.Num() > 0;
    if (NestsTooDeep(mainObject, bArrayRoot))
    {
        successful = false;
    }
    else if (bArrayRoot)
    {
        successful = FJsonSerializer::Serialize(mainObject.JsonArray, Writer, true);
    }
    else
    {
        successful = FJsonSerializer::Serialize(mainObject.JsonObject.ToSharedRef(), Writer, true);
    }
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
