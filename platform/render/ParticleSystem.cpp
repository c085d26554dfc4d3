/*
 * Steps a pool of particles once per Update: the live ones are aged and moved first, then the
 * cycle clock decides how many to add, so a new particle shows its starting state for one frame.
 * Rate emission and bursts share EmitMany, which cuts them to the room left in the reserved
 * vector; EmitAlong makes the same cut itself and needs no running cycle. playing_ outlasts
 * emitting_ when a non-looping cycle ends, until the last particle dies. Particles draw from rng_
 * alone, so the number and order of draws decide what a seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration, AtLeast(MIN_DURATION));
    v("looping", looping);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("startLifetime", startLifetime, Positive());
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("shapeRadius", shapeRadius);
    v("playOnAwake", playOnAwake);
    v("randomSeed", randomSeed);
    v("maxParticles", maxParticles, InRange(0, MAX_POOL));
}

void ParticleSystem::Awake() {
    if (randomSeed != 0) {
        SetRandomSeed(randomSeed);
    } else {
        // The drawn seed is not stored: randomSeed stays 0 and still means "not fixed".
        rng_.Seed(Random::Next());
    }
    ReservePool();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    randomSeed = seed;
    rng_.Seed(seed);
}

void ParticleSystem::ReservePool() {
    assert(maxParticles >= 0 && "maxParticles must not be negative");
    // reserve() never shrinks, so a lowered maxParticles leaves the capacity larger. That is why
    // the emitting methods take the smaller of the two.
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Play() {
    if (playing_) return;
    assert(duration > 0.0f && startLifetime > 0.0f && "a particle cycle and life last some time");
    // Must precede StartCycle: the opening burst is cut to the capacity reserved by then.
    ReservePool();
    playing_ = true;
    emitting_ = true;
    emitAccumulator_ = 0.0f;
    StartCycle();
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::StartCycle() {
    cycleTime_ = 0.0f;
    EmitMany(static_cast<float>(burstCount));
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    Simulate(dt);
    if (emitting_) {
        const float before = cycleTime_;
        cycleTime_ += dt;
        if (!looping && cycleTime_ >= duration) {
            // Only the part of the frame inside the cycle emits: with duration 1, before 0.75 and
            // dt 0.5, that is 0.25 s.
            Emit(duration - before);
            cycleTime_ = duration;
            emitting_ = false;
        } else {
            Emit(dt);
            // One frame may span several cycles: duration 0.5 and cycleTime_ 1.25 give two bursts
            // and leave 0.25. Each pass adds at least one particle, so a full pool ends the loop
            // at the latest.
            while (looping && cycleTime_ >= duration) {
                if (burstCount <= 0 || PoolFull()) {
                    // The cycles still due would emit nothing: what is left of the last one, at once
                    // (a cycle far shorter than the frame would otherwise be counted off one by one,
                    // or for ever where the subtraction rounds back to the same time).
                    cycleTime_ = std::fmod(cycleTime_, duration);
                    break;
                }
                // Saved first, because StartCycle sets cycleTime_ to 0.
                const float over = cycleTime_ - duration;
                StartCycle();
                cycleTime_ = over;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
    const float fall = GRAVITY * gravityModifier * dt;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();  // order is free: fill the hole from the end
            particles_.pop_back();
            // i stays put, so the particle moved into this slot still gets its own step this
            // frame. If p was the last one, it is assigned to itself and popped.
            continue;
        }
        p.velocity.y += fall;
        p.position += p.velocity * dt;
        // Reads the current startColor.a, so changing that alpha also affects live particles;
        // their red, green and blue stay as emitted.
        p.color.a = startColor.a * (1.0f - p.age / p.lifetime);
        ++i;
    }
}

void ParticleSystem::Emit(float dt) {
    emitAccumulator_ += emissionRate * dt;
    const float whole = std::floor(emitAccumulator_);
    // At rate 10 and dt 0.25 the sum is 2.5: two go out and 0.5 waits, so the next such frame
    // emits three. Particles the pool has no room for are not owed later.
    emitAccumulator_ -= whole;
    EmitMany(whole);
}

bool ParticleSystem::PoolFull() const {
    return particles_.size() >= std::min(particles_.capacity(), static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::EmitMany(float count) {
    // Emission beyond the pool is dropped; count is a float so that huge rates cannot overflow.
    const size_t capacity = std::min(particles_.capacity(), static_cast<size_t>(std::max(maxParticles, 0)));
    // The inner min keeps the unsigned subtraction from wrapping when maxParticles was lowered
    // below the live count.
    const size_t room = capacity - std::min(capacity, particles_.size());
    const size_t n = count >= static_cast<float>(room) ? room : static_cast<size_t>(std::max(count, 0.0f));
    if (n == 0) return;
    Transform* t = GetTransform();
    const Vector3 origin = t ? t->Position() : Vector3::Zero();
    // n fits in the reserved capacity, so push_back does not reallocate.
    for (size_t i = 0; i < n; ++i) particles_.push_back(NewParticle(origin));
}

void ParticleSystem::EmitAlong(const Vector3& from, const Vector3& to, int count, const Vector3& push) {
    const size_t capacity = std::min(particles_.capacity(), static_cast<size_t>(std::max(maxParticles, 0)));
    const size_t room = capacity - std::min(capacity, particles_.size());
    const size_t n = std::min(room, static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) {
        // Seven draws per particle: the place on the segment, three in NewParticle, then speed,
        // lifetime and size. Reordering them changes what a seed gives.
        Particle p = NewParticle(Vector3::Lerp(from, to, rng_.Value()));
        p.velocity = p.velocity * (0.35f + 0.65f * rng_.Value()) + push;
        p.lifetime *= 0.6f + 0.4f * rng_.Value();
        p.size *= 0.6f + 0.8f * rng_.Value();
        particles_.push_back(p);
    }
}

Particle ParticleSystem::NewParticle(const Vector3& origin) {
    // Three draws per particle, always in this order, so a seed replays exactly.
    const float z = 2.0f * rng_.Value() - 1.0f;
    const float phi = 2.0f * Mathf::PI * rng_.Value();
    const float reach = shapeRadius * std::cbrt(rng_.Value());  // uniform over the ball's volume
    // Radius of the unit sphere's circle at height z: z = 0.6 gives 0.8. An even z with an even
    // angle spreads directions evenly over the sphere; the max keeps rounding from putting a
    // negative under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3 dir{r * std::cos(phi), r * std::sin(phi), z};
    Particle p;
    p.position = origin + dir * reach;
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    return p;
}

}  // namespace engine
