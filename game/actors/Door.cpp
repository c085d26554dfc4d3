#include "game/actors/Door.h"

#include "platform/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(Door);

namespace {
constexpr float LEAF_SECONDS = 0.1f;
}

void Door::Fields(engine::FieldVisitor& v) {
    v("firstDoorRotatedObject", firstDoorRotatedObject);
    v("secondDoorRotatedObject", secondDoorRotatedObject);
    v("firstDoorPoint", firstDoorPoint);
    v("firstEndPoint", firstEndPoint);
    v("transferPoint", transferPoint);
    v("secondEndPoint", secondEndPoint);
}

void Door::Start() {
    firstDoorOriginalRotation = firstDoorRotatedObject->Rotation();
    secondDoorOriginalRotation = secondDoorRotatedObject->Rotation();
}

void Door::OpenFirstDoor() {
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
