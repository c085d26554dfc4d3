#include "game/ui/CameraHeightHandler.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"

ENGINE_REGISTER_COMPONENT(CameraHeightHandler);

void CameraHeightHandler::Fields(engine::FieldVisitor& v) {
    v("camera", camera);
    v("leftPoint", leftPoint);
    v("rightPoint", rightPoint);
}

void CameraHeightHandler::Start() {
    startPosition = camera->GetTransform()->Position();
    Frame();
}

void CameraHeightHandler::Update() {
    if (engine::Screen::Width() == framedWidth && engine::Screen::Height() == framedHeight) return;
    camera->GetTransform()->SetPosition(startPosition);
    Frame();
}

void CameraHeightHandler::Frame() {
    framedWidth = engine::Screen::Width();
    framedHeight = engine::Screen::Height();
    engine::Transform* t = camera->GetTransform();
    for (int step = 0; step < MAX_STEPS; ++step) {
        if (leftPoint->CheckVisible()) return;
        if (rightPoint->CheckVisible()) return;
        t->SetPosition(t->Position() + engine::Vector3(0.0f, 0.0f, -STEP));
    }
    engine::Debug::Log("CameraHeightHandler: no probe came into view after " + std::to_string(MAX_STEPS) +
                       " steps; the camera stays where it got to");
}
