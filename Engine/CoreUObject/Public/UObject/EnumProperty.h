// FEnumProperty: a reflected enum class member, in a header of its own as in the engine.
#pragma once

#include "CoreTypes.h"
#include "UObject/UnrealType.h"

class UEnum;

/// An enum class value: the enum and the integer property it is stored as.
class COREUOBJECT_API FEnumProperty : public FProperty
{
    DECLARE_FIELD(FEnumProperty, FProperty, CASTCLASS_FEnumProperty)

public:
    FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags,
                  UEnum* InEnum);
    ~FEnumProperty() override;

    UEnum* GetEnum() const { return Enum; }
    FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }

    /// Sets the underlying integer property (a numeric property); takes ownership.
    void AddCppProperty(FProperty* Property) override;

    int32 GetMinAlignment() const override { return UnderlyingProp->GetMinAlignment(); }
    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B) const override
    {
        return UnderlyingProp->Identical(A, B);
    }

protected:
    void InitializeValueInternal(void* Dest) const override;
    void DestroyValueInternal(void* Dest) const override;
    void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
    uint32 GetValueTypeHashInternal(const void* Src) const override;

private:
    UEnum* Enum;
    FNumericProperty* UnderlyingProp = nullptr;
};
