#include "game/ui/SettingToggle.h"

#include "game/sound/GameSounds.h"

void SettingToggle::Fields(engine::FieldVisitor& v) {
    v("targetImage", targetImage, engine::Required());
    v("onImage", onImage);
    v("offImage", offImage);
}

void SettingToggle::Start() { ChangeImage(); }

// The click after the flip: turning the sound on is heard, turning it off is silent at once.
void SettingToggle::OnPointerClick() {
    Flip();
    GameSounds::Play(SoundId::Click);
    ChangeImage();
}

void SettingToggle::ChangeImage() { targetImage->SetSprite(IsOn() ? onImage : offImage); }
