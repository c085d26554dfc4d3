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
    std::vector<btVector4> planes;  // handed on to the built shape
    std::vector<int>& planeOfFace;  // per hull face: its entry in `planes`, or -1 for a sliver face
};

// Scratch storage of hull builds, kept between them (physics runs on one thread): after the first few
// pieces, building a hull allocates only what the shape keeps.
struct HullScratch {
    btConvexHullComputer hull;     // its output arrays keep their capacity
    std::vector<int> planeOfFace;  // see HullSolid
    std::vector<btVector3> corners;
    struct Corner {
        btScalar xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;  // sum of n n^T over the corner's faces
        btVector3 rhs{0, 0, 0};                                   // sum of n (d - shrink)
        btVector3 normals{0, 0, 0};                               // sum of n, for the fallback
    };
    std::vector<Corner> sums;
};

HullScratch& Scratch() {
    static HullScratch scratch;
    return scratch;
}

HullSolid MeasureHull(const btConvexHullComputer& hull, std::vector<int>& planeOfFace) {
    planeOfFace.clear();
    HullSolid solid{0, {0, 0, 0}, {}, planeOfFace};
    solid.planes.reserve(size_t(hull.faces.size()));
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
        solid.planeOfFace.push_back(-1);
        if (areaNormal.length2() <= SIMD_EPSILON) continue;
        btVector3 n = areaNormal.normalized();
        if (n.dot(reference - a) > 0) n = -n;
        solid.planeOfFace.back() = int(solid.planes.size());
        solid.planes.emplace_back(n.x(), n.y(), n.z(), n.dot(a));
    }
    if (std::abs(solid.volume) > MIN_HULL_VOLUME) solid.centroid = weighted / solid.volume;
    solid.volume = std::abs(solid.volume);
    return solid;
}

// How far the faces move in: the margin, but never more than a share of the distance from the centroid to
// the nearest face, so that a thin piece keeps its shape.
btScalar ShrinkDistance(const HullSolid& solid) {
    btScalar nearest = BT_LARGE_FLOAT;
    for (const btVector4& plane : solid.planes) {
        nearest = std::min(nearest, plane.w() - btVector3(plane.x(), plane.y(), plane.z()).dot(solid.centroid));
    }
    return std::max(btScalar(0), std::min(CONVEX_MARGIN, HULL_SHRINK_CLAMP * nearest));
}

// The hull's corners with every face plane moved `shrink` inwards: each corner is where its own faces'
// moved planes meet (solved in the least-squares sense where more than three faces meet, as at the apex
// of a pyramid; exact for the usual three).
std::vector<btVector3>& ShrunkCorners(const btConvexHullComputer& hull, const HullSolid& solid, btScalar shrink) {
    std::vector<HullScratch::Corner>& sums = Scratch().sums;
    sums.assign(size_t(hull.vertices.size()), {});
    for (int f = 0; f < hull.faces.size(); ++f) {
        const int p = solid.planeOfFace[size_t(f)];
        if (p < 0) continue;
        const btVector4& plane = solid.planes[size_t(p)];
        const btVector3 n(plane.x(), plane.y(), plane.z());
        const btScalar d = plane.w() - shrink;
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            HullScratch::Corner& c = sums[size_t(e->getSourceVertex())];
            c.xx += n.x() * n.x(), c.xy += n.x() * n.y(), c.xz += n.x() * n.z();
            c.yy += n.y() * n.y(), c.yz += n.y() * n.z(), c.zz += n.z() * n.z();
            c.rhs += n * d;
            c.normals += n;
            e = e->getNextEdgeOfFace();
        } while (e != first);
    }
    std::vector<btVector3>& out = Scratch().corners;
    out.clear();
    for (size_t v = 0; v < sums.size(); ++v) {
        const HullScratch::Corner& c = sums[v];
        const btVector3 r0(c.xx, c.xy, c.xz), r1(c.xy, c.yy, c.yz), r2(c.xz, c.yz, c.zz);
        const btVector3 c0 = r1.cross(r2), c1 = r2.cross(r0), c2 = r0.cross(r1);
        const btScalar det = r0.dot(c0);
        if (std::abs(det) > 1e-6f) {
            out.push_back((c0 * c.rhs.x() + c1 * c.rhs.y() + c2 * c.rhs.z()) / det);  // symmetric: inverse rows
        } else {
            // Faces too close to parallel to pin the corner down: move it straight in.
            const btVector3 in = c.normals.length2() > SIMD_EPSILON ? c.normals.normalized() : btVector3(0, 0, 0);
            out.push_back(hull.vertices[int(v)] - in * shrink);
        }
    }
    return out;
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
    btConvexHullComputer& hull = Scratch().hull;
    if (hull.compute(coords, stride, count, 0, 0) < 0 || hull.vertices.size() < 4) return BuildFlatHull(points);
    HullSolid solid = MeasureHull(hull, Scratch().planeOfFace);
    if (solid.volume <= MIN_HULL_VOLUME) return BuildFlatHull(points);
    // Shrunk corners plus a margin of `shrink` give back that surface (with rounded edges). The shrink
    // is taken from the hull already computed, so the hull is computed once per shape.
    const btScalar shrink = ShrinkDistance(solid);
    std::vector<btVector3>& corners = ShrunkCorners(hull, solid, shrink);
    for (btVector3& corner : corners) corner -= solid.centroid;  // into the body frame
    // Given all at once, the shape sizes its point array once.
    auto shape = std::make_unique<btConvexHullShape>(&corners[0].x(), int(corners.size()), int(sizeof(btVector3)));
    shape->setMargin(shrink);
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
