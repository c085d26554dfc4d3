/*
 * Routes the game's sound requests to one mixer, which lives for the process alongside the device
 * that pulls from it. The calls here that queue commands do so only while a device is set, since
 * otherwise commands would pile up in the ring.
 */
#include "platform/audio/Audio.h"

namespace engine {

namespace {
struct AudioState {
    Mixer mixer;
    std::unique_ptr<AudioDevice> device;  // destroyed before the mixer it pulls from
};

AudioState& State() {
    static AudioState state;
    return state;
}
}  // namespace

Mixer& Audio::GetMixer() { return State().mixer; }

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    AudioState& s = State();
    // Reset writes the same voices and music as Mix, so the old device goes first.
    s.device.reset();
    s.mixer.Reset();
    s.device = std::move(device);
}

bool Audio::HasDevice() { return State().device != nullptr; }

void Audio::Play(const AudioClip& clip, float gain, float pan) {
    if (HasDevice()) State().mixer.Play(clip, gain, pan);
}

void Audio::PlayMusic(const AudioClip& clip, float gain, float fadeSeconds) {
    if (HasDevice()) State().mixer.PlayMusic(clip, gain, fadeSeconds);
}

void Audio::SetMusicGain(float gain, float seconds) {
    if (HasDevice()) State().mixer.SetMusicGain(gain, seconds);
}

void Audio::StopMusic(float fadeSeconds) {
    if (HasDevice()) State().mixer.StopMusic(fadeSeconds);
}

// Needs no device: muting sets a flag rather than queueing a command, and Mixer::Reset leaves it
// alone.
void Audio::SetMuted(bool muted) { State().mixer.SetMuted(muted); }

void Audio::StopAll() {
    AudioState& s = State();
    if (s.device) s.device->Lock();
    s.mixer.Reset();
    if (s.device) s.device->Unlock();
}

}  // namespace engine
