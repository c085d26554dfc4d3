#pragma once
// Test helper: a pointer backend that applies a whole batch of actions in one frame,
// as PointerState allows (the shipped backends hand out one press or release per
// frame). For the code paths that handle a press and a release seen in the same frame.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/input/PointerBackend.h"

namespace testsupport {

class BatchedPointer final : public engine::PointerBackend {
public:
    struct Action {
        int frame;  // applied in the first frame whose index reaches it
        engine::PointerAction action;
        engine::Vector2 at;  // pixels, origin bottom-left
    };
    explicit BatchedPointer(std::vector<Action> actions) : actions_(std::move(actions)) {}

    void Poll(double, int frame, engine::PointerState& state) override {
        for (; next_ < actions_.size() && actions_[next_].frame <= frame; ++next_)
            state.Apply(actions_[next_].action, actions_[next_].at);
    }

private:
    std::vector<Action> actions_;  // in order
    size_t next_ = 0;
};

}  // namespace testsupport
