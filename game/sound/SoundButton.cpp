#include "game/sound/SoundButton.h"

#include "game/flow/Settings.h"
#include "game/sound/GameSounds.h"

ENGINE_REGISTER_COMPONENT(SoundButton);

void SoundButton::Fields(engine::FieldVisitor& v) {
    v("targetImage", targetImage);
    v("onImage", onImage);
    v("offImage", offImage);
}

void SoundButton::Start() { ChangeImage(); }

// Turning the sound on clicks once it is on; turning it off is silent at once.
void SoundButton::OnPointerClick() {
    Settings::SetSoundEnabled(!Settings::SoundEnabled());
    GameSounds::ApplySoundSetting();
    GameSounds::Play(SoundId::Click);
    ChangeImage();
}

void SoundButton::ChangeImage() { targetImage->SetSprite(Settings::SoundEnabled() ? onImage : offImage); }
