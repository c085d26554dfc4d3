#pragma once
// BodyImpacts: notices the moments when a falling body is stopped hard (a cut piece
// or a box hitting the ground or another piece), from the bodies' velocities frame
// by frame, for the landing sounds. Holds up to CAPACITY bodies in a fixed table:
// watching allocates nothing.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

class BodyImpacts {
public:
    static constexpr size_t CAPACITY = 64;         // bodies watched at once; more are left out
    static constexpr float MIN_SPEED = 1.2f;       // units per second of fall that make a sound when stopped
    static constexpr float STOPPED_SHARE = 0.5f;   // share of that speed lost within one frame that counts
    static constexpr float QUIET_SECONDS = 0.12f;  // after an impact, the same body stays silent this long

    // Watches these bodies from now on (replacing the ones before).
    void Watch(const std::vector<engine::Rigidbody*>& bodies);
    void Clear() { count_ = 0; }

    // Compares each body's velocity with the last frame's; for each impact calls
    // report(position, speed) with the body's position and the downward speed it had.
    template <class F>
    void Update(float now, F&& report) {
        for (size_t i = 0; i < count_; ++i) {
            Entry& e = entries_[i];
            engine::Rigidbody* body = e.body.Get();
            if (!body || body->IsKinematic()) continue;
            const float vy = body->Velocity().y;
            const float falling = -e.lastVy;
            if (falling >= MIN_SPEED && vy - e.lastVy >= falling * STOPPED_SHARE && now >= e.quietUntil) {
                report(body->GetTransform()->Position(), falling);
                e.quietUntil = now + QUIET_SECONDS;
            }
            e.lastVy = vy;
        }
    }

private:
    struct Entry {
        engine::Ref<engine::Rigidbody> body;
        float lastVy = 0.0f;  // vertical velocity at the last Update, units per second
        float quietUntil = 0.0f;
    };
    std::array<Entry, CAPACITY> entries_{};
    size_t count_ = 0;
};
