#include "game/ui/LosingScreen.h"

ENGINE_REGISTER_COMPONENT(LosingScreen);

void LosingScreen::Fields(engine::FieldVisitor& v) {
    DelayedScreen::Fields(v);
    v("restartButton", restartButton, engine::Required());
    v("fadedText", fadedText);
}
