// Math value types: zero or identity defaults, exact value semantics, arithmetic and tolerances.
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

namespace
{
// Three or four 4-byte floats with no padding between or after them.
static_assert(sizeof(FVector) == 12 && sizeof(FRotator) == 12 && sizeof(FQuat) == 16);

/// Builds T in memory full of garbage, to show that default construction sets every member.
template <typename T>
T DefaultOnDirtyMemory()
{
    alignas(T) unsigned char Storage[sizeof(T)];
    for (unsigned char& Byte : Storage)
    {
        // The pattern is non-zero in each byte, so a member that the constructor skips does not
        // pass for zero by chance.
        Byte = 0xA5;
    }
    // There are no parentheses after T on purpose: T() could zero the memory first for a type
    // without its own constructor and so hide an unset member. The global placement form with a
    // void pointer avoids any operator new that T might declare.
    const T* Built = ::new (static_cast<void*>(Storage)) T;
    return *Built;
}

TEST(MathTest, DefaultsAreZeroOrIdentityNeverGarbage)
{
    EXPECT_EQ(DefaultOnDirtyMemory<FVector>(), FVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(DefaultOnDirtyMemory<FRotator>(), FRotator(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(DefaultOnDirtyMemory<FQuat>(), FQuat(0.0f, 0.0f, 0.0f, 1.0f));

    const FTransform Transform = DefaultOnDirtyMemory<FTransform>();
    EXPECT_EQ(Transform.GetRotation(), FQuat::Identity);
    EXPECT_EQ(Transform.GetTranslation(), FVector::ZeroVector);
    EXPECT_EQ(Transform.GetScale3D(), FVector::OneVector);

    EXPECT_EQ(FVector::ZeroVector, FVector(0.0f));
    EXPECT_EQ(FVector::OneVector, FVector(1.0f));
    EXPECT_EQ(FRotator::ZeroRotator, FRotator());
    EXPECT_EQ(FQuat::Identity, FQuat());
    // A tolerance of zero leaves no room for a small difference.
    EXPECT_TRUE(FTransform::Identity.Equals(FTransform(), 0.0f));
}

TEST(MathTest, VectorArithmeticAndSize)
{
    // The components, sums and products here are exact in binary floating point, so == is enough.
    const FVector A(1.0f, 2.5f, -3.0f);
    const FVector B(0.5f, -1.0f, 4.0f);
    EXPECT_EQ(A + B, FVector(1.5f, 1.5f, 1.0f));
    EXPECT_EQ(A - B, FVector(0.5f, 3.5f, -7.0f));
    EXPECT_EQ(A * 2.0f, FVector(2.0f, 5.0f, -6.0f));
    EXPECT_EQ(2.0f * A, A * 2.0f);
    // 9 + 16 + 144 is 169, whose root is 13.
    EXPECT_FLOAT_EQ(FVector(3.0f, 4.0f, 12.0f).Size(), 13.0f);
    EXPECT_EQ(FVector::ZeroVector.Size(), 0.0f);
    EXPECT_NE(A, FVector(1.0f, 2.5f, 3.0f)) << "every component takes part in ==";
}

TEST(MathTest, ValuesCopyExactlyAndIndependently)
{
    // The float right after 1, so a copy that rounded or rescaled would show up as a different
    // value.
    const float Odd = std::nextafter(1.0f, 2.0f);
    // The quaternion is far from unit length, which reveals any normalising on construction or
    // copy.
    FTransform Original(FQuat(0.5f, -0.25f, Odd, 3.0f), FVector(Odd, -0.0f, 1e30f),
                        FVector(2.0f, -1.0f, 0.001f));
    FTransform Copy = Original;
    EXPECT_EQ(Copy.GetRotation(), FQuat(0.5f, -0.25f, Odd, 3.0f)) << "never normalised";
    // The original Y is -0.0, which compares equal to 0.0, so this checks the value and not the
    // sign of the zero.
    EXPECT_EQ(Copy.GetTranslation(), FVector(Odd, 0.0f, 1e30f));
    EXPECT_EQ(Copy.GetScale3D(), FVector(2.0f, -1.0f, 0.001f));

    Copy.SetTranslation(FVector::OneVector);
    Copy.SetScale3D(FVector(5.0f));
    Copy.SetRotation(FQuat::Identity);
    // The setters above changed only the copy; the original must keep its own values.
    EXPECT_EQ(Original.GetTranslation().X, Odd);
    EXPECT_EQ(Original.GetScale3D(), FVector(2.0f, -1.0f, 0.001f));
    EXPECT_EQ(Copy.GetScale3D(), FVector(5.0f));

    // Built from a translation alone, the transform gets the identity rotation and a scale of one.
    const FTransform Moved(FVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Moved.GetTranslation(), FVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Moved.GetRotation(), FQuat::Identity);
    EXPECT_EQ(Moved.GetScale3D(), FVector::OneVector);
}

TEST(MathTest, QuaternionNormalisationTest)
{
    struct FCase
    {
        FQuat Quat;
        bool bNormalized;
    };
    const float Half = std::sqrt(0.5f);
    // The squared lengths are 1, about 1, 0, 2, about 1.008 and NaN. The fifth shows that a small
    // error is accepted. The last must fail even though ordered comparisons with NaN are false, so
    // a check for "not too far off" would let it through.
    const FCase Cases[] = {
        {FQuat::Identity, true},
        {FQuat(Half, 0.0f, 0.0f, Half), true},
        {FQuat(0.0f, 0.0f, 0.0f, 0.0f), false},
        {FQuat(1.0f, 1.0f, 0.0f, 0.0f), false},
        {FQuat(0.0f, 0.0f, 0.0f, 1.004f), true},
        {FQuat(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Quat.IsNormalized(), Case.bNormalized)
            << Case.Quat.X << " " << Case.Quat.Y << " " << Case.Quat.Z << " " << Case.Quat.W;
    }
}

TEST(MathTest, TransformEqualsWithinTolerance)
{
    const float Half = std::sqrt(0.5f);
    const FTransform Base(FQuat(0.0f, 0.0f, Half, Half), FVector(10.0f, 0.0f, -5.0f),
                          FVector(1.0f, 2.0f, 3.0f));
    struct FCase
    {
        const char* Name;
        FTransform Other;
        bool bEqual;
    };
    // No tolerance is passed, so the default applies: a difference of 0.00005 passes and 0.001
    // does not. Floats near 10 lie about 0.000001 apart, so the smaller offset survives rounding.
    const FCase Cases[] = {
        {"same", Base, true},
        {"translation within tolerance",
         FTransform(Base.GetRotation(), FVector(10.00005f, 0.0f, -5.0f), Base.GetScale3D()), true},
        {"translation beyond tolerance",
         FTransform(Base.GetRotation(), FVector(10.001f, 0.0f, -5.0f), Base.GetScale3D()), false},
        {"other scale", FTransform(Base.GetRotation(), Base.GetTranslation(), FVector(1.0f)),
         false},
        {"negated quaternion is the same rotation",
         FTransform(FQuat(-0.0f, -0.0f, -Half, -Half), Base.GetTranslation(), Base.GetScale3D()),
         true},
        {"other rotation", FTransform(FQuat::Identity, Base.GetTranslation(), Base.GetScale3D()),
         false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Base.Equals(Case.Other), Case.bEqual) << Case.Name;
        // Equality within a tolerance must not depend on which transform is asked.
        EXPECT_EQ(Case.Other.Equals(Base), Case.bEqual) << Case.Name << " (reversed)";
    }
    EXPECT_FALSE(FQuat(0.0f, 0.0f, -Half, -Half) == Base.GetRotation())
        << "exact == keeps q and -q apart";
}
} // namespace

TEST(MathTest, NarrowToFloatRoundsToNearestAndOverflowsToInfinity)
{
    constexpr float Max = std::numeric_limits<float>::max();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // The largest float is 0x1.fffffep+127 and its ulp is 2^104, so 0x1.ffffffp+127 lies exactly
    // half an ulp above it. The tie goes to the even neighbour, which is past the range and so
    // becomes infinity. 1e-50 is far below the smallest subnormal float, about 1.4e-45, and
    // becomes zero.
    const struct
    {
        double Value;
        float Expected;
    } Cases[] = {
        {0.1, 0.1f},
        {-0.0, -0.0f},
        {1e40, Inf},
        {-1e40, -Inf},
        // Just below half an ulp above the largest float rounds down to it; from half an ulp on,
        // rounding to nearest gives infinity.
        {0x1.fffffefffffffp+127, Max},
        {0x1.ffffffp+127, Inf},
        {-0x1.ffffffp+127, -Inf},
        {1e-50, 0.0f},
    };
    for (const auto& Case : Cases)
    {
        const float Narrowed = FMath::NarrowToFloat(Case.Value);
        EXPECT_EQ(Narrowed, Case.Expected) << Case.Value;
        // -0.0 == 0.0 holds, so the sign needs its own check.
        EXPECT_EQ(std::signbit(Narrowed), std::signbit(Case.Expected)) << Case.Value;
    }
    // NaN is unequal to itself and would fail the comparison in the loop, so it is checked apart
    // from the table.
    EXPECT_TRUE(std::isnan(FMath::NarrowToFloat(std::numeric_limits<double>::quiet_NaN())));
}
