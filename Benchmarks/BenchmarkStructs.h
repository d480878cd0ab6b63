// Reflected structs of the struct bridge benchmark: a save-game-like record and a struct holding
// a large array of them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "BenchmarkStructs.generated.h"

USTRUCT()
struct FBenchRecord
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Id = 0;
    UPROPERTY()
    float Health = 0;
    UPROPERTY()
    bool bAlive = false;
    UPROPERTY()
    FString Name;
    UPROPERTY()
    FVector Position;
};

USTRUCT()
struct FBenchSave
{
    GENERATED_BODY()

    UPROPERTY()
    FString Title;
    UPROPERTY()
    TArray<FBenchRecord> Records;
};
