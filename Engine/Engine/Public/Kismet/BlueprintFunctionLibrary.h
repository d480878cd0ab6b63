// UBlueprintFunctionLibrary: the base of classes that only hold static functions for graphs. It
// adds nothing to UObject; graphs call its functions on the class default object.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
    DECLARE_CLASS_INTRINSIC(UBlueprintFunctionLibrary, UObject, CLASS_Abstract, CASTCLASS_None,
                            TEXT("/Script/Engine"), ENGINE_API)

public:
    UBlueprintFunctionLibrary(
        const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
    UBlueprintFunctionLibrary(FVTableHelper& Helper);
};

/// Registration function of the class, for the dependency lists of generated library classes.
ENGINE_API UClass* Z_Construct_UClass_UBlueprintFunctionLibrary();
