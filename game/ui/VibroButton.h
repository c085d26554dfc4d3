#pragma once
// VibroButton: the vibration toggle; a click flips the stored setting and swaps the picture.

#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

class VibroButton : public engine::Behaviour, public engine::PointerClickHandler {
    ENGINE_COMPONENT(VibroButton)
public:
    void Start() override;
    void OnPointerClick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // Shows onImage while vibration is enabled, else offImage.
    void ChangeImage();

    engine::Ref<engine::Image> targetImage;  // the image whose sprite shows the setting
    engine::Sprite onImage;                  // shown while vibration is enabled
    engine::Sprite offImage;                 // shown while vibration is disabled
};
