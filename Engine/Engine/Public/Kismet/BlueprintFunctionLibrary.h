// UBlueprintFunctionLibrary: the base of classes that only hold static functions for graphs. It
// adds nothing to UObject; graphs call its functions on the class default object.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
public:
    typedef UObject Super;
    typedef UBlueprintFunctionLibrary ThisClass;

    UBlueprintFunctionLibrary(
        const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
    UBlueprintFunctionLibrary(FVTableHelper& Helper);
};
