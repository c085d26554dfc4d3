/*
 * Supplies SettingToggle with the sound switch's state and its flip. The setting is stored first
 * because ApplySoundSetting reads it back.
 */
#include "game/sound/SoundButton.h"

#include "game/flow/Settings.h"
#include "game/sound/GameSounds.h"

ENGINE_REGISTER_COMPONENT(SoundButton);

bool SoundButton::IsOn() const { return Settings::SoundEnabled(); }

void SoundButton::Flip() {
    Settings::SetSoundEnabled(!Settings::SoundEnabled());
    GameSounds::ApplySoundSetting();
}
