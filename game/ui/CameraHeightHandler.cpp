/*
 * Finds the camera's distance by trial: ask the probes, move back one step, ask again. Start saves
 * the position before the first framing, and Update returns there before a new one, so pull-backs
 * don't add up.
 */
#include "game/ui/CameraHeightHandler.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"

ENGINE_REGISTER_COMPONENT(CameraHeightHandler);

void CameraHeightHandler::Fields(engine::FieldVisitor& v) {
    v("camera", camera, engine::Required());
    v("leftPoint", leftPoint, engine::Required());
    v("rightPoint", rightPoint, engine::Required());
}

void CameraHeightHandler::Start() {
    startPosition = camera->GetTransform()->Position();
    Frame();
}

void CameraHeightHandler::Update() {
    if (engine::Screen::Width() == framedWidth && engine::Screen::Height() == framedHeight) return;
    // Frame only moves backwards, so without this reset a wider screen couldn't bring the camera
    // nearer.
    camera->GetTransform()->SetPosition(startPosition);
    Frame();
}

void CameraHeightHandler::Frame() {
    // Stored before the search, so a failed search isn't repeated every frame at the same size.
    framedWidth = engine::Screen::Width();
    framedHeight = engine::Screen::Height();
    engine::Transform* t = camera->GetTransform();
    const engine::Vector3 start = t->Position();
    for (int step = 0; step < MAX_STEPS; ++step) {
        if (leftPoint->CheckVisible()) return;
        if (rightPoint->CheckVisible()) return;
        t->SetPosition(t->Position() + engine::Vector3(0.0f, 0.0f, -STEP));
    }
    // So far back the level lies beyond the far plane: an empty screen. Where the scene put it is better.
    t->SetPosition(start);
    engine::Debug::Log("CameraHeightHandler: no probe came into view after " + std::to_string(MAX_STEPS) +
                       " steps; the camera goes back to where it started");
}
