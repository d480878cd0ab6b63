// FJsonObject: a JSON object as an insertion-ordered map from field name to shared value. Unlike a
// plain hash map, names compare without regard to the case of A-Z, setting a present field keeps
// its place, and destroying a deeply nested object never recurses on the machine stack.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonTypes.h"
#include "Templates/SharedPointer.h"

/// A JSON object, normally held by TSharedPtr (MakeShared<FJsonObject>()).
///
/// Field readers never fail and never log: Get...Field reads the field's value as the matching
/// FJsonValue::As... does, and gives that reader's default (0, false, "", an empty array, a null
/// object) for a missing field or one that holds a null pointer. TryGet...Field gives true and
/// sets its output exactly when the value converts as FJsonValue::TryGet... says; on false the
/// output is untouched.
///
/// In the engine-faithful build Get...Field reads as the engine's does, through GetField: a
/// missing field (or one holding a null pointer) logs the warning "Field N was not found.", an
/// array or object field of another kind "Field N is of the wrong type.", and the value's As...
/// then logs its error; the conversions are FJsonValue's.
class JSON_API FJsonObject
{
public:
    FJsonObject() = default;
    FJsonObject(const FJsonObject&) = default;
    FJsonObject& operator=(const FJsonObject&) = default;
    ~FJsonObject();

    /// The fields in the order they were first set; the values are shared, never copied.
    TMap<FString, TSharedPtr<FJsonValue>> Values;

    /// The field's value, or null when there is none.
    TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;
    bool HasField(const FString& FieldName) const;

    /// True when the field is present and its value is of kind JsonType.
    template <EJson JsonType>
    bool HasTypedField(const FString& FieldName) const
    {
        const FJsonValue* Field = FindValue(FieldName);
        return Field && Field->Type == JsonType;
    }

#if TESSEL_ENGINE_FAITHFUL
    /// The field's value when it is of kind JsonType (any kind for EJson::None), else a new null
    /// value after a warning on LogJson.
    template <EJson JsonType>
    TSharedPtr<FJsonValue> GetField(const FString& FieldName) const
    {
        return FieldToGet(FieldName, JsonType);
    }
#endif

    /// Adds the field, or replaces a present one (its name and value) in its place.
    void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
    void RemoveField(const FString& FieldName);

    FString GetStringField(const FString& FieldName) const;
    bool TryGetStringField(const FString& FieldName, FString& OutString) const;
    void SetStringField(const FString& FieldName, const FString& StringValue);

    double GetNumberField(const FString& FieldName) const;
    bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
    void SetNumberField(const FString& FieldName, double Number);

    bool GetBoolField(const FString& FieldName) const;
    bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
    void SetBoolField(const FString& FieldName, bool InValue);

    const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
    bool TryGetArrayField(const FString& FieldName,
                          const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
    /// Stores a new array value holding the given element pointers (shared, not copied).
    void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

    const TSharedPtr<FJsonObject>& GetObjectField(const FString& FieldName) const;
    bool TryGetObjectField(const FString& FieldName,
                           const TSharedPtr<FJsonObject>*& OutObject) const;
    /// Stores the shared object; a null pointer stores a null value.
    void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

private:
    /// The field's value, or null when the field is missing or holds a null pointer.
    const FJsonValue* FindValue(const FString& FieldName) const;
    /// The field's value, or a null value standing in for a missing one.
    const FJsonValue& FieldOrMissing(const FString& FieldName) const;
    /// The value Get...Field reads (see the class comment).
#if TESSEL_ENGINE_FAITHFUL
    TSharedPtr<FJsonValue> FieldToGet(const FString& FieldName, EJson Kind) const;
#else
    const FJsonValue* FieldToGet(const FString& FieldName, EJson Kind) const;
#endif
};
