// FTextProperty: a reflected FText member, in a header of its own as in the engine.
#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/UnrealType.h"

typedef TProperty<FText, FProperty> FTextProperty_Super;

class COREUOBJECT_API FTextProperty : public FTextProperty_Super
{
    DECLARE_FIELD(FTextProperty, FTextProperty_Super, CASTCLASS_FTextProperty)

public:
    using Super::Super;
    FString GetCPPType() const override { return TEXT("FText"); }
};
