#pragma once
// Collision geometry of one collider, in the collider's local frame (metres).

#include <cstdint>
#include <span>

#include "platform/core/Vector3.h"

namespace engine {

enum class ShapeType : uint8_t {
    Box,           // halfExtents
    Sphere,        // radius
    Capsule,       // radius, height; axis along local y
    ConvexHull,    // convex hull of points; for moving bodies (any motion allowed)
    TriangleMesh,  // points + indices; static colliders only, hollow (only the surface collides)
};

// Description of a shape, read once by PhysicsWorld::CreateCollider / SetShape and never kept:
// `points` and `indices` are borrowed for the length of that call only.
//
// Convex hulls are rebuilt from the hull of the points, re-centred on their volume centroid
// (the body's centre of mass) and kept within the points' surface: no gap shows between a
// resting hull and what it rests on. Degenerate (flat) point sets still collide, as a thin
// hull around the points. Triangle meshes are one-sided for rays: a face counts as front
// when its corners run counter-clockwise seen from outside.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // Box: half the size on each local axis, each > 0
    float radius = 0.5f;                    // Sphere, Capsule: > 0
    float height = 2.0f;                    // Capsule: end to end, caps included, >= 2 * radius
    std::span<const Vector3> points;        // ConvexHull: >= 4 points; TriangleMesh: vertices
    std::span<const uint32_t> indices;      // TriangleMesh: three vertex indices per triangle

    static ShapeDesc Box(const Vector3& halfExtents) {
        ShapeDesc d;
        d.halfExtents = halfExtents;
        return d;
    }
    static ShapeDesc Sphere(float radius) {
        ShapeDesc d;
        d.type = ShapeType::Sphere;
        d.radius = radius;
        return d;
    }
    static ShapeDesc Capsule(float radius, float height) {
        ShapeDesc d;
        d.type = ShapeType::Capsule;
        d.radius = radius;
        d.height = height;
        return d;
    }
    static ShapeDesc ConvexHull(std::span<const Vector3> points) {
        ShapeDesc d;
        d.type = ShapeType::ConvexHull;
        d.points = points;
        return d;
    }
    static ShapeDesc TriangleMesh(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
        ShapeDesc d;
        d.type = ShapeType::TriangleMesh;
        d.points = vertices;
        d.indices = indices;
        return d;
    }
};

}  // namespace engine
