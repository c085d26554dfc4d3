#pragma once
// AudioDevice: where the mix is heard. A device pulls frames from the process's
// mixer (Audio::GetMixer) on its own schedule, usually from a thread of the sound
// system's (SDL's audio callback); the mixer is built for that. One platform
// difference, one interface: the desktop build opens SDL's audio device, a web
// build the same through SDL's browser backend; headless runs open none.

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;  // stops pulling before it returns
    // Holds off the device's pulls until Unlock (briefly: a pull waits meanwhile).
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace engine
