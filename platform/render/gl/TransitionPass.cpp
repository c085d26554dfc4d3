#include "platform/render/gl/TransitionPass.h"

#include "platform/render/gl/GlApi.h"

#include <algorithm>

#include "platform/render/ScreenTransition.h"
#include "platform/render/gl/GlDriver.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"

namespace engine::gl {

namespace {
constexpr size_t COPY_BAND_BYTES = size_t{256} << 10;  // the most a copy through memory holds at once
}  // namespace

TransitionPass::~TransitionPass() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool TransitionPass::Init(std::string& error) {
    if (!program_.Build("transition", shaders::TRANSITION_VERTEX, shaders::TRANSITION_FRAGMENT, error)) return false;
    uProgress_ = program_.Uniform("uProgress");
    uAspect_ = program_.Uniform("uAspect");
    glGenVertexArrays(1, &vao_);
    // A software GL blits with a program it compiles on first use (20-30 ms, the disk cache does
    // not keep it) and copies through memory faster than it blits (1.7 ms against 3.5-5 ms for a
    // 1080x1920 frame). Elsewhere the copy stays on the GPU.
    copyThroughMemory_ = !GL_IS_ES && DrawsOnTheCpu();
    return true;
}

void TransitionPass::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    textureWidth_ = textureHeight_ = 0;
    held_ = false;
    band_ = {};  // its memory too, until a frame is kept again
}

void TransitionPass::MakeRoom(int width, int height) {
    if (texture_ && textureWidth_ == width && textureHeight_ == height) return;
    Release();
    texture_ = UploadRgbaTexture(nullptr, width, height, false);  // room for a frame
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textureWidth_ = width;
    textureHeight_ = height;
}

void TransitionPass::Keep(int width, int height) {
    MakeRoom(width, height);
    if (copyThroughMemory_) {
        CopyThroughMemory(width, height);
    } else {
        // Same size both sides, so a multisampled window resolves into the copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    held_ = true;
}

void TransitionPass::CopyThroughMemory(int width, int height) {
    // A band of rows at a time: the same bytes as the blit, rows bottom first both sides.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int bandRows = std::clamp(static_cast<int>(COPY_BAND_BYTES / rowBytes), 1, height);
    band_.resize(rowBytes * static_cast<size_t>(bandRows));  // allocates on the first copy of a kept picture only
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += bandRows) {
        const int rows = std::min(bandRows, height - y);
        glReadPixels(0, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band_.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band_.data());
    }
}

void TransitionPass::DrawKept(float progress, float aspect) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform1f(uProgress_, progress);
    glUniform1f(uAspect_, aspect);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

namespace {
// A side of a stand-in picture: 1 where `side` is a power of two, 3 where not.
int StandInSide(int side) { return side > 0 && (side & (side - 1)) == 0 ? 1 : 3; }
}  // namespace

void TransitionPass::WarmUp(int width, int height) {
    const int w = StandInSide(width), h = StandInSide(height);
    if (copyThroughMemory_)
        MakeRoom(w, h);  // reading the window back compiles nothing (and would wait for its drawing)
    else
        Keep(w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    DrawKept(0.5f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    Release();
}

void TransitionPass::Finish(const ScreenTransition* transition, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const float progress = transition ? transition->Progress() : -1.0f;
    // Drawing comes before any copying, so the new frames under a running transition never
    // overwrite the old picture. A transition that runs with nothing held falls through and draws
    // nothing.
    if (progress >= 0.0f && held_) {
        DrawKept(progress, static_cast<float>(width) / static_cast<float>(height));
        return;  // the kept picture stays until the transition has played out
    }
    if (transition && transition->IsArmed()) {
        Keep(width, height);
    } else if (texture_) {
        Release();  // played out, or disarmed without one
    }
}

}  // namespace engine::gl
