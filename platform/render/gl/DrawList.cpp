#include "platform/render/gl/DrawList.h"

#include <cmath>

#include "platform/mesh/MeshFilter.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlMath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine::gl {

namespace {

constexpr float FLAT = 1e-9f;  // |determinant| below which a matrix squashes its object flat
constexpr const char* CAGE_CHILD = "Cage";

class Collector {
public:
    explicit Collector(DrawList& out) : out_(out), parts_(out.partScratch) {}

    void Walk(const GameObject& go, const Matrix4x4& parentWorld) {
        if (!go.ActiveSelf()) return;
        const Matrix4x4 world = parentWorld * LocalMatrix(*go.GetTransform());
        if (std::fabs(Determinant3(world)) > FLAT) {
            AddMesh(go, world);
            AddRig(go, world);
        }
        if (const auto* ps = go.GetComponent<ParticleSystem>(); ps && ps->IsEnabled() && !ps->Particles().empty()) {
            out_.particles.push_back(ps);
        }
        for (const Transform* child : go.GetTransform()->Children()) Walk(*child->GetGameObject(), world);
    }

private:
    void AddMesh(const GameObject& go, const Matrix4x4& world) {
        const auto* renderer = go.GetComponent<MeshRenderer>();
        const auto* filter = go.GetComponent<MeshFilter>();
        if (!renderer || !renderer->IsEnabled() || !filter || !filter->SharedMesh() || filter->SharedMesh()->IsEmpty())
            return;
        DrawItem item;
        item.mesh = filter->SharedMesh();
        item.model = world;
        item.castShadows = renderer->CastShadows();
        item.worldBounds = TransformBounds(world, item.mesh->bounds);
        if (const Material* m = renderer->GetMaterial().get()) {
            item.color = m->color;
            item.innerColor = m->innerColor;
            if (m->texture.IsSet()) item.texture = &m->texture.path;
        } else {
            item.color = item.innerColor = NO_MATERIAL_COLOR;
        }
        out_.items.push_back(std::move(item));
    }

    void AddRig(const GameObject& go, const Matrix4x4& world) {
        const auto* animator = go.GetComponent<Animator>();
        if (!animator || animator->Rig() == AnimatorRig::None) return;
        parts_.clear();
        PoseRig(animator->Rig(), animator->CurrentState(), animator->StateTime(), animator->NormalizedTime(), parts_);
        AddParts(world);
        if (animator->Rig() != AnimatorRig::Princess) return;
        const Transform* cage = go.GetTransform()->Find(CAGE_CHILD);
        if (!cage || !cage->GetGameObject()->ActiveSelf()) return;
        const Matrix4x4 cageWorld = world * LocalMatrix(*cage);
        if (std::fabs(Determinant3(cageWorld)) <= FLAT) return;  // shrunk away
        parts_.clear();
        PoseCage(parts_);
        AddParts(cageWorld);
    }

    void AddParts(const Matrix4x4& world) {
        for (const RigPart& p : parts_) {
            DrawItem item;
            item.mesh = ShapeMesh(p.shape);
            item.model = world * p.local;
            item.color = item.innerColor = p.color;
            item.worldBounds = TransformBounds(item.model, item.mesh->bounds);
            out_.items.push_back(std::move(item));
        }
    }

    DrawList& out_;
    std::vector<RigPart>& parts_;  // the list's scratch
};

}  // namespace

void CollectDrawList(const Scene& scene, DrawList& out) {
    out.Clear();
    Collector collector(out);
    for (const GameObject* root : scene.Roots()) collector.Walk(*root, Matrix4x4::Identity());
}

}  // namespace engine::gl
