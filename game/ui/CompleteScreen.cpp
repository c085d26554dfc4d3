/*
 * Adds its button and label to the inherited fields; DelayedScreen does the showing.
 */
#include "game/ui/CompleteScreen.h"

ENGINE_REGISTER_COMPONENT(CompleteScreen);

void CompleteScreen::Fields(engine::FieldVisitor& v) {
    DelayedScreen::Fields(v);
    v("completeButton", completeButton, engine::Required());
    v("text", text);
}
