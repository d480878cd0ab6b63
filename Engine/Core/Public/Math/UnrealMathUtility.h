// Tolerances shared by the math types' approximate comparisons, under the engine's names. The
// stand-in needs no general math library: the types use the standard one directly.
#pragma once

/// Default tolerance of the Equals comparisons of vectors, quaternions and transforms.
#define KINDA_SMALL_NUMBER (1.e-4f)
/// Largest distance of a quaternion's squared size from 1 for it to count as normalised.
#define THRESH_QUAT_NORMALIZED (0.01f)
