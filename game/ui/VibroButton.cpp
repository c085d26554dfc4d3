#include "game/ui/VibroButton.h"

#include "game/flow/Settings.h"

ENGINE_REGISTER_COMPONENT(VibroButton);

void VibroButton::Fields(engine::FieldVisitor& v) {
    v("targetImage", targetImage, engine::Required());
    v("onImage", onImage);
    v("offImage", offImage);
}

void VibroButton::Start() { ChangeImage(); }

void VibroButton::OnPointerClick() {
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    ChangeImage();
}

void VibroButton::ChangeImage() { targetImage->SetSprite(Settings::VibrationEnabled() ? onImage : offImage); }
