// Vector, rotator and transform as JSON: field names and order, exact round trips of every
// finite component, and what reading gives for missing or malformed parts.

#include "LogCapture.h"
#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TesselTestValues.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <limits>

using TesselTest::SameText;
using TesselTestValues::IsEmptyValue;
using TesselTestValues::Parse;
using TesselTestValues::Print;

namespace
{
// Checks the conversions of vectors, rotators and transforms to JSON objects and back. Writing
// tests compare the printed text, which fixes field names and order, while reading tests parse a
// text and look at the resulting components. The Bits overloads turn components into integers for
// exact comparison, and ExpectSameTransform applies them to the three parts of a transform. The
// vector and rotator round trips share one table of awkward floats.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Bit patterns, so that -0 and 0 differ and every component must come back exactly.
std::array<uint32, 3> Bits(const FVector& Vector)
{
    // bit_cast needs both types to have the same size, so this compiles only while the components
    // are 32-bit floats.
    return {std::bit_cast<uint32>(Vector.X), std::bit_cast<uint32>(Vector.Y),
            std::bit_cast<uint32>(Vector.Z)};
}

std::array<uint32, 3> Bits(const FRotator& Rotator)
{
    return {std::bit_cast<uint32>(Rotator.Pitch), std::bit_cast<uint32>(Rotator.Yaw),
            std::bit_cast<uint32>(Rotator.Roll)};
}

std::array<uint32, 4> Bits(const FQuat& Quat)
{
    return {std::bit_cast<uint32>(Quat.X), std::bit_cast<uint32>(Quat.Y),
            std::bit_cast<uint32>(Quat.Z), std::bit_cast<uint32>(Quat.W)};
}

// Rotations are compared by component, not by the turn they describe: a quaternion and its
// negation are the same rotation but count as different here.
void ExpectSameTransform(const FTransform& Actual, const FTransform& Expected)
{
    EXPECT_EQ(Bits(Actual.GetRotation()), Bits(Expected.GetRotation()));
    EXPECT_EQ(Bits(Actual.GetTranslation()), Bits(Expected.GetTranslation()));
    EXPECT_EQ(Bits(Actual.GetScale3D()), Bits(Expected.GetScale3D()));
}

/// The value holds an object and nothing else.
void ExpectObjectOnly(FSJsonObject Value)
{
    EXPECT_TRUE(Value.JsonObject.IsValid());
    // Value is a copy, so dropping its pointer leaves the caller's object intact for the printing
    // that follows. Whatever else the value carried is then all that remains, and it must be
    // empty.
    Value.JsonObject.Reset();
    EXPECT_TRUE(IsEmptyValue(Value));
}

// The second row holds negative zero, the smallest subnormal and the largest float. The third
// holds values without an exact decimal form or at the edge of the normal range, where a detour
// through rounded text would show.
const FVector Vectors[] = {
    FVector(1.0f, 2.5f, -3.0f),
    FVector(-0.0f, FLT_TRUE_MIN, FLT_MAX),
    FVector(0.1f, -1e30f, -FLT_MIN),
};
} // namespace

TEST(VectorJson, WritesXYZInOrder)
{
    const FSJsonObject Value = UTesselBPLibrary::VectorToJsonObject(FVector(1.0f, 2.5f, -3.0f));
    ExpectObjectOnly(Value);
    // Whole numbers print without a fraction, 1 and not 1.0, and this comparison depends on that.
    EXPECT_TRUE(SameText(Print(Value), TEXT("{\"X\": 1,\"Y\": 2.5,\"Z\": -3}")));
}

TEST(VectorJson, RoundTripsExactly)
{
    for (const FVector& Vector : Vectors)
    {
        // A JSON number is a double, which holds any finite float exactly, so widening and
        // narrowing again must return the same bits.
        EXPECT_EQ(Bits(UTesselBPLibrary::JsonObjectToVector(
                      UTesselBPLibrary::VectorToJsonObject(Vector))),
                  Bits(Vector));
    }
}

TEST(VectorJson, ReadsFieldsIgnoringCaseAndNarrowsToFloat)
{
    // 1e40 is a valid double but above the largest float, about 3.4e38, so it narrows to infinity
    // and is not clamped to FLT_MAX.
    const FVector Vector =
        UTesselBPLibrary::JsonObjectToVector(Parse(TEXT("{\"x\":0.1,\"Y\":1e40,\"z\":-1e40}")));
    EXPECT_EQ(Vector.X, 0.1f);
    EXPECT_EQ(Vector.Y, Infinity);
    EXPECT_EQ(Vector.Z, -Infinity);
}

TEST(VectorJson, AFieldOfAnotherKindIsZeroAndLogsNothing)
{
    // Neither a numeric string nor a boolean converts, and nothing is logged for a field of
    // another kind or a missing one.
    const TesselTest::FLogCapture Log;
    // Z is absent and W is a stranger, so this one object covers a wrong kind, a missing field and
    // an unread one.
    const FVector Vector =
        UTesselBPLibrary::JsonObjectToVector(Parse(TEXT("{\"X\":\"5\",\"Y\":true,\"W\":{}}")));
    // Comparing bits also requires the zeros to be positive.
    EXPECT_EQ(Bits(Vector), Bits(FVector(0.0f, 0.0f, 0.0f)));
    const FRotator Rotator =
        UTesselBPLibrary::JsonObjectToRotator(Parse(TEXT("{\"Pitch\":null,\"Yaw\":[1]}")));
    EXPECT_EQ(Rotator.Pitch, 0.0f);
    EXPECT_EQ(Rotator.Yaw, 0.0f);
    EXPECT_EQ(Log.Lines().Num(), 0);
}

TEST(VectorJson, WithoutAnObjectIsZero)
{
    // A default FSJsonObject holds no object at all, which is a different case from an object
    // without fields.
    EXPECT_EQ(Bits(UTesselBPLibrary::JsonObjectToVector(FSJsonObject())),
              Bits(FVector(0.0f, 0.0f, 0.0f)));
}

TEST(RotatorJson, WritesPitchYawRollInOrderWithoutConversion)
{
    const FSJsonObject Value = UTesselBPLibrary::RotatorToJsonObject(FRotator(10.0f, 20.0f, 30.0f));
    ExpectObjectOnly(Value);
    EXPECT_TRUE(SameText(Print(Value), TEXT("{\"Pitch\": 10,\"Yaw\": 20,\"Roll\": 30}")));
}

TEST(RotatorJson, RoundTripsExactly)
{
    for (const FVector& Components : Vectors)
    {
        // The table is reused as angles. FLT_MAX degrees must come back as it is, so neither
        // direction may wrap angles into a range.
        const FRotator Rotator(Components.X, Components.Y, Components.Z);
        EXPECT_EQ(Bits(UTesselBPLibrary::JsonObjectToRotator(
                      UTesselBPLibrary::RotatorToJsonObject(Rotator))),
                  Bits(Rotator));
    }
}

TEST(RotatorJson, ReadsFieldsIgnoringCaseAndWithoutAnObjectIsZero)
{
    // The fields arrive as roll, pitch, yaw, and the result (1, 2, 3) shows that they are assigned
    // by name and not by position.
    EXPECT_EQ(Bits(UTesselBPLibrary::JsonObjectToRotator(
                  Parse(TEXT("{\"roll\":3,\"PITCH\":1,\"yaw\":2}")))),
              Bits(FRotator(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(Bits(UTesselBPLibrary::JsonObjectToRotator(FSJsonObject())),
              Bits(FRotator(0.0f, 0.0f, 0.0f)));
}

TEST(TransformJson, WritesRotationTranslationScaleAsObjects)
{
    const FSJsonObject Value = UTesselBPLibrary::TransformToJsonObject(FTransform::Identity);
    ExpectObjectOnly(Value);
    // The rotation is written as the four quaternion components, not as pitch, yaw and roll.
    EXPECT_TRUE(SameText(Print(Value), TEXT("{\"Rotation\":{\"X\": 0,\"Y\": 0,\"Z\": 0,\"W\": 1},"
                                            "\"Translation\":{\"X\": 0,\"Y\": 0,\"Z\": 0},"
                                            "\"Scale3D\":{\"X\": 1,\"Y\": 1,\"Z\": 1}}")));
}

TEST(TransformJson, RoundTripsExactlyWithoutNormalising)
{
    // The quaternion (1, 2, 3, 4) has length of about 5.48, so normalising it in either direction
    // would change its bits. The zero and negative scale components must survive as well.
    const FTransform Transforms[] = {
        FTransform::Identity,
        FTransform(FQuat(1.0f, 2.0f, 3.0f, 4.0f), FVector(0.1f, -2.0f, 1e30f),
                   FVector(-1.0f, 0.5f, 0.0f)),
        FTransform(FQuat(-0.0f, FLT_TRUE_MIN, 0.0f, -FLT_MAX), FVector(-0.0f, 0.0f, 0.0f),
                   FVector(FLT_MAX, 1.0f, 1.0f)),
    };
    for (const FTransform& Transform : Transforms)
    {
        ExpectSameTransform(UTesselBPLibrary::JsonObjectToTransform(
                                UTesselBPLibrary::TransformToJsonObject(Transform)),
                            Transform);
    }
}

TEST(TransformJson, AMissingOrMalformedPartKeepsItsIdentityValue)
{
    struct FCase
    {
        const TCHAR* Json;
        FTransform Expected;
    };
    // The defaults differ by part: a missing scale is 1 and a missing rotation has W = 1, whereas
    // a vector read on its own gives zeros. The second row gives all three parts the wrong JSON
    // type, and the third uses lower-case names at both levels.
    const FCase Cases[] = {
        {TEXT("{\"Translation\":{\"X\":1,\"Y\":2,\"Z\":3}}"),
         FTransform(FQuat(0.0f, 0.0f, 0.0f, 1.0f), FVector(1.0f, 2.0f, 3.0f),
                    FVector(1.0f, 1.0f, 1.0f))},
        {TEXT("{\"Translation\":5,\"Scale3D\":[1,2,3],\"Rotation\":\"r\"}"), FTransform::Identity},
        {TEXT("{\"scale3d\":{\"x\":2,\"y\":2,\"z\":2},\"rotation\":{\"x\":0,\"y\":0,\"z\":1,"
              "\"w\":0}}"),
         FTransform(FQuat(0.0f, 0.0f, 1.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f),
                    FVector(2.0f, 2.0f, 2.0f))},
        {TEXT("{}"), FTransform::Identity},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::PrintToString(FString(Case.Json)));
        ExpectSameTransform(UTesselBPLibrary::JsonObjectToTransform(Parse(Case.Json)),
                            Case.Expected);
    }
    // No object at all gives the same identity as the {} row.
    ExpectSameTransform(UTesselBPLibrary::JsonObjectToTransform(FSJsonObject()),
                        FTransform::Identity);
}
