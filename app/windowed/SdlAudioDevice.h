#pragma once
// SdlAudioDevice: the desktop build's sound output: SDL's default audio device,
// 48 kHz float stereo (SDL converts to whatever the hardware takes), pulling the
// mix from the mixer in SDL's audio callback. $SDL_AUDIODRIVER picks the driver as
// SDL reads it; "disk" writes the mix to $SDL_DISKAUDIOFILE instead of playing it.

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace cutpath {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int BUFFER_FRAMES = 512;  // per callback: about 11 ms of latency at 48 kHz

    // Opens and starts the device, pulling from `mixer` (which must outlive it).
    // Null with a one-line error when there is no sound output to open.
    static std::unique_ptr<SdlAudioDevice> Open(engine::Mixer& mixer, std::string& error);
    ~SdlAudioDevice() override;
    void Lock() override;
    void Unlock() override;

private:
    explicit SdlAudioDevice(engine::Mixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    engine::Mixer& mixer_;
    unsigned device_ = 0;  // SDL_AudioDeviceID; 0: not open
};

// Puts SDL's default output into engine::Audio's slot; without one (no sound system) the game
// plays silent, saying so in the log. Before the scene loads: the sound set is made only when
// there is an output.
void OpenSdlSound();

}  // namespace cutpath
