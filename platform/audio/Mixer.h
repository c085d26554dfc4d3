#pragma once
// Mixer: plays clips over one another and one looping clip (the music) under
// them, into interleaved stereo float frames at SAMPLE_RATE.
//
// Two sides. The game's thread asks for sounds (Play, the music calls, the gains);
// each request goes into a fixed ring of commands, so asking allocates nothing and
// never waits. The device's thread pulls the mix (Mix), taking in the commands
// first; it alone touches the voices. The two meet only at the ring's two atomic
// counters and a few atomic settings: Mix takes no lock. Reset() is the one call
// that needs the puller stopped (Audio::StopAll locks the device around it).
//
// A request that finds the ring full is dropped (counted); a sound that finds every
// voice busy takes the voice closest to its end, which fades out over RELEASE_FRAMES
// rather than stopping dead (a step in the wave is heard as a click). The mix goes through a soft limiter
// so that many sounds at once bend instead of clipping.

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine {

class Mixer {
public:
    static constexpr int SAMPLE_RATE = 48000;          // frames per second of clips and mix
    static constexpr int CHANNELS = 2;                 // interleaved left, right
    static constexpr int MAX_VOICES = 24;              // sounds heard at once, besides the music
    static constexpr uint32_t COMMAND_CAPACITY = 128;  // requests between two pulls
    static constexpr int RELEASE_FRAMES = 240;         // 5 ms: a stolen voice's fade to silence
    static constexpr int MAX_RELEASES = 4;             // stolen voices fading at once

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- the game's side (one thread) ----
    // Plays `clip` once at `gain` (linear), panned from -1 (left) to 1 (right).
    void Play(const AudioClip& clip, float gain, float pan = 0.0f);
    // Loops `clip` as the music at `gain`, faded in over `fadeSeconds` (replacing any music).
    void PlayMusic(const AudioClip& clip, float gain, float fadeSeconds);
    // Moves the music's gain to `gain` over `seconds` (ducking under a jingle, and back).
    void SetMusicGain(float gain, float seconds);
    // Fades the music out over `seconds` and stops it.
    void StopMusic(float fadeSeconds);
    // While muted the mix is silence, new sounds are dropped and the music keeps its
    // place silently; unmuted, it is heard again from where it is.
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool Muted() const { return muted_.load(std::memory_order_relaxed); }
    // Overall gain (linear) applied before the limiter.
    void SetMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }
    // Requests dropped because the ring was full.
    uint32_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

    // ---- the device's side (one thread at a time) ----
    // Fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);
    // Sounds (stolen ones still fading out included) and music playing (after the last Mix).
    int ActiveVoices() const { return activeVoices_.load(std::memory_order_relaxed); }

    // ---- with the puller stopped ----
    // Stops every sound and the music and forgets pending requests; afterwards no
    // clip is referred to.
    void Reset();

private:
    enum class Op : uint8_t { Play, PlayMusic, MusicGain, StopMusic };
    struct Command {
        Op op = Op::Play;
        const AudioClip* clip = nullptr;
        float gain = 0.0f;
        float pan = 0.0f;
        float seconds = 0.0f;
    };
    struct Voice {
        const AudioClip* clip = nullptr;  // null: free
        size_t position = 0;              // next frame to play
        float left = 0.0f, right = 0.0f;  // gains
        int release = 0;                  // frames of its fade-out left; 0: plays to its end
    };
    struct Music {
        const AudioClip* clip = nullptr;  // null: none
        size_t position = 0;
        float gain = 0.0f;    // now
        float target = 0.0f;  // gliding toward
        float step = 0.0f;    // per frame, toward target
        bool stopAtTarget = false;
    };

    void Push(const Command& c);
    void Apply(const Command& c);
    void StartVoice(const AudioClip& clip, float gain, float pan);
    void Release(const Voice& stolen);
    static bool MixVoice(Voice& v, float* out, size_t frames);
    void GlideMusic(float target, float seconds, bool stop);

    std::array<Command, COMMAND_CAPACITY> ring_{};
    std::atomic<uint32_t> written_{0};  // commands pushed, ever (game side)
    std::atomic<uint32_t> read_{0};     // commands taken in, ever (device side)
    std::atomic<uint32_t> dropped_{0};
    std::atomic<bool> muted_{false};
    std::atomic<float> masterGain_{1.0f};
    std::atomic<int> activeVoices_{0};
    // Device side only:
    std::array<Voice, MAX_VOICES> voices_{};
    std::array<Voice, MAX_RELEASES> releasing_{};  // stolen voices fading out
    Music music_;
};

}  // namespace engine
