// Clips made from tone recipes: length, level, pitch, glides, filters, loops and noise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

using namespace engine;

namespace {

constexpr float RATE = static_cast<float>(Mixer::SAMPLE_RATE);

float Peak(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, c.Frames()); ++i) p = std::max(p, std::fabs(c.samples[i]));
    return p;
}

// Upward zero crossings per second between two times: the pitch of a plain tone.
float Pitch(const AudioClip& c, float from, float to) {
    const size_t a = static_cast<size_t>(from * RATE), b = static_cast<size_t>(to * RATE);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) crossings += (c.samples[i - 1] < 0.0f && c.samples[i] >= 0.0f) ? 1 : 0;
    return static_cast<float>(crossings) / (to - from);
}

float Rms(const AudioClip& c, float from, float to) {
    const size_t a = static_cast<size_t>(from * RATE), b = static_cast<size_t>(to * RATE);
    double s = 0;
    for (size_t i = a; i < b; ++i) s += c.samples[i] * c.samples[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(b - a)));
}

Tone Plain(Waveform w, float hz, float gain) {
    Tone t;
    t.wave = w;
    t.fromHz = hz;
    t.attack = 0.01f;
    t.hold = 0.5f;
    t.release = 0.2f;
    t.gain = gain;
    return t;
}

TEST(Synth, EachWaveformHasItsPitchLevelAndLength) {
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(w));
        const Tone t = Plain(w, 440.0f, 0.5f);
        const AudioClip c = Synth::Render(std::vector<Tone>{t}, 1);
        EXPECT_NEAR(static_cast<float>(c.Frames()) / RATE, t.Length(), 0.001f);
        EXPECT_NEAR(Pitch(c, 0.05f, 0.5f), 440.0f, 3.0f);
        EXPECT_NEAR(Peak(c, 0, static_cast<size_t>(0.5f * RATE)), 0.5f, 0.06f);  // band-limited edges ring a little
        // The release falls to -60 dB: the last hundredth of a second is near silence.
        EXPECT_LT(Peak(c, c.Frames() - static_cast<size_t>(0.01f * RATE)), 0.5f * 0.002f);
    }
}

TEST(Synth, AGlideMovesThePitchAndTonesStartWhereTheySay) {
    Tone t = Plain(Waveform::Sine, 200.0f, 0.5f);
    t.toHz = 800.0f;
    t.start = 0.25f;
    const AudioClip c = Synth::Render(std::vector<Tone>{t}, 1);
    EXPECT_EQ(Peak(c, 0, static_cast<size_t>(0.25f * RATE) - 1), 0.0f);  // nothing before its start
    EXPECT_LT(Pitch(c, 0.27f, 0.37f), 300.0f);
    EXPECT_GT(Pitch(c, 0.85f, 0.95f), 600.0f);  // the glide spans the whole tone, release included
}

TEST(Synth, TheLowPassDullsNoiseAndTheHighPassThinsALowTone) {
    Tone noise = Plain(Waveform::Noise, 0.0f, 0.5f);
    const float open = Rms(Synth::Render(std::vector<Tone>{noise}, 7), 0.05f, 0.5f);
    noise.lowPassHz = 300.0f;
    const float dull = Rms(Synth::Render(std::vector<Tone>{noise}, 7), 0.05f, 0.5f);
    EXPECT_LT(dull, open * 0.3f);
    Tone low = Plain(Waveform::Sine, 100.0f, 0.5f);
    const float full = Rms(Synth::Render(std::vector<Tone>{low}, 1), 0.05f, 0.5f);
    low.highPassHz = 2000.0f;
    EXPECT_LT(Rms(Synth::Render(std::vector<Tone>{low}, 1), 0.05f, 0.5f), full * 0.1f);
}

TEST(Synth, NoiseIsTheSameForOneSeedAndDiffersAcrossSeeds) {
    const std::vector<Tone> tones{Plain(Waveform::Noise, 0.0f, 0.5f)};
    EXPECT_EQ(Synth::Render(tones, 42).samples, Synth::Render(tones, 42).samples);
    EXPECT_NE(Synth::Render(tones, 42).samples, Synth::Render(tones, 43).samples);
}

// A loop is exactly as long as asked; a note ringing past its end sounds at its start.
TEST(Synth, ALoopHasItsLengthAndWrapsWhatRingsPastTheEnd) {
    Tone late = Plain(Waveform::Sine, 440.0f, 0.5f);
    late.start = 0.9f;  // rings on to 1.61 s
    const AudioClip c = Synth::Render(std::vector<Tone>{late}, 1, 1.0f);
    EXPECT_EQ(c.Frames(), static_cast<size_t>(RATE));
    EXPECT_GT(Peak(c, 0, static_cast<size_t>(0.4f * RATE)), 0.4f);
    EXPECT_EQ(Peak(c, static_cast<size_t>(0.72f * RATE), static_cast<size_t>(0.89f * RATE)), 0.0f);
}

TEST(Synth, NotesFollowTheMidiNumbering) {
    EXPECT_FLOAT_EQ(Synth::NoteHz(69), 440.0f);
    EXPECT_NEAR(Synth::NoteHz(60), 261.6256f, 1e-3f);
    EXPECT_NEAR(Synth::NoteHz(81), 880.0f, 1e-3f);
}

}  // namespace
