// The engine's vector, rotator and transform as JSON objects with fixed field names. Components
// are widened to double on writing and narrowed back on reading, so a value survives a round
// trip exactly; the rotation of a transform travels as its quaternion, never normalised.

#include "TesselBPLibrary.h"
#include "TesselJsonValues.h"
#include "TesselNumbers.h"

#include <initializer_list>

namespace
{
struct FNumberField
{
    const TCHAR* Name;
    float Value;
};

TSharedPtr<FJsonObject> MakeNumberObject(std::initializer_list<FNumberField> Fields)
{
    TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    for (const FNumberField& Field : Fields)
    {
        Object->SetNumberField(Field.Name, Field.Value);
    }
    return Object;
}

FSJsonObject MakeNumberValue(std::initializer_list<FNumberField> Fields)
{
    return TesselJsonValues::MakeObjectEntry(MakeNumberObject(Fields));
}

/// The field's number, 0 when it has none. The field's kind is asked outright: the engine's
/// getters log for a missing field, and turn a string or a boolean into a number.
float ReadNumber(const FJsonObject& Object, const TCHAR* Name)
{
    const TSharedPtr<FJsonValue>* Field = Object.Values.Find(Name);
    const bool bNumber = Field && Field->IsValid() && (*Field)->Type == EJson::Number;
    return TesselNumbers::NarrowToFloat(bNumber ? (*Field)->AsNumber() : 0.0);
}

FVector ReadVector(const FJsonObject& Object)
{
    return FVector(ReadNumber(Object, TEXT("X")), ReadNumber(Object, TEXT("Y")),
                   ReadNumber(Object, TEXT("Z")));
}

/// The object under Name, or null when the field is missing, is not an object or holds none. Asked
/// without GetObjectField, whose answer for a missing field differs between engine releases.
const FJsonObject* FindPart(const FJsonObject& Object, const TCHAR* Name)
{
    const TSharedPtr<FJsonObject>* Part = nullptr;
    return Object.TryGetObjectField(Name, Part) ? Part->Get() : nullptr;
}
} // namespace

FSJsonObject UTesselBPLibrary::VectorToJsonObject(FVector vector)
{
    return MakeNumberValue({{TEXT("X"), vector.X}, {TEXT("Y"), vector.Y}, {TEXT("Z"), vector.Z}});
}

FVector UTesselBPLibrary::JsonObjectToVector(FSJsonObject JSONObject)
{
    return JSONObject.JsonObject.IsValid() ? ReadVector(*JSONObject.JsonObject)
                                           : FVector::ZeroVector;
}

FSJsonObject UTesselBPLibrary::RotatorToJsonObject(FRotator rotator)
{
    return MakeNumberValue(
        {{TEXT("Pitch"), rotator.Pitch}, {TEXT("Yaw"), rotator.Yaw}, {TEXT("Roll"), rotator.Roll}});
}

FRotator UTesselBPLibrary::JsonObjectToRotator(FSJsonObject JSONObject)
{
    if (!JSONObject.JsonObject.IsValid())
    {
        return FRotator::ZeroRotator;
    }
    const FJsonObject& Object = *JSONObject.JsonObject;
    return FRotator(ReadNumber(Object, TEXT("Pitch")), ReadNumber(Object, TEXT("Yaw")),
                    ReadNumber(Object, TEXT("Roll")));
}

FSJsonObject UTesselBPLibrary::TransformToJsonObject(FTransform transform)
{
    const FQuat Rotation = transform.GetRotation();
    FSJsonObject Result = TesselJsonValues::MakeObjectEntry(MakeShared<FJsonObject>());
    Result.JsonObject->SetObjectField(TEXT("Rotation"),
                                      MakeNumberObject({{TEXT("X"), Rotation.X},
                                                        {TEXT("Y"), Rotation.Y},
                                                        {TEXT("Z"), Rotation.Z},
                                                        {TEXT("W"), Rotation.W}}));
    Result.JsonObject->SetObjectField(TEXT("Translation"),
                                      VectorToJsonObject(transform.GetTranslation()).JsonObject);
    Result.JsonObject->SetObjectField(TEXT("Scale3D"),
                                      VectorToJsonObject(transform.GetScale3D()).JsonObject);
    return Result;
}

FTransform UTesselBPLibrary::JsonObjectToTransform(FSJsonObject JSONObject)
{
    FTransform Transform = FTransform::Identity;
    if (!JSONObject.JsonObject.IsValid())
    {
        return Transform;
    }
    const FJsonObject& Object = *JSONObject.JsonObject;

    // A part that is missing or not an object keeps its identity value.
    const FJsonObject* Translation = FindPart(Object, TEXT("Translation"));
    if (Translation)
    {
        Transform.SetTranslation(ReadVector(*Translation));
    }
    const FJsonObject* Scale = FindPart(Object, TEXT("Scale3D"));
    if (Scale)
    {
        Transform.SetScale3D(ReadVector(*Scale));
    }
    const FJsonObject* Rotation = FindPart(Object, TEXT("Rotation"));
    if (Rotation)
    {
        Transform.SetRotation(
            FQuat(ReadNumber(*Rotation, TEXT("X")), ReadNumber(*Rotation, TEXT("Y")),
                  ReadNumber(*Rotation, TEXT("Z")), ReadNumber(*Rotation, TEXT("W"))));
    }
    return Transform;
}
