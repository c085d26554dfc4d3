/*
 * Checks vectors, quaternions, planes, bounds and random numbers against values worked out by
 * hand. Rotations are compared by the angle between them or by what they do to a vector, because q
 * and -q, or different Euler triples, can stand for the same rotation.
 */
#include <gtest/gtest.h>

#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Vector3, NormalisingATinyVectorGivesZero) {
    // The cut-off lies between the lengths 0.00001 and 0.00002: the first gives zero, the second a
    // full unit vector.
    EXPECT_EQ(Vector3(0.00001f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
    ExpectNear(Vector3(0.00002f, 0, 0).Normalized(), {1, 0, 0});
    ExpectNear(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0});
}

TEST(Quaternion, FacingsOfTheHeroPointWhereTheyShould) {
    // forward (+z) turned by the four facings
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, -90, 0) * Vector3::Forward(), {-1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 180, 0) * Vector3::Forward(), {0, 0, -1});
    ExpectNear(Quaternion::Euler(0, 0, 0) * Vector3::Forward(), {0, 0, 1});
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first: 50 degrees about z, then 30 about x, then 40 about y.
    const Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_NEAR(Quaternion::Angle(q, manual), 0.0f, 1e-3f);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    const Vector3 cases[] = {{0, -90, 0}, {10, 20, 30}, {-45, 170, -10}, {0, 180, 0}, {80, 0, 0}, {0, 0, 359}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles need not return as given, since -45 has to come back as something from 0 up
        // to 360, so the two rotations are compared instead.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.0f, 0.05f)
            << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).EulerAngles(), {0, 270, 0});
}

TEST(Quaternion, SlerpTakesTheShortestWay) {
    const Quaternion a = Quaternion::Euler(0, 350, 0);
    const Quaternion b = Quaternion::Euler(0, 10, 0);
    const Vector3 mid = Quaternion::Slerp(a, b, 0.5f).EulerAngles();
    // The midpoint of 350 and 10 is 0, which may read as slightly under 360; from 180 up, a turn
    // is subtracted before comparing.
    EXPECT_NEAR(mid.y < 180 ? mid.y : mid.y - 360, 0.0f, 1e-2f);
    // q and -q are the same rotation: still the short way
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Negating b flips the sign of its dot product with a. A Slerp that ignored this would go the
    // long way round and end near 180 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Identity()), 0.0f, 1e-2f);
}

TEST(Plane, PointsOnThePlaneHaveZeroDistance) {
    const Plane p = Plane::FromNormalAndPoint({0, 0, -1}, {5, 5, 0});
    EXPECT_FLOAT_EQ(p.distance, 0.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 2, 0}), 0.0f);
    // The distance is signed, positive on the side the normal points to: with normal -z, a point
    // at z = -3 is at +3.
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 2, -3}), 3.0f);
    EXPECT_FALSE(Plane({0, 0, 0}, 0).IsValid());
    EXPECT_FALSE(Plane({NAN, 0, 0}, 0).IsValid());
}

TEST(Bounds, EncapsulateAndIntersect) {
    // The arguments are centre and size, so this box spans -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    ExpectNear(b.Min(), {-1, -1, -1});
    ExpectNear(b.Max(), {3, 1, 1});
    // This box starts at x = 3, exactly where b ends, so touching counts as intersecting; the next
    // one starts at 4.1.
    EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(b.Intersects(Bounds({4.6f, 0, 0}, {1, 1, 1})));
}

TEST(Random, RangeIsHalfOpenAndUniform) {
    Rng rng(42);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        const int v = rng.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
    }
    // The standard deviation of each count is about 82, so 400 is a wide margin, and the fixed
    // seed makes the result repeatable.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    Random::InitState(7);
    const int a = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
}
