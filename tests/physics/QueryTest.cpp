// Ray and sphere casts: what they report, from where, through which filters.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PhysicsTestHelpers.h"

using namespace engine;
using namespace engine::test;

namespace {

// Along +x from the origin: box `near` (faces at x = 4 and 6, layer 0), box `far` (faces
// at 9 and 11, layer 1), trigger box `sensor` (faces at 14 and 16, layer 2).
class QueryWorld : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so tests may move, disable or add colliders without
    // affecting one another. The user ids differ so that a hit can be traced to its box.
    void SetUp() override {
        ColliderDesc desc = BoxDesc({5, 0, 0}, {1, 1, 1});
        desc.userId = 11;
        near = world.CreateCollider(desc);
        desc = BoxDesc({10, 0, 0}, {1, 1, 1});
        desc.layer = 1;
        desc.userId = 12;
        far = world.CreateCollider(desc);
        desc = BoxDesc({15, 0, 0}, {1, 1, 1});
        desc.layer = 2;
        desc.isTrigger = true;
        desc.userId = 13;
        sensor = world.CreateCollider(desc);
    }

    std::vector<ColliderHandle> RayHits(const Ray& ray, float maxDistance = MAX_QUERY_DISTANCE,
                                        LayerMask mask = ALL_LAYERS) const {
        // Room for eight hits; anything beyond that would be dropped, so a test that puts more
        // colliders in the ray's way needs a larger buffer.
        std::array<RaycastHit, 8> hits;
        const int n = world.RaycastNonAlloc(ray, hits, maxDistance, mask);
        std::vector<ColliderHandle> out;
        for (int i = 0; i < n; ++i) out.push_back(hits[i].collider);
        // Sorted by handle index so that comparisons do not depend on the order in which the query
        // fills the buffer. Expected lists are written in creation order: near, far, sensor.
        std::sort(out.begin(), out.end(), [](ColliderHandle a, ColliderHandle b) { return a.index < b.index; });
        return out;
    }

    PhysicsWorld world;
    ColliderHandle near, far, sensor;
};

const Ray ALONG_X({0, 0, 0}, {1, 0, 0});

}  // namespace

TEST_F(QueryWorld, RaycastReportsTheClosestSurfaceEntered) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(ALONG_X, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.userId, 11u);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ExpectNear(hit.point, {4, 0, 0}, 1e-3f);
    ExpectNear(hit.normal, {-1, 0, 0}, 1e-3f);

    // Slanted ray onto the top face of `near`.
    const Ray slanted({3, 3, 0}, {1, -1, 0});
    ASSERT_TRUE(world.Raycast(slanted, hit));
    EXPECT_EQ(hit.collider, near);
    ExpectNear(hit.point, {5, 1, 0}, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f);
    // The direction (1, -1, 0) is not of unit length. Going from (3, 3) to (5, 1) is 2.83 m but
    // only 2 direction lengths, so this shows that distance is measured in metres.
    EXPECT_NEAR(hit.distance, 2.0f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(QueryWorld, RayStartingInsideAColliderDoesNotReportIt) {
    const Ray fromInside({5, 0.3f, 0.2f}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(fromInside, hit));
    EXPECT_EQ(hit.collider, far);
    // Measured from the ray's start at x = 5 to the face of `far` at 9.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_EQ(RayHits(fromInside), (std::vector<ColliderHandle>{far, sensor}));

    // Inside a sphere and a capsule too, whatever the direction.
    const ColliderHandle ball = world.CreateCollider(SphereDesc({0, 10, 0}, 1));
    ColliderDesc capsule;
    capsule.shape = ShapeDesc::Capsule(0.5f, 3);
    capsule.position = {0, 20, 0};
    const ColliderHandle pill = world.CreateCollider(capsule);
    // The ball's centre is at y = 10 and its radius is 1, so 10.2 is inside it. The capsule spans
    // 18.5 to 21.5, and 21.2 lies in its rounded top, not its straight part. The 5 m limit keeps
    // these rays from reaching any other collider.
    for (const Vector3& dir : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, -1, 1}}) {
        EXPECT_TRUE(RayHits(Ray({0, 10.2f, 0}, dir), 5).empty());
        EXPECT_TRUE(RayHits(Ray({0, 21.2f, 0}, dir), 5).empty());
    }
    // From outside they are hit.
    EXPECT_EQ(RayHits(Ray({0, 12, 0}, {0, -1, 0}), 5), std::vector<ColliderHandle>{ball});
    EXPECT_EQ(RayHits(Ray({0, 23, 0}, {0, -1, 0}), 5), std::vector<ColliderHandle>{pill});
}

TEST_F(QueryWorld, MaxDistanceAndLayerMaskFilter) {
    struct Case {
        float maxDistance;
        LayerMask mask;
        std::vector<ColliderHandle> expected;
    };
    const Case cases[] = {
        {3.9f, ALL_LAYERS, {}},
        {4.1f, ALL_LAYERS, {near}},
        {9.5f, ALL_LAYERS, {near, far}},
        {100, ALL_LAYERS, {near, far, sensor}},
        {100, LayerBit(1) | LayerBit(2), {far, sensor}},
        {100, LayerBit(0), {near}},
        {100, 0, {}},
        {0, ALL_LAYERS, {}},
        {-1, ALL_LAYERS, {}},
    };
    for (const Case& c : cases) {
        // The distances fall just before and just after the faces at 4 and 9. An empty mask, a
        // zero distance and a negative distance all have to give no hits.
        EXPECT_EQ(RayHits(ALONG_X, c.maxDistance, c.mask), c.expected)
            << "maxDistance " << c.maxDistance << " mask " << c.mask;
        RaycastHit hit;
        EXPECT_EQ(world.Raycast(ALONG_X, hit, c.maxDistance, c.mask), !c.expected.empty());
        if (!c.expected.empty()) {
            // The expected lists are also in order of distance along the ray, so the first entry
            // is the one Raycast must choose.
            EXPECT_EQ(hit.collider, c.expected.front());
        }
    }
}

TEST_F(QueryWorld, RaycastNonAllocKeepsWhatFitsOneHitPerCollider) {
    std::array<RaycastHit, 1> one;
    // Three colliders are in the way but only one fits; the return value is the number written,
    // not the number met.
    EXPECT_EQ(world.RaycastNonAlloc(ALONG_X, one), 1);
    EXPECT_EQ(world.RaycastNonAlloc(ALONG_X, std::span<RaycastHit>()), 0);

    // A mesh with two front faces in the way (a zigzag) is still one collider, at its nearest.
    const std::array<Vector3, 8> points = {Vector3{20, -1, -1}, {20, 1, -1}, {20, 1, 2}, {20, -1, 2},
                                           {22, -1, -1},        {22, 1, -1}, {22, 1, 2}, {22, -1, 2}};
    // The walls run from z = -1 to 2, so the diagonal shared by each wall's triangles crosses y =
    // 0 at z = 0.5. The ray at z = 0 therefore meets one triangle per wall, clear of the shared
    // edge.
    const std::array<uint32_t, 12> twoWalls = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};  // both facing -x
    ColliderDesc mesh;
    mesh.shape = ShapeDesc::TriangleMesh(points, twoWalls);
    const ColliderHandle walls = world.CreateCollider(mesh);
    std::array<RaycastHit, 8> hits;
    const int n = world.RaycastNonAlloc(ALONG_X, hits);
    // The three fixture boxes plus the mesh, which counts once although the ray crosses both its
    // walls, at x = 20 and 22.
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        if (hits[i].collider == walls) {
            EXPECT_NEAR(hits[i].distance, 20.0f, 1e-3f);
        }
        for (int j = 0; j < i; ++j) EXPECT_NE(hits[i].collider, hits[j].collider);
    }
}

TEST_F(QueryWorld, TriangleMeshBackFacesAreSkipped) {
    // A closed cube of triangles around (0, 30, 0), faces wound to face outwards.
    const std::array<Vector3, 8> v = {Vector3{-1, 29, -1}, {1, 29, -1}, {1, 31, -1}, {-1, 31, -1},
                                      {-1, 29, 1},         {1, 29, 1},  {1, 31, 1},  {-1, 31, 1}};
    const std::array<uint32_t, 36> faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                            3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    ColliderDesc desc;
    desc.shape = ShapeDesc::TriangleMesh(v, faces);
    const ColliderHandle cube = world.CreateCollider(desc);

    RaycastHit hit;
    // Enters through the top at y = 31, 4 m below the start. The uneven x and z keep the ray off
    // the diagonal where the top's two triangles meet.
    ASSERT_TRUE(world.Raycast(Ray({0.3f, 35, -0.2f}, {0, -1, 0}), hit, 10));
    EXPECT_EQ(hit.collider, cube);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f);
    // From inside, every face is seen from the back.
    EXPECT_TRUE(RayHits(Ray({0.3f, 30, -0.2f}, {0, -1, 0}), 10).empty());
    EXPECT_TRUE(RayHits(Ray({0.3f, 30, 0.1f}, {1, 0, 0}), 10).empty());
}

TEST_F(QueryWorld, QueriesHitTriggersUnlessTurnedOff) {
    EXPECT_TRUE(world.QueriesHitTriggers());
    // Starts between the far side of `far` at 11 and the sensor's face at 14. Even a sphere of
    // radius 0.5 here touches neither, so the sensor is the only thing that can be hit.
    const Ray fromBetween({12, 0, 0}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(fromBetween, hit));
    EXPECT_EQ(hit.collider, sensor);
    std::array<RaycastHit, 4> hits;
    EXPECT_EQ(world.SphereCastNonAlloc({12, 0, 0}, 0.5f, {1, 0, 0}, hits), 1);

    world.SetQueriesHitTriggers(false);
    EXPECT_FALSE(world.Raycast(fromBetween, hit));
    EXPECT_EQ(world.SphereCastNonAlloc({12, 0, 0}, 0.5f, {1, 0, 0}, hits), 0);
}

TEST_F(QueryWorld, SphereCastDistanceIsTravelUntilContact) {
    std::array<RaycastHit, 8> hits;
    // The sphere's front has to go from 0.5 to the face at 4, so it travels 3.5 m. The direction
    // has length 2: were the limit of 5 scaled by it, the cast would also reach `far`, which needs
    // 8.5 m.
    const int n = world.SphereCastNonAlloc({0, 0.5f, 0}, 0.5f, {2, 0, 0}, hits, 5);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[0].userId, 11u);
    EXPECT_NEAR(hits[0].distance, 3.5f, 2e-3f);
    EXPECT_NEAR(hits[0].point.x, 4.0f, 2e-3f);
    ExpectNear(hits[0].normal, {-1, 0, 0}, 1e-2f);

    // Grazing the edge of `near`: the sphere passes 0.3 above its top face at x = 4.
    EXPECT_EQ(world.SphereCastNonAlloc({0, 1.3f, 0}, 0.5f, {1, 0, 0}, hits, 5), 1);
    // The sphere's lowest point is at 1.1, so it clears the tops of all three boxes by 0.1 m over
    // the whole 50 m.
    EXPECT_EQ(world.SphereCastNonAlloc({0, 1.6f, 0}, 0.5f, {1, 0, 0}, hits, 50), 0);
}

TEST_F(QueryWorld, SphereCastSkipsWhatItOverlapsAtTheStart) {
    std::array<RaycastHit, 8> hits;
    // Starting half inside `near`, heading out through it: only `far` and the trigger.
    int n = world.SphereCastNonAlloc({4.2f, 0, 0}, 0.5f, {1, 0, 0}, hits, 20);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) EXPECT_NE(hits[i].collider, near);
    for (int i = 0; i < n; ++i) {
        if (hits[i].collider == far) {
            EXPECT_NEAR(hits[i].distance, 9.0f - 0.5f - 4.2f, 2e-3f);
        }
    }
    // A sphere sunk into a mesh floor does not see the floor, even where it would run into
    // the floor's own wall; it still sees other colliders.
    const std::array<Vector3, 6> v = {Vector3{-5, 0, -5}, {-5, 0, 5}, {30, 0, 5}, {30, 0, -5}, {-5, 3, -5}, {-5, 3, 5}};
    // Floor and wall belong to one collider, with the floor facing up and the wall facing +x,
    // towards the sphere. The missing hit below therefore comes from the overlap at the start, not
    // from skipped back faces.
    const std::array<uint32_t, 12> floorAndWall = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1};
    ColliderDesc mesh;
    mesh.shape = ShapeDesc::TriangleMesh(v, floorAndWall);
    const ColliderHandle ground = world.CreateCollider(mesh);
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0.3f, 0}, 0.5f, {-1, 0, 0}, hits, 20), 0);  // wall at x = -5
    // Raised to y = 1, the sphere's lowest point is 0.5 above the floor, so the same wall is now
    // reported after 5 - 0.5 = 4.5 m.
    ASSERT_EQ(world.SphereCastNonAlloc({0, 1.0f, 0}, 0.5f, {-1, 0, 0}, hits, 20), 1);  // clear of the floor
    EXPECT_EQ(hits[0].collider, ground);
    EXPECT_NEAR(hits[0].distance, 4.5f, 2e-3f);
    // Heading the other way, the three boxes are still reported while the mesh stays skipped.
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0.3f, 0}, 0.5f, {1, 0, 0}, hits, 20), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(hits[i].collider, ground);
}

TEST_F(QueryWorld, SphereCastMaskAndBuffer) {
    std::array<RaycastHit, 8> hits;
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 100), 3);
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 100, LayerBit(1)), 1);
    EXPECT_EQ(hits[0].collider, far);
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, std::span(hits).first(1), 100), 1);
    // Contact with `near` comes after 4 - 0.25 = 3.75 m, so a limit of 3.7 just misses it and 3.8
    // on the next line just reaches it.
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 3.7f), 0);
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 0}, 0.25f, {1, 0, 0}, hits, 3.8f), 1);
}

TEST_F(QueryWorld, QueriesSkipDisabledAndSeeMovedColliders) {
    world.SetEnabled(near, false);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(ALONG_X, hit));
    EXPECT_EQ(hit.collider, far);
    world.SetEnabled(near, true);
    world.SetPose(near, {2, 0, 0}, Quaternion::Identity());  // seen at once, no step needed
    ASSERT_TRUE(world.Raycast(ALONG_X, hit));
    EXPECT_EQ(hit.collider, near);
    // With its centre moved to x = 2, the box's near face is at 1.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}
