// The member kinds of the struct bridge, and the scratch value its fills build elements in.

#include "TesselMemberKinds.h"

#include "HAL/UnrealMemory.h"
#include "UObject/EnumProperty.h"
#include "UObject/TextProperty.h"

namespace
{
struct FKindTest
{
    uint64 CastFlag;
    ETesselMemberKind Kind;
};

// Filled when the module loads: the cast flags are plain inline functions in the engine, not
// constants. Class references carry the object reference's flag too.
const FKindTest NonNumericKinds[] = {
    {FBoolProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Bool},
    {FNameProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Name},
    {FTextProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Text},
    {FStrProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::String},
    {FArrayProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Array},
    {FSetProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Set},
    {FMapProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Map},
    {FObjectProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::ObjectReference},
    {FEnumProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Enum},
    {FStructProperty::StaticClassCastFlagsPrivate(), ETesselMemberKind::Struct},
};
} // namespace

namespace TesselMemberKinds
{
ETesselMemberKind KindOf(const FProperty* Property)
{
    if (Property->IsA<FByteProperty>())
    {
        return ETesselMemberKind::Byte;
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        return Numeric->IsFloatingPoint() ? ETesselMemberKind::FloatingPoint
               : Numeric->IsInteger()     ? ETesselMemberKind::Integer
                                          : ETesselMemberKind::OtherNumeric;
    }
    for (const FKindTest& Test : NonNumericKinds)
    {
        if (Property->GetClass()->HasAnyCastFlags(Test.CastFlag))
        {
            return Test.Kind;
        }
    }
    return ETesselMemberKind::Unsupported;
}

const TCHAR* NameOf(ETesselMemberKind Kind)
{
    switch (Kind)
    {
        case ETesselMemberKind::Byte:
            return TEXT("byte");
        case ETesselMemberKind::FloatingPoint:
            return TEXT("float");
        case ETesselMemberKind::Integer:
            return TEXT("integer");
        case ETesselMemberKind::Bool:
            return TEXT("boolean");
        case ETesselMemberKind::Name:
            return TEXT("name");
        case ETesselMemberKind::Text:
            return TEXT("text");
        case ETesselMemberKind::String:
            return TEXT("string");
        case ETesselMemberKind::Array:
            return TEXT("array");
        case ETesselMemberKind::Set:
            return TEXT("set");
        case ETesselMemberKind::Map:
            return TEXT("map");
        case ETesselMemberKind::ObjectReference:
            return TEXT("object reference");
        case ETesselMemberKind::Enum:
            return TEXT("enum");
        case ETesselMemberKind::Struct:
            return TEXT("struct");
        case ETesselMemberKind::OtherNumeric:
        case ETesselMemberKind::Unsupported:
            break;
    }
    return TEXT("unsupported");
}

EJson RequiredJson(ETesselMemberKind Kind)
{
    switch (Kind)
    {
        case ETesselMemberKind::Byte:
        case ETesselMemberKind::FloatingPoint:
        case ETesselMemberKind::Integer:
        case ETesselMemberKind::Enum:
            return EJson::Number;
        case ETesselMemberKind::Bool:
            return EJson::Boolean;
        case ETesselMemberKind::Name:
        case ETesselMemberKind::Text:
        case ETesselMemberKind::String:
            return EJson::String;
        case ETesselMemberKind::Array:
        case ETesselMemberKind::Set:
        case ETesselMemberKind::Map:
            return EJson::Array;
        case ETesselMemberKind::Struct:
            return EJson::Object;
        case ETesselMemberKind::OtherNumeric:
        case ETesselMemberKind::ObjectReference:
        case ETesselMemberKind::Unsupported:
            break;
    }
    return EJson::None;
}
} // namespace TesselMemberKinds

FTesselScratchValue::FTesselScratchValue(const FProperty* InProperty)
    : Property(InProperty),
      Memory(FMemory::Malloc(Property->GetSize(), Property->GetMinAlignment()))
{
    Property->InitializeValue(Memory);
}

FTesselScratchValue::~FTesselScratchValue()
{
    Property->DestroyValue(Memory);
    FMemory::Free(Memory);
}

void FTesselScratchValue::Reset() const
{
    Property->ClearValue(Memory);
}
