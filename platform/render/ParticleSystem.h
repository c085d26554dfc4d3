#pragma once
// ParticleSystem: a CPU-simulated particle effect (sparks, dust, stars) whose
// world-space particles a billboard renderer reads through Particles().
//
// Timeline. Play() starts a cycle of `duration` seconds: it emits `burstCount`
// particles at once, then every Update emits `emissionRate` particles per second
// of frame time (fractions carry over to later frames). A looping system starts
// a new cycle, with its burst, each time `duration` has passed (cycles that would
// add no particle, the pool being full or the burst empty, only move the cycle's
// clock: a frame never spins however short the cycle); a non-looping one stops
// emitting when its cycle ends. Stop() stops emitting; the particles already
// out fly on and fade until their lifetime ends. Clear() removes the live
// particles at once and leaves emission as it is.
//
// IsPlaying() is true from Play() until Stop(), or, for a non-looping system,
// until the Update in which its cycle has ended and its last particle has died
// (with no particle out, the Update that ends the cycle). Play() while playing
// does nothing; Play() after Stop() or after the end starts a fresh cycle and
// keeps the particles still out. IsAlive() tells whether anything is left to see.
//
// Each Update (frame step, creation order) first moves the live particles by the
// frame time (velocity gains gravity × gravityModifier, then position gains
// velocity × dt, semi-implicit Euler; age advances, a particle whose age reaches
// its lifetime dies), then emits. A new particle starts at a random point of the
// ball of `shapeRadius` around the transform's world position, moving away from
// that centre at `startSpeed` (a random direction when shapeRadius is 0), with
// age 0, `startSize` and `startColor`; its alpha falls linearly to 0 over its
// life. Positions are world space: moving the emitter does not drag live particles.
//
// EmitAlong() sprays a burst from a segment at once, whether or not the system plays:
// each particle starts at a random point of the segment, flies off in a random
// direction at 0.35..1 x startSpeed plus a shared push, lives 0.6..1 x startLifetime
// and is 0.6..1.4 x startSize (chips from a cut, dust from an impact).
//
// Random: each system draws from a sequence of its own, seeded when the component
// wakes with a draw from the run's generator (Random), or with `randomSeed` when
// that is set (not 0), or by SetRandomSeed. So a run repeats from its seed, and two
// systems with the same fields, the same seed and the same frames give the same
// particles.
//
// Memory: a pool of `maxParticles` is reserved when the component wakes (and
// again only if maxParticles grew at Play); emission beyond it is dropped, so no
// frame allocates. An object deactivated or a component disabled stops and
// clears its system; with playOnAwake it plays again each time it is enabled.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {

// One live particle.
struct Particle {
    Vector3 position;       // world units
    Vector3 velocity;       // units per second
    float age = 0.0f;       // seconds since emission
    float lifetime = 1.0f;  // seconds; dies when age reaches it
    float size = 1.0f;      // world units across the billboard
    Color color;            // startColor with alpha scaled by the life left
};

class ParticleSystem final : public Behaviour {
    ENGINE_COMPONENT(ParticleSystem)
public:
    static constexpr float GRAVITY = -9.81f;     // units / s² along y, as the physics world's
    static constexpr int32_t MAX_POOL = 100000;  // the most maxParticles a scene may ask for
    static constexpr float MIN_DURATION = 0.01f; // seconds: the shortest cycle a scene file may give

    void Play();
    void Stop();
    // A burst of up to `count` particles from the segment `from`..`to` (world), each also
    // moving with `push` (units / s). Beyond the pool it is dropped.
    void EmitAlong(const Vector3& from, const Vector3& to, int count, const Vector3& push);
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Emitting, or particles still out.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }
    // The live particles, in no particular order; valid until the next Update, Play or Clear.
    std::span<const Particle> Particles() const { return particles_; }
    // Restarts the random sequence.
    void SetRandomSeed(uint32_t seed);

    float duration = 1.0f;  // seconds of one cycle; > 0 (MIN_DURATION or more in a scene file)
    bool looping = false;
    float emissionRate = 10.0f;  // particles per second while emitting
    int32_t burstCount = 0;      // particles emitted at the start of each cycle
    float startLifetime = 1.0f;  // seconds; > 0
    float startSpeed = 1.0f;     // units per second, away from the emitter
    float startSize = 0.1f;      // world units
    Color startColor;
    float gravityModifier = 0.0f;  // 0: no gravity, 1: the world's
    float shapeRadius = 0.0f;      // units; particles start inside this ball
    bool playOnAwake = false;      // Play() whenever the component is enabled
    uint32_t randomSeed = 0;       // 0: seeded from the run's generator; else this fixed seed
    int32_t maxParticles = 100;    // pool capacity; >= 0

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReservePool();
    void StartCycle();
    void Simulate(float dt);
    void Emit(float dt);
    void EmitMany(float count);
    bool PoolFull() const;
    Particle NewParticle(const Vector3& origin);

    std::vector<Particle> particles_;  // capacity reserved up front; size <= maxParticles
    Rng rng_{1};                       // reseeded when the component wakes
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;        // seconds into the cycle
    float emitAccumulator_ = 0.0f;  // fractional particles owed to later frames
};

}  // namespace engine
