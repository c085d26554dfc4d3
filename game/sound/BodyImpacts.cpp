#include "game/sound/BodyImpacts.h"

#include <algorithm>

// A body watched before keeps what it knew (a piece already falling is heard landing).
void BodyImpacts::Watch(const std::vector<engine::Rigidbody*>& bodies) {
    std::array<Entry, CAPACITY> before = entries_;
    const size_t beforeCount = count_;
    count_ = 0;
    for (engine::Rigidbody* body : bodies) {
        if (count_ == CAPACITY) break;
        Entry e;
        e.body = body;
        e.lastVy = body->Velocity().y;
        const auto known = std::find_if(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(beforeCount),
                                        [&](const Entry& b) { return b.body.Get() == body; });
        if (known != before.begin() + static_cast<std::ptrdiff_t>(beforeCount)) e = *known;
        entries_[count_++] = e;
    }
}
