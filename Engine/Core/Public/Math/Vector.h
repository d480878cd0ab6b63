// FVector: a single-precision 3D vector with the engine's names. Unlike the engine's, a default
// constructed vector is zero rather than uninitialised, so no reader ever sees garbage.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

#include <cmath>

struct FVector
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    static const FVector ZeroVector;
    static const FVector OneVector;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    /// All three components set to InF.
    constexpr explicit FVector(float InF) : X(InF), Y(InF), Z(InF) {}

    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }

    /// Component-wise comparison within Tolerance.
    bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return std::abs(X - V.X) <= Tolerance && std::abs(Y - V.Y) <= Tolerance &&
               std::abs(Z - V.Z) <= Tolerance;
    }

    constexpr FVector operator+(const FVector& V) const
    {
        return FVector(X + V.X, Y + V.Y, Z + V.Z);
    }
    constexpr FVector operator-(const FVector& V) const
    {
        return FVector(X - V.X, Y - V.Y, Z - V.Z);
    }
    constexpr FVector operator*(float Scale) const
    {
        return FVector(X * Scale, Y * Scale, Z * Scale);
    }

    float Size() const { return std::sqrt(X * X + Y * Y + Z * Z); }
};

constexpr FVector operator*(float Scale, const FVector& V)
{
    return V * Scale;
}

inline constexpr FVector FVector::ZeroVector(0.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::OneVector(1.0f, 1.0f, 1.0f);
