#pragma once
// RigPose: the hero, the enemy and the princess built from unit shapes and posed
// from their Animator's state, and the princess's cage of bars.
//
// The models stand on their object's origin (feet at y = 0) and face +z of the
// object (the hero's forward). Every state of a rig gets its own pose, moving with
// the state's clock: the hero's walk cycle, low jump, fall, close fall, stuck, the
// two finish variants and the sword attack; the enemy's idle sway and topple; the
// princess's sad idle and jump for joy. The pose reads only the state, its time
// in seconds and its normalised time (Animator.h), so the same inputs give the
// same parts. No GL here: a renderer draws each part's shape with its matrix.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/AnimatorRig.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/gl/ShapeMeshes.h"

namespace engine::gl {

// One shape of a model: its unit shape, where the unit shape goes in the
// object's local space (scale included), and its colour.
struct RigPart {
    PartShape shape = PartShape::Box;
    Matrix4x4 local;
    Color color;
};

// The colours the models are painted in (the hero's shirt is what a person
// recognises him by; tests look for it).
namespace RigColors {
inline constexpr Color HERO_SHIRT{0.20f, 0.45f, 0.90f, 1.0f};
inline constexpr Color HERO_TROUSERS{0.20f, 0.23f, 0.30f, 1.0f};
inline constexpr Color HERO_CAPE{0.80f, 0.16f, 0.20f, 1.0f};
inline constexpr Color SKIN{0.97f, 0.80f, 0.65f, 1.0f};
inline constexpr Color HERO_HAIR{0.45f, 0.25f, 0.10f, 1.0f};
inline constexpr Color SHOES{0.30f, 0.18f, 0.10f, 1.0f};
inline constexpr Color EYES{0.10f, 0.10f, 0.15f, 1.0f};
inline constexpr Color BELT{0.55f, 0.35f, 0.12f, 1.0f};
inline constexpr Color BLADE{0.85f, 0.88f, 0.92f, 1.0f};
inline constexpr Color GOLD{0.90f, 0.72f, 0.20f, 1.0f};
inline constexpr Color ENEMY_SKIN{0.36f, 0.54f, 0.23f, 1.0f};
inline constexpr Color ENEMY_TUNIC{0.42f, 0.29f, 0.17f, 1.0f};
inline constexpr Color ENEMY_EYES{1.00f, 0.23f, 0.17f, 1.0f};
inline constexpr Color HORN{0.90f, 0.86f, 0.75f, 1.0f};
inline constexpr Color CLUB{0.48f, 0.32f, 0.19f, 1.0f};
inline constexpr Color DRESS{0.91f, 0.35f, 0.61f, 1.0f};
inline constexpr Color PRINCESS_HAIR{0.95f, 0.79f, 0.30f, 1.0f};
inline constexpr Color CAGE{0.83f, 0.65f, 0.17f, 1.0f};
}  // namespace RigColors

// Appends the parts of `rig` in `state` after `stateTime` seconds in it (`normalizedTime`
// as Animator::NormalizedTime()). Rig None and states a rig does not have give its idle pose.
void PoseRig(AnimatorRig rig, AnimatorState state, float stateTime, float normalizedTime, std::vector<RigPart>& out);

// Appends the bars of a cage in the cage object's local space: a ring of upright
// bars around its origin (radius 0.55, from y = -1 to 1) with a lid and a floor ring.
void PoseCage(std::vector<RigPart>& out);

}  // namespace engine::gl
