// Building and breaking JSON objects through typed maps and arrays, mixed arrays, and the small
// map and value helpers. Engine objects and element values are shared between inputs and
// results, never duplicated; everything else is copied.

#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"
#include "TesselNumbers.h"

using TesselJsonValues::AppendTypedElement;
using TesselJsonValues::MakeObjectEntry;

namespace
{
// Converts between the value struct's typed maps and arrays and engine JSON values. Building sets
// the maps as fields of a new object and flattens the typed arrays into JsonArray; breaking sorts
// the fields back into maps by kind. An array field becomes a holder in the object map: a value
// without an object, whose typed arrays carry the elements. AppendHolderValues and
// AppendObjectValues call each other to write nested holders, hence this declaration ahead of
// both. Mixed arrays work on JsonArray directly, where elements of different kinds keep their
// order.
void AppendHolderValues(TArray<TSharedPtr<FJsonValue>>& Out, const FSJsonObject& Holder,
                        bool bNestHolders);

// JsonArray does not count here, so a value without an object whose elements are only in JsonArray
// is treated as empty by AppendObjectValues.
bool HasTypedContent(const FSJsonObject& Value)
{
    return Value.ObjectArray.Num() > 0 || Value.StringArray.Num() > 0 ||
           Value.BoolArray.Num() > 0 || Value.NumberArray.Num() > 0;
}

// Objects become object values. An element without an object is a nested array holder: with
// bNestHolders it becomes a nested array of its own typed elements, so arrays of arrays survive
// a break and a make; otherwise, and always for an empty value, it adds nothing.
void AppendObjectValues(TArray<TSharedPtr<FJsonValue>>& Out, const TArray<FSJsonObject>& Objects,
                        bool bNestHolders)
{
    for (const FSJsonObject& Element : Objects)
    {
        // The object wins: an element that has both an object and typed arrays is written as the
        // object alone.
        if (Element.JsonObject.IsValid())
        {
            Out.Add(MakeShared<FJsonValueObject>(Element.JsonObject));
        }
        else if (bNestHolders && HasTypedContent(Element))
        {
            TArray<TSharedPtr<FJsonValue>> Nested;
            // Nested can stay empty although the element has typed content: a holder whose
            // ObjectArray has just one empty value is written as an empty array.
            AppendHolderValues(Nested, Element, true);
            Out.Add(MakeShared<FJsonValueArray>(Nested));
        }
    }
}

void AppendStringValues(TArray<TSharedPtr<FJsonValue>>& Out, const TArray<FString>& Strings)
{
    for (const FString& String : Strings)
    {
        Out.Add(MakeShared<FJsonValueString>(String));
    }
}

void AppendBoolValues(TArray<TSharedPtr<FJsonValue>>& Out, const TArray<bool>& Bools)
{
    for (const bool bValue : Bools)
    {
        Out.Add(MakeShared<FJsonValueBoolean>(bValue));
    }
}

void AppendNumberValues(TArray<TSharedPtr<FJsonValue>>& Out, const TArray<float>& Numbers)
{
    for (const float Number : Numbers)
    {
        // The float is widened to a double without rounding, so 0.1f is stored as about
        // 0.10000000149, not as 0.1.
        Out.Add(MakeShared<FJsonValueNumber>(Number));
    }
}

// The array form of a value's typed arrays: objects, then strings, booleans and numbers.
void AppendHolderValues(TArray<TSharedPtr<FJsonValue>>& Out, const FSJsonObject& Holder,
                        bool bNestHolders)
{
    // The order between kinds is fixed by these calls, not by the source array: a nested [1, "a",
    // true] that was broken into a holder is written back as ["a", true, 1].
    AppendObjectValues(Out, Holder.ObjectArray, bNestHolders);
    AppendStringValues(Out, Holder.StringArray);
    AppendBoolValues(Out, Holder.BoolArray);
    AppendNumberValues(Out, Holder.NumberArray);
}

// An array holder stored as an object-map value keeps only one kind: the last non-empty typed
// array in the order strings, objects, booleans, numbers. False when all four are empty.
bool HolderFieldValues(const FSJsonObject& Holder, TArray<TSharedPtr<FJsonValue>>& Out)
{
    // The kinds are tested from last to first, so the first match is the one kept. A holder with
    // strings ["a"] and numbers [1, 2] gives [1, 2], and the string is left out.
    if (Holder.NumberArray.Num() > 0)
    {
        AppendNumberValues(Out, Holder.NumberArray);
    }
    else if (Holder.BoolArray.Num() > 0)
    {
        AppendBoolValues(Out, Holder.BoolArray);
    }
    else if (Holder.ObjectArray.Num() > 0)
    {
        AppendObjectValues(Out, Holder.ObjectArray, true);
    }
    else if (Holder.StringArray.Num() > 0)
    {
        AppendStringValues(Out, Holder.StringArray);
    }
    else
    {
        return false;
    }
    return true;
}

// Stores one object-map entry as a field. With an object, the choice is between JsonArray and the
// object; without one, only the typed arrays are looked at and JsonArray is ignored.
void SetObjectMapField(FJsonObject& Object, const FString& Key, const FSJsonObject& Value)
{
    // Values from generateFSJsonObjectWithParameter have an object even when their maps were
    // empty, so one built with just the numbers [1, 2] is stored through its JsonArray as [1, 2].
    if (Value.JsonObject.IsValid())
    {
        // A value with array elements is an array, even when its object has fields.
        if (Value.JsonArray.Num() > 0)
        {
            Object.SetArrayField(Key, Value.JsonArray);
        }
        else
        {
            Object.SetObjectField(Key, Value.JsonObject);
        }
        return;
    }
    TArray<TSharedPtr<FJsonValue>> Elements;
    // Without any typed element no field is set. An empty array field that was broken into an
    // empty holder is therefore absent after a make.
    if (HolderFieldValues(Value, Elements))
    {
        Object.SetArrayField(Key, Elements);
    }
}

// Works on its own copy of the map and returns it, so the caller's map is unchanged. Add replaces
// the entry of a key already present, and FString keys in a TMap compare without regard to case:
// adding "name" to a map that holds "Name" leaves one entry.
template <typename ValueType>
TMap<FString, ValueType> AddToMap(TMap<FString, ValueType> Map, FString Key, ValueType Value)
{
    Map.Add(MoveTemp(Key), MoveTemp(Value));
    return Map;
}

// Removing first frees the entry's slot, which the addition then takes again, so the changed
// entry keeps its place.
template <typename ValueType>
TMap<FString, ValueType> ChangeInMap(TMap<FString, ValueType> Map, FString Key, ValueType Value)
{
    // Removing a missing key does nothing, so a change of an unknown key adds it.
    Map.Remove(Key);
    return AddToMap(MoveTemp(Map), MoveTemp(Key), MoveTemp(Value));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

FSJsonObject UTesselBPLibrary::MakeJson_Object(TMap<FString, FSJsonObject> ObjectMap,
                                               TMap<FString, bool> BoolMap,
                                               TMap<FString, float> NumberMap,
                                               TMap<FString, FString> StringMap,
                                               TArray<FSJsonObject> ObjectArray,
                                               TArray<bool> BoolArray, TArray<float> NumberArray,
                                               TArray<FString> StringArray)
{
    return generateFSJsonObjectWithParameter(
        MoveTemp(ObjectMap), MoveTemp(BoolMap), MoveTemp(NumberMap), MoveTemp(StringMap),
        MoveTemp(ObjectArray), MoveTemp(BoolArray), MoveTemp(NumberArray), MoveTemp(StringArray));
}

// Builds the value in two independent halves: the maps fill the object, the arrays fill the typed
// arrays and JsonArray. The object is created even when all maps are empty, which tells a built
// value from an array holder.
FSJsonObject UTesselBPLibrary::generateFSJsonObjectWithParameter(
    TMap<FString, FSJsonObject> ObjectMap, TMap<FString, bool> BoolMap,
    TMap<FString, float> NumberMap, TMap<FString, FString> StringMap,
    TArray<FSJsonObject> ObjectArray, TArray<bool> BoolArray, TArray<float> NumberArray,
    TArray<FString> StringArray)
{
    FSJsonObject Result;
    Result.JsonObject = MakeShared<FJsonObject>();
    FJsonObject& Object = *Result.JsonObject;

    // Later maps win for a key present in several: a field set again keeps its place.
    for (const auto& Entry : ObjectMap)
    {
        SetObjectMapField(Object, Entry.Key, Entry.Value);
    }
    // With "a" set to "x" in StringMap and to 1 in NumberMap, the string is set here first and the
    // number then replaces it.
    for (const auto& Entry : StringMap)
    {
        Object.SetStringField(Entry.Key, Entry.Value);
    }
    for (const auto& Entry : BoolMap)
    {
        Object.SetBoolField(Entry.Key, Entry.Value);
    }
    for (const auto& Entry : NumberMap)
    {
        Object.SetNumberField(Entry.Key, Entry.Value);
    }

    Result.ObjectArray = MoveTemp(ObjectArray);
    Result.BoolArray = MoveTemp(BoolArray);
    Result.NumberArray = MoveTemp(NumberArray);
    Result.StringArray = MoveTemp(StringArray);
    // This has to follow the moves above, because the elements are read from Result's own typed
    // arrays. Result can be both source and target since AppendHolderValues never reads JsonArray.
    // Nested holders are not written: an ObjectArray of one object and one holder, with the
    // numbers [1], gives two elements in JsonArray, while ObjectArray keeps both entries.
    AppendHolderValues(Result.JsonArray, Result, false);
    return Result;
}

// Rebuilds a value from its typed arrays alone. The input's object and JsonArray are not used; the
// result has a new empty object and a JsonArray derived again from the typed arrays, which a
// holder made by generateFSJsonObjectAndArray does not have.
FSJsonObject UTesselBPLibrary::generateFSJsonObject(FSJsonObject Value)
{
    return generateFSJsonObjectWithParameter({}, {}, {}, {}, MoveTemp(Value.ObjectArray),
                                             MoveTemp(Value.BoolArray), MoveTemp(Value.NumberArray),
                                             MoveTemp(Value.StringArray));
}

// ---------------------------------------------------------------------------------------------
// Breaking
// ---------------------------------------------------------------------------------------------

void UTesselBPLibrary::BreakJson_Object(const FSJsonObject JSONObject,
                                        TMap<FString, FSJsonObject>& ObjectMap,
                                        TMap<FString, bool>& BoolMap,
                                        TMap<FString, float>& NumberMap,
                                        TMap<FString, FString>& StringMap,
                                        TArray<FSJsonObject>& ObjectArray, TArray<bool>& BoolArray,
                                        TArray<float>& NumberArray, TArray<FString>& StringArray)
{
    // The outputs are cleared first so that entries of an earlier call cannot mix with the new
    // ones. JSONObject is a copy, so this does not empty the input even when the caller passes its
    // own arrays as outputs.
    ObjectMap.Empty();
    BoolMap.Empty();
    NumberMap.Empty();
    StringMap.Empty();
    ObjectArray.Empty();
    BoolArray.Empty();
    NumberArray.Empty();
    StringArray.Empty();

    if (JSONObject.JsonObject.IsValid())
    {
        for (const auto& Field : JSONObject.JsonObject->Values)
        {
            if (!Field.Value.IsValid())
            {
                continue;
            }
            const FJsonValue& Value = *Field.Value;
            switch (Value.Type)
            {
                case EJson::Object:
                    ObjectMap.Add(Field.Key, MakeObjectEntry(Value.AsObject()));
                    break;
                case EJson::String:
                    StringMap.Add(Field.Key, Value.AsString());
                    break;
                case EJson::Boolean:
                    BoolMap.Add(Field.Key, Value.AsBool());
                    break;
                case EJson::Number:
                    // Whole numbers above 2^24 can change when narrowed: 16777217 comes out as
                    // 16777216.
                    NumberMap.Add(Field.Key, TesselNumbers::NarrowToFloat(Value.AsNumber()));
                    break;
                case EJson::Array:
                    // An array shares the map with the objects. A field [1, "x"] becomes a holder
                    // with NumberArray [1] and StringArray ["x"]; making an object from that map
                    // again keeps just [1], by the rule in HolderFieldValues.
                    ObjectMap.Add(Field.Key,
                                  generateFSJsonObjectAndArray(FSJsonObject(), Value.AsArray()));
                    break;
                // A null field goes into no map, so it is lost when the maps are made into an
                // object again.
                default:
                    break;
            }
        }
    }

    // These come from the typed arrays, not from JsonArray; elements added by MakeMixedJSONArray
    // are read with BreakMixedJSONArray instead.
    ObjectArray = JSONObject.ObjectArray;
    BoolArray = JSONObject.BoolArray;
    NumberArray = JSONObject.NumberArray;
    StringArray = JSONObject.StringArray;
}

// Sorts the elements by kind into Holder, a copy that is then returned, and recurses for nested
// arrays. [1, [2, 3], null] gives NumberArray [1] and one ObjectArray entry, itself a holder with
// NumberArray [2, 3]; the null is dropped.
FSJsonObject UTesselBPLibrary::generateFSJsonObjectAndArray(FSJsonObject Holder,
                                                            TArray<TSharedPtr<FJsonValue>> Elements)
{
    for (const TSharedPtr<FJsonValue>& Element : Elements)
    {
        // AppendTypedElement also returns false for a null pointer, so validity has to be tested
        // before the type is read.
        if (!AppendTypedElement(Holder, Element) && Element.IsValid() &&
            Element->Type == EJson::Array)
        {
            Holder.ObjectArray.Add(
                generateFSJsonObjectAndArray(FSJsonObject(), Element->AsArray()));
        }
    }
    return Holder;
}

// ---------------------------------------------------------------------------------------------
// Mixed arrays
// ---------------------------------------------------------------------------------------------

FSJsonObject UTesselBPLibrary::MakeMixedJSONArray(const FSJsonObject oldJSONMixedArray,
                                                  EJsonDataType ChooseOneType, FSJsonObject Object,
                                                  bool Bool, float Number, FString String)
{
    // Only the old value's JsonArray and object are carried over; its typed arrays are not. The
    // array is copied, so appending does not lengthen the old value's array, though both share the
    // element values.
    FSJsonObject Result;
    Result.JsonArray = oldJSONMixedArray.JsonArray;
    switch (ChooseOneType)
    {
        case EJsonDataType::E_String:
            Result.JsonArray.Add(MakeShared<FJsonValueString>(MoveTemp(String)));
            break;
        case EJsonDataType::E_Number:
            Result.JsonArray.Add(MakeShared<FJsonValueNumber>(Number));
            break;
        case EJsonDataType::E_Bool:
            Result.JsonArray.Add(MakeShared<FJsonValueBoolean>(Bool));
            break;
        case EJsonDataType::E_Object:
            // An object element without an object could not be printed; a null keeps the
            // position the graph built.
            if (Object.JsonObject.IsValid())
            {
                // Only the object goes into the element; arrays that the value carries beside it
                // are left out.
                Result.JsonArray.Add(MakeShared<FJsonValueObject>(Object.JsonObject));
            }
            else
            {
                Result.JsonArray.Add(MakeShared<FJsonValueNull>());
            }
            break;
        default:
            break;
    }
    // The result needs an object because SetObjectMapField reads JsonArray only when there is one.
    // An object taken from the old value is shared, so a field set through either value shows in
    // both.
    Result.JsonObject = oldJSONMixedArray.JsonObject.IsValid() ? oldJSONMixedArray.JsonObject
                                                               : MakeShared<FJsonObject>();
    return Result;
}

// Reads one element into the output of its kind and gives the other value outputs their defaults.
// type is written only when an object, string, boolean or number was read; otherwise it keeps the
// value the caller passed in.
void UTesselBPLibrary::BreakMixedJSONArray(const int32 index, const FSJsonObject JSONObject,
                                           int32& lastIndex, EJsonDataType& type,
                                           FSJsonObject& Object, bool& Bool, float& Number,
                                           FString& String)
{
    lastIndex = 0;
    Object = FSJsonObject();
    Bool = false;
    Number = 0.0f;
    String.Empty();

    const TArray<TSharedPtr<FJsonValue>>& Elements = JSONObject.JsonArray;
    if (Elements.Num() == 0)
    {
        return;
    }
    // Set before the index is checked, so a caller can learn the range from any index: with three
    // elements this is 2 even for index 7. An empty array and an array of one element both give 0.
    lastIndex = Elements.Num() - 1;
    if (!Elements.IsValidIndex(index) || !Elements[index].IsValid())
    {
        return;
    }

    const FJsonValue& Element = *Elements[index];
    switch (Element.Type)
    {
        case EJson::Object:
            Object.JsonObject = Element.AsObject();
            type = EJsonDataType::E_Object;
            break;
        case EJson::String:
            String = Element.AsString();
            type = EJsonDataType::E_String;
            break;
        case EJson::Boolean:
            Bool = Element.AsBool();
            type = EJsonDataType::E_Bool;
            break;
        case EJson::Number:
            Number = TesselNumbers::NarrowToFloat(Element.AsNumber());
            type = EJsonDataType::E_Number;
            break;
        // Arrays and nulls have no output here, so the null that MakeMixedJSONArray adds for a
        // missing object reads back as defaults.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Map and value helpers
// ---------------------------------------------------------------------------------------------

TMap<FString, FString> UTesselBPLibrary::MakeMapString(FString Key, FString Value)
{
    return AddToMap<FString>({}, MoveTemp(Key), MoveTemp(Value));
}

TMap<FString, float> UTesselBPLibrary::MakeMapNumber(FString Key, float Value)
{
    return AddToMap<float>({}, MoveTemp(Key), Value);
}

TMap<FString, bool> UTesselBPLibrary::MakeMapBool(FString Key, bool Value)
{
    return AddToMap<bool>({}, MoveTemp(Key), Value);
}

TMap<FString, FSJsonObject> UTesselBPLibrary::MakeMapObject(FString Key, FSJsonObject Value)
{
    return AddToMap<FSJsonObject>({}, MoveTemp(Key), MoveTemp(Value));
}

// Adding "b" to a map that holds "a" gives two entries; adding "a" replaces the existing value.
TMap<FString, FString> UTesselBPLibrary::AddMapString(TMap<FString, FString> map, FString Key,
                                                      FString Value)
{
    return AddToMap(MoveTemp(map), MoveTemp(Key), MoveTemp(Value));
}

TMap<FString, float> UTesselBPLibrary::AddMapNumber(TMap<FString, float> map, FString Key,
                                                    float Value)
{
    return AddToMap(MoveTemp(map), MoveTemp(Key), Value);
}

TMap<FString, bool> UTesselBPLibrary::AddMapBool(TMap<FString, bool> map, FString Key, bool Value)
{
    return AddToMap(MoveTemp(map), MoveTemp(Key), Value);
}

// The new entry shares the value's JSON object, so a field later set on that object is also seen
// through the map.
TMap<FString, FSJsonObject> UTesselBPLibrary::AddMapObject(TMap<FString, FSJsonObject> map,
                                                           FString Key, FSJsonObject Value)
{
    return AddToMap(MoveTemp(map), MoveTemp(Key), MoveTemp(Value));
}

TMap<FString, FString> UTesselBPLibrary::ChangeMapString(TMap<FString, FString> map, FString Key,
                                                         FString Value)
{
    return ChangeInMap(MoveTemp(map), MoveTemp(Key), MoveTemp(Value));
}

TMap<FString, float> UTesselBPLibrary::ChangeMapNumber(TMap<FString, float> map, FString Key,
                                                       float Value)
{
    return ChangeInMap(MoveTemp(map), MoveTemp(Key), Value);
}

TMap<FString, bool> UTesselBPLibrary::ChangeMapBool(TMap<FString, bool> map, FString Key,
                                                    bool Value)
{
    return ChangeInMap(MoveTemp(map), MoveTemp(Key), Value);
}

// The whole entry is replaced: fields of the old object are not merged into the new one.
TMap<FString, FSJsonObject> UTesselBPLibrary::ChangeMapObject(TMap<FString, FSJsonObject> map,
                                                              FString Key, FSJsonObject Value)
{
    return ChangeInMap(MoveTemp(map), MoveTemp(Key), MoveTemp(Value));
}

FString UTesselBPLibrary::MakeString(FString Value)
{
    // Returning a by-value parameter moves it, so the text is not copied again.
    return Value;
}

float UTesselBPLibrary::MakeNumber(float Value)
{
    return Value;
}

bool UTesselBPLibrary::MakeBool(bool Value)
{
    return Value;
}
