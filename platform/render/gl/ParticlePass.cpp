/*
 * Turns the particles of the listed systems into camera-facing triangles on the CPU and draws them
 * blended in a single call. Init() builds the program and the vertex layout that Draw() relies on,
 * so it has to succeed first. Draw() refills the same vertex list and count from zero each time,
 * so nothing carries over between frames.
 */
#include "platform/render/gl/ParticlePass.h"

#include "platform/render/gl/GlApi.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FrameView.h"
#include "platform/render/gl/Shaders.h"

namespace engine::gl {

namespace {
// Equals the sum of the layout given to buffer_.Init(), so the two change together.
constexpr int FLOATS_PER_VERTEX = 9;  // position 3, corner 2, colour 4
}

bool ParticlePass::Init(std::string& error) {
    if (!program_.Build("particles", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, error)) return false;
    uViewProjection_ = program_.Uniform("uViewProjection");
    buffer_.Init({3, 2, 4});  // position, corner, colour
    return true;
}

void ParticlePass::Draw(const DrawList& list, const FrameView& view) {
    vertices_.clear();
    count_ = 0;
    static constexpr float CORNERS[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleSystem* system : list.particles) {
        for (const Particle& p : system->Particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            // Corners run from -1 to 1, so half the size scales them: size 0.5 puts corner (1, -1)
            // 0.25 right and 0.25 down.
            const float half = p.size * 0.5f;
            for (const auto& k : CORNERS) {
                const Vector3 at = p.position + view.right * (k[0] * half) + view.up * (k[1] * half);
                const float v[FLOATS_PER_VERTEX] = {at.x,      at.y,      at.z,      k[0],     k[1],
                                                    p.color.r, p.color.g, p.color.b, p.color.a};
                vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
            }
            ++count_;
        }
    }
    if (count_ == 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factor GL_ONE keeps an opaque target opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
    // GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, view.viewProjection.m.data());
    buffer_.Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count_ * 6));
    glBindVertexArray(0);
    // Depth clears obey this mask too, so it is put back on.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
