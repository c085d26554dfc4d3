#pragma once
// Settings: the vibration switch, read from and written to stored settings on every call.

class Settings {
public:
    Settings() = delete;
    static constexpr const char* VIBRATION = "Vibration";
    // True exactly when the stored "Vibration" is 1 (absent reads as 1).
    static bool VibrationEnabled();
    // Stores 1 or 0; does not flush the store.
    static void SetVibrationEnabled(bool enabled);
};
