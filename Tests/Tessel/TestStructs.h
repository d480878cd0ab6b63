// Native structs that the struct bridge tests convert, reflected by the header tool: one member
// of every kind the bridge reads and writes, members it skips, and the shapes that stress the
// walk (inheritance, nesting, fixed arrays, bit-fields, containers of structs).
#pragma once

#include "Containers/Map.h"
#include "Containers/Set.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "TestStructs.generated.h"

/// An enum with a gap, so a value without an enumerator can be stored.
UENUM(BlueprintType)
enum class EStructTestKind : uint8
{
    Zero,
    One,
    Five = 5
};

USTRUCT()
struct FStructTestInner
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Count = 0;
    UPROPERTY()
    FString Label;
};

USTRUCT()
struct FStructTestBase
{
    GENERATED_BODY()

    UPROPERTY()
    int32 BaseValue = 0;
};

/// Every kind the bridge converts both ways, after an inherited member.
USTRUCT()
struct FStructTestAllKinds : public FStructTestBase
{
    GENERATED_BODY()

    UPROPERTY()
    uint8 Byte = 0;
    UPROPERTY()
    int8 Int8 = 0;
    UPROPERTY()
    int16 Int16 = 0;
    UPROPERTY()
    int32 Int32 = 0;
    UPROPERTY()
    int64 Int64 = 0;
    UPROPERTY()
    uint16 UInt16 = 0;
    UPROPERTY()
    uint32 UInt32 = 0;
    UPROPERTY()
    uint64 UInt64 = 0;
    UPROPERTY()
    float Float = 0;
    UPROPERTY()
    double Double = 0;
    UPROPERTY()
    bool bNative = false;
    // Three bits of one byte, so a write to one must leave its neighbours alone.
    UPROPERTY()
    uint8 bFirstBit : 1 = 0;
    UPROPERTY()
    uint8 bSecondBit : 1 = 0;
    UPROPERTY()
    uint8 bThirdBit : 1 = 0;
    UPROPERTY()
    FName Name;
    UPROPERTY()
    FText Text;
    UPROPERTY()
    FString String;
    UPROPERTY()
    EStructTestKind Kind = EStructTestKind::Zero;
    UPROPERTY()
    int32 Fixed[3] = {};
    UPROPERTY()
    FStructTestInner Inner;
    UPROPERTY()
    TArray<int32> Numbers;
    UPROPERTY()
    TArray<FStructTestInner> Inners;
    UPROPERTY()
    TSet<FString> Tags;
    UPROPERTY()
    TMap<FString, int32> Scores;
    UPROPERTY()
    TMap<int32, FStructTestInner> ByNumber;
    UPROPERTY()
    TMap<FString, TArray<float>> Series;
};

/// Members the bridge skips with a Warning, between two it converts.
USTRUCT()
struct FStructTestReferences
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Before = 0;
    UPROPERTY()
    UObject* Object = nullptr;
    UPROPERTY()
    UClass* Class = nullptr;
    UPROPERTY()
    TArray<UObject*> Objects;
    UPROPERTY()
    TMap<FString, UObject*> Owners;
    UPROPERTY()
    TSoftObjectPtr<UObject> Soft;
    UPROPERTY()
    int32 After = 0;
};

/// A struct that holds values of its own type, through an array.
USTRUCT()
struct FStructTestTree
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Value = 0;
    UPROPERTY()
    TArray<FStructTestTree> Children;
};
