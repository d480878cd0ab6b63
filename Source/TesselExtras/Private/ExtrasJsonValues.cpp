// Plug-in values as engine JSON values.

#include "ExtrasJsonValues.h"

namespace TesselExtrasJson
{
TSharedPtr<FJsonValue> RootOf(const FSJsonObject& Value)
{
    const bool bHasArray = Value.JsonArray.Num() > 0;
    // An object with fields wins over an array. An empty object gives way just when the array has
    // elements.
    if (Value.JsonObject.IsValid() && (!bHasArray || Value.JsonObject->Values.Num() > 0))
    {
        return MakeShared<FJsonValueObject>(Value.JsonObject);
    }
    if (bHasArray)
    {
        return MakeShared<FJsonValueArray>(Value.JsonArray);
    }
    const bool bHasTypedArrays = Value.ObjectArray.Num() > 0 || Value.BoolArray.Num() > 0 ||
                                 Value.NumberArray.Num() > 0 || Value.StringArray.Num() > 0;
    if (bHasTypedArrays)
    {
        // The recursion ends when a branch above takes the generated value or it holds no typed
        // arrays.
        return RootOf(UTesselBPLibrary::generateFSJsonObject(Value));
    }
    return MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
}

FSJsonObject ToValue(const TSharedPtr<FJsonValue>& Json)
{
    FSJsonObject Value;
    if (!Json.IsValid())
    {
        return Value;
    }
    if (Json->Type == EJson::Object)
    {
        // The object is shared and not copied, so later edits to it show in Json as well.
        Value.JsonObject = Json->AsObject();
    }
    else if (Json->Type == EJson::Array)
    {
        Value = UTesselBPLibrary::generateFSJsonObjectAndArray(FSJsonObject(), Json->AsArray());
        // Set after the line above, which replaces the whole of Value.
        Value.JsonArray = Json->AsArray();
    }
    return Value;
}

TSharedPtr<FJsonValue> DeepCopy(const TSharedPtr<FJsonValue>& Json)
{
    if (!Json.IsValid())
    {
        return Json;
    }
    // An object value that holds no object fails this test and is returned as it is at the end.
    if (IsObject(Json))
    {
        TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
        for (const auto& Field : Json->AsObject()->Values)
        {
            Copy->SetField(Field.Key, DeepCopy(Field.Value));
        }
        return MakeShared<FJsonValueObject>(Copy);
    }
    if (Json->Type == EJson::Array)
    {
        TArray<TSharedPtr<FJsonValue>> Elements;
        for (const TSharedPtr<FJsonValue>& Element : Json->AsArray())
        {
            // Null elements stay in place as null, so the indexes of the copy match those of Json.
            Elements.Add(DeepCopy(Element));
        }
        return MakeShared<FJsonValueArray>(Elements);
    }
    return Json;
}

bool IsObject(const TSharedPtr<FJsonValue>& Json)
{
    // The kind is tested first because AsObject on another kind logs an error.
    return Json.IsValid() && Json->Type == EJson::Object && Json->AsObject().IsValid();
}

const TCHAR* KindName(EJson Kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind not
    // handled here; at run time such a kind gives "none".
    switch (Kind)
    {
        case EJson::Null:
            return TEXT("null");
        case EJson::String:
            return TEXT("string");
        case EJson::Number:
            return TEXT("number");
        case EJson::Boolean:
            return TEXT("boolean");
        case EJson::Array:
            return TEXT("array");
        case EJson::Object:
            return TEXT("object");
        case EJson::None:
            break;
    }
    return TEXT("none");
}
} // namespace TesselExtrasJson
