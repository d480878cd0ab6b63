// Tolerances shared by the math types' approximate comparisons, under the engine's names, and the
// one numeric conversion every module needs defined for all inputs. The stand-in needs no general
// math library: the types use the standard one directly.
#pragma once

#include "CoreTypes.h"

#include <limits>

/// Default tolerance of the Equals comparisons of vectors, quaternions and transforms.
#define KINDA_SMALL_NUMBER (1.e-4f)
/// Largest distance of a quaternion's squared size from 1 for it to count as normalised.
#define THRESH_QUAT_NORMALIZED (0.01f)

namespace StandInPrivate
{
/// The float nearest to Value. Magnitudes that round beyond the float range give the infinity of
/// their sign (a plain cast leaves them undefined); NaN stays NaN.
constexpr float NarrowToFloat(double Value)
{
    // Halfway between the largest float and the next power of two: from here on, rounding to
    // nearest gives infinity.
    constexpr double OverflowThreshold = 0x1.ffffffp+127;
    if (Value >= OverflowThreshold)
    {
        return std::numeric_limits<float>::infinity();
    }
    if (Value <= -OverflowThreshold)
    {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(Value);
}
} // namespace StandInPrivate

struct FMath
{
#if STANDIN_EXTRAS
    static constexpr float NarrowToFloat(double Value)
    {
        return StandInPrivate::NarrowToFloat(Value);
    }
#endif
};
