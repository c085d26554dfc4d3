#pragma once
// MeshPass: the lit 3D pass. Renders the shadow map from the one directional
// light, then every draw item inside the camera's frustum with its colour,
// texture and procedural pattern (Material.h), its cut faces in the inner colour
// (brightened by the item's glow), lit by the light (soft filtered shadows) plus a
// sky/ground ambient term, and hazed towards the horizon's colour with distance
// along the view (world z). Opaque items first in list order, then see-through
// ones (alpha < 1) from far to near.
//
// The shadow map covers what the camera sees: the visible items' bounds cut down
// to the view volume as deep as the farthest of them, fitted in the light's own
// axes, so its texels go where the picture is. Faces are culled by
// winding (counter-clockwise about the outward normal; a mirroring view or model
// matrix flips it on screen).
// Needs the GL context current from Init() on, destruction included.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"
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
    // Aerial perspective: from hazeStartZ to hazeFullZ (world z) surfaces fade
    // towards hazeColor, up to hazeStrength.
    Color hazeColor{0.8f, 0.88f, 0.95f, 1.0f};
    float hazeStartZ = 3.0f;
    float hazeFullZ = 14.0f;
    float hazeStrength = 0.4f;
};

class MeshPass {
public:
    static constexpr int SHADOW_MAP_SIZE = 1024;  // texels on a side

    MeshPass(MeshCache& meshes, TextureCache& textures) : meshes_(meshes), textures_(textures) {}
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init(std::string& error);
    // Shadow map, then the lit items, into the framebuffer of `width` x `height` bound now;
    // `beforeSeeThrough` runs between the opaque items and the see-through ones (the sky).
    void Draw(const DrawList& list, const FrameView& view, int width, int height,
              const std::function<void()>& beforeSeeThrough = {});
    // The world box the last shadow map covered (for tests).
    const Bounds& LastShadowBox() const { return shadowBox_; }

    Lighting lighting;
    // Draw calls of the last Draw (shadow and lit passes together).
    size_t LastDrawCalls() const { return drawCalls_; }
    // Items inside the frustum in the last Draw.
    size_t LastVisibleItems() const { return visible_.size(); }

private:
    void SelectVisible(const DrawList& list, const FrameView& view);
    void FitShadow(const FrameView& view);
    void ShadowPass(int width, int height);
    void LitPass(const FrameView& view, const std::function<void()>& beforeSeeThrough);
    void UseLit(const FrameView& view);
    void Submit(const DrawItem& item, bool shadowOnly);

    MeshCache& meshes_;
    TextureCache& textures_;
    bool BuildLit(int program, std::string& error);
    // Makes the program of `pattern` current, with this frame's uniforms and the pattern's variant set.
    void UsePattern(int pattern);

    static constexpr int PATTERN_COUNT = static_cast<int>(SurfacePattern::Metal) + 1;
    // Lit programs: the patterns share five, those alike or cheap put together (each program costs
    // the driver about 1.3 MB of memory). Program k is built with PATTERN defined as LIT_PATTERN[k].
    static constexpr int LIT_PROGRAM_COUNT = 5;
    static constexpr int LIT_PATTERN[LIT_PROGRAM_COUNT] = {3, 1, 4, 6, 9};
    // Per pattern: its program, and its variant there (the shader's uVariant).
    static constexpr int PROGRAM_OF_PATTERN[PATTERN_COUNT] = {0, 1, 1, 0, 2, 0, 3, 0, 3, 4, 4};
    static constexpr int VARIANT_OF_PATTERN[PATTERN_COUNT] = {3, 0, 1, 0, 0, 1, 0, 2, 1, 0, 1};
    GlProgram lit_[LIT_PROGRAM_COUNT];
    GlProgram shadow_;
    uint32_t shadowFbo_ = 0;
    uint32_t shadowTexture_ = 0;
    float lightViewProjection_[16] = {};
    Bounds shadowBox_;
    std::vector<const DrawItem*> visible_;  // opaque first, then see-through far to near
    size_t drawCalls_ = 0;
    float viewHandedness_ = 1.0f;  // -1 when the view matrix mirrors (flips the winding on screen)
    struct LitUniforms {
        int model = -1, normalMatrix = -1, viewProjection = -1, lightViewProjection = -1, color = -1,
            lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, shadowTexel = -1, texture = -1,
            shadowMap = -1, inner = -1, patternScale = -1, boundsMin = -1, boundsMax = -1, cutFace = -1, glow = -1,
            time = -1, camera = -1, hazeColor = -1, haze = -1, textured = -1, variant = -1;
    };
    LitUniforms u_[LIT_PROGRAM_COUNT];
    int framesSet_[LIT_PROGRAM_COUNT] = {};   // the frame each program last had its frame's uniforms set
    int variantSet_[LIT_PROGRAM_COUNT] = {};  // the uVariant each program holds
    int frame_ = 0;
    int current_ = -1;                 // the pattern in use in the lit pass
    const FrameView* view_ = nullptr;  // of the lit pass under way
    int shadowModel_ = -1, shadowLightViewProjection_ = -1;
};

}  // namespace engine::gl
