#include "platform/render/gl/MeshPass.h"

#include "platform/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Frustum.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FrameView.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/TextureCache.h"

namespace engine::gl {

namespace {
constexpr float OPAQUE_ALPHA = 0.999f;
constexpr float MIN_SHADOW_RADIUS = 1.0f;  // units; keeps the light's box from collapsing
}  // namespace

MeshPass::~MeshPass() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool MeshPass::Init(std::string& error) {
    if (!lit_.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error)) return false;
    if (!shadow_.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error)) return false;
    u_ = {lit_.Uniform("uModel"),          lit_.Uniform("uNormalMatrix"),
          lit_.Uniform("uViewProjection"), lit_.Uniform("uLightViewProjection"),
          lit_.Uniform("uColor"),          lit_.Uniform("uLightDirection"),
          lit_.Uniform("uLightColor"),     lit_.Uniform("uAmbientSky"),
          lit_.Uniform("uAmbientGround"),  lit_.Uniform("uShadowTexel"),
          lit_.Uniform("uTexture"),        lit_.Uniform("uShadowMap")};
    shadowModel_ = shadow_.Uniform("uModel");
    shadowLightViewProjection_ = shadow_.Uniform("uLightViewProjection");

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's framebuffer is not complete on this driver";
        return false;
    }
    return true;
}

void MeshPass::SelectVisible(const DrawList& list, const FrameView& view) {
    visible_.clear();
    for (const DrawItem& item : list.items) {
        if (TestPlanesAABB(view.frustum, item.worldBounds)) visible_.push_back(&item);
    }
    // Opaque first (in list order), then see-through ones far to near.
    const auto firstClear = std::stable_partition(visible_.begin(), visible_.end(),
                                                  [](const DrawItem* i) { return i->color.a >= OPAQUE_ALPHA; });
    std::sort(firstClear, visible_.end(), [&](const DrawItem* a, const DrawItem* b) {
        return (a->worldBounds.center - view.position).SqrMagnitude() >
               (b->worldBounds.center - view.position).SqrMagnitude();
    });
}

void MeshPass::Draw(const DrawList& list, const FrameView& view, int width, int height) {
    drawCalls_ = 0;
    SelectVisible(list, view);
    ShadowPass(width, height);
    LitPass(view);
}

void MeshPass::ShadowPass(int width, int height) {
    // Fit the light's box around the bounding sphere of what is seen.
    Bounds seen;
    bool any = false;
    for (const DrawItem* item : visible_) {
        if (!any)
            seen = item->worldBounds;
        else
            seen.Encapsulate(item->worldBounds);
        any = true;
    }
    const Vector3 toLight = lighting.towardLight.Normalized();
    const float radius = std::max(seen.extents.Magnitude(), MIN_SHADOW_RADIUS);
    const Vector3 up = std::fabs(toLight.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    const Matrix4x4 lightView = LookAt(seen.center + toLight * (2.0f * radius), seen.center, up);
    const Matrix4x4 lightProjection = Ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    const Matrix4x4 lightViewProjection = lightProjection * lightView;
    std::copy(lightViewProjection.m.begin(), lightViewProjection.m.end(), lightViewProjection_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts throw shadows from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE, lightViewProjection_);
    for (const DrawItem* item : visible_) {
        if (item->castShadows && item->color.a >= OPAQUE_ALPHA) Submit(*item, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void MeshPass::LitPass(const FrameView& view) {
    viewHandedness_ = Determinant3(view.view) < 0.0f ? -1.0f : 1.0f;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    lit_.Use();
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniformMatrix4fv(u_.lightViewProjection, 1, GL_FALSE, lightViewProjection_);
    const Vector3 toLight = lighting.towardLight.Normalized();
    glUniform3f(u_.lightDirection, toLight.x, toLight.y, toLight.z);
    glUniform3f(u_.lightColor, lighting.light.r, lighting.light.g, lighting.light.b);
    glUniform3f(u_.ambientSky, lighting.ambientSky.r, lighting.ambientSky.g, lighting.ambientSky.b);
    glUniform3f(u_.ambientGround, lighting.ambientGround.r, lighting.ambientGround.g, lighting.ambientGround.b);
    glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(SHADOW_MAP_SIZE));
    glUniform1i(u_.texture, 0);
    glUniform1i(u_.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem* item : visible_) {
        glDepthMask(item->color.a >= OPAQUE_ALPHA ? GL_TRUE : GL_FALSE);
        Submit(*item, false);
    }
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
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
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.m.data());
    const Matrix3 normal = NormalMatrix(item.model);
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal.data());
    const uint32_t outerTexture = item.texture ? textures_.Get(*item.texture) : textures_.White();
    for (size_t s = 0; s < gpu.subMeshes.size(); ++s) {
        const GpuMesh::Range& range = gpu.subMeshes[s];
        if (range.count == 0) continue;
        const bool cutFace = static_cast<int32_t>(s) == gpu.cutFaceSubMesh;
        const Color& c = cutFace ? item.innerColor : item.color;
        glUniform4f(u_.color, c.r, c.g, c.b, cutFace ? item.color.a : c.a);
        glBindTexture(GL_TEXTURE_2D, cutFace ? textures_.White() : outerTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
        ++drawCalls_;
    }
}

}  // namespace engine::gl
