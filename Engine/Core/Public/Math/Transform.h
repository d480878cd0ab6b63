// FTransform: rotation (a quaternion), translation and 3D scale, single precision, with the
// engine's names. Unlike the engine's, a default constructed transform is the identity, and the
// parts are stored as given: nothing normalises the rotation.
#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FTransform
{
    static const FTransform Identity;

    constexpr FTransform() = default;
    constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }

    constexpr FQuat GetRotation() const { return Rotation; }
    constexpr void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
    constexpr FVector GetTranslation() const { return Translation; }
    constexpr void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
    constexpr FVector GetScale3D() const { return Scale3D; }
    constexpr void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }

    /// True when every part matches within Tolerance; rotations q and -q count as equal.
    bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return Rotation.Equals(Other.Rotation, Tolerance) &&
               Translation.Equals(Other.Translation, Tolerance) &&
               Scale3D.Equals(Other.Scale3D, Tolerance);
    }

private:
    // The generated reflection of FTransform (CoreUObject) reads these members' offsets.
    friend struct Z_Construct_UScriptStruct_FTransform_Statics;

    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;
};

inline constexpr FTransform FTransform::Identity{};
