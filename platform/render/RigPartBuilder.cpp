/*
 * Turns nested joints into part matrices in model space. The top of the stack holds the product of
 * all open joints: Push multiplies a new one on, Part reads it, and Pop steps back, so pushes and
 * pops must pair up.
 */
#include "platform/render/RigPartBuilder.h"

#include <cassert>

namespace engine {

RigPartBuilder::RigPartBuilder(std::vector<RigPart>& out) : out_(out) { stack_[0] = Matrix4x4::Identity(); }

void RigPartBuilder::Push(const Vector3& pivot, const Vector3& euler) {
    assert(depth_ < MAX_DEPTH && "rig joints nested too deep");
    if (depth_ == MAX_DEPTH) return;
    const Matrix4x4& parent = stack_[static_cast<size_t>(depth_)];
    // Joints carry unit scale, so a part's size never stretches the joints or parts nested after
    // it.
    stack_[static_cast<size_t>(++depth_)] = parent * Matrix4x4::TRS(pivot, Quaternion::Euler(euler), Vector3::One());
}

void RigPartBuilder::Pop() {
    assert(depth_ > 0 && "rig joint popped without a push");
    if (depth_ > 0) --depth_;
}

void RigPartBuilder::Part(PartShape shape, const Vector3& centre, const Vector3& size, const Color& color,
                          const Vector3& euler) {
    out_.push_back(
        {shape, stack_[static_cast<size_t>(depth_)] * Matrix4x4::TRS(centre, Quaternion::Euler(euler), size), color});
}

}  // namespace engine
