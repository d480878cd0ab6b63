// The struct bridge: any reflected struct to a JSON object, and a JSON object into a struct
// variable captured from a wildcard pin, both by walking property reflection. Unlike a serializer
// it never fails as a whole: a member it cannot convert is skipped and the walk goes on.
//
// A conversion first plans each struct type it meets: its members' kinds and authored names,
// found once however many values of the type the walk visits. A plan lives for one conversion
// only, because a Blueprint struct can be recompiled in place or destroyed and replaced at the
// same address between two calls; within a call its type cannot change.

#include "Misc/Guid.h"
#include "Templates/SharedPointer.h"
#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"
#include "TesselMemberKinds.h"
#include "TesselNumbers.h"
#include "UObject/EnumProperty.h"
#include "UObject/ScriptMacros.h"
#include "UObject/Stack.h"
#include "UObject/TextProperty.h"

namespace
{
// =================================================================================================
// Plans

struct FStructPlan;

/// A property with what converting its values needs: its kind, and the plans of a struct's
/// members or a container's elements.
struct FValuePlan
{
    FProperty* Property = nullptr;
    ETesselMemberKind Kind = ETesselMemberKind::Unsupported;
    /// The kind of JSON value a member of this kind reads from its field.
    EJson Required = EJson::None;
    /// Struct: the struct's plan, null when the property names no struct.
    const FStructPlan* Struct = nullptr;
    /// Array and set: the element; map: the key.
    const FValuePlan* Element = nullptr;
    /// Map: the value.
    const FValuePlan* MapValue = nullptr;
};

struct FMemberPlan
{
    FValuePlan Value;
    /// The field name: the name the member's author gave it.
    FString Name;
};

/// A struct's members in walk order: own members in declaration order, then each base's.
struct FStructPlan
{
    TArray<FMemberPlan> Members;
};

/// Plans the types one conversion meets, each once.
class FPlanner
{
public:
    const FStructPlan& PlanStruct(const UStruct* Struct)
    {
        if (const TSharedRef<FStructPlan>* Known = Structs.Find(Struct))
        {
            return **Known;
        }
        // Registered before its members are planned, so a struct that holds itself through a
        // container finds its own plan.
        const TSharedRef<FStructPlan> Plan = MakeShared<FStructPlan>();
        Structs.Add(Struct, Plan);
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            FMemberPlan Member;
            Member.Value = PlanValue(*It);
            Member.Name = It->GetAuthoredName();
            Plan->Members.Add(MoveTemp(Member));
        }
        return *Plan;
    }

    FValuePlan PlanValue(FProperty* Property)
    {
        FValuePlan Plan;
        Plan.Property = Property;
        Plan.Kind = TesselMemberKinds::KindOf(Property);
        Plan.Required = TesselMemberKinds::RequiredJson(Plan.Kind);
        switch (Plan.Kind)
        {
            case ETesselMemberKind::Struct:
            {
                const UScriptStruct* Struct = static_cast<FStructProperty*>(Property)->Struct;
                Plan.Struct = Struct ? &PlanStruct(Struct) : nullptr;
                break;
            }
            case ETesselMemberKind::Array:
                Plan.Element = &PlanElement(static_cast<FArrayProperty*>(Property)->Inner);
                break;
            case ETesselMemberKind::Set:
                Plan.Element = &PlanElement(static_cast<FSetProperty*>(Property)->ElementProp);
                break;
            case ETesselMemberKind::Map:
                Plan.Element = &PlanElement(static_cast<FMapProperty*>(Property)->KeyProp);
                Plan.MapValue = &PlanElement(static_cast<FMapProperty*>(Property)->ValueProp);
                break;
            default:
                break;
        }
        return Plan;
    }

private:
    const FValuePlan& PlanElement(FProperty* Property)
    {
        const TSharedRef<FValuePlan> Plan = MakeShared<FValuePlan>(PlanValue(Property));
        Elements.Add(Plan);
        return *Plan;
    }

    TMap<const UStruct*, TSharedRef<FStructPlan>> Structs;
    TArray<TSharedRef<FValuePlan>> Elements;
};

void WarnObjectReference(const FProperty* Property)
{
    UE_LOG(LogTemp, Warning,
           TEXT("Tessel: '%s' was skipped. Object references are currently not supported. "
                "Possibly in the future certain types (Materials, Actors..) will be supported. "),
           *Property->GetAuthoredName());
}

/// The struct a property describes when it is a struct property with a struct, else null.
UScriptStruct* StructOf(const FProperty* Property)
{
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    return StructProperty ? StructProperty->Struct : nullptr;
}

// =================================================================================================
// Struct to JSON

TSharedPtr<FJsonValue> ToJson(const FValuePlan& Plan, void* Value);

/// The object of the struct value at Memory: a field per member, named as its author named it.
/// Each element of a fixed-size member sets the member's one field again, so the last one stays.
TSharedRef<FJsonObject> StructToJson(const FStructPlan& Plan, void* Memory)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->Values.Reserve(Plan.Members.Num());
    for (const FMemberPlan& Member : Plan.Members)
    {
        for (int32 Index = 0; Index < Member.Value.Property->ArrayDim; ++Index)
        {
            TSharedPtr<FJsonValue> Converted = ToJson(
                Member.Value, Member.Value.Property->ContainerPtrToValuePtr<void>(Memory, Index));
            if (Converted.IsValid())
            {
                Object->Values.Add(Member.Name, MoveTemp(Converted));
            }
        }
    }
    return Object;
}

/// Appends the JSON form of the element at Value; a skipped element leaves no trace.
void AppendElement(TArray<TSharedPtr<FJsonValue>>& Elements, const FValuePlan& Plan, void* Value)
{
    TSharedPtr<FJsonValue> Converted = ToJson(Plan, Value);
    if (Converted.IsValid())
    {
        Elements.Add(MoveTemp(Converted));
    }
}

TSharedPtr<FJsonValue> MakeArray(TArray<TSharedPtr<FJsonValue>>&& Elements)
{
    return MakeShared<FJsonValueArray>(MoveTemp(Elements));
}

/// The elements of the array value at Value, converted in index order.
TSharedPtr<FJsonValue> ArrayToJson(const FValuePlan& Plan, void* Value)
{
    FScriptArrayHelper Helper(static_cast<FArrayProperty*>(Plan.Property), Value);
    TArray<TSharedPtr<FJsonValue>> Elements;
    Elements.Reserve(Helper.Num());
    for (int32 Index = 0; Index < Helper.Num(); ++Index)
    {
        AppendElement(Elements, *Plan.Element, Helper.GetRawPtr(Index));
    }
    return MakeArray(MoveTemp(Elements));
}

/// The elements of the set value at Value, converted in slot order.
TSharedPtr<FJsonValue> SetToJson(const FValuePlan& Plan, void* Value)
{
    FScriptSetHelper Helper(static_cast<FSetProperty*>(Plan.Property), Value);
    TArray<TSharedPtr<FJsonValue>> Elements;
    Elements.Reserve(Helper.Num());
    for (int32 Slot = 0; Slot < Helper.GetMaxIndex(); ++Slot)
    {
        if (Helper.IsValidIndex(Slot))
        {
            AppendElement(Elements, *Plan.Element, Helper.GetElementPtr(Slot));
        }
    }
    return MakeArray(MoveTemp(Elements));
}

/// The pairs of the map value at Value in slot order, each as an array of its key and its value.
TSharedPtr<FJsonValue> MapToJson(const FValuePlan& Plan, void* Value)
{
    FScriptMapHelper Helper(static_cast<FMapProperty*>(Plan.Property), Value);
    TArray<TSharedPtr<FJsonValue>> Pairs;
    Pairs.Reserve(Helper.Num());
    for (int32 Slot = 0; Slot < Helper.GetMaxIndex(); ++Slot)
    {
        if (Helper.IsValidIndex(Slot))
        {
            TArray<TSharedPtr<FJsonValue>> Pair;
            Pair.Reserve(2);
            AppendElement(Pair, *Plan.Element, Helper.GetKeyPtr(Slot));
            AppendElement(Pair, *Plan.MapValue, Helper.GetValuePtr(Slot));
            Pairs.Add(MakeArray(MoveTemp(Pair)));
        }
    }
    return MakeArray(MoveTemp(Pairs));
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
TSharedPtr<FJsonValue> ToJson(const FValuePlan& Plan, void* Value)
{
    FProperty* Property = Plan.Property;
    switch (Plan.Kind)
    {
        case ETesselMemberKind::Byte:
            return MakeNumber(static_cast<FByteProperty*>(Property)->GetPropertyValue(Value));
        case ETesselMemberKind::FloatingPoint:
            return MakeNumber(
                static_cast<FNumericProperty*>(Property)->GetFloatingPointPropertyValue(Value));
        case ETesselMemberKind::Integer:
            return MakeNumber(static_cast<double>(
                static_cast<FNumericProperty*>(Property)->GetSignedIntPropertyValue(Value)));
        case ETesselMemberKind::OtherNumeric:
            return nullptr;
        case ETesselMemberKind::Bool:
            return MakeShared<FJsonValueBoolean>(
                static_cast<FBoolProperty*>(Property)->GetPropertyValue(Value));
        case ETesselMemberKind::Name:
            return MakeString(FNameProperty::GetPropertyValue(Value).ToString());
        case ETesselMemberKind::Text:
            return MakeString(FTextProperty::GetPropertyValue(Value).ToString());
        case ETesselMemberKind::String:
            return MakeString(FStrProperty::GetPropertyValue(Value));
        case ETesselMemberKind::Array:
            return ArrayToJson(Plan, Value);
        case ETesselMemberKind::Set:
            return SetToJson(Plan, Value);
        case ETesselMemberKind::Map:
            return MapToJson(Plan, Value);
        case ETesselMemberKind::ObjectReference:
            WarnObjectReference(Property);
            return nullptr;
        case ETesselMemberKind::Enum:
            return MakeNumber(static_cast<double>(static_cast<FEnumProperty*>(Property)
                                                      ->GetUnderlyingProperty()
                                                      ->GetSignedIntPropertyValue(Value)));
        case ETesselMemberKind::Struct:
            return MakeShared<FJsonValueObject>(Plan.Struct ? StructToJson(*Plan.Struct, Value)
                                                            : MakeShared<FJsonObject>());
        case ETesselMemberKind::Unsupported:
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

void FillValue(const FValuePlan& Plan, void* Value, const FJsonValue* Source);

/// A container element is filled from its JSON element when there is one; a null pointer in an
/// array made by code fills nothing and says nothing.
void FillElement(const FValuePlan& Plan, void* Value, const TSharedPtr<FJsonValue>& Json)
{
    if (Json.IsValid())
    {
        FillValue(Plan, Value, Json.Get());
    }
}

/// The object's fields in their order, and the field a struct's next member most likely reads:
/// objects made from structs list their fields in member order, so a member's field is found by
/// one comparison with the field after the last one found, before the map is searched.
class FFieldCursor
{
public:
    explicit FFieldCursor(const FJsonObject& InObject)
        : Object(InObject), Next(InObject.Values.CreateConstIterator())
    {
    }

    /// The field named Name, compared as the map compares its keys; null when there is none.
    const TSharedPtr<FJsonValue>* Find(const FString& Name)
    {
        if (TakeIfNamed(Next, Name))
        {
            return Found;
        }
        // One field no member reads (or one member without its field) between two that match.
        auto After = Next;
        if (After && TakeIfNamed(++After, Name))
        {
            Next = After;
            return Found;
        }
        return Object.Values.Find(Name);
    }

private:
    using FIterator = decltype(FJsonObject::Values)::TConstIterator;

    /// True when the two names are the same characters: the common case, tested inline before
    /// the map's own comparison, which ignores the case of A-Z.
    static bool SameCharacters(const FString& A, const FString& B)
    {
        const int32 Length = A.Len();
        if (Length != B.Len())
        {
            return false;
        }
        const TCHAR* const CharsA = *A;
        const TCHAR* const CharsB = *B;
        for (int32 Index = 0; Index < Length; ++Index)
        {
            if (CharsA[Index] != CharsB[Index])
            {
                return false;
            }
        }
        return true;
    }

    /// True, with the field in Found and It moved past it, when It is at the field named Name.
    bool TakeIfNamed(FIterator& It, const FString& Name)
    {
        if (!It || !(SameCharacters(It.Key(), Name) || It.Key() == Name))
        {
            return false;
        }
        Found = &It.Value();
        ++It;
        return true;
    }

    const FJsonObject& Object;
    FIterator Next;
    const TSharedPtr<FJsonValue>* Found = nullptr;
};

/// What a member reads from its field: the field's value when it is of the member's kind.
const FJsonValue* MemberSource(const FValuePlan& Plan, const TSharedPtr<FJsonValue>* Field)
{
    return Field && Field->IsValid() && (*Field)->Type == Plan.Required ? Field->Get() : nullptr;
}

/// Fills each member of the struct value at Memory from the field of Object named after it, when
/// that field holds a value of the kind the member reads.
void FillStruct(const FStructPlan& Plan, void* Memory, const FJsonObject& Object)
{
    FFieldCursor Fields(Object);
    for (const FMemberPlan& Member : Plan.Members)
    {
        const FJsonValue* Source = MemberSource(Member.Value, Fields.Find(Member.Name));
        for (int32 Index = 0; Index < Member.Value.Property->ArrayDim; ++Index)
        {
            FillValue(Member.Value,
                      Member.Value.Property->ContainerPtrToValuePtr<void>(Memory, Index), Source);
        }
    }
}

/// Rebuilds the array with one default element per JSON element, each filled from it; no elements
/// leave the array as it was.
void FillArray(const FValuePlan& Plan, void* Value, const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    if (Elements.Num() == 0)
    {
        return;
    }
    FScriptArrayHelper Helper(static_cast<FArrayProperty*>(Plan.Property), Value);
    Helper.EmptyValues();
    Helper.AddValues(Elements.Num());
    for (int32 Index = 0; Index < Elements.Num(); ++Index)
    {
        FillElement(*Plan.Element, Helper.GetRawPtr(Index), Elements[Index]);
    }
}

/// Rebuilds the set from the JSON elements; no elements leave the set as it was. Each element is
/// filled aside and then added, so equal elements merge (the later one replaces the earlier in its
/// slot) instead of standing twice in one set.
void FillSet(const FValuePlan& Plan, void* Value, const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    if (Elements.Num() == 0)
    {
        return;
    }
    FScriptSetHelper Helper(static_cast<FSetProperty*>(Plan.Property), Value);
    Helper.EmptyElements(Elements.Num());
    const FTesselScratchValue Element(Plan.Element->Property);
    for (const TSharedPtr<FJsonValue>& Json : Elements)
    {
        if (Json.IsValid())
        {
            Element.Reset();
            FillElement(*Plan.Element, Element.Get(), Json);
            Helper.AddElement(Element.Get());
        }
    }
}

/// Empties the map and adds one pair per JSON element that is an array of exactly two values (key,
/// value). Pairs with equal keys merge as TMap::Add does: the later key text and value replace the
/// earlier ones in their slot.
void FillMap(const FValuePlan& Plan, void* Value, const TArray<TSharedPtr<FJsonValue>>& Elements)
{
    FScriptMapHelper Helper(static_cast<FMapProperty*>(Plan.Property), Value);
    Helper.EmptyValues(Elements.Num());
    const FTesselScratchValue Key(Plan.Element->Property);
    const FTesselScratchValue PairValue(Plan.MapValue->Property);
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
        FillElement(*Plan.Element, Key.Get(), (*Pair)[0]);
        FillElement(*Plan.MapValue, PairValue.Get(), (*Pair)[1]);
        Helper.AddPair(Key.Get(), PairValue.Get());
    }
}

/// Writes the value at Value from Source: a member's field of the kind it reads, or a container
/// element of any kind (the engine's readers convert it). Without a source nothing is written,
/// but a member the bridge cannot fill still says so.
void FillValue(const FValuePlan& Plan, void* Value, const FJsonValue* Source)
{
    FProperty* Property = Plan.Property;
    switch (Plan.Kind)
    {
        case ETesselMemberKind::ObjectReference:
            WarnObjectReference(Property);
            return;
        case ETesselMemberKind::Unsupported:
            UE_LOG(LogTemp, Warning,
                   TEXT("Tessel: '%s' was not inserted into the structure because it is an unknown "
                        "/ not supported data type. "),
                   *Property->GetAuthoredName());
            return;
        default:
            break;
    }
    if (!Source)
    {
        return;
    }
    switch (Plan.Kind)
    {
        case ETesselMemberKind::Byte:
            // The low 8 bits of the 32-bit integer: 300 gives 44, -1 gives 255.
            static_cast<FByteProperty*>(Property)->SetPropertyValue(
                Value,
                static_cast<uint8>(TesselNumbers::TruncateTowardZero<int32>(Source->AsNumber())));
            return;
        case ETesselMemberKind::FloatingPoint:
            static_cast<FNumericProperty*>(Property)->SetFloatingPointPropertyValue(
                Value, Source->AsNumber());
            return;
        case ETesselMemberKind::Integer:
            static_cast<FNumericProperty*>(Property)->SetIntPropertyValue(
                Value, TesselNumbers::TruncateTowardZero<int64>(Source->AsNumber()));
            return;
        case ETesselMemberKind::Bool:
            static_cast<FBoolProperty*>(Property)->SetPropertyValue(Value, Source->AsBool());
            return;
        case ETesselMemberKind::Name:
        {
            const FString Text = Source->AsString();
            FNameProperty::SetPropertyValue(Value, FName(Text.Len(), *Text));
            return;
        }
        case ETesselMemberKind::Text:
            FTextProperty::SetPropertyValue(Value, FText::FromString(Source->AsString()));
            return;
        case ETesselMemberKind::String:
            // A string property's value is an FString: the text moves in rather than being copied.
            *static_cast<FString*>(Value) = Source->AsString();
            return;
        case ETesselMemberKind::Array:
            FillArray(Plan, Value, Source->AsArray());
            return;
        case ETesselMemberKind::Set:
            FillSet(Plan, Value, Source->AsArray());
            return;
        case ETesselMemberKind::Map:
            FillMap(Plan, Value, Source->AsArray());
            return;
        case ETesselMemberKind::Enum:
            static_cast<FEnumProperty*>(Property)->GetUnderlyingProperty()->SetIntPropertyValue(
                Value, TesselNumbers::TruncateTowardZero<int64>(Source->AsNumber()));
            return;
        case ETesselMemberKind::Struct:
        {
            // A single value must be an object too: a struct has no reading of other kinds.
            const TSharedPtr<FJsonObject>* Nested = nullptr;
            if (Source->Type == EJson::Object && Plan.Struct && Source->TryGetObject(Nested) &&
                Nested->IsValid())
            {
                FillStruct(*Plan.Struct, Value, **Nested);
            }
            return;
        }
        default:
            return;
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
    FPlanner Planner;
    FillStruct(Planner.PlanStruct(Struct), Target.StructMemory, *json.JsonObject);
}

// =================================================================================================
// Conversions

FSJsonObject UTesselBPLibrary::parseStructToFSJsonObject(FProperty* property, void* memory)
{
    const UScriptStruct* Struct = StructOf(property);
    if (!Struct || !memory)
    {
        return TesselJsonValues::MakeObjectEntry(MakeShared<FJsonObject>());
    }
    FPlanner Planner;
    return TesselJsonValues::MakeObjectEntry(StructToJson(Planner.PlanStruct(Struct), memory));
}

void UTesselBPLibrary::parseStructPropertyFSJsonObject(FProperty* property, void* value,
                                                       FSJsonObject& json, bool isArrayElement)
{
    FPlanner Planner;
    TSharedPtr<FJsonValue> Converted = ToJson(Planner.PlanValue(property), value);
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
    FPlanner Planner;
    const FValuePlan Plan = Planner.PlanValue(property);
    // The single value when there is one, whatever its kind; else the field named after the
    // member, when it holds the kind the member reads.
    FillValue(Plan, value,
              jsonValue.IsValid()
                  ? jsonValue.Get()
                  : MemberSource(Plan, jsonObject->Values.Find(property->GetAuthoredName())));
}
