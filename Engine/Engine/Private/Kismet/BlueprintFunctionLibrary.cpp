/*
 * Registers the class UBlueprintFunctionLibrary and defines its two constructors, which only pass
 * their argument to the base class.
 */
#include "Kismet/BlueprintFunctionLibrary.h"

#include "UObject/Class.h"

IMPLEMENT_INTRINSIC_CLASS(UBlueprintFunctionLibrary, ENGINE_API)

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(FVTableHelper& Helper) : Super(Helper) {}
