#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent.
// Every GameObject has exactly one, created with it. World values are derived
// from the parent chain, and kept until something on that chain changes.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { Assign(localPosition_, p); }
    void SetLocalRotation(const Quaternion& r) { Assign(localRotation_, r.Normalized()); }
    void SetLocalScale(const Vector3& s) { Assign(localScale_, s); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Product of the scales down the chain (exact without rotated non-uniform scale).
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Rotation().Inverse() * world; }

    Transform* Parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    // Direct child by name, or nullptr.
    Transform* Find(const std::string& name) const;
    // Descendant by a path of child names "a/b/c" (first sibling of each name), or nullptr;
    // an empty path names this transform.
    Transform* FindPath(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    void Fields(FieldVisitor& v) override;

private:
    // Sets a local value; a value that differs in any bit counts as a change.
    template <class T>
    void Assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Changed();
    }
    // Notes that this transform's local pose or parent changed, for the world values below it.
    void Changed() { changedAt_ = ++clock_; }
    // True when a world value kept at `keptAt` is still what the chain gives.
    bool StillValid(uint64_t keptAt) const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;       // not owned
    std::vector<Transform*> children_;  // not owned; in sibling order

    // Changes of every transform are ordered by one clock (one thread, as the whole scene).
    static inline uint64_t clock_ = 1;
    uint64_t changedAt_ = 0;  // clock at this transform's last change
    // World values as last computed, and the clock then (0: never).
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable uint64_t positionAt_ = 0;
    mutable uint64_t rotationAt_ = 0;
};

}  // namespace engine
