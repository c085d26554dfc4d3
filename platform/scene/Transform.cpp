/*
 * Computes world poses from local ones by going up the parent chain, and keeps both ends of the
 * parent link in step. World position and rotation are cached with the clock value they were
 * computed at; a reader finds out about changes by checking its own stamp and those of its
 * ancestors, so nothing is pushed down to children. The world setters convert into the parent's
 * space and go through the local setters.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    // A zero scale axis cannot be undone; it gives 0 instead of infinity or NaN.
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then position: with scale 2, no rotation and position x 1, local x 3
    // gives 7.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the steps of TransformPoint in reverse, outermost parent first: 7 goes back to (7 -
    // 1) / 2 = 3.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

bool Transform::StillValid(uint64_t keptAt) const {
    if (keptAt == 0) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        // Strictly later counts as stale: a value kept at 8 survives a change stamped 8 but not
        // one stamped 9.
        if (t->changedAt_ > keptAt) return false;
    }
    return true;
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    if (!StillValid(positionAt_)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionAt_ = clock_;
    }
    return worldPosition_;
}

Quaternion Transform::Rotation() const {
    if (!parent_) return localRotation_;
    if (!StillValid(rotationAt_)) {
        worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
        rotationAt_ = clock_;
    }
    return worldRotation_;
}

Vector3 Transform::LossyScale() const {
    // Multiplies per axis and ignores rotations, so it is an approximation when a rotated child
    // sits under uneven scale.
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent from below this transform would close a loop that the walks up the chain never
    // leave, so the call does nothing.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    GameObject* go = GetGameObject();
    // The old activity and world pose must be read before parent_ changes; afterwards they would
    // come out relative to the new parent.
    const bool wasActive = go->ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    Changed();
    if (parent_) parent_->children_.push_back(this);
    go->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        SetLocalScale(parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale);
    }
    if (go->GetScene() && wasActive != go->ActiveInHierarchy()) go->GetScene()->OnActiveChanged(go);
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_) {
        if (c->GetGameObject()->Name() == name) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::FindPath(std::string_view path) const {
    const Transform* t = this;
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        t = t->Find(std::string(path.substr(0, slash)));
        // For "A/B" the first pass looks up A and leaves B; without a slash the rest is empty and
        // the loop ends. An empty path returns this transform, a missing name null.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::Fields(FieldVisitor& v) {
    v("position", localPosition_);
    v("rotation", localRotation_);
    v("scale", localScale_);
    Changed();  // the visitor may have written them
}

}  // namespace engine
