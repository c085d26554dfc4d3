#pragma once
// The meshes of the unit shapes that rig models are built from (PartShape,
// RigModel.h), centred on the origin: a box of edge 1, a sphere of diameter 1 and
// a cylinder of diameter 1 and height 1 along y (capped). Scaled per part by the
// part's matrix.

#include <memory>

#include "platform/mesh/Mesh.h"
#include "platform/render/RigModel.h"

namespace engine::gl {

// The shared mesh of a shape, made on first use; never null.
const std::shared_ptr<const Mesh>& ShapeMesh(PartShape shape);

// Builders (exposed for tests): `segments` around, `rings` from pole to pole.
Mesh UnitSphere(int segments, int rings);
Mesh UnitCylinder(int segments);

}  // namespace engine::gl
