// The struct bridge: any reflected struct to a JSON object, and a JSON object into a struct
// variable captured from a wildcard pin, both by walking property reflection. Unlike a serializer
// it never fails as a whole: a member it cannot convert is skipped and the walk goes on.

#include "HAL/UnrealMemory.h"
#include "Misc/Guid.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"
#include "TesselNumbers.h"
#include "UObject/EnumProperty.h"
#include "UObject/ScriptMacros.h"
#include "UObject/Stack.h"
#include "UObject/TextProperty.h"

namespace
{
// =================================================================================================
// Member kinds

/// The kinds the bridge tells apart. Every property has exactly one: the tests run from the
/// narrowest kind to the widest, so the two directions, which list their kinds in different orders,
/// always agree.
enum class EMemberKind
{
    Byte,
    FloatingPoint,
    Integer,
    OtherNumeric,
    Bool,
    Name,
    Text,
    String,
    Array,
    Set,
    Map,
    ObjectReference,
    Enum,
    Struct,
    Unsupported,
};

/// The kind test of each non-numeric kind, as the property kind's own cast flag.
struct FKindTest
{
    uint64 CastFlag;
    EMemberKind Kind;
};

// Class references carry the object reference's flag too; soft references carry neither.
constexpr FKindTest NonNumericKinds[] = {
    {FBoolProperty::StaticClassCastFlagsPrivate(), EMemberKind::Bool},
    {FNameProperty::StaticClassCastFlagsPrivate(), EMemberKind::Name},
    {FTextProperty::StaticClassCastFlagsPrivate(), EMemberKind::Text},
    {FStrProperty::StaticClassCastFlagsPrivate(), EMemberKind::String},
    {FArrayProperty::StaticClassCastFlagsPrivate(), EMemberKind::Array},
    {FSetProperty::StaticClassCastFlagsPrivate(), EMemberKind::Set},
    {FMapProperty::StaticClassCastFlagsPrivate(), EMemberKind::Map},
    {FObjectProperty::StaticClassCastFlagsPrivate(), EMemberKind::ObjectReference},
    {FEnumProperty::StaticClassCastFlagsPrivate(), EMemberKind::Enum},
    {FStructProperty::StaticClassCastFlagsPrivate(), EMemberKind::Struct},
};

EMemberKind KindOf(const FProperty* Property)
{
    // A byte is numeric as well, so it is tested first.
    if (Property->IsA<FByteProperty>())
    {
        return EMemberKind::Byte;
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        return Numeric->IsFloatingPoint() ? EMemberKind::FloatingPoint
               : Numeric->IsInteger()     ? EMemberKind::Integer
                                          : EMemberKind::OtherNumeric;
    }
    for (const FKindTest& Test : NonNumericKinds)
    {
        if (Property->GetClass()->HasAnyCastFlags(Test.CastFlag))
        {
            return Test.Kind;
        }
    }
    return EMemberKind::Unsupported;
}

void WarnObjectReference(const FProperty* Property)
{
    UE_LOG(LogTemp, Warning,
           TEXT("Tessel: '%s' was skipped. Object references are currently not supported. "
                "Possibly in the future certain types (Materials, Actors..) will be supported. "),
           *Property->GetAuthoredName());
}

/// Calls Visit(Member, Address) for every element of every member of the struct value at Memory:
/// own members in declaration order, then those of each base struct.
template <typename VisitorType>
void ForEachMemberElement(const UStruct* Struct, void* Memory, VisitorType&& Visit)
{
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        for (int32 Index = 0; Index < It->ArrayDim; ++Index)
        {
            Visit(*It, It->ContainerPtrToValuePtr<void>(Memory, Index));
        }
    }
}

/// The struct a property describes when it is a struct property with a struct, else null.
UScriptStruct* StructOf(const FProperty* Property)
{
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    return StructProperty ? StructProperty->Struct : nullptr;
}

// =================================================================================================
// Struct to JSON

/// The elements of the set or array value at Value, converted in slot or index order.
TSharedPtr<FJsonValue> ContainerToJson(FProperty* Property, void* Value)
{
    // Elements are only ever appended to a collector, so it needs no object of its own.
    FSJsonObject Collector;
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        FScriptSetHelper Helper(SetProperty, Value);
        for (int32 Slot = 0; Slot < Helper.GetMaxIndex(); ++Slot)
        {
            if (Helper.IsValidIndex(Slot))
            {
                UTesselBPLibrary::parseStructPropertyFSJsonObject(
                    SetProperty->ElementProp, Helper.GetElementPtr(Slot), Collector, true);
            }
        }
    }
    else
    {
        const FArrayProperty* ArrayProperty = CastFieldChecked<FArrayProperty>(Property);
        FScriptArrayHelper Helper(ArrayProperty, Value);
        for (int32 Index = 0; Index < Helper.Num(); ++Index)
        {
            UTesselBPLibrary::parseStructPropertyFSJsonObject(
                ArrayProperty->Inner, Helper.GetRawPtr(Index), Collector, true);
        }
    }
    return MakeShared<FJsonValueArray>(Collector.JsonArray);
}

/// The pairs of the map value at Value in slot order, each as an array of its key and its value.
TSharedPtr<FJsonValue> MapToJson(const FMapProperty* MapProperty, void* Value)
{
    FSJsonObject Collector;
    FScriptMapHelper Helper(MapProperty, Value);
    for (int32 Slot = 0; Slot < Helper.GetMaxIndex(); ++Slot)
    {
        if (Helper.IsValidIndex(Slot))
        {
            FSJsonObject Pair;
            UTesselBPLibrary::parseStructPropertyFSJsonObject(MapProperty->KeyProp,
                                                              Helper.GetKeyPtr(Slot), Pair, true);
            UTesselBPLibrary::parseStructPropertyFSJsonObject(MapProperty->ValueProp,
                                                              Helper.GetValuePtr(Slot), Pair, true);
            Collector.JsonArray.Add(MakeShared<FJsonValueArray>(Pair.JsonArray));
        }
    }
    return MakeShared<FJsonValueArray>(Collector.JsonArray);
}

TSharedPtr<FJsonValue> MakeNumber(double Number)
{
    return MakeShared<FJsonValueNumber>(Number);
}

TSharedPtr<FJsonValue> MakeString(const FString& String)
{
    return MakeShared<FJsonValueString>(String);
}

/// The JSON form of the value at Value; null when the member is skipped.
TSharedPtr<FJsonValue> ToJsonValue(FProperty* Property, void* Value)
{
    switch (KindOf(Property))
    {
        case EMemberKind::Byte:
            return MakeNumber(static_cast<FByteProperty*>(Property)->GetPropertyValue(Value));
        case EMemberKind::FloatingPoint:
            return MakeNumber(
                static_cast<FNumericProperty*>(Property)->GetFloatingPointPropertyValue(Value));
        case EMemberKind::Integer:
            return MakeNumber(static_cast<double>(
                static_cast<FNumericProperty*>(Property)->GetSignedIntPropertyValue(Value)));
        case EMemberKind::OtherNumeric:
            return nullptr;
        case EMemberKind::Bool:
            return MakeShared<FJsonValueBoolean>(
                static_cast<FBoolProperty*>(Property)->GetPropertyValue(Value));
        case EMemberKind::Name:
            return MakeString(FNameProperty::GetPropertyValue(Value).ToString());
        case EMemberKind::Text:
            return MakeString(FTextProperty::GetPropertyValue(Value).ToString());
        case EMemberKind::String:
            return MakeString(FStrProperty::GetPropertyValue(Value));
        case EMemberKind::Array:
        case EMemberKind::Set:
            return ContainerToJson(Property, Value);
        case EMemberKind::Map:
            return MapToJson(static_cast<FMapProperty*>(Property), Value);
        case EMemberKind::ObjectReference:
            WarnObjectReference(Property);
            return nullptr;
        case EMemberKind::Enum:
            return MakeNumber(static_cast<double>(static_cast<FEnumProperty*>(Property)
                                                      ->GetUnderlyingProperty()
                                                      ->GetSignedIntPropertyValue(Value)));
        case EMemberKind::Struct:
            return MakeShared<FJsonValueObject>(
                UTesselBPLibrary::parseStructToFSJsonObject(Property, Value).JsonObject);
        case EMemberKind::Unsupported:
            break;
    }
    UE_LOG(LogTemp, Warning,
           TEXT("Tessel: '%s' was not merged into JSON because it is an unknown / not supported "
                "data type. "),
           *Property->GetAuthoredName());
    return nullptr;
}

// =================================================================================================
// JSON to struct

/// One value of a property's type, default-constructed in memory of its own, where an element is
/// filled before it joins a set or a map.
class FScratchValue
{
public:
    explicit FScratchValue(const FProperty* InProperty)
        : Property(InProperty),
          Memory(FMemory::Malloc(Property->GetSize(), Property->GetMinAlignment()))
    {
        Property->InitializeValue(Memory);
    }
    ~FScratchValue()
    {
        Property->DestroyValue(Memory);
        FMemory::Free(Memory);
    }
    FScratchValue(const FScratchValue&) = delete;
    FScratchValue& operator=(const FScratchValue&) = delete;

    void* Get() const { return Memory; }
    void Reset() const { Property->ClearValue(Memory); }

private:
    const FProperty* Property;
    void* Memory;
};

/// Where one value is read from: the single JSON value when there is one, whatever its kind (the
/// engine's readers convert it), else the field of the object named after the member, when it
/// holds a value of the required kind.
const FJsonValue* FindSource(const FProperty* Property, const TSharedPtr<FJsonObject>& Object,
                             const TSharedPtr<FJsonValue>& Value, EJson RequiredType)
{
    if (Value.IsValid())
    {
        return Value.Get();
    }
    const TSharedPtr<FJsonValue>* Field = Object->Values.Find(Property->GetAuthoredName());
    return Field && Field->IsValid() && (*Field)->Type == RequiredType ? Field->Get() : nullptr;
}

void FillMembers(const UStruct* Struct, void* Memory, const TSharedPtr<FJsonObject>& Object)
{
    ForEachMemberElement(
        Struct, Memory,
        [&Object](FProperty* Member, void* Element)
        { UTesselBPLibrary::fillStructToFSJsonObject(Member, Element, Object, nullptr); });
}

/// Rebuilds the array with one default element per JSON element, each filled from it; no elements
/// leave the array as it was.
void FillArray(const FArrayProperty* ArrayProperty, void* Value,
               const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    if (Elements.Num() == 0)
    {
        return;
    }
    FScriptArrayHelper Helper(ArrayProperty, Value);
    Helper.EmptyValues();
    Helper.AddValues(Elements.Num());
    for (int32 Index = 0; Index < Elements.Num(); ++Index)
    {
        if (Elements[Index].IsValid())
        {
            UTesselBPLibrary::fillStructToFSJsonObject(
                ArrayProperty->Inner, Helper.GetRawPtr(Index), nullptr, Elements[Index]);
        }
    }
}

/// Rebuilds the set from the JSON elements; no elements leave the set as it was. Each element is
/// filled aside and then added, so equal elements merge (the later one replaces the earlier in its
/// slot) instead of standing twice in one set.
void FillSet(const FSetProperty* SetProperty, void* Value,
             const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    if (Elements.Num() == 0)
    {
        return;
    }
    FScriptSetHelper Helper(SetProperty, Value);
    Helper.EmptyElements();
    const FScratchValue Element(SetProperty->ElementProp);
    for (const TSharedPtr<FJsonValue>& Json : Elements)
    {
        if (Json.IsValid())
        {
            Element.Reset();
            UTesselBPLibrary::fillStructToFSJsonObject(SetProperty->ElementProp, Element.Get(),
                                                       nullptr, Json);
            Helper.AddElement(Element.Get());
        }
    }
}

/// Empties the map and adds one pair per JSON element that is an array of exactly two values (key,
/// value). Pairs with equal keys merge as TMap::Add does: the later key text and value replace the
/// earlier ones in their slot.
void FillMap(const FMapProperty* MapProperty, void* Value,
             const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    FScriptMapHelper Helper(MapProperty, Value);
    Helper.EmptyValues();
    const FScratchValue Key(MapProperty->KeyProp);
    const FScratchValue PairValue(MapProperty->ValueProp);
    for (const TSharedPtr<FJsonValue>& Json : Elements)
    {
        if (!Json.IsValid())
        {
            continue;
        }
        // Asked with the try-reader: the engine's AsArray logs for a value of another kind.
        const TArray<TSharedPtr<FJsonValue>>* Pair = nullptr;
        if (!Json->TryGetArray(Pair) || Pair->Num() != 2)
        {
            continue;
        }
        Key.Reset();
        PairValue.Reset();
        UTesselBPLibrary::fillStructToFSJsonObject(MapProperty->KeyProp, Key.Get(), nullptr,
                                                   (*Pair)[0]);
        UTesselBPLibrary::fillStructToFSJsonObject(MapProperty->ValueProp, PairValue.Get(), nullptr,
                                                   (*Pair)[1]);
        Helper.AddPair(Key.Get(), PairValue.Get());
    }
}

// =================================================================================================
// Wildcard capture

/// The variable passed to a wildcard pin: evaluated without copying it anywhere, so the frame
/// names the caller's own storage.
FSFillStructWithJsonContainer CaptureWildcard(FFrame& Stack)
{
    Stack.MostRecentProperty = nullptr;
    Stack.MostRecentPropertyAddress = nullptr;
    Stack.StepCompiledIn<FStructProperty>(nullptr);
    FSFillStructWithJsonContainer Captured;
    Captured.Property = Stack.MostRecentProperty;
    Captured.StructMemory = Stack.MostRecentPropertyAddress;
    P_FINISH;
    return Captured;
}
} // namespace

// =================================================================================================
// Blueprint functions and their thunks

FString UTesselBPLibrary::PrepareStructToFillItWithJson(UStruct* Struct)
{
    // Only the thunk sees the variable behind the pin; a native call has nothing to capture.
    (void)Struct;
    return FString();
}

FSJsonObject UTesselBPLibrary::StructToJsonObject(UStruct* Struct)
{
    (void)Struct;
    return parseStructToFSJsonObject(nullptr, nullptr);
}

DEFINE_FUNCTION(UTesselBPLibrary::execPrepareStructToFillItWithJson)
{
    (void)Context;
    const FSFillStructWithJsonContainer Captured = CaptureWildcard(Stack);
    UTesselBPLibrary* Library = getTesselBPLibrary();
    if (!Captured.Property || !Library)
    {
        return;
    }
    P_NATIVE_BEGIN
    FString Identifier = FGuid::NewGuid().ToString(EGuidFormats::Digits);
    Library->storeStruct(Identifier, Captured);
    *static_cast<FString*>(RESULT_PARAM) = MoveTemp(Identifier);
    P_NATIVE_END
}

DEFINE_FUNCTION(UTesselBPLibrary::execStructToJsonObject)
{
    (void)Context;
    const FSFillStructWithJsonContainer Captured = CaptureWildcard(Stack);
    P_NATIVE_BEGIN
    *static_cast<FSJsonObject*>(RESULT_PARAM) =
        parseStructToFSJsonObject(Captured.Property, Captured.StructMemory);
    P_NATIVE_END
}

void UTesselBPLibrary::FillStructWithJson(FString structID, FSJsonObject json)
{
    UTesselBPLibrary* Library = getTesselBPLibrary();
    FSFillStructWithJsonContainer* Cached = Library ? Library->getStruct(structID) : nullptr;
    if (!Cached)
    {
        return;
    }
    // The entry is consumed before anything is written, whatever the JSON holds.
    const FSFillStructWithJsonContainer Target = *Cached;
    Library->removeStruct(structID);
    const UScriptStruct* Struct = StructOf(Target.Property);
    if (!Struct || !Target.StructMemory || !json.JsonObject.IsValid())
    {
        return;
    }
    FillMembers(Struct, Target.StructMemory, json.JsonObject);
}

// =================================================================================================
// Conversions

FSJsonObject UTesselBPLibrary::parseStructToFSJsonObject(FProperty* property, void* memory)
{
    FSJsonObject Result = TesselJsonValues::MakeObjectEntry(MakeShared<FJsonObject>());
    const UScriptStruct* Struct = StructOf(property);
    if (!Struct || !memory)
    {
        return Result;
    }
    ForEachMemberElement(Struct, memory,
                         [&Result](FProperty* Member, void* Element)
                         { parseStructPropertyFSJsonObject(Member, Element, Result, false); });
    return Result;
}

void UTesselBPLibrary::parseStructPropertyFSJsonObject(FProperty* property, void* value,
                                                       FSJsonObject& json, bool isArrayElement)
{
    TSharedPtr<FJsonValue> Converted = ToJsonValue(property, value);
    if (!Converted.IsValid())
    {
        return;
    }
    // A container can hold containers (a map of arrays): converted as an element, it is appended
    // like any other element, never set as a field of the collector.
    if (isArrayElement)
    {
        json.JsonArray.Add(MoveTemp(Converted));
    }
    else
    {
        json.JsonObject->SetField(property->GetAuthoredName(), Converted);
    }
}

void UTesselBPLibrary::fillStructToFSJsonObject(FProperty* property, void* value,
                                                TSharedPtr<FJsonObject> jsonObject,
                                                TSharedPtr<FJsonValue> jsonValue)
{
    if (!jsonValue.IsValid() && !jsonObject.IsValid())
    {
        return;
    }
    const auto Find = [&](EJson RequiredType)
    { return FindSource(property, jsonObject, jsonValue, RequiredType); };
    const FJsonValue* Source = nullptr;
    switch (KindOf(property))
    {
        case EMemberKind::Byte:
            if ((Source = Find(EJson::Number)))
            {
                // The low 8 bits of the 32-bit integer: 300 gives 44, -1 gives 255.
                static_cast<FByteProperty*>(property)->SetPropertyValue(
                    value, static_cast<uint8>(
                               TesselNumbers::TruncateTowardZero<int32>(Source->AsNumber())));
            }
            return;
        case EMemberKind::FloatingPoint:
            if ((Source = Find(EJson::Number)))
            {
                static_cast<FNumericProperty*>(property)->SetFloatingPointPropertyValue(
                    value, Source->AsNumber());
            }
            return;
        case EMemberKind::Integer:
            if ((Source = Find(EJson::Number)))
            {
                static_cast<FNumericProperty*>(property)->SetIntPropertyValue(
                    value, TesselNumbers::TruncateTowardZero<int64>(Source->AsNumber()));
            }
            return;
        case EMemberKind::OtherNumeric:
            return;
        case EMemberKind::Bool:
            if ((Source = Find(EJson::Boolean)))
            {
                static_cast<FBoolProperty*>(property)->SetPropertyValue(value, Source->AsBool());
            }
            return;
        case EMemberKind::Name:
            if ((Source = Find(EJson::String)))
            {
                const FString Text = Source->AsString();
                FNameProperty::SetPropertyValue(value, FName(Text.Len(), *Text));
            }
            return;
        case EMemberKind::Text:
            if ((Source = Find(EJson::String)))
            {
                FTextProperty::SetPropertyValue(value, FText::FromString(Source->AsString()));
            }
            return;
        case EMemberKind::String:
            if ((Source = Find(EJson::String)))
            {
                FStrProperty::SetPropertyValue(value, Source->AsString());
            }
            return;
        case EMemberKind::Array:
            if ((Source = Find(EJson::Array)))
            {
                FillArray(static_cast<FArrayProperty*>(property), value, Source->AsArray());
            }
            return;
        case EMemberKind::Set:
            if ((Source = Find(EJson::Array)))
            {
                FillSet(static_cast<FSetProperty*>(property), value, Source->AsArray());
            }
            return;
        case EMemberKind::Map:
            if ((Source = Find(EJson::Array)))
            {
                FillMap(static_cast<FMapProperty*>(property), value, Source->AsArray());
            }
            return;
        case EMemberKind::ObjectReference:
            WarnObjectReference(property);
            return;
        case EMemberKind::Enum:
            if ((Source = Find(EJson::Number)))
            {
                static_cast<FEnumProperty*>(property)->GetUnderlyingProperty()->SetIntPropertyValue(
                    value, TesselNumbers::TruncateTowardZero<int64>(Source->AsNumber()));
            }
            return;
        case EMemberKind::Struct:
            // A single value must be an object too: a struct has no reading of other kinds.
            if ((Source = Find(EJson::Object)) && Source->Type == EJson::Object)
            {
                const TSharedPtr<FJsonObject>* Nested = nullptr;
                if (Source->TryGetObject(Nested) && Nested->IsValid())
                {
                    FillMembers(StructOf(property), value, *Nested);
                }
            }
            return;
        case EMemberKind::Unsupported:
            break;
    }
    UE_LOG(LogTemp, Warning,
           TEXT("Tessel: '%s' was not inserted into the structure because it is an unknown / not "
                "supported data type. "),
           *property->GetAuthoredName());
}
