/*
 * Swings the two leaves of a passage with short tweens and raises an event as each swing begins.
 * Start records both closed poses and the close methods turn the leaves back to them, so Start has
 * to run before either close.
 */
#include "game/actors/Door.h"

#include "game/cutting/SlicedObject.h"
#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(Door);

namespace {
constexpr float LEAF_SECONDS = 0.1f;
}

void Door::Fields(engine::FieldVisitor& v) {
    // The hero walks to and through these for the whole level: none may ride on a block a cut destroys.
    constexpr engine::FieldRules RULES = engine::RequiredOffA<SlicedObject>();
    v("firstDoorRotatedObject", firstDoorRotatedObject, RULES);
    v("secondDoorRotatedObject", secondDoorRotatedObject, RULES);
    v("firstDoorPoint", firstDoorPoint, RULES);
    v("firstEndPoint", firstEndPoint, RULES);
    v("transferPoint", transferPoint, RULES);
    v("secondEndPoint", secondEndPoint, RULES);
}

// Whatever pose a leaf has at this moment becomes its closed one.
void Door::Start() {
    firstDoorOriginalRotation = firstDoorRotatedObject->Rotation();
    secondDoorOriginalRotation = secondDoorRotatedObject->Rotation();
}

void Door::OpenFirstDoor() {
    engine::Tween::Rotate(*firstDoorRotatedObject, {0, 90, 0}, LEAF_SECONDS);
    OnOpened.Invoke();
}

void Door::CloseFirstDoor() {
    // The target is the recorded pose, not a turn back by 90 degrees, so it does not depend on how
    // far the leaf had opened.
    engine::Tween::RotateQuaternion(*firstDoorRotatedObject, firstDoorOriginalRotation, LEAF_SECONDS);
    OnClosed.Invoke();
}

void Door::OpenSecondDoor() {
    engine::Tween::Rotate(*secondDoorRotatedObject, {0, -90, 0}, LEAF_SECONDS);
    OnOpened.Invoke();
}

void Door::CloseSecondDoor() {
    engine::Tween::RotateQuaternion(*secondDoorRotatedObject, secondDoorOriginalRotation, LEAF_SECONDS);
    OnClosed.Invoke();
}
