/*
 * Holds RGBA constants with channels from 0 to 1 for the model builders, which pass them to
 * RigPartBuilder::Part as a part's colour. They are inline constexpr, so the files that include
 * the header share one definition of each. PrincessRig.cpp reads them through a short namespace
 * alias.
 */
#pragma once
// The colours the game's character models are painted in (the hero's shirt is
// what a person recognises him by; tests look for it).

#include "platform/core/Vector3.h"

namespace RigColors {
inline constexpr engine::Color HERO_SHIRT{0.20f, 0.45f, 0.90f, 1.0f};
inline constexpr engine::Color HERO_TROUSERS{0.20f, 0.23f, 0.30f, 1.0f};
inline constexpr engine::Color HERO_CAPE{0.80f, 0.16f, 0.20f, 1.0f};
inline constexpr engine::Color SKIN{0.97f, 0.80f, 0.65f, 1.0f};
inline constexpr engine::Color HERO_HAIR{0.45f, 0.25f, 0.10f, 1.0f};
inline constexpr engine::Color SHOES{0.30f, 0.18f, 0.10f, 1.0f};
inline constexpr engine::Color EYES{0.10f, 0.10f, 0.15f, 1.0f};
inline constexpr engine::Color BELT{0.55f, 0.35f, 0.12f, 1.0f};
inline constexpr engine::Color BLADE{0.85f, 0.88f, 0.92f, 1.0f};
inline constexpr engine::Color GOLD{0.90f, 0.72f, 0.20f, 1.0f};
inline constexpr engine::Color ENEMY_SKIN{0.36f, 0.54f, 0.23f, 1.0f};
inline constexpr engine::Color ENEMY_TUNIC{0.42f, 0.29f, 0.17f, 1.0f};
inline constexpr engine::Color ENEMY_EYES{1.00f, 0.23f, 0.17f, 1.0f};
inline constexpr engine::Color HORN{0.90f, 0.86f, 0.75f, 1.0f};
inline constexpr engine::Color CLUB{0.48f, 0.32f, 0.19f, 1.0f};
inline constexpr engine::Color DRESS{0.91f, 0.35f, 0.61f, 1.0f};
inline constexpr engine::Color PRINCESS_HAIR{0.95f, 0.79f, 0.30f, 1.0f};
// Bars, lid, floor ring, knob and rod share this value, so changing it recolours the whole cage
// and leaves the princess's GOLD hem and crown alone.
inline constexpr engine::Color CAGE{0.83f, 0.65f, 0.17f, 1.0f};
}  // namespace RigColors
