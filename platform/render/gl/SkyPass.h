#pragma once
// SkyPass: fills the background with the sky of the material named "sky".
//
// The material's colour is the zenith; the horizon is that colour mixed halfway to
// white; below the horizon it darkens a little. Its texture, when set, is an
// equirectangular panorama (u: azimuth about y, 0 at +z; v: elevation, bottom row
// straight down) blended over the gradient by its alpha, turned about y by the
// material's float "_Rotation" in degrees (SkyRotator writes it every frame).
// Without a texture the game's cloud panorama (sprites/sky_clouds.png) is used, so
// the turning shows. A sky material that was never described (white, no texture)
// is drawn in DEFAULT_ZENITH.
// Needs the GL context current from Init() on, destruction included.

#include <string>

#include "platform/core/Vector3.h"
#include "platform/render/gl/GlProgram.h"

namespace engine::gl {

class TextureCache;
struct FrameView;

class SkyPass {
public:
    static constexpr const char* MATERIAL_NAME = "sky";
    static constexpr const char* ROTATION_PROPERTY = "_Rotation";
    static constexpr const char* DEFAULT_PICTURE = "sprites/sky_clouds.png";
    static constexpr Color DEFAULT_ZENITH{0.42f, 0.68f, 0.95f, 1.0f};

    ~SkyPass();
    bool Init(std::string& error);
    // Draws the sky wherever the depth buffer is still clear (after the opaque meshes; no depth write).
    void Draw(const FrameView& view, TextureCache& textures);
    // The horizon's colour of the sky as it is described now (the haze of distant things).
    static Color Horizon();

private:
    GlProgram program_;
    uint32_t vao_ = 0;    // empty: the vertices come from gl_VertexID
    uint32_t clear_ = 0;  // 1x1 transparent picture for a sky without one
    int uRight_ = -1, uUp_ = -1, uForward_ = -1, uTanHalf_ = -1, uRotation_ = -1, uZenith_ = -1, uHorizon_ = -1;
};

}  // namespace engine::gl
