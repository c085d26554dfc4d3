#pragma once
// CameraHeightHandler: frames the play area when it starts: pulls the camera back
// along z in steps of 0.1 until the left or the right probe is in view. On a
// narrower screen the camera ends further back. When the screen changes size (a
// resized window, a turned phone) it frames again the same way, from where the
// camera stood at the start, so the play area fits the new shape. When no probe
// comes into view within MAX_STEPS, the camera goes back to where it started.

#include "game/ui/CameraHeightPoint.h"
#include "platform/render/Camera.h"

class CameraHeightHandler : public engine::Behaviour {
    ENGINE_COMPONENT(CameraHeightHandler)
public:
    // Steps after which the pull-back gives up (a probe behind the camera never comes into view).
    static constexpr int MAX_STEPS = 10000;
    static constexpr float STEP = 0.1f;  // units along -z per step

    void Start() override;
    // Frames again when engine::Screen has another size than the last framing's.
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // The pull-back from the camera's position now, for the screen as it is now.
    void Frame();

    engine::Ref<engine::Camera> camera;
    engine::Ref<CameraHeightPoint> leftPoint;
    engine::Ref<CameraHeightPoint> rightPoint;

    engine::Vector3 startPosition;  // the camera's world position before the first framing
    int framedWidth = 0;            // engine::Screen size of the last framing, pixels
    int framedHeight = 0;
};
