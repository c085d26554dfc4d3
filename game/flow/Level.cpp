#include "game/flow/Level.h"

ENGINE_REGISTER_COMPONENT(Level);

void Level::Fields(engine::FieldVisitor& v) {
    v("availableNumberOfCuts", availableNumberOfCuts);
    v("backgroundType", backgroundType);
    v("levelCompletionType", levelCompletionType);
}

void Level::Start() {
    numberOfCuts = availableNumberOfCuts;
    OnLevelLoaded.Invoke();
}

void Level::CutIsMade() {
    if (numberOfCuts >= 1) --numberOfCuts;
}
