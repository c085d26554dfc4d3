#pragma once
// RigPartBuilder: lays out a model's parts under a stack of joints, for pose
// functions (RigModel.h). Each joint is a pivot point and a rotation in its
// parent joint's frame; a part is a unit shape placed in the current joint's
// frame. The stack is a fixed array: building a pose allocates nothing beyond
// the growth of the output list.

#include <array>
#include <vector>

#include "platform/render/RigModel.h"

namespace engine {

class RigPartBuilder {
public:
    static constexpr int MAX_DEPTH = 15;  // joints open at once

    // Parts go to the end of `out`, which must outlive the builder.
    explicit RigPartBuilder(std::vector<RigPart>& out);
    // Enters a joint at `pivot` turned by Euler angles in degrees (z, then x, then y).
    void Push(const Vector3& pivot, const Vector3& euler = {});
    // Leaves the innermost joint.
    void Pop();
    // A shape centred at `centre` in the current joint's frame, `size` across, turned by `euler`.
    void Part(PartShape shape, const Vector3& centre, const Vector3& size, const Color& color,
              const Vector3& euler = {});

private:
    std::vector<RigPart>& out_;
    std::array<Matrix4x4, MAX_DEPTH + 1> stack_;  // [0] the model's frame, [1, depth_] the open joints
    int depth_ = 0;
};

}  // namespace engine
