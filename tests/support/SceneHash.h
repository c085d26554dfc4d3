#pragma once
// Test and benchmark helper: one FNV-1a hash of a scene's state in a frame, for comparing two
// plays frame by frame (the same seed twice; a build before and after an optimisation).
// Header-only, so the benchmarks use it without linking the test support library.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace engine::testing {

constexpr uint64_t SCENE_HASH_START = 14695981039346656037ull;  // FNV-1a offset basis

// What the hash takes in beyond poses, particles and animator parameters.
struct SceneHashDef {
    bool activeInHierarchy = false;  // each object's activeInHierarchy as well
};

// FNV-1a over the bytes of a few numbers.
template <class T>
void MixNumbers(uint64_t& hash, std::initializer_list<T> values) {
    for (T v : values) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
}

// The world pose of the object and everything below it, with their particles and animator
// parameters (the hero's finish pose among them), depth first.
inline void MixTree(uint64_t& hash, const Transform& t, const SceneHashDef& def = {}) {
    const Vector3 p = t.Position();
    const Quaternion r = t.Rotation();
    MixNumbers(hash, {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    const GameObject& go = *t.GetGameObject();
    if (def.activeInHierarchy) MixNumbers(hash, {go.ActiveInHierarchy() ? 1 : 0});
    if (const auto* fx = go.GetComponent<ParticleSystem>()) {
        for (const Particle& particle : fx->Particles()) {
            MixNumbers(hash, {particle.position.x, particle.position.y, particle.position.z});
        }
    }
    if (const auto* animator = go.GetComponent<Animator>()) {
        for (const AnimatorParameter& parameter : animator->SetParameters()) {
            MixNumbers(hash, {parameter.id, parameter.value});
        }
    }
    for (const Transform* child : t.Children()) MixTree(hash, *child, def);
}

// The hash of every root of `scene` and what is below it.
inline uint64_t SceneHash(const Scene& scene, const SceneHashDef& def = {}) {
    uint64_t hash = SCENE_HASH_START;
    for (const GameObject* root : scene.Roots()) MixTree(hash, *root->GetTransform(), def);
    return hash;
}

}  // namespace engine::testing
