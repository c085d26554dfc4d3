/*
 * Swings each leaf with a 0.1 s rotation tween and raises the matching event as the swing begins,
 * not when it ends. Start has to run before a close call, because it records the world rotations
 * that closing returns to. Both doors share one pair of events, so a listener cannot tell from the
 * event alone which leaf moved.
 */
#include "game/actors/Door.h"

#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(Door);

namespace {
constexpr float LEAF_SECONDS = 0.1f;
}

void Door::Fields(engine::FieldVisitor& v) {
    v("firstDoorRotatedObject", firstDoorRotatedObject, engine::Required());
    v("secondDoorRotatedObject", secondDoorRotatedObject, engine::Required());
    v("firstDoorPoint", firstDoorPoint, engine::Required());
    v("firstEndPoint", firstEndPoint, engine::Required());
    v("transferPoint", transferPoint, engine::Required());
    v("secondEndPoint", secondEndPoint, engine::Required());
}

void Door::Start() {
    firstDoorOriginalRotation = firstDoorRotatedObject->Rotation();
    secondDoorOriginalRotation = secondDoorRotatedObject->Rotation();
}

void Door::OpenFirstDoor() {
    // The open pose is a constant and is not derived from the rotation recorded in Start; the exit
    // leaf uses the opposite sign.
    engine::Tween::Rotate(*firstDoorRotatedObject, {0, 90, 0}, LEAF_SECONDS);
    OnOpened.Invoke();
}

void Door::CloseFirstDoor() {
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
