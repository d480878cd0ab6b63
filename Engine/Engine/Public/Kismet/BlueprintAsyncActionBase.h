// UBlueprintAsyncActionBase: the base of asynchronous graph nodes. A static factory makes the
// action, the node binds its BlueprintAssignable delegates and calls Activate; the action stays
// alive while registered (RegisterWithGameInstance) and lets go once it calls SetReadyToDestroy.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class ENGINE_API UBlueprintAsyncActionBase : public UObject
{
    DECLARE_CLASS_INTRINSIC(UBlueprintAsyncActionBase, UObject, CLASS_None, CASTCLASS_None,
                            TEXT("/Script/Engine"), ENGINE_API)

public:
    UBlueprintAsyncActionBase(
        const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
    UBlueprintAsyncActionBase(FVTableHelper& Helper);

    /// Starts the work; the node calls it after binding the delegates.
    virtual void Activate();

    /// Keeps the action alive until SetReadyToDestroy, on behalf of the world of the object.
    virtual void RegisterWithGameInstance(UObject* WorldContextObject);

    /// The action is done: it fires no more delegates and may be destroyed.
    virtual void SetReadyToDestroy();

#if STANDIN_EXTRAS
    /// The actions registered and not yet ready to destroy, oldest first (the `tessel` runner
    /// pumps the game thread until this is empty).
    static TArray<UBlueprintAsyncActionBase*> GetPendingActions();
#endif
};

/// Registration function of the class, for the dependency lists of generated action classes.
ENGINE_API UClass* Z_Construct_UClass_UBlueprintAsyncActionBase();
