#pragma once
// SettingToggle: the base of the toggle buttons of stored on/off settings (vibration,
// sound). A click flips the setting and swaps the button's picture, with the click
// sound; when the component starts the picture follows the stored setting.

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

class SettingToggle : public engine::Behaviour, public engine::PointerClickHandler {
public:
    void Start() override;
    void OnPointerClick() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    // The stored setting, read on every call.
    virtual bool IsOn() const = 0;
    // Stores the other value and applies it.
    virtual void Flip() = 0;

private:
    // Shows onImage while the setting is on, else offImage.
    void ChangeImage();

    engine::Ref<engine::Image> targetImage;  // the image whose sprite shows the setting
    engine::Sprite onImage;                  // shown while on
    engine::Sprite offImage;                 // shown while off
};
