#pragma once
// DrawList: what one frame of the 3D scene draws, gathered from the scene graph
// without touching GL (so it can be checked without a display).
//
// One walk over the live roots, depth first, skipping inactive objects:
//   - an enabled MeshRenderer with a MeshFilter holding a non-empty mesh gives one
//     item: the mesh at the object's world matrix moved by the renderer's draw
//     offset, in the material's colour, texture and pattern, its cut faces in the
//     material's inner colour brightened by the renderer's glow (grey without a
//     material);
//   - an Animator gives the parts of its rig's model (RigModel.h), posed from the
//     animator's state, at the object's world matrix, then those of each of the
//     model's attachments whose child object is there and active, at the child's
//     own world matrix, its scale included (left out once it is scaled flat);
//   - a ParticleSystem with live particles is listed for the billboard pass.
// Objects whose world matrix is flat (a scale of 0 on some axis) are left out.
// Items point into the scene's materials and particle systems: valid until the
// scene changes (the rest of the frame).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RigModel.h"

namespace engine {
class GameObject;
class Scene;
class ParticleSystem;
}  // namespace engine

namespace engine::gl {

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;      // never null or empty
    Matrix4x4 model;                       // local to world
    Color color;                           // outer surface (sub-meshes other than the cut faces)
    Color innerColor;                      // the cut-face sub-mesh
    const std::string* texture = nullptr;  // sprite path of the outer surface; null: none
    SurfacePattern pattern = SurfacePattern::Plain;
    float patternScale = 1.0f;
    float cutFaceGlow = 0.0f;  // 0..1 towards white on the cut faces
    bool castShadows = true;
    Bounds worldBounds;
};

struct DrawList {
    std::vector<DrawItem> items;                   // in scene order
    std::vector<const ParticleSystem*> particles;  // systems with live particles
    std::vector<RigPart> partScratch;              // reused by CollectDrawList for the models' parts
    std::vector<GameObject*> rootScratch;          // reused by CollectDrawList for the scene's roots
    void Clear() {
        items.clear();
        particles.clear();
    }
};

// The colour of a mesh without a material.
inline constexpr Color NO_MATERIAL_COLOR{0.6f, 0.6f, 0.6f, 1.0f};

// Fills `out` (cleared first) from the live objects of `scene`.
void CollectDrawList(const Scene& scene, DrawList& out);

}  // namespace engine::gl
