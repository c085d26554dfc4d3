// The mixer as a device pulls from it: sounds over one another, panning, the music
// loop and its fades, muting, voice stealing and the stolen voice's fade, the limiter,
// a full request ring, and no allocation for playing or mixing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

AudioClip Constant(float value, size_t frames) {
    AudioClip c;
    c.samples.assign(frames, value);
    return c;
}

// Pulls `frames` frames, as a device callback would.
std::vector<float> Pull(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * Mixer::CHANNELS, -7.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, SoundsAddUpPannedAndEndWhenTheirClipDoes) {
    Mixer m;
    const AudioClip a = Constant(0.2f, 100), b = Constant(0.1f, 50);
    m.Play(a, 1.0f);         // centre: 1/sqrt(2) * sqrt(2) = unity on each side
    m.Play(b, 2.0f, -1.0f);  // hard left
    const std::vector<float> out = Pull(m, 120);
    EXPECT_NEAR(out[0], 0.2f + 0.2f * std::sqrt(2.0f), 1e-5f);  // left: a, and b at twice over sqrt(2)
    EXPECT_NEAR(out[1], 0.2f, 1e-5f);                           // right: a only
    EXPECT_NEAR(out[60 * 2], 0.2f, 1e-5f);                      // b is over after 50 frames
    EXPECT_EQ(out[110 * 2], 0.0f);                              // and a after 100
    EXPECT_EQ(out[110 * 2 + 1], 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, TheMusicLoopsAcrossPullsFadesAndStops) {
    Mixer m;
    AudioClip loop;
    for (int i = 0; i < 10; ++i) loop.samples.push_back(0.01f * static_cast<float>(i + 1));
    m.PlayMusic(loop, 1.0f, 0.0f);  // at once
    std::vector<float> heard;
    for (int pull = 0; pull < 3; ++pull) {
        const std::vector<float> out = Pull(m, 7);
        for (size_t i = 0; i < 7; ++i) heard.push_back(out[i * 2]);
    }
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], loop.samples[i % 10], 1e-6f) << i;
    m.SetMusicGain(0.5f, 0.0f);
    EXPECT_NEAR(Pull(m, 1)[0], 0.5f * loop.samples[1], 1e-6f);  // 21 frames played: index 1
    const int fade = Mixer::SAMPLE_RATE / 100;                  // 10 ms
    m.StopMusic(0.01f);
    const std::vector<float> out = Pull(m, fade + 10);
    EXPECT_LT(std::fabs(out[static_cast<size_t>(fade / 2) * 2]), 0.5f * 0.1f * 0.6f);  // half way down
    EXPECT_EQ(out[static_cast<size_t>(fade + 5) * 2], 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, MutingSilencesDropsNewSoundsAndKeepsTheMusicsPlace) {
    Mixer m;
    AudioClip loop;
    for (int i = 0; i < 8; ++i) loop.samples.push_back(0.1f * static_cast<float>(i + 1) / 8.0f);
    m.PlayMusic(loop, 1.0f, 0.0f);
    const AudioClip beep = Constant(0.3f, 1000);
    m.SetMuted(true);
    m.Play(beep, 1.0f);
    for (float v : Pull(m, 3)) EXPECT_EQ(v, 0.0f);
    m.SetMuted(false);
    const std::vector<float> out = Pull(m, 1);
    EXPECT_NEAR(out[0], loop.samples[3], 1e-6f);  // the music went on silently; the beep never started
}

TEST(Mixer, ABusyMixerStealsTheVoiceClosestToItsEnd) {
    Mixer m;
    std::vector<AudioClip> clips;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) clips.push_back(Constant(0.001f, 1000 + 10 * static_cast<size_t>(i)));
    for (const AudioClip& c : clips) m.Play(c, 1.0f);
    Pull(m, 1);
    EXPECT_EQ(m.ActiveVoices(), Mixer::MAX_VOICES);
    const AudioClip loud = Constant(0.5f, 2000);
    m.Play(loud, 1.0f);
    // The shortest (1000 frames) made way: after 1005 frames only the newcomer and the rest remain.
    const std::vector<float> out = Pull(m, 1005);
    EXPECT_NEAR(out[1004 * 2], 0.5f + 0.001f * static_cast<float>(Mixer::MAX_VOICES - 1), 1e-4f);
}

TEST(Mixer, AStolenVoiceFadesOutInsteadOfStoppingDead) {
    Mixer m;
    std::vector<AudioClip> clips;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) clips.push_back(Constant(0.02f, 10000 + static_cast<size_t>(i)));
    for (const AudioClip& c : clips) m.Play(c, 1.0f);
    float previous = Pull(m, 1)[0];
    const float full = 0.02f * static_cast<float>(Mixer::MAX_VOICES);  // below the limiter's knee
    EXPECT_NEAR(previous, full, 1e-5f);
    const AudioClip silence = Constant(0.0f, 5000);
    m.Play(silence, 1.0f);
    // Dropping a 0.02 voice at once would step the wave by 0.02; fading over 5 ms, by 0.02 / 240.
    const std::vector<float> out = Pull(m, 2 * Mixer::RELEASE_FRAMES);
    float largestStep = 0.0f;
    for (int i = 0; i < 2 * Mixer::RELEASE_FRAMES; ++i) {
        largestStep = std::max(largestStep, std::fabs(out[static_cast<size_t>(i) * 2] - previous));
        previous = out[static_cast<size_t>(i) * 2];
    }
    EXPECT_LT(largestStep, 0.001f);
    EXPECT_NEAR(out[static_cast<size_t>(Mixer::RELEASE_FRAMES + 10) * 2], full - 0.02f, 1e-5f);  // then gone
    EXPECT_EQ(m.ActiveVoices(), Mixer::MAX_VOICES);  // the newcomer and the other 23
}

TEST(Mixer, TheLimiterBendsALoudMixBelowFullScale) {
    Mixer m;
    std::vector<AudioClip> clips(8, Constant(0.5f, 10));
    for (const AudioClip& c : clips) m.Play(c, 1.0f);
    const std::vector<float> out = Pull(m, 10);
    for (float v : out) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.8f);
    }
    Mixer quiet;
    const AudioClip soft = Constant(0.5f, 10);
    quiet.Play(soft, 1.0f);
    EXPECT_FLOAT_EQ(Pull(quiet, 1)[0], 0.5f);  // below the knee the mix is untouched
}

TEST(Mixer, RequestsBeyondTheRingAreDroppedAndCounted) {
    Mixer m;
    const AudioClip c = Constant(0.0001f, 10);
    for (uint32_t i = 0; i < Mixer::COMMAND_CAPACITY + 5; ++i) m.Play(c, 1.0f);
    EXPECT_EQ(m.Dropped(), 5u);
    Pull(m, 1);
    m.Play(c, 1.0f);  // the pull emptied the ring
    EXPECT_EQ(m.Dropped(), 5u);
}

TEST(Mixer, ResetForgetsVoicesMusicAndPendingRequests) {
    Mixer m;
    const AudioClip c = Constant(0.3f, 1000);
    m.Play(c, 1.0f);
    Pull(m, 1);
    m.Play(c, 1.0f);  // pending
    m.PlayMusic(c, 1.0f, 0.0f);
    m.Reset();
    for (float v : Pull(m, 10)) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, PlayingAndMixingAllocateNothing) {
    Mixer m;
    const AudioClip c = Constant(0.01f, 4800);
    std::vector<float> out(512 * Mixer::CHANNELS);
    m.PlayMusic(c, 0.5f, 0.1f);
    m.Mix(out.data(), 512);
    const long before = testsupport::Allocations();
    for (int frame = 0; frame < 200; ++frame) {
        m.Play(c, 0.5f, 0.3f);
        m.SetMusicGain(0.2f, 0.05f);
        m.Mix(out.data(), 512);
    }
    EXPECT_EQ(testsupport::Allocations(), before);
}

// Without a device nothing is asked of the mixer: a headless run makes no sound.
TEST(Audio, WithoutADeviceRequestsDoNothing) {
    Audio::SetDevice(nullptr);
    const AudioClip c = Constant(0.3f, 100);
    Audio::Play(c);
    Audio::PlayMusic(c, 1.0f, 0.0f);
    EXPECT_FALSE(Audio::HasDevice());
    for (float v : Pull(Audio::GetMixer(), 10)) EXPECT_EQ(v, 0.0f);
}

}  // namespace
