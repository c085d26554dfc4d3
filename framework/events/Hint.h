#pragma once
// Hint: a hint panel that listens to GameInput's pointer-up event while it is
// enabled. Its fields are set in the scene and read by no operation; the
// handler does nothing.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tallowmere::Scripts::Utils {

class Hint : public engine::Behaviour {
    ENGINE_COMPONENT(Hint)
public:
    engine::Ref<engine::Text> text;              // hint label
    engine::Ref<engine::Image> handImage;        // picture of the hand
    engine::Ref<engine::Transform> targetPoint;  // where the hint points

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPointerUp();
};

}  // namespace Tallowmere::Scripts::Utils
