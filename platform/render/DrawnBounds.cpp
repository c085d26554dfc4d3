#include "platform/render/DrawnBounds.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/mesh/MeshFilter.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

// The unit shapes of rig parts (box of edge 1, sphere of diameter 1, cylinder 1 by 1) all
// fit the unit cube about the origin.
const Bounds UNIT_SHAPE{Vector3{}, Vector3{1.0f, 1.0f, 1.0f}};

// Fractions of a state's clip at which Reach poses a model.
constexpr float REACH_MOMENTS[] = {0.0f, 0.5f, 1.0f};

void Add(bool& any, Bounds& out, const Bounds& box) {
    if (any) {
        out.Encapsulate(box);
    } else {
        out = box;
        any = true;
    }
}

class Walker {
public:
    Walker(RigPoses poses, std::vector<RigPart>& scratch) : poses_(poses), parts_(scratch) {}

    void Walk(const GameObject& go, const Matrix4x4& world) {
        if (!go.ActiveSelf()) return;
        AddMesh(go, world);
        AddRig(go, world);
        for (const Transform* child : go.GetTransform()->Children())
            Walk(*child->GetGameObject(), world * LocalMatrix(*child));
    }

    bool any = false;
    Bounds box;

private:
    void AddMesh(const GameObject& go, const Matrix4x4& world) {
        const auto* renderer = go.GetComponent<MeshRenderer>();
        const auto* filter = go.GetComponent<MeshFilter>();
        if (!renderer || !renderer->IsEnabled() || !filter || !filter->GetMesh() || filter->GetMesh()->IsEmpty())
            return;
        Add(any, box, TransformBounds(world, filter->GetMesh()->bounds));
    }

    void AddRig(const GameObject& go, const Matrix4x4& world) {
        const auto* animator = go.GetComponent<Animator>();
        if (!animator) return;
        const AnimatorRigDef& rig = animator->Rig();
        const RigPoseInput now{animator->CurrentState(), animator->StateTime(), animator->NormalizedTime()};
        // The model and its attachments in the rig object's local space, at each counted pose.
        bool posed = false;
        Bounds local;
        auto pose = [&](const RigPoseInput& input) {
            if (rig.model.pose) PoseInto(rig.model.pose, input, Matrix4x4::Identity(), posed, local);
            for (const RigAttachment& attachment : rig.model.attachments) {
                const Transform* child = ChildNamed(*go.GetTransform(), attachment.child);
                if (!child || !child->GetGameObject()->ActiveSelf()) continue;
                PoseInto(attachment.pose, input, LocalMatrix(*child), posed, local);
            }
        };
        pose(now);
        if (poses_ == RigPoses::Reach) {
            for (AnimatorState s = 0; s < static_cast<AnimatorState>(rig.states.size()); ++s) {
                const float length = rig.states[static_cast<size_t>(s)].length;
                for (float n : REACH_MOMENTS) pose({s, n * length, n});
            }
        }
        if (!posed) return;
        if (poses_ == RigPoses::Reach) {
            // The posed box turned by quarter turns about y: x and z extents swap and change sign.
            const Vector3 lo = local.Min(), hi = local.Max();
            const float across = std::max({-lo.x, hi.x, -lo.z, hi.z});
            local = Bounds::FromMinMax({-across, lo.y, -across}, {across, hi.y, across});
        }
        Add(any, box, TransformBounds(world, local));
    }

    void PoseInto(RigPoseFunction poseFunction, const RigPoseInput& input, const Matrix4x4& at, bool& posed,
                  Bounds& local) {
        parts_.clear();
        poseFunction(input, parts_);
        for (const RigPart& p : parts_) Add(posed, local, TransformBounds(at * p.local, UNIT_SHAPE));
    }

    static const Transform* ChildNamed(const Transform& t, std::string_view name) {
        for (const Transform* child : t.Children())
            if (child->GetGameObject()->Name() == name) return child;
        return nullptr;
    }

    RigPoses poses_;
    std::vector<RigPart>& parts_;
};

}  // namespace

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

Matrix4x4 WorldMatrix(const Transform& t) {
    Matrix4x4 m = LocalMatrix(t);
    for (const Transform* p = t.Parent(); p; p = p->Parent()) m = LocalMatrix(*p) * m;
    return m;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) {
    const Vector3 c = m.MultiplyPoint3x4(box.center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        e[row] = std::fabs(m.At(row, 0)) * box.extents.x + std::fabs(m.At(row, 1)) * box.extents.y +
                 std::fabs(m.At(row, 2)) * box.extents.z;
    }
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

bool DrawnBounds(const GameObject& root, RigPoses poses, Bounds& out, std::vector<RigPart>& scratch) {
    Walker walker(poses, scratch);
    walker.Walk(root, WorldMatrix(*root.GetTransform()));
    if (walker.any) out = walker.box;
    return walker.any;
}

}  // namespace engine
