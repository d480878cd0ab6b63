// A dynamic multicast delegate, a class that broadcasts it and one that handles it, for the
// registration tests. The declaration spans lines, as formatted code often does.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "DelegateFixture.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnFixtureDone, FString, Text, int32, Count);

UCLASS()
class UDelegateSource : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FOnFixtureDone OnDone;
};

UCLASS()
class UDelegateSink : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void Handle(const FString& Text, int32 Count);

    TArray<FString> Received;
};
