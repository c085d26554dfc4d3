#pragma once
// ParticlePass: every live particle of the listed systems as a camera-facing
// quad of the particle's size, a soft round spot in its colour (alpha falling
// with age, ParticleSystem.h), blended over the scene with depth test and no
// depth write. One buffer upload and one draw call per frame.
// Needs the GL context current from Init() on, destruction included.

#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/StreamBuffer.h"

namespace engine::gl {

struct DrawList;
struct FrameView;

class ParticlePass {
public:
    bool Init(std::string& error);
    void Draw(const DrawList& list, const FrameView& view);
    // Draws one particle's quad over the whole framebuffer bound now (the caller scissors it
    // to one pixel; the next frame clears it), so that a software driver compiles the
    // program for its state now and not in the frame of the first cut's chips.
    void WarmUp();
    // Particles drawn by the last Draw.
    size_t LastCount() const { return count_; }

private:
    // Draws vertices_ (count_ quads) seen through the column-major `viewProjection`.
    void Submit(const float* viewProjection);

    GlProgram program_;
    StreamBuffer buffer_;
    int uViewProjection_ = -1;
    std::vector<float> vertices_;  // reused every frame
    size_t count_ = 0;
};

}  // namespace engine::gl
