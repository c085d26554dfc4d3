#pragma once
// The unit shapes that characters and cages are built from, centred on the origin:
// a box of edge 1, a sphere of diameter 1 and a cylinder of diameter 1 and height 1
// along y (capped). Scaled per part by the part's matrix.

#include <memory>

#include "platform/mesh/Mesh.h"

namespace engine::gl {

enum class PartShape : uint8_t { Box, Sphere, Cylinder };

// The shared mesh of a shape, made on first use; never null.
const std::shared_ptr<const Mesh>& ShapeMesh(PartShape shape);

// Builders (exposed for tests): `segments` around, `rings` from pole to pole.
Mesh UnitSphere(int segments, int rings);
Mesh UnitCylinder(int segments);

}  // namespace engine::gl
