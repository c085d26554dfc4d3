#pragma once
// SoundButton: the sound toggle beside the vibration toggle; a click flips the
// stored "Sound" setting, mutes or unmutes the game and swaps the picture.

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

class SoundButton : public engine::Behaviour, public engine::PointerClickHandler {
    ENGINE_COMPONENT(SoundButton)
public:
    void Start() override;
    void OnPointerClick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // Shows onImage while sound is enabled, else offImage.
    void ChangeImage();

    engine::Ref<engine::Image> targetImage;  // the image whose sprite shows the setting
    engine::Sprite onImage;                  // shown while sound is enabled
    engine::Sprite offImage;                 // shown while sound is off
};
