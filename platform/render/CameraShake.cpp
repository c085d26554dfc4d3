/*
 * Gives a camera a decaying, smoothly wandering picture offset. Shake stores strength, length and
 * a fresh seed and zeroes the clock; Update advances the clock and passes the resulting Offset to
 * the Camera on the same object. A clock that has reached the duration means idle, which is also
 * how OnDisable cancels a shake.
 */
#include "platform/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraShake);

namespace {

// A hash of an integer lattice point to -1..1.
float Lattice(uint32_t seed, int32_t i) {
    uint32_t h = seed ^ (static_cast<uint32_t>(i) * 0x9E3779B1u);
    h = (h ^ (h >> 15)) * 0x85EBCA77u;
    h = (h ^ (h >> 13)) * 0xC2B2AE3Du;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x7FFFFF) - 1.0f;
}

// Smooth value noise in -1..1 along t.
float Noise(uint32_t seed, float t) {
    const float f = std::floor(t);
    const int32_t i = static_cast<int32_t>(f);
    // The smoothstep weight has zero slope at whole t, so the curve shows no kink there.
    const float u = t - f, s = u * u * (3.0f - 2.0f * u);
    return Lattice(seed, i) + (Lattice(seed, i + 1) - Lattice(seed, i)) * s;
}

}  // namespace

void CameraShake::Shake(float amplitude, float duration) {
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) return;
    const float left = IsShaking() ? 1.0f - elapsed_ / duration_ : 0.0f;
    // Compares with the strength left now: amplitude 1 at half time counts as 0.25, so 0.3 takes
    // over and 0.2 is dropped.
    if (IsShaking() && amplitude_ * left * left >= amplitude) return;  // the one under way is stronger
    amplitude_ = amplitude;
    duration_ = duration;
    elapsed_ = 0.0f;
    seed_ = static_cast<uint32_t>(Random::Range(0, 0x7FFFFFFF));
}

Vector3 CameraShake::Offset() const {
    if (!IsShaking()) return Vector3::Zero();
    const float left = 1.0f - elapsed_ / duration_;
    const float a = amplitude_ * left * left, t = elapsed_ * frequency;
    return {a * Noise(seed_, t), a * Noise(seed_ ^ 0x5bd1e995u, t + 17.0f), 0.0f};
}

void CameraShake::Update() {
    if (IsShaking()) elapsed_ = std::min(duration_, elapsed_ + Time::DeltaTime());
    // Written when idle too, which returns the picture to zero.
    if (Camera* camera = GetComponent<Camera>()) camera->SetDrawOffset(Offset());
}

void CameraShake::OnDisable() {
    elapsed_ = duration_;
    if (Camera* camera = GetComponent<Camera>()) camera->SetDrawOffset(Vector3::Zero());
}

}  // namespace engine
