#pragma once
// CameraHeightPoint: a probe at an edge of the play area; tells whether its
// collider is at least partly in the main camera's view.

#include "platform/scene/Behaviour.h"

class CameraHeightPoint : public engine::Behaviour {
    ENGINE_COMPONENT(CameraHeightPoint)
public:
    // The box-in-frustum test of the collider's world box against the main camera, at its present pose.
    bool CheckVisible() const;
};
