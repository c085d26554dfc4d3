#pragma once
// MeshRenderer: draws the MeshFilter's mesh of its object with a material; the
// cut faces (the mesh's cut-face sub-mesh) in the material's inner colour.
// Copied with its object, so every piece of a cut block is drawn like the block.
//
// Two run-time touches for effects, not scene fields and not copied: a glow that
// brightens the cut faces towards white (0 none .. 1 white-hot), and an offset in
// world units by which the object is drawn away from where it is. Neither changes
// the object's transform or its physics.

#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace engine {

class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    // Whether the object throws a shadow.
    bool CastShadows() const { return castShadows_; }

    float CutFaceGlow() const { return cutFaceGlow_; }
    void SetCutFaceGlow(float glow) { cutFaceGlow_ = glow; }
    const Vector3& DrawOffset() const { return drawOffset_; }
    void SetDrawOffset(const Vector3& offset) { drawOffset_ = offset; }

    void Fields(FieldVisitor& v) override {
        v("material", material_);
        v("castShadows", castShadows_);
    }

private:
    std::shared_ptr<Material> material_;  // shared through the material library; null draws grey
    bool castShadows_ = true;
    float cutFaceGlow_ = 0.0f;
    Vector3 drawOffset_;
};

}  // namespace engine
