// The kinds of struct member the struct bridge tells apart, stated once for the plug-in's fill and
// the extras' checked fill: which kind a property is, the name a report gives the kind, and the
// JSON kind a fill reads into it.
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "UObject/UnrealType.h"

enum class ETesselMemberKind : uint8
{
    Byte,
    FloatingPoint,
    Integer,
    OtherNumeric,
    Bool,
    Name,
    Text,
    String,
    Array,
    Set,
    Map,
    ObjectReference,
    Enum,
    Struct,
    Unsupported,
};

namespace TesselMemberKinds
{
/// The kind of Property. Every property has exactly one: a byte is numeric too and a class
/// reference an object reference too, so the narrower kind is tested first; soft, weak and lazy
/// references are unsupported.
TESSEL_API ETesselMemberKind KindOf(const FProperty* Property);

/// The kind as a fill report names it ("integer", "object reference", ...).
TESSEL_API const TCHAR* NameOf(ETesselMemberKind Kind);

/// The JSON kind a fill reads a member of Kind from; None for the kinds it never writes.
TESSEL_API EJson RequiredJson(ETesselMemberKind Kind);
} // namespace TesselMemberKinds

/// One value of a property's type, default-constructed in memory of its own and destroyed with
/// this object: where an element is filled before it joins a set or a map, or a struct is copied
/// aside.
class TESSEL_API FTesselScratchValue
{
public:
    explicit FTesselScratchValue(const FProperty* InProperty);
    ~FTesselScratchValue();
    FTesselScratchValue(const FTesselScratchValue&) = delete;
    FTesselScratchValue& operator=(const FTesselScratchValue&) = delete;

    void* Get() const { return Memory; }
    /// Back to the type's default value.
    void Reset() const;

private:
    const FProperty* Property;
    void* Memory;
};
