/*
 * Connects SDL's audio output to the mixer. SDL calls Callback on its own thread whenever it needs
 * samples, and Callback has the mixer fill SDL's buffer directly. Lock and Unlock hold that
 * callback off while another thread changes what it reads.
 */
#include "app/windowed/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include "platform/audio/Audio.h"
#include "platform/services/DebugLog.h"

namespace cutpath {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(engine::Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start the sound system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = engine::Mixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = engine::Mixer::CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    // The callback gets the object's raw address, which stays valid when the unique_ptr is moved
    // to the caller.
    want.userdata = device.get();
    SDL_AudioSpec got{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // no changes allowed: SDL converts
    if (device->device_ == 0) {
        error = std::string("cannot open the sound output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback starts running only from here.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // After a failed open, Open has already quit the subsystem; quitting again here would upset
    // SDL's count of inits.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Lock() { SDL_LockAudioDevice(device_); }

void SdlAudioDevice::Unlock() { SDL_UnlockAudioDevice(device_); }

// SDL's audio thread: the format is exactly the one asked for (float stereo).
void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL counts bytes and the mixer counts frames: a stereo float frame is 8 bytes, so 4096 bytes
    // make 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * engine::Mixer::CHANNELS);
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void OpenSdlSound() {
    std::string error;
    auto device = SdlAudioDevice::Open(engine::Audio::GetMixer(), error);
    if (!device) engine::Debug::Log("no sound: " + error);
    // Also reached with null after a failure, which leaves the slot without a device.
    engine::Audio::SetDevice(std::move(device));
}

}  // namespace cutpath
