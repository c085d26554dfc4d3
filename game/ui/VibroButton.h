#pragma once
// VibroButton: the vibration toggle; a click flips the stored setting and swaps the picture.

#include "game/ui/SettingToggle.h"

class VibroButton : public SettingToggle {
    ENGINE_COMPONENT(VibroButton)
protected:
    bool IsOn() const override;
    void Flip() override;
};
