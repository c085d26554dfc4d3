#include "platform/render/gl/MeshPass.h"

#include "platform/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Frustum.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FrameView.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/time/Time.h"

namespace engine::gl {

namespace {
// Alpha from here up counts as opaque. Sorting, shadow casting and blending share this limit;
// LitPass() relies on the sort having used the same one.
constexpr float OPAQUE_ALPHA = 0.999f;
constexpr float MIN_SHADOW_RADIUS = 1.0f;  // units; keeps the light's box from collapsing
}  // namespace

MeshPass::~MeshPass() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool MeshPass::BuildLit(int program, std::string& error) {
    // Each program is built for one group of patterns (PATTERN names the group), so that a pixel runs
    // its group's code only; uVariant picks the pattern within it. (The sources start after the
    // version line, which the program's build puts first.)
    const int pattern = LIT_PATTERN[program];
    const std::string fragment = "#define PATTERN " + std::to_string(pattern) + "\n" + shaders::MESH_FRAGMENT;
    GlProgram& lit = lit_[program];
    if (!lit.Build("mesh pattern " + std::to_string(pattern), shaders::MESH_VERTEX, fragment.c_str(), error))
        return false;
    u_[program] = {lit.Uniform("uModel"),          lit.Uniform("uNormalMatrix"),
                   lit.Uniform("uViewProjection"), lit.Uniform("uLightViewProjection"),
                   lit.Uniform("uColor"),          lit.Uniform("uLightDirection"),
                   lit.Uniform("uLightColor"),     lit.Uniform("uAmbientSky"),
                   lit.Uniform("uAmbientGround"),  lit.Uniform("uShadowTexel"),
                   lit.Uniform("uTexture"),        lit.Uniform("uShadowMap"),
                   lit.Uniform("uInner"),          lit.Uniform("uPatternScale"),
                   lit.Uniform("uBoundsMin"),      lit.Uniform("uBoundsMax"),
                   lit.Uniform("uCutFace"),        lit.Uniform("uGlow"),
                   lit.Uniform("uTime"),           lit.Uniform("uCamera"),
                   lit.Uniform("uHazeColor"),      lit.Uniform("uHaze"),
                   lit.Uniform("uTextured"),       lit.Uniform("uVariant")};
    variantSet_[program] = 0;  // a new program's uniforms are 0
    return true;
}

bool MeshPass::Init(std::string& error) {
    for (int k = 0; k < LIT_PROGRAM_COUNT; ++k) {
        if (!BuildLit(k, error)) return false;
    }
    if (!shadow_.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error)) return false;
    shadowModel_ = shadow_.Uniform("uModel");
    shadowLightViewProjection_ = shadow_.Uniform("uLightViewProjection");

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits: the light's box is fitted to what is seen, so a step of depth is far below the
    // comparison's bias, and the map takes half the memory of a 24-bit one (stored in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum noColour = GL_NONE;  // depth only; glDrawBuffers exists in GL 3.3 and GL ES 3.0 alike
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Touched once now (the first clear of new memory is slow on a software GL), with a flush
        // so that it is done while the other programs compile.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glFlush();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's framebuffer is not complete on this driver";
        return false;
    }
    return true;
}

// Keeps pointers into `list.items`, so the list must stay unchanged until Draw() returns.
void MeshPass::SelectVisible(const DrawList& list, const FrameView& view) {
    visible_.clear();
    for (const DrawItem& item : list.items) {
        if (TestPlanesAABB(view.frustum, item.worldBounds)) visible_.push_back(&item);
    }
    // Opaque first, near to far (what is hidden behind them is then never shaded), then
    // see-through ones far to near.
    const auto firstClear = std::stable_partition(visible_.begin(), visible_.end(),
                                                  [](const DrawItem* i) { return i->color.a >= OPAQUE_ALPHA; });
    // Squared distance gives the same order as distance without a square root. It is measured to
    // the centre of the item's bounds.
    const auto distance = [&](const DrawItem* i) { return (i->worldBounds.center - view.position).SqrMagnitude(); };
    // Stable, so opaque items at equal distance keep their list order from frame to frame.
    std::stable_sort(visible_.begin(), firstClear,
                     [&](const DrawItem* a, const DrawItem* b) { return distance(a) < distance(b); });
    std::sort(firstClear, visible_.end(),
              [&](const DrawItem* a, const DrawItem* b) { return distance(a) > distance(b); });
}

void MeshPass::Draw(const DrawList& list, const FrameView& view, int width, int height,
                    const std::function<void()>& beforeSeeThrough) {
    drawCalls_ = 0;
    // Counted up before anything is drawn: the first frame is 1 and so differs from the zeros in
    // `framesSet_`, which makes each program take its uniforms on first use.
    ++frame_;
    SelectVisible(list, view);
    FitShadow(view);
    ShadowPass(width, height);
    LitPass(view, beforeSeeThrough);
}

namespace {

// Each bit of `i` picks the high side of one axis: 5 (binary 101) gives max x, min y, max z.
Vector3 Corner(const Bounds& b, int i) {
    const Vector3 mn = b.Min(), mx = b.Max();
    return {(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
}

// Rounds `v` down (or up) to a multiple of `step`: the light's box moves in whole texels,
// so shadow edges hold still while the view shakes.
float Snap(float v, float step, bool up) { return (up ? std::ceil(v / step) : std::floor(v / step)) * step; }

}  // namespace

// Works with two boxes: `seen` holds all visible items and sets the depth range, while
// `shadowBox_`, its part inside the view, sets the map's width and height.
void MeshPass::FitShadow(const FrameView& view) {
    Bounds seen;
    bool any = false;
    for (const DrawItem* item : visible_) {
        if (!any)
            seen = item->worldBounds;
        else
            seen.Encapsulate(item->worldBounds);
        any = true;
    }
    // The view volume from the eye to the farthest thing seen, as a box.
    float depth = 0.0f;
    // Depth is measured along the view direction, not as a straight distance. Starting at 0 leaves
    // out corners behind the eye.
    for (int i = 0; i < 8; ++i) depth = std::max(depth, Vector3::Dot(Corner(seen, i) - view.position, view.forward));
    // At depth 10 with a half-angle tangent of 0.5 and an aspect of 0.5, the view reaches 5 up and
    // 2.5 across from its axis.
    const float halfUp = depth * view.tanHalfFovY, halfAcross = halfUp * view.aspect;
    const Vector3 farCentre = view.position + view.forward * depth;
    // Starts as a point at the eye; adding the four far corners then encloses the whole view
    // pyramid.
    Bounds volume(view.position, Vector3::Zero());
    for (int i = 0; i < 4; ++i) {
        volume.Encapsulate(farCentre + view.right * ((i & 1) ? halfAcross : -halfAcross) +
                           view.up * ((i & 2) ? halfUp : -halfUp));
    }
    // The overlap of the two boxes. If it is empty or flat along some axis, as with a lone floor
    // of no height, the whole of `seen` is used instead.
    const Vector3 lo = Vector3::Max(seen.Min(), volume.Min()), hi = Vector3::Min(seen.Max(), volume.Max());
    shadowBox_ = (lo.x < hi.x && lo.y < hi.y && lo.z < hi.z) ? Bounds::FromMinMax(lo, hi) : seen;

    const Vector3 toLight = lighting.towardLight.Normalized();
    // Half the box's diagonal. With extents (3, 0, 4) it is 5, the light stands 10 from the
    // centre, and every corner lies between 5 and 15 away from it.
    const float radius = std::max(seen.extents.Magnitude(), MIN_SHADOW_RADIUS);
    // A light almost straight above or below would be parallel to the usual up vector and leave
    // the view's sideways axis undefined.
    const Vector3 up = std::fabs(toLight.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    // The light looks at the centre of all that is seen from beyond it, so every visible
    // caster lies in front of the light; across, the map spans only the box in the view.
    const Matrix4x4 lightView = LookAt(seen.center + toLight * (2.0f * radius), seen.center, up);
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, zNear = 1e30f, zFar = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // Width and height come from the box in view, but depth below comes from `seen`, so a
        // caster between the light and that box is not cut off by the near plane. The light looks
        // along its negative z, hence the minus signs.
        const Vector3 a = lightView.MultiplyPoint3x4(Corner(shadowBox_, i));
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
        const Vector3 b = lightView.MultiplyPoint3x4(Corner(seen, i));
        zNear = std::min(zNear, -b.z);
        zFar = std::max(zFar, -b.z);
    }
    // The map is square, and its side is rounded up to half units so that small changes in the
    // view don't alter the texel size: 7.3 becomes 7.5, or about 0.0073 per texel.
    const float span = Snap(std::max({x1 - x0, y1 - y0, MIN_SHADOW_RADIUS}), 0.5f, true);
    const float texel = span / static_cast<float>(SHADOW_MAP_SIZE);
    const float cx = Snap((x0 + x1) * 0.5f, texel, false), cy = Snap((y0 + y1) * 0.5f, texel, false);
    // Half a unit of slack at both ends keeps surfaces off the clipping planes, and the near plane
    // stays in front of the light.
    const Matrix4x4 lightProjection = Ortho(cx - span * 0.5f, cx + span * 0.5f, cy - span * 0.5f, cy + span * 0.5f,
                                            std::max(zNear - 0.5f, 0.01f), zFar + 0.5f);
    const Matrix4x4 lightViewProjection = lightProjection * lightView;
    std::copy(lightViewProjection.m.begin(), lightViewProjection.m.end(), lightViewProjection_);
}

void MeshPass::ShadowPass(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts throw shadows from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE, lightViewProjection_);
    for (const DrawItem* item : visible_) {
        // See-through items cast no shadow, whatever their flag says, because a depth map can't
        // hold partial cover.
        if (item->castShadows && item->color.a >= OPAQUE_ALPHA) Submit(*item, true);
    }
    // Left on, the offset would shift the depths of the lit pass too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void MeshPass::LitPass(const FrameView& view, const std::function<void()>& beforeSeeThrough) {
    // Submit() multiplies this by the sign of the model's determinant: a mirroring view with a
    // plain model gives -1, so clockwise faces are the front, while two mirrorings cancel out.
    viewHandedness_ = Determinant3(view.view) < 0.0f ? -1.0f : 1.0f;
    UseLit(view);
    bool seeThrough = false;
    // Must follow UseLit(), which turns blending on.
    glDisable(GL_BLEND);  // opaque: no read of the framebuffer per pixel
    for (const DrawItem* item : visible_) {
        // Opaque items come first in `visible_`, so this switch happens at most once.
        if (!seeThrough && item->color.a < OPAQUE_ALPHA) {
            seeThrough = true;
            if (beforeSeeThrough) {
                beforeSeeThrough();
                // The callback may have changed the program, textures or depth state. UseLit()
                // also turns depth writes on, so they are switched off after it.
                UseLit(view);
            }
            glEnable(GL_BLEND);
            // See-through items are still hidden by opaque ones but leave no depth, so they don't
            // block what is drawn after them.
            glDepthMask(GL_FALSE);
        }
        Submit(*item, false);
    }
    // Without see-through items the callback still runs, once, after the opaque ones.
    if (!seeThrough && beforeSeeThrough) beforeSeeThrough();
    // Clearing depth obeys this mask, and ShadowPass() clears before it sets the mask itself.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

void MeshPass::UseLit(const FrameView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that covering an opaque pixel keeps it opaque: 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 stays active because Submit() binds the item textures there; the shadow map keeps
    // unit 1.
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    view_ = &view;
    current_ = -1;  // the next item picks its program again
}

void MeshPass::UsePattern(int pattern) {
    if (pattern == current_) return;
    const int program = PROGRAM_OF_PATTERN[pattern];
    if (current_ < 0 || PROGRAM_OF_PATTERN[current_] != program) lit_[program].Use();
    current_ = pattern;
    if (variantSet_[program] != VARIANT_OF_PATTERN[pattern]) {
        variantSet_[program] = VARIANT_OF_PATTERN[pattern];
        glUniform1i(u_[program].variant, variantSet_[program]);
    }
    if (framesSet_[program] == frame_) return;
    framesSet_[program] = frame_;
    const LitUniforms& u = u_[program];
    const FrameView& view = *view_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, lightViewProjection_);
    const Vector3 toLight = lighting.towardLight.Normalized();
    glUniform3f(u.lightDirection, toLight.x, toLight.y, toLight.z);
    glUniform3f(u.lightColor, lighting.light.r, lighting.light.g, lighting.light.b);
    glUniform3f(u.ambientSky, lighting.ambientSky.r, lighting.ambientSky.g, lighting.ambientSky.b);
    glUniform3f(u.ambientGround, lighting.ambientGround.r, lighting.ambientGround.g, lighting.ambientGround.b);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(SHADOW_MAP_SIZE));
    glUniform1f(u.time, Time::NowF());
    glUniform3f(u.camera, view.position.x, view.position.y, view.position.z);
    glUniform3f(u.hazeColor, lighting.hazeColor.r, lighting.hazeColor.g, lighting.hazeColor.b);
    glUniform3f(u.haze, lighting.hazeStartZ, lighting.hazeFullZ, lighting.hazeStrength);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
}

void MeshPass::Submit(const DrawItem& item, bool shadowOnly) {
    const GpuMesh& gpu = meshes_.Get(item.mesh);
    glBindVertexArray(gpu.vao);
    if (shadowOnly) {
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, item.model.m.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu.indexCount), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        return;
    }
    // Meshes wind counter-clockwise about their outward normals (right-handed); the view mirrors
    // (the camera looks along +z with x to the right), and so may a model matrix.
    glFrontFace(Determinant3(item.model) * viewHandedness_ > 0.0f ? GL_CCW : GL_CW);
    const int pattern = std::clamp(static_cast<int>(item.pattern), 0, PATTERN_COUNT - 1);
    UsePattern(pattern);
    const LitUniforms& u = u_[PROGRAM_OF_PATTERN[pattern]];
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m.data());
    const Matrix3 normal = NormalMatrix(item.model);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal.data());
    const uint32_t outerTexture = item.texture ? textures_.Get(*item.texture) : textures_.White();
    const Vector3 mn = item.mesh->bounds.Min(), mx = item.mesh->bounds.Max();
    glUniform3f(u.inner, item.innerColor.r, item.innerColor.g, item.innerColor.b);
    glUniform1f(u.patternScale, item.patternScale);
    glUniform3f(u.boundsMin, mn.x, mn.y, mn.z);
    glUniform3f(u.boundsMax, mx.x, mx.y, mx.z);
    glUniform1f(u.glow, item.cutFaceGlow);
    for (size_t s = 0; s < gpu.subMeshes.size(); ++s) {
        const GpuMesh::Range& range = gpu.subMeshes[s];
        if (range.count == 0) continue;
        const bool cutFace = static_cast<int32_t>(s) == gpu.cutFaceSubMesh;
        const Color& c = cutFace ? item.innerColor : item.color;
        glUniform1i(u.cutFace, cutFace ? 1 : 0);
        glUniform1i(u.textured, !cutFace && item.texture ? 1 : 0);
        glUniform4f(u.color, c.r, c.g, c.b, cutFace ? item.color.a : c.a);
        glBindTexture(GL_TEXTURE_2D, cutFace ? textures_.White() : outerTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
        ++drawCalls_;
    }
}

}  // namespace engine::gl
