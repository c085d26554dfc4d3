#pragma once
// Settings: the vibration and sound switches, read from and written to stored settings on every call.

class Settings {
public:
    Settings() = delete;
    static constexpr const char* VIBRATION = "Vibration";
    static constexpr const char* SOUND = "Sound";
    // True exactly when the stored "Vibration" is 1 (absent reads as 1).
    static bool VibrationEnabled();
    // Stores 1 or 0; does not flush the store.
    static void SetVibrationEnabled(bool enabled);
    // True exactly when the stored "Sound" is 1 (absent reads as 1).
    static bool SoundEnabled();
    // Stores 1 or 0; does not flush the store.
    static void SetSoundEnabled(bool enabled);
};
