// Values to and from their JSON form, by property kind. Reading is strict (an integer literal must
// be integral and fit its type, an enumerator must exist), so the graph check can refuse a bad
// literal before anything runs.
#include "GraphValues.h"

#include "Dom/JsonObject.h"
#include "Engine/UserDefinedStruct.h"
#include "HAL/UnrealMemory.h"
#include "Serialization/JsonTypes.h"
#include "TesselBPLibrary.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Returns false in every case, so a reader can refuse a value and fill in the error with one
// `return Expected(...)`. What carries its own article because it is placed straight into the
// sentence: "expected a number, got a boolean".
bool Expected(const TCHAR* What, const FJsonValue& Json, FString& OutError)
{
    OutError = FString::Printf(TEXT("expected %s, got %s"), What, FGraphValues::DescribeKind(Json));
    return false;
}

// JSON has no literal for NaN or the infinities, so they leave as strings. The three spellings are
// the ones ReadNumber accepts, and both functions must change together or a rendered value can no
// longer be read back.
TSharedPtr<FJsonValue> RenderNumber(double Number)
{
    if (std::isnan(Number))
    {
        return MakeShared<FJsonValueString>(TEXT("NaN"));
    }
    if (std::isinf(Number))
    {
        return MakeShared<FJsonValueString>(Number > 0 ? TEXT("Infinity") : TEXT("-Infinity"));
    }
    return MakeShared<FJsonValueNumber>(Number);
}

// Besides JSON numbers this takes the three strings RenderNumber writes, matched exactly and with
// case. Numeric text is not parsed: the string "1.5" is refused with "expected a number, got a
// string". OutNumber is left alone on failure.
bool ReadNumber(const FJsonValue& Json, double& OutNumber, FString& OutError)
{
    if (Json.Type == EJson::Number)
    {
        OutNumber = Json.AsNumber();
        return true;
    }
    if (Json.Type == EJson::String)
    {
        const FString Text = Json.AsString();
        if (Text.Equals(TEXT("Infinity")) || Text.Equals(TEXT("-Infinity")) ||
            Text.Equals(TEXT("NaN")))
        {
            const double Infinity = std::numeric_limits<double>::infinity();
            OutNumber = Text.Equals(TEXT("NaN"))
                            ? std::numeric_limits<double>::quiet_NaN()
                            : (Text.Equals(TEXT("Infinity")) ? Infinity : -Infinity);
            return true;
        }
    }
    return Expected(TEXT("a number"), Json, OutError);
}

bool ReadBool(const FJsonValue& Json, bool& bOutValue, FString& OutError)
{
    if (Json.Type != EJson::Boolean)
    {
        return Expected(TEXT("a boolean"), Json, OutError);
    }
    bOutValue = Json.AsBool();
    return true;
}

bool ReadString(const FJsonValue& Json, FString& OutValue, FString& OutError)
{
    if (Json.Type != EJson::String)
    {
        return Expected(TEXT("a string"), Json, OutError);
    }
    OutValue = Json.AsString();
    return true;
}

/// Sets bOutFits when the property is a PropertyType: whether the integral Number is in its range.
template <class PropertyType>
bool TestRange(const FNumericProperty* Property, double Number, bool& bOutFits)
{
    if (!Property->IsA<PropertyType>())
    {
        return false;
    }
    using ValueType = typename PropertyType::TCppType;
    // Twice (half the maximum plus one) is exactly one past the maximum as a double, where the
    // maximum itself would round up to it for the 64-bit types.
    const double End = 2.0 * static_cast<double>(std::numeric_limits<ValueType>::max() / 2 + 1);
    // The lower bound is inclusive and the upper one exclusive. For int8, End is 2 * (127 / 2 + 1)
    // = 2 * (63 + 1) = 128, so 127 passes and 128 fails; for int64 the same steps give 2^63 with
    // no rounding. The lowest value is zero or a negative power of two, so it converts to double
    // exactly.
    bOutFits =
        Number >= static_cast<double>(std::numeric_limits<ValueType>::lowest()) && Number < End;
    return true;
}

bool IntegerFits(const FNumericProperty* Property, double Number)
{
    // The chain of || stops at the one type that matches, leaving its verdict in bFits. A numeric
    // property of a type that is not listed matches nothing, so bFits stays false and the number
    // is refused.
    bool bFits = false;
    (void)(TestRange<FByteProperty>(Property, Number, bFits) ||
           TestRange<FInt8Property>(Property, Number, bFits) ||
           TestRange<FInt16Property>(Property, Number, bFits) ||
           TestRange<FIntProperty>(Property, Number, bFits) ||
           TestRange<FInt64Property>(Property, Number, bFits) ||
           TestRange<FUInt16Property>(Property, Number, bFits) ||
           TestRange<FUInt32Property>(Property, Number, bFits) ||
           TestRange<FUInt64Property>(Property, Number, bFits));
    return bFits;
}

// Checks run in a fixed order: JSON kind, then integral, then range, and only then the cast.
// Converting an out-of-range double to an integer is undefined behaviour in C++, so the casts at
// the end depend on the range test before them. Value is not written unless all the checks pass.
bool ReadInteger(const FNumericProperty* Property, const FJsonValue& Json, void* Value,
                 FString& OutError)
{
    if (Json.Type != EJson::Number)
    {
        return Expected(TEXT("an integer"), Json, OutError);
    }
    const double Number = Json.AsNumber();
    // 3.0 passes and 3.5 does not. NaN is refused here as well, since it compares unequal to
    // everything; an infinity equals its own truncation and is stopped by the range test instead.
    if (std::trunc(Number) != Number)
    {
        OutError = FString::Printf(TEXT("expected an integer, got %.17g"), Number);
        return false;
    }
    if (!IntegerFits(Property, Number))
    {
        OutError =
            FString::Printf(TEXT("%.17g is out of range for %s"), Number, *Property->GetCPPType());
        return false;
    }
    // The sign picks the overload. A negative number needs int64, while a uint64 property can hold
    // values from 2^63 upwards that int64 cannot, so everything from zero up goes through uint64.
    if (Number < 0)
    {
        Property->SetIntPropertyValue(Value, static_cast<int64>(Number));
    }
    else
    {
        Property->SetIntPropertyValue(Value, static_cast<uint64>(Number));
    }
    return true;
}

/// "E_gd (Game directory), E_ad (Absolute directory)": the names a literal of the enum may use.
FString DescribeEnumerators(const UEnum* Enum)
{
    FString Names;
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        const FString Name = Enum->GetNameStringByIndex(Index);
        const FString DisplayName = Enum->GetDisplayNameTextByIndex(Index).ToString();
        Names += (Index > 0 ? TEXT(", ") : TEXT("")) + Name;
        // The display name is added in brackets when it differs, so an enumerator whose two names
        // are equal is listed once.
        if (!DisplayName.Equals(Name))
        {
            Names += TEXT(" (") + DisplayName + TEXT(")");
        }
    }
    return Names;
}

/// An enumerator by its name or its display name.
int32 FindEnumerator(const UEnum* Enum, const FString& Name)
{
    // The real name wins. Display names are searched when this lookup fails, so a display name
    // that happens to equal another enumerator's name cannot hide it.
    const int32 Index = Enum->GetIndexByName(FName(*Name));
    // The INDEX_NONE test in the condition skips the loop when the name was found. If no display
    // name matches either, the INDEX_NONE from the first lookup is returned. Display names are
    // compared with case.
    for (int32 Other = 0; Index == INDEX_NONE && Other < Enum->NumEnums(); ++Other)
    {
        if (Enum->GetDisplayNameTextByIndex(Other).ToString().Equals(Name))
        {
            return Other;
        }
    }
    return Index;
}

// Serves both ways a property can carry an enum: an FEnumProperty passes its underlying integer
// property, and a numeric property with an enum attached passes itself. In both cases Value points
// at the integer storage, so Underlying can read and write it directly.
bool ReadEnum(const UEnum* Enum, const FNumericProperty* Underlying, const FJsonValue& Json,
              void* Value, FString& OutError)
{
    if (Json.Type == EJson::Number)
    {
        if (!ReadInteger(Underlying, Json, Value, OutError))
        {
            return false;
        }
        // The number is already stored at this point and is read back to look it up. A number that
        // fits the integer type but names no enumerator therefore fails with Value changed, and
        // the caller must not use Value after a false return.
        if (Enum->GetIndexByValue(Underlying->GetSignedIntPropertyValue(Value)) == INDEX_NONE)
        {
            OutError =
                FString::Printf(TEXT("%.17g is not a value of %s (one of %s)"), Json.AsNumber(),
                                *Enum->GetName(), *DescribeEnumerators(Enum));
            return false;
        }
        return true;
    }
    if (Json.Type != EJson::String)
    {
        return Expected(TEXT("an enumerator name or number"), Json, OutError);
    }
    const FString Name = Json.AsString();
    const int32 Index = FindEnumerator(Enum, Name);
    if (Index == INDEX_NONE)
    {
        OutError = FString::Printf(TEXT("%s is not an enumerator of %s (one of %s)"),
                                   *QuoteInputForMessage(Name), *Enum->GetName(),
                                   *DescribeEnumerators(Enum));
        return false;
    }
    // Index is a position in the enum's list, not the enumerator's value. In an enum with the
    // values 0, 5 and 10 the third entry has index 2 but must be stored as 10.
    Underlying->SetIntPropertyValue(Value, Enum->GetValueByIndex(Index));
    return true;
}

TSharedPtr<FJsonValue> RenderEnum(const UEnum* Enum, int64 Value)
{
    // A value that matches no enumerator, such as a combination of flags, is rendered as its
    // number so that the output still shows what was stored.
    const int32 Index = Enum->GetIndexByValue(Value);
    if (Index == INDEX_NONE)
    {
        return MakeShared<FJsonValueNumber>(static_cast<double>(Value));
    }
    return MakeShared<FJsonValueString>(Enum->GetNameStringByIndex(Index));
}

TSharedPtr<FJsonValue> RenderInteger(const FNumericProperty* Property, const void* Value)
{
    // Read as signed, a uint64 of 2^64 - 1 would come out as -1, so this type has its own branch.
    // The narrower unsigned types fit in int64: the largest uint32, 4294967295, keeps its value
    // there.
    if (Property->IsA<FUInt64Property>())
    {
        return MakeShared<FJsonValueNumber>(
            static_cast<double>(Property->GetUnsignedIntPropertyValue(Value)));
    }
    return MakeShared<FJsonValueNumber>(
        static_cast<double>(Property->GetSignedIntPropertyValue(Value)));
}

// Declared ahead because RenderDocument and RenderDocumentObject call each other.
TSharedPtr<FJsonValue> RenderDocument(const TSharedPtr<FJsonValue>& Value, int32 Levels);

// The object itself uses up one level and its fields get the rest. With Levels at 1, {"a": 1}
// renders, because a number needs no level, while {"a": {}} returns null, because the inner object
// is reached with 0 left.
TSharedPtr<FJsonObject> RenderDocumentObject(const FJsonObject& Object, int32 Levels)
{
    if (Levels <= 0)
    {
        return nullptr;
    }
    TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
    for (const auto& Field : Object.Values)
    {
        TSharedPtr<FJsonValue> Rendered = RenderDocument(Field.Value, Levels - 1);
        // A null pointer means "too deep" and is passed up until the whole render is abandoned, so
        // no partly filled object gets out. It is distinct from FJsonValueNull, which is a valid
        // pointer to a JSON null.
        if (!Rendered.IsValid())
        {
            return nullptr;
        }
        Result->SetField(Field.Key, MoveTemp(Rendered));
    }
    return Result;
}

/// A document as the command prints it: the same values, with numbers that JSON cannot hold
/// written as strings like every other number the command renders (the writer would print null).
/// Null when it nests more than Levels objects and arrays deep.
TSharedPtr<FJsonValue> RenderDocument(const TSharedPtr<FJsonValue>& Value, int32 Levels)
{
    // A missing value becomes a JSON null. Returning the null pointer itself would be taken by the
    // callers as the sign for too much nesting.
    if (!Value.IsValid())
    {
        return MakeShared<FJsonValueNull>();
    }
    switch (Value->Type)
    {
        case EJson::Number:
            return RenderNumber(Value->AsNumber());
        case EJson::Array:
        {
            // The level is tested before the elements are looked at, so even an empty array needs
            // one.
            if (Levels <= 0)
            {
                return nullptr;
            }
            TArray<TSharedPtr<FJsonValue>> Elements;
            for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
            {
                Elements.Add(RenderDocument(Element, Levels - 1));
                if (!Elements.Last().IsValid())
                {
                    return nullptr;
                }
            }
            return MakeShared<FJsonValueArray>(MoveTemp(Elements));
        }
        case EJson::Object:
        {
            if (!Value->AsObject().IsValid())
            {
                return MakeShared<FJsonValueNull>();
            }
            // Levels is passed on unreduced because RenderDocumentObject takes off the level for
            // the object. Subtracting here too would count each object twice.
            TSharedPtr<FJsonObject> Object = RenderDocumentObject(*Value->AsObject(), Levels);
            if (!Object.IsValid())
            {
                return nullptr;
            }
            return MakeShared<FJsonValueObject>(Object);
        }
        default:
            // Strings, booleans and nulls need no change, so the result shares the source's value
            // instead of copying it.
            return Value;
    }
}

// An empty array adds no field and counts as success. False means that RenderElement returned null
// for some element, in which case the field is not set and the caller should give up on the
// object.
template <typename ElementType, typename RenderFn>
bool SetArrayFieldIfAny(FJsonObject& Object, const TCHAR* Name, const TArray<ElementType>& Array,
                        RenderFn&& RenderElement)
{
    if (Array.Num() == 0)
    {
        return true;
    }
    TArray<TSharedPtr<FJsonValue>> Elements;
    for (const ElementType& Element : Array)
    {
        Elements.Add(RenderElement(Element));
        if (!Elements.Last().IsValid())
        {
            return false;
        }
    }
    Object.SetArrayField(Name, Elements);
    return true;
}

// ReadElement gets the JSON element, a reference to a new default-constructed slot in OutArray,
// and an error string of its own. Reading stops at the first refusal, and OutArray then still
// holds the elements read so far plus the refused one, so it is for use after a true return.
template <typename ElementType, typename ReadFn>
bool ReadArray(const FJsonValue& Json, TArray<ElementType>& OutArray, FString& OutError,
               ReadFn&& ReadElement)
{
    if (Json.Type != EJson::Array)
    {
        return Expected(TEXT("an array"), Json, OutError);
    }
    const TArray<TSharedPtr<FJsonValue>>& Elements = Json.AsArray();
    OutArray.Reset();
    for (int32 Index = 0; Index < Elements.Num(); ++Index)
    {
        FString ElementError;
        if (!ReadElement(*Elements[Index], OutArray.AddDefaulted_GetRef(), ElementError))
        {
            // The index goes in front of the element's message: a bad third element gives "[2]:
            // expected a boolean, got a string".
            OutError =
                FGraphValues::AppendDetail(FString::Printf(TEXT("[%d]"), Index), ElementError);
            return false;
        }
    }
    return true;
}

// Authored names are the keys Render writes for struct members, so rendered output can be matched
// to members here. The iterator also visits inherited members. FString's == ignores case, so "x"
// finds a member called X.
const FProperty* FindMemberByAuthoredName(const UScriptStruct* Struct, const FString& Name)
{
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        if (It->GetAuthoredName() == Name)
        {
            return *It;
        }
    }
    return nullptr;
}
} // namespace

// =================================================================================================
// FPropertyValue

FPropertyValue::FPropertyValue(const FProperty* InProperty) : Property(InProperty)
{
    // The size and alignment are raised to at least 1 so that the allocation is valid for any
    // property. The memory is raw until InitializeValue constructs the value in it, which has to
    // happen before the first Read into it and before the destructor runs.
    Data = static_cast<uint8*>(
        FMemory::Malloc(std::max(Property->GetSize(), 1),
                        static_cast<uint32>(std::max(Property->GetMinAlignment(), 1))));
    Property->InitializeValue(Data);
}

FPropertyValue::~FPropertyValue()
{
    if (Data)
    {
        // The value is destroyed before its memory is freed, because a string or container owns
        // further allocations that Free knows nothing about.
        Property->DestroyValue(Data);
        FMemory::Free(Data);
    }
}

// =================================================================================================
// FGraphValues

const TCHAR* FGraphValues::DescribeKind(const FJsonValue& Json)
{
    // Each phrase has its article so that Expected can use it after "got". The default case covers
    // a JSON null and a value with no type.
    switch (Json.Type)
    {
        case EJson::String:
            return TEXT("a string");
        case EJson::Number:
            return TEXT("a number");
        case EJson::Boolean:
            return TEXT("a boolean");
        case EJson::Array:
            return TEXT("an array");
        case EJson::Object:
            return TEXT("an object");
        default:
            return TEXT("null");
    }
}

// Matches the one struct type that has its own JSON form, by comparing struct pointers. Render and
// Read both ask this before treating a struct as an ordinary list of members.
bool FGraphValues::IsJsonValue(const FProperty* Property) const
{
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    return StructProperty && StructProperty->Struct == JsonValueStruct;
}

// Builds the path of an error from the inside out, one step for each level of recursion. For a bad
// number in an array member, "expected a number, got a string" first becomes "[2]: expected a
// number, got a string" and then ".Items[2]: expected a number, got a string". The colon goes in
// once, between path and message.
FString FGraphValues::AppendDetail(const FString& Place, const FString& Detail)
{
    // A leading '[' or '.' is the sign that Detail already starts with a path. An error message
    // must therefore not begin with either character, or it would be joined on without a colon.
    const bool bNested = !Detail.IsEmpty() && (Detail[0] == TEXT('[') || Detail[0] == TEXT('.'));
    return bNested ? Place + Detail : Place + TEXT(": ") + Detail;
}

// Levels is how many nested objects and arrays the result may still contain. A null pointer means
// it would need more, and the recursion hands that straight up. Scalars return before the level
// test, so they render even with 0 left.
TSharedPtr<FJsonValue> FGraphValues::Render(const FProperty* Property, const void* Value,
                                            int32 Levels) const
{
    if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
    {
        return MakeShared<FJsonValueBoolean>(BoolProperty->GetPropertyValue(Value));
    }
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
    {
        return RenderEnum(EnumProperty->GetEnum(),
                          EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value));
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        // A numeric property can carry an enum, as a byte property often does. This is tested
        // ahead of the plain number branches, or such a value would be printed as a bare integer
        // instead of by name.
        if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
        {
            return RenderEnum(Enum, Numeric->GetSignedIntPropertyValue(Value));
        }
        if (Numeric->IsFloatingPoint())
        {
            return RenderNumber(Numeric->GetFloatingPointPropertyValue(Value));
        }
        return RenderInteger(Numeric, Value);
    }
    if (const FStrProperty* StrProperty = CastField<FStrProperty>(Property))
    {
        return MakeShared<FJsonValueString>(StrProperty->GetPropertyValue(Value));
    }
    if (const FNameProperty* NameProperty = CastField<FNameProperty>(Property))
    {
        return MakeShared<FJsonValueString>(NameProperty->GetPropertyValue(Value).ToString());
    }
    if (const FTextProperty* TextProperty = CastField<FTextProperty>(Property))
    {
        return MakeShared<FJsonValueString>(TextProperty->GetPropertyValue(Value).ToString());
    }
    // Object references are rendered by path, or as JSON null when unset. Read has no matching
    // branch, so they can appear in output but are refused as literals.
    if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
    {
        const UObject* Object = ObjectProperty->GetObjectPropertyValue(Value);
        if (Object)
        {
            return MakeShared<FJsonValueString>(Object->GetPathName());
        }
        return MakeShared<FJsonValueNull>();
    }
    // Everything below is an object or an array.
    if (Levels <= 0)
    {
        return nullptr;
    }
    // This has to come before the general struct branch, which would also match and would walk the
    // struct's members as plain properties.
    if (IsJsonValue(Property))
    {
        return RenderJsonValueStruct(Value, Levels);
    }
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        for (TFieldIterator<FProperty> It(StructProperty->Struct); It; ++It)
        {
            // The object being built takes one level, so its members get Levels - 1. The same
            // holds for the array, set and map branches below.
            TSharedPtr<FJsonValue> Member =
                Render(*It, It->ContainerPtrToValuePtr<void>(Value), Levels - 1);
            if (!Member.IsValid())
            {
                return nullptr;
            }
            Object->SetField(It->GetAuthoredName(), MoveTemp(Member));
        }
        return MakeShared<FJsonValueObject>(Object);
    }
    TArray<TSharedPtr<FJsonValue>> Elements;
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        FScriptArrayHelper Helper(ArrayProperty, Value);
        for (int32 Index = 0; Index < Helper.Num(); ++Index)
        {
            Elements.Add(Render(ArrayProperty->Inner, Helper.GetRawPtr(Index), Levels - 1));
            if (!Elements.Last().IsValid())
            {
                return nullptr;
            }
        }
        return MakeShared<FJsonValueArray>(MoveTemp(Elements));
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        FScriptSetHelper Helper(SetProperty, Value);
        // A set's storage can have gaps where elements were removed. The loop therefore runs to
        // the highest index and skips invalid slots; stopping at the element count could miss
        // elements stored after a gap. The map branch walks its pairs the same way.
        for (int32 Index = 0; Index < Helper.GetMaxIndex(); ++Index)
        {
            if (Helper.IsValidIndex(Index))
            {
                Elements.Add(
                    Render(SetProperty->ElementProp, Helper.GetElementPtr(Index), Levels - 1));
                if (!Elements.Last().IsValid())
                {
                    return nullptr;
                }
            }
        }
        return MakeShared<FJsonValueArray>(MoveTemp(Elements));
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        FScriptMapHelper Helper(MapProperty, Value);
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        for (int32 Index = 0; Index < Helper.GetMaxIndex(); ++Index)
        {
            if (Helper.IsValidIndex(Index))
            {
                // Keys are strings (a graph's maps are keyed by FString), so they have no levels.
                TSharedPtr<FJsonValue> Element =
                    Render(MapProperty->ValueProp, Helper.GetValuePtr(Index), Levels - 1);
                if (!Element.IsValid())
                {
                    return nullptr;
                }
                // The key's result is used without a null check. That holds for string keys
                // because they are rendered before the level test in Render, whatever Levels is.
                Object->SetField(
                    Render(MapProperty->KeyProp, Helper.GetKeyPtr(Index), Levels)->AsString(),
                    MoveTemp(Element));
            }
        }
        return MakeShared<FJsonValueObject>(Object);
    }
    // A property kind with no branch gives a JSON null and not a null pointer, so one such member
    // does not make the whole value count as too deep.
    return MakeShared<FJsonValueNull>();
}

// Replaces the null pointer that Render returns for too much nesting with an explanatory string,
// so the caller gets a value it can put in the output document in every case.
TSharedPtr<FJsonValue> FGraphValues::RenderOutput(const FProperty* Property,
                                                  const void* Value) const
{
    // An output document holds a value two levels down, inside {"outputs": {NAME: ...}}.
    const TSharedPtr<FJsonValue> Rendered = Render(Property, Value, JsonMaxNestingDepth - 2);
    if (!Rendered.IsValid())
    {
        return MakeShared<FJsonValueString>(FString::Printf(
            TEXT("(not rendered: the value nests deeper than the %d levels a JSON reader takes)"),
            JsonMaxNestingDepth));
    }
    return Rendered;
}

// Does not test Levels for its own object, so callers must pass at least 1: Render checks before
// calling, and so does the ObjectArray lambda below. Empty fields are left out, so an empty value
// renders as {}.
TSharedPtr<FJsonValue> FGraphValues::RenderJsonValueStruct(const void* Value, int32 Levels) const
{
    const FSJsonObject& JsonValue = *static_cast<const FSJsonObject*>(Value);
    TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    if (JsonValue.JsonObject.IsValid())
    {
        // One level goes to the object built here. RenderDocumentObject then takes another for the
        // document itself, so this field needs Levels to be at least 2.
        const TSharedPtr<FJsonObject> Rendered =
            RenderDocumentObject(*JsonValue.JsonObject, Levels - 1);
        if (!Rendered.IsValid())
        {
            return nullptr;
        }
        Object->SetObjectField(TEXT("JsonObject"), Rendered);
    }
    // Elements sit two levels down, one for this object and one for the array field. With Levels
    // at 3 they have 1 left, so a JsonArray element may be [1] but not [[1]]. With Levels at 2
    // they have 0 left, which still allows scalars.
    const int32 ElementLevels = Levels - 2;
    const bool bAnyArray = JsonValue.JsonArray.Num() > 0 || JsonValue.ObjectArray.Num() > 0 ||
                           JsonValue.BoolArray.Num() > 0 || JsonValue.NumberArray.Num() > 0 ||
                           JsonValue.StringArray.Num() > 0;
    // Scalars never fail on depth, so the level taken by an array of them has to be tested here.
    // With Levels at 1, a BoolArray holding one value would otherwise render one level too deep.
    if (bAnyArray && ElementLevels < 0)
    {
        return nullptr;
    }
    const bool bRendered =
        SetArrayFieldIfAny(*Object, TEXT("JsonArray"), JsonValue.JsonArray,
                           [ElementLevels](const TSharedPtr<FJsonValue>& Element)
                           { return RenderDocument(Element, ElementLevels); }) &&
        SetArrayFieldIfAny(*Object, TEXT("ObjectArray"), JsonValue.ObjectArray,
                           [this, ElementLevels](const FSJsonObject& Element) {
                               // RenderJsonValueStruct relies on having at least one level, so the
                               // test is made for it here. Without it an empty nested struct would
                               // render as {} at a depth that is already used up.
                               return ElementLevels > 0
                                          ? RenderJsonValueStruct(&Element, ElementLevels)
                                          : nullptr;
                           });
    if (!bRendered)
    {
        return nullptr;
    }
    // The results of this call and the next two are not needed. Their elements are scalars that
    // render to a valid value at any depth, and the depth of the arrays themselves was settled
    // above.
    SetArrayFieldIfAny(*Object, TEXT("BoolArray"), JsonValue.BoolArray,
                       [](bool bElement) -> TSharedPtr<FJsonValue>
                       { return MakeShared<FJsonValueBoolean>(bElement); });
    SetArrayFieldIfAny(*Object, TEXT("NumberArray"), JsonValue.NumberArray,
                       [](float Element) { return RenderNumber(Element); });
    SetArrayFieldIfAny(*Object, TEXT("StringArray"), JsonValue.StringArray,
                       [](const FString& Element) -> TSharedPtr<FJsonValue>
                       { return MakeShared<FJsonValueString>(Element); });
    if (!JsonValue.PaddingPrefix.IsEmpty())
    {
        Object->SetStringField(TEXT("PaddingPrefix"), JsonValue.PaddingPrefix);
    }
    if (!JsonValue.PaddingSuffix.IsEmpty())
    {
        Object->SetStringField(TEXT("PaddingSuffix"), JsonValue.PaddingSuffix);
    }
    return MakeShared<FJsonValueObject>(Object);
}

// Writes the literal into Value, which must already be an initialised value of the property's
// type. On false, OutError holds a message, with a path in front when the fault lies inside a
// struct or container, and Value may be partly written. Callers should discard it then.
bool FGraphValues::Read(const FProperty* Property, const FJsonValue& Json, void* Value,
                        FString& OutError) const
{
    if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
    {
        // Goes through a local because a boolean property may be a single bit of a bitfield.
        // SetPropertyValue changes that bit and leaves its neighbours alone, which writing through
        // a bool pointer could not do.
        bool bValue = false;
        if (!ReadBool(Json, bValue, OutError))
        {
            return false;
        }
        BoolProperty->SetPropertyValue(Value, bValue);
        return true;
    }
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
    {
        return ReadEnum(EnumProperty->GetEnum(), EnumProperty->GetUnderlyingProperty(), Json, Value,
                        OutError);
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        // As in Render, an attached enum is looked for first. Otherwise an enumerator name would
        // be refused here as not being an integer.
        if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
        {
            return ReadEnum(Enum, Numeric, Json, Value, OutError);
        }
        if (!Numeric->IsFloatingPoint())
        {
            return ReadInteger(Numeric, Json, Value, OutError);
        }
        double Number = 0;
        if (!ReadNumber(Json, Number, OutError))
        {
            return false;
        }
        Numeric->SetFloatingPointPropertyValue(Value, Number);
        return true;
    }
    // The three text kinds accept the same JSON, a string, and differ just in how it is stored.
    const bool bText = Property->IsA<FStrProperty>() || Property->IsA<FNameProperty>() ||
                       Property->IsA<FTextProperty>();
    if (bText)
    {
        FString Text;
        if (!ReadString(Json, Text, OutError))
        {
            return false;
        }
        if (Property->IsA<FStrProperty>())
        {
            FStrProperty::SetPropertyValue(Value, Text);
        }
        else if (Property->IsA<FNameProperty>())
        {
            FNameProperty::SetPropertyValue(Value, FName(Text));
        }
        else
        {
            FTextProperty::SetPropertyValue(Value, FText::FromString(MoveTemp(Text)));
        }
        return true;
    }
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        // The struct with its own JSON form goes to its own reader, which resets fields the
        // literal leaves out. ReadStruct keeps them.
        return IsJsonValue(Property) ? ReadJsonValueStruct(Json, Value, OutError)
                                     : ReadStruct(StructProperty->Struct, Json, Value, OutError);
    }
    return ReadContainer(Property, Json, Value, OutError);
}

// Writes just the members named in the literal. A member that is left out is not an error and
// keeps what Value held before, so {} succeeds and changes nothing.
bool FGraphValues::ReadStruct(const UScriptStruct* Struct, const FJsonValue& Json, void* Value,
                              FString& OutError) const
{
    if (Json.Type != EJson::Object || !Json.AsObject().IsValid())
    {
        return Expected(TEXT("an object"), Json, OutError);
    }
    for (const auto& Field : Json.AsObject()->Values)
    {
        // An unknown key is an error and is not skipped, so a misspelt member name is reported
        // instead of silently leaving the member as it was.
        const FProperty* Member = FindMemberByAuthoredName(Struct, Field.Key);
        if (!Member)
        {
            // Named as a type text names it: FVector, or a graph's own Item.
            const FString TypeName =
                Struct->IsA<UUserDefinedStruct>() ? Struct->GetName() : Struct->GetStructCPPName();
            OutError =
                FString::Printf(TEXT("%s is not a member of %s"), *QuoteInputForMessage(Field.Key),
                                *QuoteInputForMessage(TypeName, TEXT("")));
            return false;
        }
        FString MemberError;
        if (!Read(Member, *Field.Value, Member->ContainerPtrToValuePtr<void>(Value), MemberError))
        {
            // Uses the member's authored name, not the spelling in the literal, since the lookup
            // ignores case. Nested structs chain into paths such as ".Location.X: expected a
            // number, got null".
            OutError = AppendDetail(TEXT(".") + Member->GetAuthoredName(), MemberError);
            return false;
        }
    }
    return true;
}

// Handles maps, arrays and sets, and refuses every kind that Read did not take. Unlike ReadStruct
// it empties the container first, so the literal replaces the old contents instead of adding to
// them.
bool FGraphValues::ReadContainer(const FProperty* Property, const FJsonValue& Json, void* Value,
                                 FString& OutError) const
{
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        if (Json.Type != EJson::Object || !Json.AsObject().IsValid())
        {
            return Expected(TEXT("an object"), Json, OutError);
        }
        FScriptMapHelper Helper(MapProperty, Value);
        Helper.EmptyValues();
        for (const auto& Field : Json.AsObject()->Values)
        {
            // Key and value are built in temporaries that own their memory, so they are destroyed
            // on the early return as well as after AddPair has copied them into the map.
            FPropertyValue Key(MapProperty->KeyProp);
            FPropertyValue Element(MapProperty->ValueProp);
            FString ElementError;
            // JSON keys are always strings, so the key is wrapped as a JSON string and read like
            // any other value. String and name keys work, and so does an enumerator name, while an
            // integer key is refused with "expected an integer, got a string". The value is not
            // read if the key fails.
            const bool bRead =
                Read(MapProperty->KeyProp, FJsonValueString(Field.Key), Key.GetData(),
                     ElementError) &&
                Read(MapProperty->ValueProp, *Field.Value, Element.GetData(), ElementError);
            if (!bRead)
            {
                OutError = AppendDetail(
                    FString::Printf(TEXT("[\"%s\"]"), *QuoteInputForMessage(Field.Key, TEXT(""))),
                    ElementError);
                return false;
            }
            Helper.AddPair(Key.GetData(), Element.GetData());
        }
        return true;
    }
    // Tested once for both kinds, so the two branches below can call AsArray directly. A property
    // that is neither passes through to the last message, whatever kind of JSON it was given.
    if (Json.Type != EJson::Array &&
        (Property->IsA<FArrayProperty>() || Property->IsA<FSetProperty>()))
    {
        return Expected(TEXT("an array"), Json, OutError);
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        const TArray<TSharedPtr<FJsonValue>>& Elements = Json.AsArray();
        FScriptArrayHelper Helper(ArrayProperty, Value);
        Helper.EmptyValues();
        // All elements are constructed before any is read, so Read gets initialised slots and the
        // storage does not move while pointers into it are in use.
        Helper.AddValues(Elements.Num());
        for (int32 Index = 0; Index < Elements.Num(); ++Index)
        {
            FString ElementError;
            if (!Read(ArrayProperty->Inner, *Elements[Index], Helper.GetRawPtr(Index),
                      ElementError))
            {
                OutError = AppendDetail(FString::Printf(TEXT("[%d]"), Index), ElementError);
                return false;
            }
        }
        return true;
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        const TArray<TSharedPtr<FJsonValue>>& Elements = Json.AsArray();
        FScriptSetHelper Helper(SetProperty, Value);
        Helper.EmptyElements();
        for (int32 Index = 0; Index < Elements.Num(); ++Index)
        {
            // Each element is read in full before it is added, because a set files an element by
            // the hash of its value. Filling it in place afterwards would leave it filed under the
            // hash of its default. Equal elements collapse into one, so [1, 1] gives a set of one.
            FPropertyValue Element(SetProperty->ElementProp);
            FString ElementError;
            if (!Read(SetProperty->ElementProp, *Elements[Index], Element.GetData(), ElementError))
            {
                OutError = AppendDetail(FString::Printf(TEXT("[%d]"), Index), ElementError);
                return false;
            }
            Helper.AddElement(Element.GetData());
        }
        return true;
    }
    // Reached by object references, among others.
    OutError = FString::Printf(TEXT("%s has no literal form"), *Property->GetCPPType());
    return false;
}

bool FGraphValues::ReadJsonValueStruct(const FJsonValue& Json, void* Value, FString& OutError) const
{
    if (Json.Type != EJson::Object || !Json.AsObject().IsValid())
    {
        return Expected(TEXT("an object"), Json, OutError);
    }
    // Fields are collected in a local and moved into Value at the very end. A failure therefore
    // leaves Value untouched, and a field missing from the literal gets its default instead of
    // keeping its old content.
    FSJsonObject Result;
    for (const auto& Field : Json.AsObject()->Values)
    {
        const FJsonValue& FieldValue = *Field.Value;
        FString FieldError;
        bool bRead = true;
        if (Field.Key.Equals(TEXT("JsonObject")))
        {
            // The comma expression does the assignment and then yields true, so both arms of the
            // conditional are a bool. The document is shared with the parsed JSON, not copied, and
            // its contents are not checked because a JSON object may hold anything.
            bRead = FieldValue.Type == EJson::Object && FieldValue.AsObject().IsValid()
                        ? (Result.JsonObject = FieldValue.AsObject(), true)
                        : Expected(TEXT("an object"), FieldValue, FieldError);
        }
        else if (Field.Key.Equals(TEXT("JsonArray")))
        {
            // The elements may be of mixed kinds and are taken as they are, so the array check is
            // the only one needed.
            bRead = FieldValue.Type == EJson::Array
                        ? (Result.JsonArray = FieldValue.AsArray(), true)
                        : Expected(TEXT("an array"), FieldValue, FieldError);
        }
        else if (Field.Key.Equals(TEXT("ObjectArray")))
        {
            // Reads each element with this same function, so nested values follow the same rules
            // and report paths such as ".ObjectArray[0].BoolArray[1]: expected a boolean, got a
            // number".
            bRead = ReadArray(FieldValue, Result.ObjectArray, FieldError,
                              [this](const FJsonValue& Element, FSJsonObject& Out, FString& Error)
                              { return ReadJsonValueStruct(Element, &Out, Error); });
        }
        else if (Field.Key.Equals(TEXT("BoolArray")))
        {
            bRead = ReadArray(FieldValue, Result.BoolArray, FieldError, ReadBool);
        }
        else if (Field.Key.Equals(TEXT("NumberArray")))
        {
            bRead = ReadArray(FieldValue, Result.NumberArray, FieldError,
                              [](const FJsonValue& Element, float& Out, FString& Error)
                              {
                                  // Starts at 0 because the conversion below runs even when
                                  // ReadNumber has failed and left Number alone. The element is
                                  // then dropped, since ReadArray stops on the false return.
                                  double Number = 0;
                                  const bool bNumber = ReadNumber(Element, Number, Error);
                                  Out = PropertyPrivate::ConvertNumeric<float>(Number);
                                  return bNumber;
                              });
        }
        else if (Field.Key.Equals(TEXT("StringArray")))
        {
            bRead = ReadArray(FieldValue, Result.StringArray, FieldError, ReadString);
        }
        else if (Field.Key.Equals(TEXT("PaddingPrefix")))
        {
            bRead = ReadString(FieldValue, Result.PaddingPrefix, FieldError);
        }
        else if (Field.Key.Equals(TEXT("PaddingSuffix")))
        {
            bRead = ReadString(FieldValue, Result.PaddingSuffix, FieldError);
        }
        else
        {
            // Returns at once, without the path step added below, because the message is about
            // this object and already names the key. Outer calls still add their own steps in
            // front.
            OutError = FString::Printf(TEXT("%s is not a field of FSJsonObject"),
                                       *QuoteInputForMessage(Field.Key));
            return false;
        }
        if (!bRead)
        {
            // The shared exit for a refused field: the branches above just set bRead and
            // FieldError, and the field's name is put in front here.
            OutError = AppendDetail(TEXT(".") + Field.Key, FieldError);
            return false;
        }
    }
    *static_cast<FSJsonObject*>(Value) = MoveTemp(Result);
    return true;
}
