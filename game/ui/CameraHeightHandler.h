#pragma once
// CameraHeightHandler: frames the play area once, when it starts: pulls the
// camera back along z in steps of 0.1 until the left or the right probe is in
// view. On a narrower screen the camera ends further back. When no probe comes
// into view within MAX_STEPS, the camera goes back to where it started.

#include "game/ui/CameraHeightPoint.h"
#include "platform/render/Camera.h"

class CameraHeightHandler : public engine::Behaviour {
    ENGINE_COMPONENT(CameraHeightHandler)
public:
    // Steps after which the pull-back gives up (a probe behind the camera never comes into view).
    static constexpr int MAX_STEPS = 10000;
    static constexpr float STEP = 0.1f;  // units along -z per step

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Camera> camera;
    engine::Ref<CameraHeightPoint> leftPoint;
    engine::Ref<CameraHeightPoint> rightPoint;
};
