// Field access of FJsonObject: every reader is the field's FJsonValue reader, so the conversions
// and defaults are defined once, in FJsonValue.

#include "Dom/JsonObject.h"

#include "JsonRelease.h"

namespace
{
// The defaults of the readers, for a missing field: a value no caller can reach or change.
const FJsonValueNull& MissingField()
{
    static const FJsonValueNull Missing;
    return Missing;
}
} // namespace

FJsonObject::~FJsonObject()
{
    FJsonReleaseScope Scope;
    for (auto& Field : Values)
    {
        Scope.Defer(Field.Value);
    }
}

const FJsonValue* FJsonObject::FindValue(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field ? Field->Get() : nullptr;
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
    return FindValue(FieldName) != nullptr;
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
    Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
    Values.Remove(FieldName);
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return (Field ? *Field : MissingField()).AsString();
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field && Field->TryGetString(OutString);
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
    SetField(FieldName, MakeShared<FJsonValueString>(StringValue));
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return (Field ? *Field : MissingField()).AsNumber();
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field && Field->TryGetNumber(OutNumber);
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
    SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return (Field ? *Field : MissingField()).AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
    SetField(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return (Field ? *Field : MissingField()).AsArray();
}

bool FJsonObject::TryGetArrayField(const FString& FieldName,
                                   const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field && Field->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName,
                                const TArray<TSharedPtr<FJsonValue>>& Array)
{
    SetField(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return (Field ? *Field : MissingField()).AsObject();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName,
                                    const TSharedPtr<FJsonObject>*& OutObject) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field && Field->TryGetObject(OutObject);
}

void FJsonObject::SetObjectField(const FString& FieldName,
                                 const TSharedPtr<FJsonObject>& JsonObject)
{
    if (JsonObject.IsValid())
    {
        SetField(FieldName, MakeShared<FJsonValueObject>(JsonObject));
    }
    else
    {
        SetField(FieldName, MakeShared<FJsonValueNull>());
    }
}
