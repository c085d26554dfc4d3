#include "platform/physics/ShapeBuilder.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Bullet's usual collision margin (metres). Convex shapes are rounded by their margin; boxes
// hold it inside their extents, hulls are shrunk by it, so the surface stays where asked.
constexpr btScalar CONVEX_MARGIN = 0.04f;
// A box's margin never exceeds this share of its smallest half extent.
constexpr btScalar BOX_MARGIN_SHARE = 0.2f;
// Share of a hull's inner radius that the shrink (= its margin) may take, for thin pieces.
constexpr btScalar HULL_SHRINK_CLAMP = 0.25f;
// Margin around a flat point set, which has no inside to shrink into.
constexpr btScalar FLAT_HULL_MARGIN = 0.005f;
// Hulls with less volume than this (m^3) count as flat.
constexpr btScalar MIN_HULL_VOLUME = 1e-9f;
// A point must lie this far (metres) beneath the surface to count as inside.
constexpr btScalar INSIDE_EPSILON = 1e-5f;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "hull points are read as packed float triples");

btVector3 ToBtVector(const Vector3& v) { return {v.x, v.y, v.z}; }

BuiltShape BuildBox(const Vector3& halfExtents) {
    assert(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0 && "box half extents must be positive");
    auto box = std::make_unique<btBoxShape>(ToBtVector(halfExtents));
    const btScalar smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    box->setMargin(std::min(CONVEX_MARGIN, BOX_MARGIN_SHARE * smallest));
    BuiltShape built;
    built.type = ShapeType::Box;
    built.halfExtents = ToBtVector(halfExtents);
    built.shape = std::move(box);
    return built;
}

BuiltShape BuildSphere(float radius) {
    assert(radius > 0 && "sphere radius must be positive");
    BuiltShape built;
    built.type = ShapeType::Sphere;
    built.radius = radius;
    built.shape = std::make_unique<btSphereShape>(radius);
    return built;
}

BuiltShape BuildCapsule(float radius, float height) {
    assert(radius > 0 && height >= 2 * radius && "capsule needs radius > 0 and height >= 2 * radius");
    BuiltShape built;
    built.type = ShapeType::Capsule;
    built.radius = radius;
    built.halfSegment = 0.5f * height - radius;
    built.shape = std::make_unique<btCapsuleShape>(radius, 2 * built.halfSegment);
    return built;
}

// Volume, centroid and outward face planes of a computed hull. Planes are left in the
// description frame: (n, d) with n.p = d on the face.
struct HullSolid {
    btScalar volume = 0;
    btVector3 centroid{0, 0, 0};
    std::vector<btVector4> planes;
};

HullSolid MeasureHull(const btConvexHullComputer& hull) {
    HullSolid solid;
    btVector3 reference(0, 0, 0);  // inside the hull, so every fan tetrahedron has the same sign
    for (int i = 0; i < hull.vertices.size(); ++i) reference += hull.vertices[i];
    reference /= btScalar(hull.vertices.size());

    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        btVector3 areaNormal(0, 0, 0);
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
             e->getTargetVertex() != first->getSourceVertex(); e = e->getNextEdgeOfFace()) {
            const btVector3& b = hull.vertices[e->getSourceVertex()];
            const btVector3& c = hull.vertices[e->getTargetVertex()];
            const btScalar v = (a - reference).dot((b - reference).cross(c - reference)) / 6;
            solid.volume += v;
            weighted += v * (reference + a + b + c) / 4;
            areaNormal += (b - a).cross(c - a);
        }
        if (areaNormal.length2() <= SIMD_EPSILON) continue;
        btVector3 n = areaNormal.normalized();
        if (n.dot(reference - a) > 0) n = -n;
        solid.planes.emplace_back(n.x(), n.y(), n.z(), n.dot(a));
    }
    if (std::abs(solid.volume) > MIN_HULL_VOLUME) solid.centroid = weighted / solid.volume;
    solid.volume = std::abs(solid.volume);
    return solid;
}

// A point set without volume: a thin hull straight around the points.
BuiltShape BuildFlatHull(std::span<const Vector3> points) {
    btVector3 mean(0, 0, 0);
    for (const Vector3& p : points) mean += ToBtVector(p);
    mean /= btScalar(points.size());
    auto shape = std::make_unique<btConvexHullShape>();
    shape->setMargin(FLAT_HULL_MARGIN);
    for (const Vector3& p : points) shape->addPoint(ToBtVector(p) - mean, false);
    shape->recalcLocalAabb();
    BuiltShape built;
    built.type = ShapeType::ConvexHull;
    built.centroid = {mean.x(), mean.y(), mean.z()};
    built.shape = std::move(shape);
    return built;
}

BuiltShape BuildHull(std::span<const Vector3> points) {
    assert(points.size() >= 4 && "a convex hull needs at least four points");
    const float* coords = &points[0].x;
    const int stride = int(sizeof(Vector3)), count = int(points.size());
    // The hull as given: mass properties and the planes of its true surface.
    btConvexHullComputer hull;
    if (hull.compute(coords, stride, count, 0, 0) < 0 || hull.vertices.size() < 4) return BuildFlatHull(points);
    HullSolid solid = MeasureHull(hull);
    if (solid.volume <= MIN_HULL_VOLUME) return BuildFlatHull(points);
    // Shrunk points plus a margin of `shrink` give back that surface (with rounded edges).
    const btScalar shrink = hull.compute(coords, stride, count, CONVEX_MARGIN, HULL_SHRINK_CLAMP);
    if (shrink < 0 || hull.vertices.size() < 4) return BuildFlatHull(points);

    auto shape = std::make_unique<btConvexHullShape>();
    shape->setMargin(shrink);
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i] - solid.centroid, false);
    shape->recalcLocalAabb();

    BuiltShape built;
    built.type = ShapeType::ConvexHull;
    built.centroid = {solid.centroid.x(), solid.centroid.y(), solid.centroid.z()};
    for (btVector4& plane : solid.planes) {
        const btVector3 n(plane.x(), plane.y(), plane.z());
        plane.setW(plane.w() - n.dot(solid.centroid));  // into the body frame
    }
    built.planes = std::move(solid.planes);
    built.shape = std::move(shape);
    return built;
}

BuiltShape BuildTriangleMesh(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
    assert(!vertices.empty() && !indices.empty() && indices.size() % 3 == 0 &&
           "a triangle mesh needs vertices and three indices per triangle");
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateVertices(int(vertices.size()));
    mesh->preallocateIndices(int(indices.size()));
    for (const Vector3& v : vertices) mesh->findOrAddVertex(ToBtVector(v), false);
    for (size_t i = 0; i < indices.size(); i += 3) {
        assert(indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size() &&
               "triangle index out of range");
        mesh->addTriangleIndices(int(indices[i]), int(indices[i + 1]), int(indices[i + 2]));
    }
    BuiltShape built;
    built.type = ShapeType::TriangleMesh;
    built.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    built.mesh = std::move(mesh);
    return built;
}

}  // namespace

bool BuiltShape::ContainsPoint(const btVector3& p) const {
    switch (type) {
        case ShapeType::Box:
            return std::abs(p.x()) < halfExtents.x() - INSIDE_EPSILON &&
                   std::abs(p.y()) < halfExtents.y() - INSIDE_EPSILON &&
                   std::abs(p.z()) < halfExtents.z() - INSIDE_EPSILON;
        case ShapeType::Sphere: return p.length() < radius - INSIDE_EPSILON;
        case ShapeType::Capsule: {
            const btVector3 axisPoint(0, std::clamp(p.y(), -halfSegment, halfSegment), 0);
            return (p - axisPoint).length() < radius - INSIDE_EPSILON;
        }
        case ShapeType::ConvexHull:
            if (planes.empty()) return false;
            return std::all_of(planes.begin(), planes.end(), [&](const btVector4& plane) {
                return btVector3(plane.x(), plane.y(), plane.z()).dot(p) - plane.w() < -INSIDE_EPSILON;
            });
        case ShapeType::TriangleMesh: return false;
    }
    return false;
}

BuiltShape BuildShape(const ShapeDesc& desc) {
    switch (desc.type) {
        case ShapeType::Box: return BuildBox(desc.halfExtents);
        case ShapeType::Sphere: return BuildSphere(desc.radius);
        case ShapeType::Capsule: return BuildCapsule(desc.radius, desc.height);
        case ShapeType::ConvexHull: return BuildHull(desc.points);
        case ShapeType::TriangleMesh: return BuildTriangleMesh(desc.points, desc.indices);
    }
    assert(false && "unknown shape type");
    return BuildBox(desc.halfExtents);
}

}  // namespace engine
