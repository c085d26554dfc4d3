#include "game/ui/VibroButton.h"

#include "game/flow/Settings.h"
#include "game/sound/GameSounds.h"

ENGINE_REGISTER_COMPONENT(VibroButton);

void VibroButton::Fields(engine::FieldVisitor& v) {
    v("targetImage", targetImage);
    v("onImage", onImage);
    v("offImage", offImage);
}

void VibroButton::Start() { ChangeImage(); }

void VibroButton::OnPointerClick() {
    GameSounds::Play(SoundId::Click);
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    ChangeImage();
}

void VibroButton::ChangeImage() { targetImage->SetSprite(Settings::VibrationEnabled() ? onImage : offImage); }
