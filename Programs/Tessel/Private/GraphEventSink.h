// UGraphEventSink: what a graph's event is bound to. A dynamic delegate calls a named function of
// an object through ProcessEvent with the delegate's parameter buffer; the sink takes that call
// itself and hands the buffer to the graph, whatever the delegate's signature.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "GraphEventSink.generated.h"

UCLASS()
class UGraphEventSink : public UObject
{
    GENERATED_BODY()

public:
    /// The function delegates are bound to; calls of it reach Handler instead.
    UFUNCTION()
    void Fire();

    void ProcessEvent(UFunction* Function, void* Parms) override;

    /// Called with the delegate's parameter buffer.
    TFunction<void(void*)> Handler;
};
