// FRotator: an orientation as single-precision Pitch, Yaw and Roll in degrees, with the engine's
// names. Unlike the engine's, a default constructed rotator is zero rather than uninitialised.
#pragma once

#include "CoreTypes.h"

struct FRotator
{
    float Pitch = 0.0f;
    float Yaw = 0.0f;
    float Roll = 0.0f;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll)
        : Pitch(InPitch), Yaw(InYaw), Roll(InRoll)
    {
    }

    constexpr bool operator==(const FRotator& R) const
    {
        return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
    }
};

inline constexpr FRotator FRotator::ZeroRotator(0.0f, 0.0f, 0.0f);
