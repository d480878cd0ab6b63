// Readers of the JSON values, one switch over the kind for each, and the container destructors.

#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonRelease.h"
#include "Serialization/JsonNumbers.h"

#include <new>

namespace
{
const TArray<TSharedPtr<FJsonValue>>& EmptyArray()
{
    static const TArray<TSharedPtr<FJsonValue>> Empty;
    return Empty;
}

const TSharedPtr<FJsonObject>& NullObject()
{
    static const TSharedPtr<FJsonObject> Null;
    return Null;
}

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

FString FJsonValue::AsString() const
{
    FString Result;
    TryGetString(Result);
    return Result;
}

double FJsonValue::AsNumber() const
{
    // A failed read leaves Result untouched, so 0.0 is the default for null, booleans, containers
    // and text that is not a number.
    double Result = 0.0;
    TryGetNumber(Result);
    return Result;
}

bool FJsonValue::AsBool() const
{
    bool bResult = false;
    TryGetBool(bResult);
    return bResult;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
    const TArray<TSharedPtr<FJsonValue>>* Result = &EmptyArray();
    TryGetArray(Result);
    return *Result;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
    const TSharedPtr<FJsonObject>* Result = &NullObject();
    TryGetObject(Result);
    return *Result;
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
            // Format returns a length and writes no terminator, so the count is passed on. The
            // number 100 reads as 100 and 0.1 as 0.10000000000000001; infinity or NaN reads as the
            // text null.
            TCHAR Text[JsonNumbers::MaxFormattedLength];
            const int32 Length =
                JsonNumbers::Format(static_cast<const FJsonValueNumber*>(this)->Value, Text);
            OutString = FString(Length, Text);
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
        case EJson::String:
        {
            const FJsonValueString& String = *static_cast<const FJsonValueString*>(this);
            const TCHAR* End = String.GetChars() + String.Length;
            // Scan also stores a value for a valid prefix: for 12abc it writes 12 and stops at the
            // a. The local keeps that out of OutNumber until the whole text is known to be one
            // number. An empty string, a leading space or 01 fails in Scan itself.
            double Number = 0.0;
            const JsonNumbers::FScanResult Scan = JsonNumbers::Scan(String.GetChars(), End, Number);
            if (!Scan.bValid || Scan.Stop != End)
            {
                return false;
            }
            OutNumber = Number;
            return true;
        }
        default:
            return false;
    }
}

bool FJsonValue::TryGetBool(bool& OutBool) const
{
    if (Type != EJson::Boolean)
    {
        return false;
    }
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
    // An object value may hold a null pointer. Treating that as a failure makes AsObject use its
    // shared null and means a true result comes with a valid object.
    if (Type != EJson::Object || !static_cast<const FJsonValueObject*>(this)->Value.IsValid())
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
