// The pointer, canonical text, equality and merge patch nodes: each turns its plug-in values into
// their documents, does its work there, and reports a bad pointer in one log line.

#include "CanonicalJson.h"
#include "ExtrasJsonValues.h"
#include "JsonPointer.h"
#include "MergePatch.h"
#include "TesselExtrasBPLibrary.h"
#include "TesselNumbers.h"

#include <cmath>

namespace
{
/// The value Pointer names in JSONObject's document, or null; a malformed pointer is logged.
TSharedPtr<FJsonValue> FindByPointer(const FSJsonObject& JSONObject, const FString& Pointer)
{
    TArray<FString> Tokens;
    if (!TesselExtrasPointer::Parse(Pointer, Tokens))
    {
        UE_LOG(LogTemp, Warning, TEXT("TesselExtras: '%s' is not a JSON Pointer."), *Pointer);
        return nullptr;
    }
    // Null from here means that the pointer was well formed but led to no value. Unlike a
    // malformed pointer, that gets no log line in this function.
    return TesselExtrasPointer::Find(TesselExtrasJson::RootOf(JSONObject), Tokens);
}

/// Sets (Value valid) or removes what Pointer names, in the document JSONObject shares with its
/// copies. A change that would have to replace the root itself or an element of a root array
/// cannot reach the copies (each holds its own root array), so it is refused and logged.
bool EditByPointer(const FSJsonObject& JSONObject, const FString& Pointer,
                   const TSharedPtr<FJsonValue>& Value, bool bCreatePath)
{
    TArray<FString> Tokens;
    if (!TesselExtrasPointer::Parse(Pointer, Tokens))
    {
        UE_LOG(LogTemp, Warning, TEXT("TesselExtras: '%s' is not a JSON Pointer."), *Pointer);
        return false;
    }
    // The next line dereferences Root without a test, so RootOf has to return a valid value even
    // for a JSONObject that holds nothing.
    const TSharedPtr<FJsonValue> Root = TesselExtrasJson::RootOf(JSONObject);
    // A root array passes this test although each copy holds its own array: a pointer such as
    // /0/name changes an object inside an element, and the copies do share that object. A change
    // to the root array's own elements, such as /0, is caught after the edit below.
    const bool bSharedRoot = Root->Type == EJson::Array || JSONObject.JsonObject.IsValid();
    if (Tokens.Num() == 0)
    {
        UE_LOG(LogTemp, Warning,
               TEXT("TesselExtras: The empty pointer names the whole value, which cannot change "
                    "in place."));
        return false;
    }
    if (!bSharedRoot)
    {
        UE_LOG(LogTemp, Warning,
               TEXT("TesselExtras: The value holds no object or array its copies share, so '%s' "
                    "cannot change in place."),
               *Pointer);
        return false;
    }
    // An invalid Value passes through here as a removal. The result tells three outcomes apart:
    // null when the edit failed, Root itself when the change was made in place, and a different
    // value when the edit needed a new root.
    const TSharedPtr<FJsonValue> Changed =
        TesselExtrasPointer::Edit(Root, Tokens, Value, bCreatePath);
    // Addresses are compared, not contents. A different root means that the change landed in a
    // value neither JSONObject nor its copies hold, so returning true would report an edit the
    // graph cannot see.
    if (Changed.IsValid() && Changed.Get() != Root.Get())
    {
        UE_LOG(LogTemp, Warning,
               TEXT("TesselExtras: '%s' names an element of the value's root array, which its "
                    "copies do not share; hold the array in an object to change it in place."),
               *Pointer);
        return false;
    }
    return Changed.IsValid();
}

/// What the typed getters share: the value when it has Kind, else null.
TSharedPtr<FJsonValue> FindOfKind(const FSJsonObject& JSONObject, const FString& Pointer,
                                  EJson Kind)
{
    const TSharedPtr<FJsonValue> Found = FindByPointer(JSONObject, Pointer);
    // A malformed pointer, a missing value and a value of another kind all end as null, so the
    // getters need one test before they fall back to their default. Nothing is converted: the
    // number 5 is not found as a string.
    return Found.IsValid() && Found->Type == Kind ? Found : nullptr;
}

/// A whole number within [Low, High] from the number Pointer names, else false.
bool FindWholeNumber(const FSJsonObject& JSONObject, const FString& Pointer, double Low,
                     double High, double& OutNumber)
{
    const TSharedPtr<FJsonValue> Found = FindOfKind(JSONObject, Pointer, EJson::Number);
    if (!Found.IsValid())
    {
        return false;
    }
    OutNumber = Found->AsNumber();
    // trunc rules out fractions: 2.5 becomes 2 and differs, while 3.0 passes. NaN fails the
    // equality, and an infinity, which trunc leaves as it is, fails the range test, so the
    // callers' integer casts stay defined. OutNumber is already written when this returns false,
    // so callers must test the result before using it.
    return std::trunc(OutNumber) == OutNumber && OutNumber >= Low && OutNumber <= High;
}

} // namespace

bool UTesselExtrasBPLibrary::FindJsonValue(FSJsonObject JSONObject, FString Pointer,
                                           EJsonValueKind& Kind, FString& String, float& Number,
                                           bool& Bool, FSJsonObject& Object, FSJsonObject& Array)
{
    // The outputs are cleared before the lookup, so a graph that calls the node repeatedly reads
    // no value left from an earlier call. E_Null is also the state for "nothing found"; the return
    // value tells it from a JSON null, which gives true.
    Kind = EJsonValueKind::E_Null;
    String.Empty();
    Number = 0;
    Bool = false;
    Object = FSJsonObject();
    Array = FSJsonObject();
    const TSharedPtr<FJsonValue> Found = FindByPointer(JSONObject, Pointer);
    if (!Found.IsValid())
    {
        return false;
    }
    switch (Found->Type)
    {
        case EJson::String:
            Kind = EJsonValueKind::E_String;
            String = Found->AsString();
            break;
        case EJson::Number:
            Kind = EJsonValueKind::E_Number;
            // The output is a float, so large or very precise numbers lose digits here: 16777217
            // has no float of its own. GetJsonInteger and GetJsonInteger64 work from the double
            // instead.
            Number = TesselNumbers::NarrowToFloat(Found->AsNumber());
            break;
        case EJson::Boolean:
            Kind = EJsonValueKind::E_Bool;
            Bool = Found->AsBool();
            break;
        case EJson::Object:
            Kind = EJsonValueKind::E_Object;
            Object = TesselExtrasJson::ToValue(Found);
            break;
        case EJson::Array:
            Array = TesselExtrasJson::ToValue(Found);
            // The array travels inside an FSJsonObject, and a missing JsonObject shows that
            // wrapping it failed. Kind is set after this test, so a failure leaves E_Null beside
            // the false result.
            if (!Array.JsonObject.IsValid())
            {
                return false; // nested too deep, logged
            }
            Kind = EJsonValueKind::E_Array;
            break;
        // A JSON null ends up here: Kind keeps the E_Null set at the top, and the result is still
        // true because the value exists.
        default:
            break;
    }
    return true;
}

FString UTesselExtrasBPLibrary::GetJsonString(FSJsonObject JSONObject, FString Pointer,
                                              FString Default, bool& Found)
{
    const TSharedPtr<FJsonValue> Value = FindOfKind(JSONObject, Pointer, EJson::String);
    Found = Value.IsValid();
    return Found ? Value->AsString() : Default;
}

float UTesselExtrasBPLibrary::GetJsonNumber(FSJsonObject JSONObject, FString Pointer, float Default,
                                            bool& Found)
{
    const TSharedPtr<FJsonValue> Value = FindOfKind(JSONObject, Pointer, EJson::Number);
    Found = Value.IsValid();
    return Found ? TesselNumbers::NarrowToFloat(Value->AsNumber()) : Default;
}

int32 UTesselExtrasBPLibrary::GetJsonInteger(FSJsonObject JSONObject, FString Pointer,
                                             int32 Default, bool& Found)
{
    double Number = 0;
    // Both limits are inclusive and exact as doubles. 2147483647 is found, while 2147483648 gives
    // Default with Found false rather than wrapping round or being clamped.
    Found = FindWholeNumber(JSONObject, Pointer, -2147483648.0, 2147483647.0, Number);
    return Found ? static_cast<int32>(Number) : Default;
}

int64 UTesselExtrasBPLibrary::GetJsonInteger64(FSJsonObject JSONObject, FString Pointer,
                                               int64 Default, bool& Found)
{
    double Number = 0;
    // The limits are -2^53 and 2^53, far inside the range of int64, so the cast below cannot
    // overflow.
    Found = FindWholeNumber(JSONObject, Pointer, -9007199254740992.0, 9007199254740992.0, Number);
    return Found ? static_cast<int64>(Number) : Default;
}

bool UTesselExtrasBPLibrary::GetJsonBool(FSJsonObject JSONObject, FString Pointer, bool Default,
                                         bool& Found)
{
    const TSharedPtr<FJsonValue> Value = FindOfKind(JSONObject, Pointer, EJson::Boolean);
    Found = Value.IsValid();
    return Found ? Value->AsBool() : Default;
}

FSJsonObject UTesselExtrasBPLibrary::GetJsonObject(FSJsonObject JSONObject, FString Pointer,
                                                   FSJsonObject Default, bool& Found)
{
    const TSharedPtr<FJsonValue> Value = FindOfKind(JSONObject, Pointer, EJson::Object);
    Found = Value.IsValid();
    return Found ? TesselExtrasJson::ToValue(Value) : Default;
}

bool UTesselExtrasBPLibrary::SetJsonValue(FSJsonObject JSONObject, FString Pointer,
                                          FSJsonObject Value, bool bCreatePath)
{
    // EditByPointer takes an invalid value as a removal, so this node depends on RootOf returning
    // a valid one for Value.
    return EditByPointer(JSONObject, Pointer, TesselExtrasJson::RootOf(Value), bCreatePath);
}

bool UTesselExtrasBPLibrary::SetJsonString(FSJsonObject JSONObject, FString Pointer, FString Value,
                                           bool bCreatePath)
{
    return EditByPointer(JSONObject, Pointer, MakeShared<FJsonValueString>(Value), bCreatePath);
}

bool UTesselExtrasBPLibrary::SetJsonNumber(FSJsonObject JSONObject, FString Pointer, float Value,
                                           bool bCreatePath)
{
    // The float is widened to the double that JSON numbers hold, which keeps its binary value and
    // not its short decimal form: 0.1 is stored as about 0.100000001490116.
    return EditByPointer(JSONObject, Pointer, MakeShared<FJsonValueNumber>(Value), bCreatePath);
}

bool UTesselExtrasBPLibrary::SetJsonBool(FSJsonObject JSONObject, FString Pointer, bool Value,
                                         bool bCreatePath)
{
    return EditByPointer(JSONObject, Pointer, MakeShared<FJsonValueBoolean>(Value), bCreatePath);
}

bool UTesselExtrasBPLibrary::RemoveJsonValue(FSJsonObject JSONObject, FString Pointer)
{
    // The null value is what asks for a removal. bCreatePath is false so that removing something
    // absent does not first build the objects leading to it.
    return EditByPointer(JSONObject, Pointer, nullptr, false);
}

FString UTesselExtrasBPLibrary::JsonObjectToCanonicalString(FSJsonObject JSONObject,
                                                            bool& successful)
{
    FString Text;
    successful = TesselExtrasCanonical::AppendCanonical(TesselExtrasJson::RootOf(JSONObject), Text);
    if (!successful)
    {
        // Text appended before the failure is dropped, so a graph that ignores successful gets an
        // empty string and not a truncated document.
        Text.Empty();
    }
    return Text;
}

bool UTesselExtrasBPLibrary::JsonEquals(FSJsonObject A, FSJsonObject B)
{
    return TesselExtrasCanonical::DeepEquals(TesselExtrasJson::RootOf(A),
                                             TesselExtrasJson::RootOf(B));
}

FSJsonObject UTesselExtrasBPLibrary::MergeJsonPatch(FSJsonObject Target, FSJsonObject Patch)
{
    // Unlike the Set nodes, this leaves both inputs unchanged, because Merge builds a new
    // document. For example, {"a":1,"b":2} patched with {"b":null,"c":3} gives {"a":1,"c":3}. A
    // Patch that is not an object replaces Target as a whole.
    return TesselExtrasJson::ToValue(TesselExtrasPatch::Merge(TesselExtrasJson::RootOf(Target),
                                                              TesselExtrasJson::RootOf(Patch)));
}
