#pragma once
// Audio: the process's sound output: one mixer, and a slot for the device that
// plays it. With no device (headless runs, tests) nothing is heard and every
// request does nothing, so the game asks for sounds the same way everywhere.
//
// Main thread only, except what the mixer itself does on the device's thread.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace engine {

class Audio {
public:
    static Mixer& GetMixer();
    // Replaces the device (null: none). The previous one is closed first (it stops
    // pulling) and the mixer reset, so nothing asked of the old device plays on the new.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static bool HasDevice();

    // Mixer::Play, PlayMusic, SetMusicGain, StopMusic, SetMuted, when a device is set.
    static void Play(const AudioClip& clip, float gain = 1.0f, float pan = 0.0f);
    static void PlayMusic(const AudioClip& clip, float gain, float fadeSeconds);
    static void SetMusicGain(float gain, float seconds);
    static void StopMusic(float fadeSeconds);
    static void SetMuted(bool muted);
    // Silences everything at once and forgets what was asked: when it returns, the
    // device refers to no clip any more (call before destroying clips that may play).
    static void StopAll();
};

}  // namespace engine
