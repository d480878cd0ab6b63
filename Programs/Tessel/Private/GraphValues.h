// Graph values as JSON. Every variable, literal and output of a graph is memory described by a
// property; FGraphValues turns such memory into the JSON form the command prints and reads the
// same form back, so that any output can be fed back as an input. Unlike the plug-in's own struct
// conversion it is exact about types: a literal of the wrong kind is an error, not a default.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"

class FProperty;
class UScriptStruct;

/// One live value of a property's type in memory of its own: constructed through the property,
/// destroyed through it. Not copyable, since a property knows only how to copy into live memory;
/// a move hands the memory over.
class FPropertyValue
{
public:
    explicit FPropertyValue(const FProperty* InProperty);
    FPropertyValue(FPropertyValue&& Other) : Property(Other.Property), Data(Other.Data)
    {
        Other.Data = nullptr;
    }
    ~FPropertyValue();
    FPropertyValue(const FPropertyValue&) = delete;
    FPropertyValue& operator=(const FPropertyValue&) = delete;
    FPropertyValue& operator=(FPropertyValue&&) = delete;

    const FProperty* GetProperty() const { return Property; }
    uint8* GetData() const { return Data; }

private:
    const FProperty* Property;
    uint8* Data;
};

/// Renders and reads values. Strings, numbers, booleans, enums by enumerator name, arrays and
/// sets as arrays, maps as objects keyed by the key's text, structs as objects keyed by authored
/// member name, and the plug-in's JSON value in its documented shape. Numbers that are not finite
/// travel as the strings "Infinity", "-Infinity" and "NaN".
class FGraphValues
{
public:
    /// JsonValueStruct is the plug-in's FSJsonObject descriptor, which is opaque to reflection.
    explicit FGraphValues(const UScriptStruct* InJsonValueStruct)
        : JsonValueStruct(InJsonValueStruct)
    {
    }

    /// Whether the property's values are the plug-in's JSON value.
    bool IsJsonValue(const FProperty* Property) const;

    /// The value's JSON form; null when it would nest more than Levels objects and arrays deep
    /// (1 for a struct of numbers).
    TSharedPtr<FJsonValue> Render(const FProperty* Property, const void* Value, int32 Levels) const;

    /// The value as a graph's output document holds it: one nested deeper than the document
    /// can hold becomes a string saying so.
    TSharedPtr<FJsonValue> RenderOutput(const FProperty* Property, const void* Value) const;

    /// Reads Json into the live value at Value. On false, OutError says what was wrong, starting
    /// with where inside the value it was ("[2]: ...", ".Name: ..." or just the message).
    bool Read(const FProperty* Property, const FJsonValue& Json, void* Value,
              FString& OutError) const;

    /// Detail appended to a place in a message: "pin x" and "[2]: bad" give "pin x[2]: bad",
    /// "pin x" and "bad" give "pin x: bad".
    static FString AppendDetail(const FString& Place, const FString& Detail);

    /// "a string", "an array", "null"...: the kind of a JSON value, for messages.
    static const TCHAR* DescribeKind(const FJsonValue& Json);

private:
    TSharedPtr<FJsonValue> RenderJsonValueStruct(const void* Value, int32 Levels) const;
    bool ReadJsonValueStruct(const FJsonValue& Json, void* Value, FString& OutError) const;
    bool ReadStruct(const UScriptStruct* Struct, const FJsonValue& Json, void* Value,
                    FString& OutError) const;
    bool ReadContainer(const FProperty* Property, const FJsonValue& Json, void* Value,
                       FString& OutError) const;

    const UScriptStruct* JsonValueStruct;
};
