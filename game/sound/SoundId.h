#pragma once
// SoundId: every sound of the game, each synthesised from its recipe (SoundRecipes).

#include <cstddef>

enum class SoundId {
    Cut,       // a swipe that split something
    Landing,   // a piece or a box hitting the ground; played louder for a harder hit
    StepLeft,  // the hero's footsteps, alternating
    StepRight,
    HeroLanding,  // the hero back on the ground after a hop
    Hop,          // the hero's hop over a gap or jump up a step
    DoorOpen,
    DoorClose,
    EnemyHit,       // the hero's blow that defeats the enemy
    PrincessFreed,  // the cage flying off
    Win,            // the level's completion jingle
    Fail,           // the level's failure jingle
    Click,          // buttons and toggles
    Music,          // the quiet loop under the game
};

inline constexpr size_t SOUND_COUNT = static_cast<size_t>(SoundId::Music) + 1;
