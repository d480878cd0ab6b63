#include "Kismet/BlueprintFunctionLibrary.h"

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(FVTableHelper& Helper) : Super(Helper) {}
