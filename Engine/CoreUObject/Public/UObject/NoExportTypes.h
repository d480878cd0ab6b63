// Reflection of the Core math value types, which Core defines without annotations. The header tool
// reads the mirror declarations below and registers the real types under "/Script/CoreUObject",
// taking sizes and offsets from them; the compiler never sees the mirrors. A Core type that needs
// reflection gets a mirror here.
#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"

#include "NoExportTypes.generated.h"

#if 0 // Read by the header tool only: each mirror lists the members of the real type in order.

USTRUCT(noexport, BlueprintType)
struct FVector
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Vector)
    float X;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Vector)
    float Y;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Vector)
    float Z;
};

USTRUCT(noexport, BlueprintType)
struct FRotator
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Rotator)
    float Pitch;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Rotator)
    float Yaw;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Rotator)
    float Roll;
};

USTRUCT(noexport, BlueprintType)
struct FQuat
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Quat)
    float X;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Quat)
    float Y;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Quat)
    float Z;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Quat)
    float W;
};

USTRUCT(noexport, BlueprintType)
struct FTransform
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Transform)
    FQuat Rotation;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Transform)
    FVector Translation;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Transform)
    FVector Scale3D;
};

#endif
