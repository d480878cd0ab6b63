// A reflected object the tests bind the actions' delegates to, as a graph's events would be: it
// keeps what each call received.
#pragma once

#include "CoreMinimal.h"
#include "TesselWebActions.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "WebTestListener.generated.h"

UCLASS()
class UWebTestListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void HandleSuccess(FSJsonObject Response, int32 StatusCode,
                       FJsonResponseHeaders ResponseHeaders, FString ResponseText, FString Error);

    UFUNCTION()
    void HandleFailure(FSJsonObject Response, int32 StatusCode,
                       FJsonResponseHeaders ResponseHeaders, FString ResponseText, FString Error);

    UFUNCTION()
    void HandleCompleted(FSJsonObject Result, bool successful);

    int32 Calls = 0;
    bool bSuccess = false;
    FSJsonObject Value;
    int32 Status = 0;
    TMap<FString, FString> Headers;
    FString Text;
    FString ErrorText;
};
