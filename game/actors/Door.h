#pragma once
// Door: a two-door passage; the hero walks into the first door and is carried
// to the second, elsewhere in the level. Marker points and two leaves that
// swing open and shut with short rotation tweens.

#include "platform/core/Event.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

class Door : public engine::Behaviour {
    ENGINE_COMPONENT(Door)
public:
    engine::Event<> OnOpened;  // a leaf starts to swing open
    engine::Event<> OnClosed;  // a leaf starts to swing shut

    // The transfer begins when the hero is within 0.2 of this point's x.
    engine::Transform* FirstDoorPoint() const { return firstDoorPoint.Get(); }
    // The hero walks toward this point's x; the transfer moves him onto it.
    engine::Transform* FirstEndPoint() const { return firstEndPoint.Get(); }
    // Where the transfer places the hero at once, at the exit door.
    engine::Transform* TransferPoint() const { return transferPoint.Get(); }
    // The exit point he is moved onto before walking on.
    engine::Transform* SecondDoorPoint() const { return secondEndPoint.Get(); }

    void OpenFirstDoor();
    void CloseFirstDoor();
    void OpenSecondDoor();
    void CloseSecondDoor();

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> firstDoorRotatedObject;   // leaf of the entry door
    engine::Ref<engine::Transform> secondDoorRotatedObject;  // leaf of the exit door
    engine::Ref<engine::Transform> firstDoorPoint;
    engine::Ref<engine::Transform> firstEndPoint;
    engine::Ref<engine::Transform> transferPoint;
    engine::Ref<engine::Transform> secondEndPoint;
    engine::Quaternion firstDoorOriginalRotation;   // closed pose of the entry leaf (world)
    engine::Quaternion secondDoorOriginalRotation;  // closed pose of the exit leaf (world)
};
