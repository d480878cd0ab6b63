// UUserDefinedEnum: an enum defined in a Blueprint, built at run time. Its enumerators are named
// "<Enum>::NewEnumerator<i>" with values 0, 1, ... and carry the author's text as their DisplayName;
// members of its type are bytes holding the enum (FByteProperty with Enum).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

class ENGINE_API UUserDefinedEnum : public UEnum
{
    DECLARE_CLASS_INTRINSIC(UUserDefinedEnum, UEnum, CLASS_None, CASTCLASS_None,
                            TEXT("/Script/Engine"), ENGINE_API)

public:
    using UEnum::UEnum;

    /// Builds an enum named Name in Outer (the transient package when null) with one enumerator
    /// per display name, in order (at most 255, as a byte holds them).
    static UUserDefinedEnum* CreateFromDisplayNames(UObject* Outer, FName Name,
                                                    const TArray<FString>& DisplayNames);
};

/// Registration function of the class.
ENGINE_API UClass* Z_Construct_UClass_UUserDefinedEnum();
