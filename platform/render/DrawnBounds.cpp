/*
 * Computes the world box of what an object tree shows, without drawing anything. DrawnBounds
 * builds the root's world matrix from its ancestors, then a Walker goes down through the active
 * children, multiplying in each local matrix and merging mesh and rig boxes into one running box.
 * Rigs are first posed and measured in their object's own space, and only the finished box is
 * taken to world space. The caller's scratch vector holds the parts of one pose at a time.
 */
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

// Fractions of a state's clip at which Reach poses a model: eighths, so that a cycle's
// extremes (a stride's, a swing's) are met near enough.
constexpr float REACH_MOMENTS[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};

// The first box replaces `out` instead of merging with it, so whatever `out` held before cannot
// widen the result.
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
    Walker(RigPoses poses, std::span<const std::string_view> states, std::vector<RigPart>& scratch)
        : poses_(poses), states_(states), parts_(scratch) {}

    // `world` must already include the local matrix of `go`. An inactive object ends the walk
    // here, so its children go uncounted even when they are active themselves.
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
        // The pose now counts whatever `states_` names, since that filter applies only to the
        // sampled states below.
        const RigPoseInput now{animator->CurrentState(), animator->StateTime(), animator->NormalizedTime()};
        // The model and its attachments in the rig object's local space, at each counted pose.
        bool posed = false;
        Bounds local;
        float reach = 0.0f;  // farthest any part's corner lies from the up axis
        auto pose = [&](const RigPoseInput& input) {
            if (rig.model.pose) PoseInto(rig.model.pose, input, Matrix4x4::Identity(), posed, local, reach);
            // Attachments are posed even when the rig has no model pose of its own. The child's
            // local matrix brings their parts into the rig object's space, so reach is measured
            // from the rig's up axis, not the child's.
            for (const RigAttachment& attachment : rig.model.attachments) {
                const Transform* child = ChildNamed(*go.GetTransform(), attachment.child);
                if (!child || !child->GetGameObject()->ActiveSelf()) continue;
                PoseInto(attachment.pose, input, LocalMatrix(*child), posed, local, reach);
            }
        };
        pose(now);
        if (poses_ == RigPoses::Reach) {
            for (AnimatorState s = 0; s < static_cast<AnimatorState>(rig.states.size()); ++s) {
                const AnimatorStateInfo& info = rig.states[static_cast<size_t>(s)];
                // Compares the text of the names. A name the rig lacks matches nothing, so if none
                // fits, only the pose now is counted.
                if (!states_.empty() && std::find(states_.begin(), states_.end(), info.name) == states_.end()) continue;
                const float length = info.length;
                // The state time is in seconds: a clip of 0.8 seconds is posed at n = 0.25 with
                // time 0.2.
                for (float n : REACH_MOMENTS) pose({s, n * length, n});
            }
        }
        if (!posed) return;
        // Turning about y keeps heights but can bring a corner to any side: one at x = 3, z = 4
        // sweeps a circle of radius 5, so x and z run from -5 to 5. This has to happen before the
        // world transform, while up is still local y.
        if (poses_ == RigPoses::Reach) {
            // Any heading about y: out to the circle through the farthest corner of any part.
            local = Bounds::FromMinMax({-reach, local.Min().y, -reach}, {reach, local.Max().y, reach});
        }
        Add(any, box, TransformBounds(world, local));
    }

    void PoseInto(RigPoseFunction poseFunction, const RigPoseInput& input, const Matrix4x4& at, bool& posed,
                  Bounds& local, float& reach) {
        parts_.clear();
        poseFunction(input, parts_);
        for (const RigPart& p : parts_) {
            const Matrix4x4 m = at * p.local;
            Add(posed, local, TransformBounds(m, UNIT_SHAPE));
            // The bits of i pick the signs: i = 5 gives (0.5, -0.5, 0.5). Measuring each part's
            // corners keeps reach tighter than the corners of the merged box would.
            for (int i = 0; i < 8; ++i) {  // the unit cube's corners hold the shape, whichever it is
                const Vector3 c =
                    m.MultiplyPoint3x4({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
                reach = std::max(reach, std::sqrt(c.x * c.x + c.z * c.z));
            }
        }
    }

    static const Transform* ChildNamed(const Transform& t, std::string_view name) {
        // Searches direct children only, and the first of that name wins.
        for (const Transform* child : t.Children())
            if (child->GetGameObject()->Name() == name) return child;
        return nullptr;
    }

    RigPoses poses_;
    std::span<const std::string_view> states_;
    std::vector<RigPart>& parts_;
};

}  // namespace

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

Matrix4x4 WorldMatrix(const Transform& t) {
    Matrix4x4 m = LocalMatrix(t);
    // Each parent multiplies from the left, so it applies after everything below it.
    for (const Transform* p = t.Parent(); p; p = p->Parent()) m = LocalMatrix(*p) * m;
    return m;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) {
    const Vector3 c = m.MultiplyPoint3x4(box.center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values keep the contributions of the three local axes from cancelling under
        // rotation or mirroring. Extents (1, 1, 1) turned 45 degrees about z give 0.707 + 0.707 =
        // 1.414 in x and y, and 1 in z.
        e[row] = std::fabs(m.At(row, 0)) * box.extents.x + std::fabs(m.At(row, 1)) * box.extents.y +
                 std::fabs(m.At(row, 2)) * box.extents.z;
    }
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

bool DrawnBounds(const GameObject& root, RigPoses poses, Bounds& out, std::vector<RigPart>& scratch,
                 std::span<const std::string_view> states) {
    Walker walker(poses, states, scratch);
    walker.Walk(root, WorldMatrix(*root.GetTransform()));
    if (walker.any) out = walker.box;
    return walker.any;
}

}  // namespace engine
