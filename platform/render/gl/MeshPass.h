#pragma once
// MeshPass: the lit 3D pass. Renders the shadow map from the one directional
// light, then every draw item inside the camera's frustum with its colour and
// texture, its cut faces in the inner colour, lit by the light (filtered
// shadows) plus a sky/ground ambient term. Opaque items first in list order,
// then see-through ones (alpha < 1) from far to near.
//
// The shadow map covers the bounding sphere of everything the camera sees, so
// shadows fall inside the view whatever the level's size. Faces are culled by
// winding (counter-clockwise about the outward normal; a mirroring view or model
// matrix flips it on screen).
// Needs the GL context current from Init() on, destruction included.

#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/gl/GlProgram.h"

namespace engine::gl {

class MeshCache;
class TextureCache;
struct DrawItem;
struct DrawList;
struct FrameView;

// The scene's light, fixed for the game's look.
struct Lighting {
    Vector3 towardLight{-0.35f, 0.85f, -0.45f};  // direction to the light (normalised when used)
    Color light{0.85f, 0.82f, 0.74f, 1.0f};
    Color ambientSky{0.50f, 0.53f, 0.60f, 1.0f};
    Color ambientGround{0.30f, 0.28f, 0.26f, 1.0f};
};

class MeshPass {
public:
    static constexpr int SHADOW_MAP_SIZE = 1024;  // texels on a side

    MeshPass(MeshCache& meshes, TextureCache& textures) : meshes_(meshes), textures_(textures) {}
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init(std::string& error);
    // Shadow map, then the lit items, into the framebuffer of `width` x `height` bound now.
    void Draw(const DrawList& list, const FrameView& view, int width, int height);

    Lighting lighting;
    // Draw calls of the last Draw (shadow and lit passes together).
    size_t LastDrawCalls() const { return drawCalls_; }
    // Items inside the frustum in the last Draw.
    size_t LastVisibleItems() const { return visible_.size(); }

private:
    void SelectVisible(const DrawList& list, const FrameView& view);
    void ShadowPass(int width, int height);
    void LitPass(const FrameView& view);
    void Submit(const DrawItem& item, bool shadowOnly);

    MeshCache& meshes_;
    TextureCache& textures_;
    GlProgram lit_;
    GlProgram shadow_;
    uint32_t shadowFbo_ = 0;
    uint32_t shadowTexture_ = 0;
    float lightViewProjection_[16] = {};
    std::vector<const DrawItem*> visible_;  // opaque first, then see-through far to near
    size_t drawCalls_ = 0;
    float viewHandedness_ = 1.0f;  // -1 when the view matrix mirrors (flips the winding on screen)
    struct LitUniforms {
        int model = -1, normalMatrix = -1, viewProjection = -1, lightViewProjection = -1, color = -1,
            lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, shadowTexel = -1, texture = -1,
            shadowMap = -1;
    } u_;
    int shadowModel_ = -1, shadowLightViewProjection_ = -1;
};

}  // namespace engine::gl
