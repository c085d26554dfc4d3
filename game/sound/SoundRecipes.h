#pragma once
// SoundRecipes: how each sound of the game is made: tones for the synthesiser
// (platform/audio/Synth), rendered once into clips when the game has a sound output.

#include "game/sound/SoundId.h"
#include "platform/audio/AudioClip.h"

class SoundRecipes {
public:
    SoundRecipes() = delete;
    static constexpr float MUSIC_BEATS_PER_MINUTE = 96.0f;
    static constexpr int MUSIC_BARS = 4;  // of four beats; the loop's length
    // Seconds from the start of the win jingle to its last note (tests listen for it there).
    static constexpr float WIN_LAST_NOTE_SECONDS = 0.36f;

    // The clip of one sound (allocates; made once per sound set).
    static engine::AudioClip Make(SoundId id);
};
