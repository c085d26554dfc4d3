/*
 * Plays the click sound first, then runs the OnClick subscribers.
 */
#include "game/ui/Button.h"

#include "game/sound/GameSounds.h"

ENGINE_REGISTER_COMPONENT(Button);

void Button::OnPointerClick() {
    GameSounds::Play(SoundId::Click);
    OnClick.Invoke();
}
