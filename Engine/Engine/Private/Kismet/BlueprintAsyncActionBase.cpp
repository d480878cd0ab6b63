#include "Kismet/BlueprintAsyncActionBase.h"

#include "CoreGlobals.h"
#include "UObject/Class.h"

IMPLEMENT_INTRINSIC_CLASS(UBlueprintAsyncActionBase, ENGINE_API)

namespace
{
/// What keeps registered actions alive here, as the game instance's referenced objects do in a
/// game; touched on the game thread only.
TArray<UBlueprintAsyncActionBase*>& RegisteredActions()
{
    static TArray<UBlueprintAsyncActionBase*>* const Actions =
        new TArray<UBlueprintAsyncActionBase*>;
    return *Actions;
}
} // namespace

UBlueprintAsyncActionBase::UBlueprintAsyncActionBase(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}

UBlueprintAsyncActionBase::UBlueprintAsyncActionBase(FVTableHelper& Helper) : Super(Helper) {}

void UBlueprintAsyncActionBase::Activate() {}

void UBlueprintAsyncActionBase::RegisterWithGameInstance(UObject* WorldContextObject)
{
    (void)WorldContextObject;
    check(IsInGameThread());
    RegisteredActions().AddUnique(this);
}

void UBlueprintAsyncActionBase::SetReadyToDestroy()
{
    check(IsInGameThread());
    RegisteredActions().Remove(this);
}

TArray<UBlueprintAsyncActionBase*> UBlueprintAsyncActionBase::GetPendingActions()
{
    return RegisteredActions();
}
