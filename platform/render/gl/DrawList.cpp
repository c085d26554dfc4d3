/*
 * Flattens the scene graph into a list of draw items by a depth-first walk that hands each
 * object's world matrix down to its children. An object adds its own mesh first, then its rig's
 * parts, and both are skipped when the matrix is flat; particle systems are listed either way. Rig
 * models are posed one at a time into a scratch vector owned by the DrawList, so its capacity
 * carries over between frames.
 */
#include "platform/render/gl/DrawList.h"

#include <cmath>
#include <string_view>

#include "platform/mesh/MeshFilter.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlMath.h"
#include "platform/render/gl/ShapeMeshes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine::gl {

namespace {

constexpr float FLAT = 1e-9f;  // |determinant| below which a matrix squashes its object flat

// The direct child of `t` named `name`, or nullptr (no string is made: this runs every frame).
const Transform* ChildNamed(const Transform& t, std::string_view name) {
    // Grandchildren are not searched, and the first of several children with the same name wins.
    for (const Transform* child : t.Children())
        if (child->GetGameObject()->Name() == name) return child;
    return nullptr;
}

// Serves one CollectDrawList call and keeps references into the DrawList, which must outlive it.
// It only appends items; clearing is the caller's part.
class Collector {
public:
    explicit Collector(DrawList& out) : out_(out), parts_(out.partScratch) {}

    void Walk(const GameObject& go, const Matrix4x4& parentWorld) {
        // Returning here drops the whole subtree, so the object's own flag is enough and no parent
        // has to be asked.
        if (!go.ActiveSelf()) return;
        const Matrix4x4 world = parentWorld * LocalMatrix(*go.GetTransform());
        if (std::fabs(Determinant3(world)) > FLAT) {
            AddMesh(go, world);
            AddRig(go, world);
        }
        // Outside the flat test because particles live in world space and do not take on the
        // object's scale.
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
        const Vector3& offset = renderer->DrawOffset();
        // Added to the translation column after the world matrix is built, so the offset runs
        // along world axes, whatever the object's rotation or scale.
        item.model.At(0, 3) += offset.x;
        item.model.At(1, 3) += offset.y;
        item.model.At(2, 3) += offset.z;
        item.castShadows = renderer->CastShadows();
        item.cutFaceGlow = renderer->CutFaceGlow();
        item.worldBounds = TransformBounds(world, item.mesh->bounds);
        if (const Material* m = renderer->GetMaterial().get()) {
            item.color = m->color;
            item.innerColor = m->innerColor;
            if (m->texture.IsSet()) item.texture = &m->texture.path;
            item.pattern = m->pattern;
            item.patternScale = m->patternScale;
        } else {
            // Texture, pattern and glow scale keep the values set above or the DrawItem defaults;
            // only the two colours need a fallback.
            item.color = item.innerColor = NO_MATERIAL_COLOR;
        }
        out_.items.push_back(std::move(item));
    }

    void AddRig(const GameObject& go, const Matrix4x4& world) {
        const auto* animator = go.GetComponent<Animator>();
        if (!animator) return;
        const RigModel& model = animator->Rig().model;
        // Read once, so the model and its attachments are posed at the same moment.
        const RigPoseInput pose{animator->CurrentState(), animator->StateTime(), animator->NormalizedTime()};
        if (model.pose) AddModel(model.pose, pose, world);
        for (const RigAttachment& attachment : model.attachments) {
            const Transform* child = ChildNamed(*go.GetTransform(), attachment.child);
            if (!child || !child->GetGameObject()->ActiveSelf()) continue;
            // Worked out here because the walk reaches the child only later; the attachment's
            // parts therefore come before the child's own mesh.
            const Matrix4x4 childWorld = world * LocalMatrix(*child);
            if (std::fabs(Determinant3(childWorld)) <= FLAT) continue;  // shrunk away
            // Unlike model.pose, an attachment's pose is called without a null check, so a rig
            // must give one for each attachment.
            AddModel(attachment.pose, pose, childWorld);
        }
    }

    // Poses one model into the scratch list and adds its parts at `world`.
    void AddModel(RigPoseFunction poseFunction, const RigPoseInput& pose, const Matrix4x4& world) {
        // Pose functions append, so without this the previous model's parts would be drawn again
        // at this matrix.
        parts_.clear();
        poseFunction(pose, parts_);
        AddParts(world);
    }

    void AddParts(const Matrix4x4& world) {
        for (const RigPart& p : parts_) {
            DrawItem item;
            item.mesh = ShapeMesh(p.shape);
            item.model = world * p.local;
            item.color = item.innerColor = p.color;
            // Uses the part's full matrix, since its size and place within the model are in
            // p.local.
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
    scene.Roots(out.rootScratch);
    // Roots have no parent, so their local matrix is their world matrix.
    for (const GameObject* root : out.rootScratch) collector.Walk(*root, Matrix4x4::Identity());
}

}  // namespace engine::gl
