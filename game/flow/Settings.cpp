/*
 * Maps each switch to an integer in the global store. The getters compare with exactly 1, so a
 * stored 2 reads as off, and both switches are on until first stored.
 */
#include "game/flow/Settings.h"

#include "platform/storage/StoredSettings.h"

bool Settings::VibrationEnabled() { return engine::StoredSettings::Global().GetInt(VIBRATION, 1) == 1; }

void Settings::SetVibrationEnabled(bool enabled) {
    engine::StoredSettings::Global().SetInt(VIBRATION, enabled ? 1 : 0);
}

bool Settings::SoundEnabled() { return engine::StoredSettings::Global().GetInt(SOUND, 1) == 1; }

void Settings::SetSoundEnabled(bool enabled) { engine::StoredSettings::Global().SetInt(SOUND, enabled ? 1 : 0); }
