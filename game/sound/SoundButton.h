#pragma once
// SoundButton: the sound toggle beside the vibration toggle; a click flips the
// stored "Sound" setting, mutes or unmutes the game and swaps the picture.

#include "game/ui/SettingToggle.h"

class SoundButton : public SettingToggle {
    ENGINE_COMPONENT(SoundButton)
protected:
    bool IsOn() const override;
    void Flip() override;
};
