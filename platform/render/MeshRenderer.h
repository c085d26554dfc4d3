#pragma once
// MeshRenderer: draws the MeshFilter's mesh of its object with a material; the
// cut faces (the mesh's cut-face sub-mesh) in the material's inner colour.
// Copied with its object, so every piece of a cut block is drawn like the block.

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

    void Fields(FieldVisitor& v) override {
        v("material", material_);
        v("castShadows", castShadows_);
    }

private:
    std::shared_ptr<Material> material_;  // shared through the material library; null draws grey
    bool castShadows_ = true;
};

}  // namespace engine
