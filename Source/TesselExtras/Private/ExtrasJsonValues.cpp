// Plug-in values as engine JSON values, and the nesting measure every change is checked with.

#include "ExtrasJsonValues.h"

#include <algorithm>
#include <unordered_map>

namespace
{
/// What a container is known by: its object for an object value (several values can hold one
/// object), the value itself for an array.
const void* Identity(const FJsonValue& Container)
{
    // Two object values around the same object give the same key, so MeasureNesting measures that
    // object once and sees it when it comes round again.
    return Container.Type == EJson::Object ? static_cast<const void*>(Container.AsObject().Get())
                                           : static_cast<const void*>(&Container);
}

// Container must satisfy IsContainer: anything but an array is taken for an object, and its
// pointer is dereferenced unchecked. Visit can be handed null parts and has to test for them.
template <typename VisitType>
void ForEachPart(const FJsonValue& Container, VisitType&& Visit)
{
    if (Container.Type == EJson::Array)
    {
        for (const TSharedPtr<FJsonValue>& Element : Container.AsArray())
        {
            Visit(Element);
        }
        return;
    }
    for (const auto& Field : Container.AsObject()->Values)
    {
        Visit(Field.Value);
    }
}
} // namespace

namespace TesselExtrasJson
{
// The limit is spelled out in the text, so it has to change together with MaxDepth.
void LogTooDeep()
{
    UE_LOG(LogTemp, Warning,
           TEXT("TesselExtras: The value nests deeper than the 512 levels a JSON reader takes."));
}

TSharedPtr<FJsonValue> RootOf(const FSJsonObject& Value)
{
    const bool bHasArray = Value.JsonArray.Num() > 0;
    // ToValue pairs each array with an empty object, so an object without fields must give way to
    // an array with elements. With both empty the object wins, so an empty array put through
    // ToValue comes back as an empty object.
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
        // The built holder goes through the same choice again; the recursion ends once it has an
        // object or array elements.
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
        // Shared, not copied: a later change to the object shows in Json as well.
        Value.JsonObject = Json->AsObject();
    }
    else if (Json->Type == EJson::Array)
    {
        // The typed arrays are made by a walk down nested arrays.
        if (MeasureNesting(Json, MaxDepth) != ENesting::Fits)
        {
            LogTooDeep();
            return Value;
        }
        // This assignment replaces the whole of Value, so the object and array set below must come
        // after it.
        Value = UTesselBPLibrary::generateFSJsonObjectAndArray(FSJsonObject(), Json->AsArray());
        Value.JsonObject = MakeShared<FJsonObject>();
        Value.JsonArray = Json->AsArray();
    }
    return Value;
}

// Recurses one call a level, with Level as the guard: a container at level 512 is copied, one at
// 513 is refused, which also ends the walk of a value that holds itself. An object reached by two
// paths becomes two separate copies.
TSharedPtr<FJsonValue> DeepCopy(const TSharedPtr<FJsonValue>& Json, int32 Level)
{
    if (!IsContainer(Json))
    {
        return Json;
    }
    if (Level > MaxDepth)
    {
        LogTooDeep();
        return nullptr;
    }
    // A part that does not copy (too deep) stops the copy, so the refusal is logged once.
    const auto CopyPart = [Level](const TSharedPtr<FJsonValue>& Part, TSharedPtr<FJsonValue>& Out)
    {
        Out = DeepCopy(Part, Level + 1);
        // A null part copies to null and is kept; only a null result from a part that was there
        // means refusal.
        return Out.IsValid() || !Part.IsValid();
    };
    TSharedPtr<FJsonValue> Part;
    if (Json->Type == EJson::Object)
    {
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        for (const auto& Field : Json->AsObject()->Values)
        {
            if (!CopyPart(Field.Value, Part))
            {
                return nullptr;
            }
            Object->SetField(Field.Key, Part);
        }
        return MakeShared<FJsonValueObject>(Object);
    }
    TArray<TSharedPtr<FJsonValue>> Elements;
    for (const TSharedPtr<FJsonValue>& Element : Json->AsArray())
    {
        if (!CopyPart(Element, Part))
        {
            return nullptr;
        }
        Elements.Add(Part);
    }
    return MakeShared<FJsonValueArray>(Elements);
}

bool IsObject(const TSharedPtr<FJsonValue>& Json)
{
    return Json.IsValid() && Json->Type == EJson::Object && Json->AsObject().IsValid();
}

bool IsContainer(const TSharedPtr<FJsonValue>& Json)
{
    return IsObject(Json) || (Json.IsValid() && Json->Type == EJson::Array);
}

// Both results point into the object's map, so use them before its fields change.
const TSharedPtr<FJsonValue>* FindExactField(const FJsonObject& Object, const FString& Name,
                                             const FString** OutHeldAs)
{
    if (OutHeldAs)
    {
        *OutHeldAs = nullptr;
    }
    const TSharedPtr<FJsonValue>* Found = Object.Values.Find(Name);
    if (!Found)
    {
        return nullptr;
    }
    // The map gives the value, not the name it is held under: that is the field holding this very
    // value, one address comparison a field.
    for (const auto& Field : Object.Values)
    {
        if (&Field.Value == Found)
        {
            if (OutHeldAs)
            {
                *OutHeldAs = &Field.Key;
            }
            // With a field held as "Name", asking for "name" returns null but sets OutHeldAs to
            // "Name"; EditObject relies on that to refuse a clashing name.
            return Field.Key.Equals(Name, ESearchCase::CaseSensitive) ? Found : nullptr;
        }
    }
    return nullptr;
}

// Works depth first on an explicit stack, visiting each new container twice: first to queue its
// parts, then to work out its levels from theirs. For {"a":[[]]} the inner array takes 1, the
// outer 2 and the object 3.
ENesting MeasureNesting(const TSharedPtr<FJsonValue>& Json, int32 Room, const FJsonObject* Avoid)
{
    if (!IsContainer(Json))
    {
        return ENesting::Fits;
    }
    struct FPending
    {
        const FJsonValue* Container;
        int32 Level;
        bool bPartsMeasured;
    };
    // The levels each container measured takes, itself included; 0 while its parts are pending.
    std::unordered_map<const void*, int32> Levels;
    TArray<FPending> Pending;
    Pending.Add({Json.Get(), 1, false});
    while (Pending.Num() > 0)
    {
        const FPending Next = Pending.Pop(false);
        const void* Key = Identity(*Next.Container);
        if (Next.bPartsMeasured)
        {
            int32 Deepest = 0;
            ForEachPart(*Next.Container,
                        [&Levels, &Deepest](const TSharedPtr<FJsonValue>& Part)
                        {
                            if (IsContainer(Part))
                            {
                                // The parts were stacked above this entry, so their levels are
                                // already final here.
                                Deepest = std::max(Deepest, Levels[Identity(*Part)]);
                            }
                        });
            Levels[Key] = Deepest + 1;
            continue;
        }
        // Tested before the room check, so the avoided object is reported as such even where it
        // also lies too deep.
        if (Avoid && Key == static_cast<const void*>(Avoid))
        {
            return ENesting::HoldsAvoided;
        }
        const auto Known = Levels.find(Key);
        if (Known != Levels.end())
        {
            // A container met again while its parts are pending holds itself.
            if (Known->second == 0 || Next.Level + Known->second - 1 > Room)
            {
                return ENesting::TooDeep;
            }
            continue;
        }
        if (Next.Level > Room)
        {
            return ENesting::TooDeep;
        }
        Levels.emplace(Key, 0);
        // Goes on before the parts, so that it comes off after all of them.
        Pending.Add({Next.Container, Next.Level, true});
        ForEachPart(*Next.Container,
                    [&Pending, &Next](const TSharedPtr<FJsonValue>& Part)
                    {
                        if (IsContainer(Part))
                        {
                            Pending.Add({Part.Get(), Next.Level + 1, false});
                        }
                    });
    }
    return ENesting::Fits;
}

const TCHAR* KindName(EJson Kind)
{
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
            // Shares the final return with any value outside the enumeration.
            break;
    }
    return TEXT("none");
}
} // namespace TesselExtrasJson
