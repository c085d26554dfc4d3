#pragma once
// Private to platform/physics (includes Bullet): turns a ShapeDesc into a Bullet shape.
// Never include this from a header that code outside this folder includes.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/Shape.h"

namespace engine {

// A Bullet shape built from a ShapeDesc, with what the queries need to know about it.
// Everything is in the shape's body frame: the frame whose origin is the centre of mass.
struct BuiltShape {
    std::unique_ptr<btTriangleMesh> mesh;     // triangle storage of a TriangleMesh (outlives `shape`)
    std::unique_ptr<btCollisionShape> shape;  // the Bullet shape
    ShapeType type = ShapeType::Box;
    Vector3 centroid;                // body-frame origin in the description's frame
    btVector3 halfExtents{0, 0, 0};  // Box
    btScalar radius = 0;             // Sphere, Capsule
    btScalar halfSegment = 0;        // Capsule: half the distance between the cap centres
    std::vector<btVector4> planes;   // ConvexHull: outward faces (normal, offset), empty if flat

    // True when a body-frame point lies strictly inside the solid (never for meshes).
    bool ContainsPoint(const btVector3& point) const;
};

// Builds the shape; asserts a well-formed description (see ShapeDesc).
BuiltShape BuildShape(const ShapeDesc& desc);

}  // namespace engine
