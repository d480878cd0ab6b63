// FQuat: a single-precision rotation quaternion {X, Y, Z, W} with the engine's names. Unlike the
// engine's, a default constructed quaternion is the identity rather than uninitialised. Nothing here
// normalises a quaternion behind the caller's back.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

#include <cmath>

struct FQuat
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 1.0f;

    static const FQuat Identity;

    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}

    /// Exact component-wise equality (q and -q, the same rotation, are different values here).
    constexpr bool operator==(const FQuat& Q) const
    {
        return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W;
    }

    /// True when both describe the same rotation within Tolerance, so q also equals -q.
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        const auto Near = [Tolerance](float A, float B) { return std::abs(A - B) <= Tolerance; };
        return (Near(X, Q.X) && Near(Y, Q.Y) && Near(Z, Q.Z) && Near(W, Q.W)) ||
               (Near(X, -Q.X) && Near(Y, -Q.Y) && Near(Z, -Q.Z) && Near(W, -Q.W));
    }

    float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

    bool IsNormalized() const { return std::abs(1.0f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
};

inline constexpr FQuat FQuat::Identity(0.0f, 0.0f, 0.0f, 1.0f);
