#include "game/ui/CameraHeightHandler.h"

#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"

ENGINE_REGISTER_COMPONENT(CameraHeightHandler);

void CameraHeightHandler::Fields(engine::FieldVisitor& v) {
    v("camera", camera, engine::Required());
    v("leftPoint", leftPoint, engine::Required());
    v("rightPoint", rightPoint, engine::Required());
}

void CameraHeightHandler::Start() {
    engine::Transform* t = camera->GetTransform();
    for (int step = 0; step < MAX_STEPS; ++step) {
        if (leftPoint->CheckVisible()) return;
        if (rightPoint->CheckVisible()) return;
        t->SetPosition(t->Position() + engine::Vector3(0.0f, 0.0f, -STEP));
    }
    engine::Debug::Log("CameraHeightHandler: no probe came into view after " + std::to_string(MAX_STEPS) +
                       " steps; the camera stays where it got to");
}
