#include "game/sound/SoundRecipes.h"

#include <vector>

#include "platform/audio/Synth.h"

using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

// MIDI note numbers.
constexpr float C3 = 48, F3 = 53, G3 = 55, A3 = 57, B3 = 59;
constexpr float C4 = 60, D4 = 62, E4 = 64, F4 = 65, FS4 = 66, G4 = 67;
constexpr float C5 = 72, E5 = 76, G5 = 79, C6 = 84, E6 = 88, G6 = 91, C7 = 96, E7 = 100;

float Hz(float note) { return Synth::NoteHz(note); }

// A tone of one pitch: wave, note, start, attack, hold, release, gain.
Tone Note(Waveform wave, float note, float start, float attack, float hold, float release, float gain) {
    Tone t;
    t.wave = wave;
    t.fromHz = Hz(note);
    t.start = start;
    t.attack = attack;
    t.hold = hold;
    t.release = release;
    t.gain = gain;
    return t;
}

// A pitch glide from one frequency to another.
Tone Sweep(Waveform wave, float fromHz, float toHz, float release, float gain) {
    Tone t;
    t.wave = wave;
    t.fromHz = fromHz;
    t.toHz = toHz;
    t.attack = 0.002f;
    t.release = release;
    t.gain = gain;
    return t;
}

// Filtered noise: a low-pass that may glide, and a high-pass (0: none).
Tone Hiss(float lowFromHz, float lowToHz, float highHz, float attack, float hold, float release, float gain) {
    Tone t;
    t.wave = Waveform::Noise;
    t.lowPassHz = lowFromHz;
    t.lowPassToHz = lowToHz;
    t.highPassHz = highHz;
    t.attack = attack;
    t.hold = hold;
    t.release = release;
    t.gain = gain;
    return t;
}

Tone LowPassed(Tone t, float hz, float toHz = 0.0f) {
    t.lowPassHz = hz;
    t.lowPassToHz = toHz;
    return t;
}

Tone At(Tone t, float start) {
    t.start = start;
    return t;
}

// A swish of bright noise, a metallic ring and the knock of the wood giving way.
std::vector<Tone> Cut() {
    return {Hiss(11000, 2500, 1200, 0.01f, 0.03f, 0.12f, 0.6f), Sweep(Waveform::Sine, 2637, 2637, 0.25f, 0.16f),
            Sweep(Waveform::Sine, 3951, 3951, 0.18f, 0.08f), Sweep(Waveform::Triangle, 600, 220, 0.07f, 0.35f)};
}

// A heavy thud: a falling low sine, a burst of dull noise and a wooden knock. The
// knock and the noise carry it in the 200 Hz - 2 kHz a phone's speaker plays; the
// sine is the weight that larger speakers add.
std::vector<Tone> Landing() {
    return {Sweep(Waveform::Sine, 180, 70, 0.22f, 0.35f), Hiss(1600, 400, 0, 0.001f, 0.0f, 0.09f, 0.35f),
            Sweep(Waveform::Triangle, 420, 160, 0.07f, 0.35f)};
}

std::vector<Tone> Step(float lowHz, float bodyHz) {
    return {Hiss(lowHz, lowHz * 0.25f, 0, 0.002f, 0.0f, 0.05f, 0.35f),
            Sweep(Waveform::Sine, bodyHz, bodyHz * 0.6f, 0.05f, 0.3f)};
}

std::vector<Tone> HeroLanding() {
    return {Sweep(Waveform::Sine, 160, 80, 0.12f, 0.35f), Hiss(1800, 500, 0, 0.001f, 0.0f, 0.06f, 0.3f),
            Sweep(Waveform::Triangle, 360, 200, 0.05f, 0.2f)};
}

// A springy rise.
std::vector<Tone> Hop() {
    Tone body = Sweep(Waveform::Sine, 300, 700, 0.12f, 0.3f);
    body.attack = 0.005f;
    body.hold = 0.03f;
    return {body, LowPassed(Sweep(Waveform::Square, 300, 700, 0.08f, 0.06f), 1800)};
}

// A latch, then the creak of the hinge.
std::vector<Tone> DoorOpen() {
    Tone creak = LowPassed(Sweep(Waveform::Saw, 95, 130, 0.15f, 0.18f), 900);
    creak.attack = 0.04f;
    creak.hold = 0.25f;
    creak.vibratoHz = 7.0f;
    creak.vibratoCents = 40.0f;
    return {Sweep(Waveform::Triangle, 1500, 800, 0.02f, 0.15f), At(creak, 0.03f),
            At(Hiss(400, 400, 0, 0.05f, 0.2f, 0.1f, 0.05f), 0.03f)};
}

std::vector<Tone> DoorClose() {
    return {Sweep(Waveform::Sine, 150, 80, 0.22f, 0.3f), Hiss(1400, 300, 0, 0.001f, 0.0f, 0.07f, 0.4f),
            Sweep(Waveform::Triangle, 380, 180, 0.06f, 0.35f)};
}

// The blow, a growl falling away, and a soft puff as the enemy vanishes.
std::vector<Tone> EnemyHit() {
    return {Hiss(4000, 600, 0, 0.001f, 0.0f, 0.14f, 0.4f),
            LowPassed(Sweep(Waveform::Square, 196, 98, 0.18f, 0.25f), 1500), Sweep(Waveform::Sine, 140, 70, 0.3f, 0.3f),
            At(Hiss(1500, 500, 0, 0.05f, 0.0f, 0.3f, 0.15f), 0.15f)};
}

// A rising sparkle of bells over a shimmer.
std::vector<Tone> PrincessFreed() {
    std::vector<Tone> t;
    const float bells[] = {C6, E6, G6, C7, E7};
    for (int i = 0; i < 5; ++i) {
        t.push_back(Note(Waveform::Sine, bells[i], 0.06f * static_cast<float>(i), 0.003f, 0.0f, 0.45f, 0.14f));
        t.push_back(Note(Waveform::Triangle, bells[i] - 12, 0.06f * static_cast<float>(i), 0.003f, 0.0f, 0.3f, 0.05f));
    }
    t.push_back(Hiss(12000, 12000, 6000, 0.05f, 0.2f, 0.3f, 0.04f));
    return t;
}

// Up the major chord to the octave, held, over a bass note and a sparkle.
std::vector<Tone> Win() {
    std::vector<Tone> t;
    const float lead[] = {C5, E5, G5, C6};
    constexpr float GAP = SoundRecipes::WIN_LAST_NOTE_SECONDS / 3.0f;
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = GAP * static_cast<float>(i);
        t.push_back(LowPassed(
            Note(Waveform::Square, lead[i], at, 0.005f, last ? 0.35f : 0.08f, last ? 0.5f : 0.12f, 0.16f), 4000));
        t.push_back(Note(Waveform::Sine, lead[i] + 12, at, 0.005f, last ? 0.3f : 0.05f, last ? 0.5f : 0.3f, 0.1f));
    }
    const float last = SoundRecipes::WIN_LAST_NOTE_SECONDS;
    t.push_back(Note(Waveform::Triangle, E5, last, 0.01f, 0.35f, 0.5f, 0.09f));
    t.push_back(Note(Waveform::Triangle, G5, last, 0.01f, 0.35f, 0.5f, 0.09f));
    t.push_back(Note(Waveform::Triangle, C3, last, 0.01f, 0.3f, 0.4f, 0.15f));
    t.push_back(At(Hiss(14000, 14000, 7000, 0.01f, 0.0f, 0.3f, 0.05f), last));
    return t;
}

// Three falling steps and a long sagging note.
std::vector<Tone> Fail() {
    std::vector<Tone> t;
    const float notes[] = {G4, FS4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = 0.3f * static_cast<float>(i);
        Tone lead = LowPassed(
            Note(Waveform::Square, notes[i], at, 0.01f, last ? 0.4f : 0.18f, last ? 0.5f : 0.1f, 0.16f), 1800, 700);
        if (last) {
            lead.vibratoHz = 5.0f;
            lead.vibratoCents = 30.0f;
        }
        t.push_back(lead);
        t.push_back(Note(Waveform::Triangle, notes[i] - 24, at, 0.01f, last ? 0.4f : 0.18f, 0.2f, 0.2f));
    }
    return t;
}

std::vector<Tone> Click() {
    Tone tick = Sweep(Waveform::Sine, 1400, 1000, 0.035f, 0.35f);
    tick.attack = 0.001f;
    return {tick, Hiss(16000, 16000, 3000, 0.001f, 0.0f, 0.008f, 0.15f)};
}

// Four bars of C - Am - F - G: a soft pad, a bass on beats one and three, a plucked
// arpeggio in eighths and a quiet hat on the off-beats. Looped without a seam.
std::vector<Tone> Music() {
    constexpr float BEAT = 60.0f / SoundRecipes::MUSIC_BEATS_PER_MINUTE;
    constexpr float BAR = 4.0f * BEAT;
    const float chords[SoundRecipes::MUSIC_BARS][3] = {{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}};
    const float roots[SoundRecipes::MUSIC_BARS] = {C3, A3 - 12, F3, G3};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 2};  // chord tone per eighth; 3: the root an octave up
    std::vector<Tone> t;
    for (int bar = 0; bar < SoundRecipes::MUSIC_BARS; ++bar) {
        const float at = BAR * static_cast<float>(bar);
        for (float n : chords[bar]) {
            // Each chord swells in as the last one rings out across the bar line.
            t.push_back(LowPassed(Note(Waveform::Triangle, n, at, 0.4f, BAR - 0.4f, 0.9f, 0.045f), 1000));
        }
        for (int beat : {0, 2}) {
            t.push_back(
                Note(Waveform::Triangle, roots[bar], at + BEAT * static_cast<float>(beat), 0.01f, 0.25f, 0.3f, 0.07f));
        }
        for (int e = 0; e < 8; ++e) {
            const int k = arpeggio[e];
            const float n = (k == 3 ? chords[bar][0] + 12 : chords[bar][k]) + 12;
            t.push_back(Note(Waveform::Sine, n, at + BEAT * 0.5f * static_cast<float>(e), 0.005f, 0.0f, 0.45f, 0.045f));
            if (e % 2 == 1) {
                t.push_back(At(Hiss(16000, 16000, 7000, 0.001f, 0.0f, 0.025f, 0.018f),
                               at + BEAT * 0.5f * static_cast<float>(e)));
            }
        }
    }
    return t;
}

std::vector<Tone> Recipe(SoundId id) {
    switch (id) {
        case SoundId::Cut: return Cut();
        case SoundId::Landing: return Landing();
        case SoundId::StepLeft: return Step(1200, 190);
        case SoundId::StepRight: return Step(1000, 170);
        case SoundId::HeroLanding: return HeroLanding();
        case SoundId::Hop: return Hop();
        case SoundId::DoorOpen: return DoorOpen();
        case SoundId::DoorClose: return DoorClose();
        case SoundId::EnemyHit: return EnemyHit();
        case SoundId::PrincessFreed: return PrincessFreed();
        case SoundId::Win: return Win();
        case SoundId::Fail: return Fail();
        case SoundId::Click: return Click();
        case SoundId::Music: return Music();
    }
    return {};
}

}  // namespace

engine::AudioClip SoundRecipes::Make(SoundId id) {
    const std::vector<Tone> tones = Recipe(id);
    const uint32_t seed = 0x51ed27u + 7919u * static_cast<uint32_t>(id);  // each sound its own fixed noise
    const float loop = id == SoundId::Music ? 4.0f * MUSIC_BARS * 60.0f / MUSIC_BEATS_PER_MINUTE : 0.0f;
    return Synth::Render(tones, seed, loop);
}
