// Readers of the JSON values, one switch over the kind for each, and the container destructors.

#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonLog.h"
#include "JsonRelease.h"
#include "Serialization/JsonNumbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#if TESSEL_ENGINE_FAITHFUL
DEFINE_LOG_CATEGORY(LogJson);
#endif

namespace
{
const TArray<TSharedPtr<FJsonValue>>& EmptyArray()
{
    static const TArray<TSharedPtr<FJsonValue>> Empty;
    return Empty;
}

#if TESSEL_ENGINE_FAITHFUL
/// What AsObject gives for another kind: one empty object shared by every caller, as the engine's.
const TSharedPtr<FJsonObject>& NullObject()
{
    static const TSharedPtr<FJsonObject> Empty = MakeShared<FJsonObject>();
    return Empty;
}

const TCHAR* KindName(EJson Kind)
{
    switch (Kind)
    {
        case EJson::Null:
            return TEXT("Null");
        case EJson::String:
            return TEXT("String");
        case EJson::Number:
            return TEXT("Number");
        case EJson::Boolean:
            return TEXT("Boolean");
        case EJson::Array:
            return TEXT("Array");
        case EJson::Object:
            return TEXT("Object");
        case EJson::None:
            break;
    }
    return TEXT("None");
}

/// A read as Wanted of a value that is not one and does not convert.
void LogWrongKind(EJson Kind, EJson Wanted)
{
    UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), KindName(Kind),
           KindName(Wanted));
}

/// The ASCII text of Length units; other units become '?', which no parse below accepts.
std::string Ascii(const TCHAR* Chars, int32 Length)
{
    std::string Text(static_cast<size_t>(Length), '?');
    for (int32 Index = 0; Index < Length; ++Index)
    {
        if (Chars[Index] < 0x80)
        {
            Text[static_cast<size_t>(Index)] = static_cast<char>(Chars[Index]);
        }
    }
    return Text;
}

/// The engine's FString::SanitizeFloat(Value, 0): "%f" with its trailing zeros and a bare point
/// cut, so 1e-7 gives "0".
FString SanitizedFloat(double Value)
{
    char Text[512];
    int32 Length = std::snprintf(Text, sizeof(Text), "%f", Value);
    if (std::memchr(Text, '.', static_cast<size_t>(Length)))
    {
        while (Text[Length - 1] == '0')
        {
            --Length;
        }
        if (Text[Length - 1] == '.')
        {
            --Length;
        }
    }
    FString Result;
    for (int32 Index = 0; Index < Length; ++Index)
    {
        Result.AppendChar(static_cast<TCHAR>(Text[Index]));
    }
    return Result;
}

/// The engine's FString::ToBool: true, yes or on in any case, else whether the whole number the
/// text starts with (after white space and a sign) is not zero.
bool EngineToBool(const FString& Text)
{
    for (const TCHAR* Word : {TEXT("true"), TEXT("yes"), TEXT("on")})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    const std::string Digits = Ascii(*Text, Text.Len());
    return std::strtoll(Digits.c_str(), nullptr, 10) != 0;
}
#else
const TSharedPtr<FJsonObject>& NullObject()
{
    static const TSharedPtr<FJsonObject> Null;
    return Null;
}
#endif

// An object value and its object in one block: the value's controller first, the object's after
// it. The value's controller holds a weak reference on the object's, so the object's controller
// goes last and gives the whole block back.
using FFastOps = SharedPointerInternals::TReferenceControllerOps<ESPMode::Fast>;

/// The block's first part: deleting it gives up its weak reference on the object's part.
class FValuePart final
    : public SharedPointerInternals::TIntrusiveReferenceController<FJsonValueObject>
{
public:
    using TIntrusiveReferenceController::TIntrusiveReferenceController;
    static void operator delete(void* Memory);
};

/// The block's second part: deleting it gives the whole block back.
class FObjectPart final : public SharedPointerInternals::TIntrusiveReferenceController<FJsonObject>
{
public:
    using TIntrusiveReferenceController::TIntrusiveReferenceController;
    static void operator delete(void* Memory);
};

// Rounds the first part's size up to the second's alignment: a size of 44 with alignment 8 would
// give (44 + 7) / 8 * 8 = 48.
constexpr SIZE_T ObjectPartOffset =
    (sizeof(FValuePart) + alignof(FObjectPart) - 1) / alignof(FObjectPart) * alignof(FObjectPart);
constexpr SIZE_T PairedBlockBytes = ObjectPartOffset + sizeof(FObjectPart);
constexpr uint32 PairedBlockAlignment = alignof(FValuePart) > alignof(FObjectPart)
                                            ? alignof(FValuePart)
                                            : alignof(FObjectPart);

void FValuePart::operator delete(void* Memory)
{
    // Memory is the block's start, since this part sits at offset zero. If this was the last weak
    // reference, the call deletes the object's part and with it the block, so nothing may touch
    // Memory afterwards.
    FFastOps::ReleaseWeakReference(
        reinterpret_cast<FObjectPart*>(static_cast<unsigned char*>(Memory) + ObjectPartOffset));
}

void FObjectPart::operator delete(void* Memory)
{
    // The allocator must get back the address it gave out, which lies ObjectPartOffset bytes
    // before this part.
    FMemory::Free(static_cast<unsigned char*>(Memory) - ObjectPartOffset);
}
} // namespace

/// Whether a read as Wanted went through; the engine logs the ones that did not.
FORCEINLINE bool FJsonValue::ReadAs(bool bRead, EJson Wanted) const
{
#if TESSEL_ENGINE_FAITHFUL
    if (!bRead)
    {
        LogWrongKind(Type, Wanted);
    }
#else
    static_cast<void>(Wanted);
#endif
    return bRead;
}

FString FJsonValue::AsString() const
{
    FString Result;
    ReadAs(TryGetString(Result), EJson::String);
    return Result;
}

double FJsonValue::AsNumber() const
{
    double Result = 0.0;
    ReadAs(TryGetNumber(Result), EJson::Number);
    return Result;
}

bool FJsonValue::AsBool() const
{
    bool bResult = false;
    ReadAs(TryGetBool(bResult), EJson::Boolean);
    return bResult;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
    const TArray<TSharedPtr<FJsonValue>>* Result = nullptr;
    return ReadAs(TryGetArray(Result), EJson::Array) ? *Result : EmptyArray();
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
    const TSharedPtr<FJsonObject>* Result = nullptr;
    return ReadAs(TryGetObject(Result), EJson::Object) ? *Result : NullObject();
}

bool FJsonValue::TryGetString(FString& OutString) const
{
    switch (Type)
    {
        case EJson::String:
        {
            const FJsonValueString& String = *static_cast<const FJsonValueString*>(this);
            OutString = FString(String.Length, String.GetChars());
            return true;
        }
        case EJson::Number:
        {
#if TESSEL_ENGINE_FAITHFUL
            OutString = SanitizedFloat(static_cast<const FJsonValueNumber*>(this)->Value);
#else
            TCHAR Text[JsonNumbers::MaxFormattedLength];
            const int32 Length =
                JsonNumbers::Format(static_cast<const FJsonValueNumber*>(this)->Value, Text);
            OutString = FString(Length, Text);
#endif
            return true;
        }
        case EJson::Boolean:
            OutString =
                static_cast<const FJsonValueBoolean*>(this)->Value ? TEXT("true") : TEXT("false");
            return true;
        default:
            return false;
    }
}

bool FJsonValue::TryGetNumber(double& OutNumber) const
{
    switch (Type)
    {
        case EJson::Number:
            OutNumber = static_cast<const FJsonValueNumber*>(this)->Value;
            return true;
#if TESSEL_ENGINE_FAITHFUL
        case EJson::Boolean:
            OutNumber = static_cast<const FJsonValueBoolean*>(this)->Value ? 1.0 : 0.0;
            return true;
        case EJson::String:
        {
            const FJsonValueString& String = *static_cast<const FJsonValueString*>(this);
            if (!FString(String.Length, String.GetChars()).IsNumeric())
            {
                return false;
            }
            OutNumber = std::strtod(Ascii(String.GetChars(), String.Length).c_str(), nullptr);
            return true;
        }
#else
        case EJson::String:
        {
            const FJsonValueString& String = *static_cast<const FJsonValueString*>(this);
            const TCHAR* End = String.GetChars() + String.Length;
            double Number = 0.0;
            const JsonNumbers::FScanResult Scan = JsonNumbers::Scan(String.GetChars(), End, Number);
            if (!Scan.bValid || Scan.Stop != End)
            {
                return false;
            }
            OutNumber = Number;
            return true;
        }
#endif
        default:
            return false;
    }
}

bool FJsonValue::TryGetBool(bool& OutBool) const
{
#if TESSEL_ENGINE_FAITHFUL
    switch (Type)
    {
        case EJson::Boolean:
            break;
        case EJson::Number:
            OutBool = static_cast<const FJsonValueNumber*>(this)->Value != 0.0;
            return true;
        case EJson::String:
        {
            const FJsonValueString& String = *static_cast<const FJsonValueString*>(this);
            OutBool = EngineToBool(FString(String.Length, String.GetChars()));
            return true;
        }
        default:
            return false;
    }
#else
    if (Type != EJson::Boolean)
    {
        return false;
    }
#endif
    OutBool = static_cast<const FJsonValueBoolean*>(this)->Value;
    return true;
}

bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
    if (Type != EJson::Array)
    {
        return false;
    }
    OutArray = &static_cast<const FJsonValueArray*>(this)->Value;
    return true;
}

bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
    // The engine gives an object value holding no object as it is.
    if (Type != EJson::Object ||
        (!TESSEL_ENGINE_FAITHFUL && !static_cast<const FJsonValueObject*>(this)->Value.IsValid()))
    {
        return false;
    }
    OutObject = &static_cast<const FJsonValueObject*>(this)->Value;
    return true;
}

// Writes Count + 1 characters from InlineChars onwards, past the union for long text, so the
// object must sit in a block with the tail that MakeCopy reserves.
FJsonValueString::FJsonValueString(FInlineTag, const TCHAR* Chars, int32 Count)
    : FJsonValue(EJson::String), bInline(true), Length(Count)
{
    TCHAR* Inline = reinterpret_cast<TCHAR*>(&InlineChars);
    FMemory::Memcpy(Inline, Chars, static_cast<SIZE_T>(Count) * sizeof(TCHAR));
    Inline[Count] = 0;
}

FJsonValueString::~FJsonValueString()
{
    // Owned shares its storage with the inline characters, so it is destroyed by hand, and only
    // when the text is not inline.
    if (!bInline)
    {
        Owned.~FString();
    }
}

TSharedRef<FJsonValueString> FJsonValueString::MakeCopy(const TCHAR* Chars, int32 Count)
{
    check(Count >= 0);
    // The characters and their terminator, as far as they go past the union.
    const SIZE_T Needed = (static_cast<SIZE_T>(Count) + 1) * sizeof(TCHAR);
    // With two-byte characters and an InlineChars of 16 bytes, 5 characters would need 12 bytes
    // and no tail, while 10 would need 22 and a tail of 6.
    const SIZE_T TailBytes = Needed > sizeof(InlineChars) ? Needed - sizeof(InlineChars) : 0;
    return MakeSharedWithTail<FJsonValueString>(TailBytes, FInlineTag(), Chars, Count);
}

FJsonValueArray::~FJsonValueArray()
{
    FJsonReleaseScope Scope;
    for (TSharedPtr<FJsonValue>& Element : Value)
    {
        Scope.Release(Element);
    }
}

TSharedRef<FJsonValueObject> FJsonValueObject::MakeWithNewObject()
{
    unsigned char* Block =
        static_cast<unsigned char*>(FMemory::Malloc(PairedBlockBytes, PairedBlockAlignment));
    FObjectPart* ObjectPart = ::new (Block + ObjectPartOffset) FObjectPart();
    // Without this reference the object's controller could go as soon as the value drops the
    // object, freeing the block while the value's part still lives in it.
    FFastOps::AddWeakReference(ObjectPart); // the value's part, released when that part goes
    FValuePart* ValuePart = ::new (Block)
        FValuePart(SharedPointerInternals::FPointerAccess::AdoptController<ESPMode::Fast>(
            ObjectPart->GetObjectPtr(), ObjectPart));
    return SharedPointerInternals::FPointerAccess::AdoptController<ESPMode::Fast>(
        ValuePart->GetObjectPtr(), ValuePart);
}

FJsonValueObject::~FJsonValueObject()
{
    // A nested object opens two scopes, one here and one in ~FJsonObject, so it uses up the inline
    // depth twice as fast as a nested array.
    FJsonReleaseScope Scope;
    Scope.Release(Value);
}
