/*
 * Draws a gradient sky with a panorama blended over it, as one full-screen triangle behind the
 * scene. Init() builds the program and the GL objects and must succeed before Draw(). Draw() reads
 * the sky material afresh on each call, so changes to its colour, texture or rotation show at
 * once. Horizon() works from the same material without needing an instance, which lets haze match
 * the sky.
 */
#include "platform/render/gl/SkyPass.h"

#include "platform/render/gl/GlApi.h"

#include "platform/core/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/gl/FrameView.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"

namespace engine::gl {

namespace {
constexpr float HORIZON_WHITENING = 0.55f;  // how far the horizon's colour goes toward white
}

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (clear_) glDeleteTextures(1, &clear_);
}

bool SkyPass::Init(std::string& error) {
    if (!program_.Build("sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return false;
    uRight_ = program_.Uniform("uRight");
    uUp_ = program_.Uniform("uUp");
    uForward_ = program_.Uniform("uForward");
    uTanHalf_ = program_.Uniform("uTanHalf");
    uRotation_ = program_.Uniform("uRotation");
    uZenith_ = program_.Uniform("uZenith");
    uHorizon_ = program_.Uniform("uHorizon");
    glGenVertexArrays(1, &vao_);
    const unsigned char transparent[4] = {0, 0, 0, 0};
    // Alpha 0 makes the shader's final mix keep the gradient untouched, so a missing picture needs
    // no second program.
    clear_ = UploadRgbaTexture(transparent, 1, 1, false);
    return true;
}

namespace {
Color Zenith(const Material& sky) {
    // A material with no texture and the default colour counts as not described, even if that
    // colour was set on purpose.
    const bool described = sky.texture.IsSet() || !(sky.color == Color{});
    return described ? sky.color : SkyPass::DEFAULT_ZENITH;
}
}  // namespace

// Moves each channel 55% of the way to 1: the default zenith's red of 0.42 becomes 0.42 + 0.58 *
// 0.55 = 0.739.
Color SkyPass::Horizon() {
    const Color zenith = Zenith(*Material::Get(MATERIAL_NAME));
    return {Mathf::Lerp(zenith.r, 1.0f, HORIZON_WHITENING), Mathf::Lerp(zenith.g, 1.0f, HORIZON_WHITENING),
            Mathf::Lerp(zenith.b, 1.0f, HORIZON_WHITENING), 1.0f};
}

void SkyPass::Draw(const FrameView& view, TextureCache& textures) {
    const auto sky = Material::Get(MATERIAL_NAME);
    const Color zenith = Zenith(*sky);
    // No mipmaps are requested because the shader samples level 0. The lookup may upload and so
    // change the texture binding, which is why it comes before the bind below.
    uint32_t picture = textures.GetIfReadable(sky->texture.IsSet() ? sky->texture.path : DEFAULT_PICTURE, false);
    if (!picture) picture = clear_;

    // Drawn after the opaque meshes at the far plane: only the pixels nothing covers run it.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth equals the cleared value of 1.0, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glUniform3f(uRight_, view.right.x, view.right.y, view.right.z);
    glUniform3f(uUp_, view.up.x, view.up.y, view.up.z);
    glUniform3f(uForward_, view.forward.x, view.forward.y, view.forward.z);
    // The horizontal tangent is the vertical one times the aspect: 0.5 at 16:9 gives about 0.89.
    glUniform2f(uTanHalf_, view.tanHalfFovY * view.aspect, view.tanHalfFovY);
    glUniform1f(uRotation_, sky->GetFloat(ROTATION_PROPERTY) * Mathf::DEG2RAD);
    glUniform3f(uZenith_, zenith.r, zenith.g, zenith.b);
    const Color horizon = Horizon();
    glUniform3f(uHorizon_, horizon.r, horizon.g, horizon.b);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes must be back on before the next depth clear, since glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::gl
