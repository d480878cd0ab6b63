// The plug-in's numeric conversions from JSON's doubles, defined for every input: a plain cast of
// a double beyond the target's range (to float, or to an integer) is undefined behaviour.
#pragma once

#include "CoreTypes.h"

#include <limits>

namespace TesselNumbers
{
/// The float nearest to Value. Magnitudes that round beyond the float range give the infinity of
/// their sign; NaN stays NaN.
inline float NarrowToFloat(double Value)
{
    // Halfway between the largest float and 2^128: from here on, rounding to nearest gives
    // infinity.
    const double OverflowThreshold = 340282356779733661637539395458142568448.0;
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

/// Value truncated toward zero into IntType, saturated to its range; NaN gives 0.
template <typename IntType>
IntType TruncateTowardZero(double Value)
{
    if (Value != Value)
    {
        return 0;
    }
    if (Value >= static_cast<double>(std::numeric_limits<IntType>::max()))
    {
        return std::numeric_limits<IntType>::max();
    }
    if (Value <= static_cast<double>(std::numeric_limits<IntType>::lowest()))
    {
        return std::numeric_limits<IntType>::lowest();
    }
    return static_cast<IntType>(Value);
}
} // namespace TesselNumbers
