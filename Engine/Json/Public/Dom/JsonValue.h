// The values of the JSON document model: immutable, held by TSharedPtr, their kind in Type. Unlike
// a variant, reading a value as another kind never fails or asserts: it gives a neutral default,
// and destroying a document of any depth never recurses on the machine stack.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Serialization/JsonTypes.h"
#include "Templates/SharedPointer.h"

class FJsonObject;

/// One JSON value. Values are made with MakeShared of a concrete kind and never change afterwards,
/// so documents may share them freely (on one thread at a time: the counts are not atomic); the
/// parser makes each value for its one place, so the parts of a parsed document share none and
/// may go to different threads. A value has no virtual table: the kind is in Type, and a shared
/// pointer destroys the kind it was made as (the base destructor is protected, so deleting
/// through a FJsonValue pointer does not compile).
///
/// Readers, the same for every kind and never logging:
/// - AsString: a string as it is; a number as the writers print it ("%.17g", "null" when not
///   finite); a boolean as "true" or "false"; any other kind "".
/// - AsNumber: a number; a string that is exactly one JSON number (RFC 8259 grammar, nothing
///   around it) as that number; any other value 0.
/// - AsBool: a boolean; any other kind false.
/// - AsArray: an array's elements; any other kind an empty array.
/// - AsObject: an object value's object; any other kind a null pointer.
/// The kinds keep their content private to these readers and to the serializer, which writes it
/// without copies.
///
/// Each TryGet... gives true and sets its output exactly when the matching As... reads the value
/// without falling back to the default; on false the output is untouched.
class JSON_API FJsonValue
{
public:
    FJsonValue(const FJsonValue&) = delete;
    FJsonValue& operator=(const FJsonValue&) = delete;

    FString AsString() const;
    double AsNumber() const;
    bool AsBool() const;
    const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
    const TSharedPtr<FJsonObject>& AsObject() const;

    bool TryGetString(FString& OutString) const;
    bool TryGetNumber(double& OutNumber) const;
    bool TryGetBool(bool& OutBool) const;
    /// Points OutArray at the elements, which live as long as this value.
    bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
    /// Points OutObject at the object pointer, which lives as long as this value. False for an
    /// object value that holds a null pointer.
    bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;

    /// The kind, fixed at construction.
    const EJson Type;

protected:
    explicit FJsonValue(EJson InType) : Type(InType) {}
    ~FJsonValue() = default;
};

class JSON_API FJsonValueString final : public FJsonValue
{
    struct FInlineTag
    {
        explicit FInlineTag() = default;
    };

public:
    explicit FJsonValueString(FString InValue)
        : FJsonValue(EJson::String), bInline(false), Length(InValue.Len()), Owned(MoveTemp(InValue))
    {
    }
    ~FJsonValueString();

#if STANDIN_EXTRAS
    /// A string value holding a copy of Count characters, kept inside the value's own block (one
    /// allocation instead of two, as the parser makes its strings).
    static TSharedRef<FJsonValueString> MakeCopy(const TCHAR* Chars, int32 Count);
#endif

    /// MakeCopy's constructor, public only for MakeSharedWithTail (the tag is private).
    FJsonValueString(FInlineTag, const TCHAR* Chars, int32 Count);

private:
    friend class FJsonValue;
    friend class FJsonSerializer;

    const TCHAR* GetChars() const
    {
        return bInline ? reinterpret_cast<const TCHAR*>(&InlineChars) : *Owned;
    }

    bool bInline;
    int32 Length;
    // Last, so that an inline string continues past the object into the block's tail.
    union
    {
        FString Owned;
        TCHAR InlineChars[sizeof(FString) / sizeof(TCHAR)];
    };
};

class JSON_API FJsonValueNumber final : public FJsonValue
{
public:
    explicit FJsonValueNumber(double InValue) : FJsonValue(EJson::Number), Value(InValue) {}

private:
    friend class FJsonValue;
    friend class FJsonSerializer;
    double Value;
};

class JSON_API FJsonValueBoolean final : public FJsonValue
{
public:
    explicit FJsonValueBoolean(bool InValue) : FJsonValue(EJson::Boolean), Value(InValue) {}

private:
    friend class FJsonValue;
    friend class FJsonSerializer;
    bool Value;
};

class JSON_API FJsonValueNull final : public FJsonValue
{
public:
    FJsonValueNull() : FJsonValue(EJson::Null) {}
};

/// An array of shared element values (an element pointer may be null; writers print it as null).
class JSON_API FJsonValueArray final : public FJsonValue
{
public:
    explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>> InValue)
        : FJsonValue(EJson::Array), Value(MoveTemp(InValue))
    {
    }
    ~FJsonValueArray();

private:
    friend class FJsonValue;
    friend class FJsonSerializer;
    TArray<TSharedPtr<FJsonValue>> Value;
};

/// A shared object. A null pointer is allowed (writers print it as null); SetObjectField never
/// makes one.
class JSON_API FJsonValueObject final : public FJsonValue
{
public:
    explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue)
        : FJsonValue(EJson::Object), Value(MoveTemp(InValue))
    {
    }
    ~FJsonValueObject();

#if STANDIN_EXTRAS
    /// An object value holding a new empty object, the two in one allocation (as the parser
    /// makes them). Each keeps counts of its own: the object may outlive the value.
    static TSharedRef<FJsonValueObject> MakeWithNewObject();
#endif

private:
    friend class FJsonValue;
    friend class FJsonSerializer;
    TSharedPtr<FJsonObject> Value;
};
