// JSON text to and from the library's value, through the engine reader and pretty writer. Unlike
// a plain serializer it can cut a padding wrapper off the outermost braces and put it back, and
// it projects an array root into typed arrays.

#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"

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
    if (mainObject.JsonObject->Values.Num() == 0 && mainObject.JsonArray.Num() > 0)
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
        Text.ReplaceInline(TEXT("\r"), TEXT(""));
        Text.ReplaceInline(TEXT("\n"), TEXT(""));
        Text.ReplaceInline(TEXT("\t"), TEXT(""));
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

    TArray<TSharedPtr<FJsonValue>> RootElements;
    if (FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(JSON), RootElements))
    {
        successful = true;
        // Nested arrays and nulls have no typed counterpart; they stay in JsonArray only.
        for (const TSharedPtr<FJsonValue>& Element : RootElements)
        {
            TesselJsonValues::AppendTypedElement(Result, Element);
        }
        Result.JsonArray = MoveTemp(RootElements);
        return Result;
    }

    TSharedPtr<FJsonObject> RootObject;
    successful = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(JSON), RootObject);
    if (successful)
    {
        Result.JsonObject = MoveTemp(RootObject);
    }
    return Result;
}
