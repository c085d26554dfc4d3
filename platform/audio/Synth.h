#pragma once
// Synth: clips made in code from tone recipes. A sound is a sum of tones; each
// tone is one oscillator gliding from one pitch to another under an envelope
// (linear attack, hold, exponential release to -60 dB), optionally through a
// one-pole low-pass (which may glide too) and high-pass. Square and saw are
// band-limited (polyBLEP); noise is white noise from the recipe's own seed, so a
// clip is the same on every run and costs no draw from any other generator.
//
// Rendering allocates the clip (once, when the sound set is made); nothing here
// runs while sounds play.

#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;         // seconds from the start of the sound
    float attack = 0.005f;      // seconds of linear rise
    float hold = 0.0f;          // seconds at full level
    float release = 0.1f;       // seconds of exponential fall to -60 dB
    float fromHz = 440.0f;      // pitch at the start; glides exponentially to toHz over the tone
    float toHz = 0.0f;          // 0: no glide (fromHz throughout); unused for noise
    float gain = 0.5f;          // peak amplitude
    float lowPassHz = 0.0f;     // one-pole low-pass cutoff at the start; 0: none
    float lowPassToHz = 0.0f;   // cutoff at the end (glides exponentially); 0: lowPassHz throughout
    float highPassHz = 0.0f;    // one-pole high-pass cutoff; 0: none
    float vibratoHz = 0.0f;     // pitch wobble rate; 0: none
    float vibratoCents = 0.0f;  // its depth

    // Seconds from the tone's start to its end.
    float Length() const { return attack + hold + release; }
};

class Synth {
public:
    // The clip of the tones summed, long enough for the last one to die away. With
    // loopSeconds > 0 the clip is exactly that long and whatever rings past its end
    // is added at its start, so the clip loops without a seam (music).
    static AudioClip Render(std::span<const Tone> tones, uint32_t noiseSeed, float loopSeconds = 0.0f);

    // The frequency in Hz of a note: MIDI numbering, 69 = A4 = 440 Hz.
    static float NoteHz(float midiNote);
};

}  // namespace engine
