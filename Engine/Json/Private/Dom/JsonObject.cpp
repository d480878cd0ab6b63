// Field access of FJsonObject: every reader is the field's FJsonValue reader, so the conversions
// and defaults are defined once, in FJsonValue.

#include "Dom/JsonObject.h"

#include "JsonLog.h"
#include "JsonRelease.h"

namespace
{
// Stands in for a missing field: every reader of it gives its default, every TryGet... false.
const FJsonValueNull& MissingField()
{
    static const FJsonValueNull Missing;
    return Missing;
}
} // namespace

// Empties every field through the scope while Values still exists, so the map's own destruction
// finds only null pointers and cannot recurse. Once 32 scopes are open on the thread, child
// containers are queued for the outermost scope instead, unless TESSEL_ENGINE_FAITHFUL is set. An
// object value opens a scope as well, so each nested object uses two of the 32.
FJsonObject::~FJsonObject()
{
    FJsonReleaseScope Scope;
    for (auto& Field : Values)
    {
        Scope.Release(Field.Value);
    }
}

// Null both for an absent name and for a field that stores a null pointer, so HasField is false
// for either; a stored FJsonValueNull counts as present.
const FJsonValue* FJsonObject::FindValue(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field ? Field->Get() : nullptr;
}

const FJsonValue& FJsonObject::FieldOrMissing(const FString& FieldName) const
{
    const FJsonValue* Field = FindValue(FieldName);
    return Field ? *Field : MissingField();
}

#if TESSEL_ENGINE_FAITHFUL
// Returns a shared pointer because the fallback is a fresh null value that nothing else owns.
// EJson::None accepts any kind and leaves the conversion to the reader.
TSharedPtr<FJsonValue> FJsonObject::FieldToGet(const FString& FieldName, EJson Kind) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    if (!Field || !Field->IsValid())
    {
        UE_LOG(LogJson, Warning, TEXT("Field %s was not found."), *FieldName);
        return MakeShared<FJsonValueNull>();
    }
    if (Kind != EJson::None && (*Field)->Type != Kind)
    {
        UE_LOG(LogJson, Warning, TEXT("Field %s is of the wrong type."), *FieldName);
        return MakeShared<FJsonValueNull>();
    }
    return *Field;
}
#else
// Ignores the kind: a mismatch is settled by the reader, so AsArray on a string gives the shared
// empty array.
const FJsonValue* FJsonObject::FieldToGet(const FString& FieldName, EJson) const
{
    return &FieldOrMissing(FieldName);
}
#endif

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
    return FindValue(FieldName) != nullptr;
}

// Replaces any value already under the name. The pointer is stored, not a copy, so the value stays
// shared with the caller.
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
    return FieldToGet(FieldName, EJson::None)->AsString();
}

// Numbers and booleans convert to text here; on failure OutString keeps what it held.
bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
    return FieldOrMissing(FieldName).TryGetString(OutString);
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
    SetField(FieldName, MakeShared<FJsonValueString>(StringValue));
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
    return FieldToGet(FieldName, EJson::None)->AsNumber();
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
    return FieldOrMissing(FieldName).TryGetNumber(OutNumber);
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
    SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

// A number 1 reads as true with TESSEL_ENGINE_FAITHFUL and as false without it, since only
// booleans convert there.
bool FJsonObject::GetBoolField(const FString& FieldName) const
{
    return FieldToGet(FieldName, EJson::None)->AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
    return FieldOrMissing(FieldName).TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
    SetField(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

// The reference stays good after the temporary from FieldToGet is gone: it refers either to a
// value that Values still holds or to the static empty array.
const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
    return FieldToGet(FieldName, EJson::Array)->AsArray();
}

bool FJsonObject::TryGetArrayField(const FString& FieldName,
                                   const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
    return FieldOrMissing(FieldName).TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName,
                                const TArray<TSharedPtr<FJsonValue>>& Array)
{
    SetField(FieldName, MakeShared<FJsonValueArray>(Array));
}

// For a missing or mismatched field this is a shared empty object with TESSEL_ENGINE_FAITHFUL but
// a null pointer without it, so check it before use.
const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
    return FieldToGet(FieldName, EJson::Object)->AsObject();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName,
                                    const TSharedPtr<FJsonObject>*& OutObject) const
{
    return FieldOrMissing(FieldName).TryGetObject(OutObject);
}

// A null pointer is stored as JSON null, so the field still exists, while TryGetObjectField
// returns false for it.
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
