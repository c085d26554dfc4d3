#include "game/ui/CameraHeightHandler.h"

#include <algorithm>

#include "game/actors/Character.h"
#include "game/actors/Door.h"
#include "game/actors/Enemy.h"
#include "game/actors/HoldingObject.h"
#include "game/actors/Princess.h"
#include "game/cutting/SlicedObject.h"
#include "game/flow/FinishObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawnBounds.h"
#include "platform/scene/GameObject.h"
#include "platform/services/DebugLog.h"

ENGINE_REGISTER_COMPONENT(CameraHeightHandler);

void CameraHeightHandler::Fields(engine::FieldVisitor& v) {
    v("camera", camera, engine::Required());
    v("leftPoint", leftPoint, engine::Required());
    v("rightPoint", rightPoint, engine::Required());
    v("levelManager", levelManager);
    v("headsUp", headsUp);
}

void CameraHeightHandler::Start() {
    startPosition = camera->GetTransform()->Position();
    if (LevelManager* lm = levelManager.Get())
        lm->OnLevelLoaded.Subscribe(this, &CameraHeightHandler::LevelManager_OnLevelLoaded);
    Frame();
}

void CameraHeightHandler::OnDestroy() {
    if (LevelManager* lm = levelManager.Get())
        lm->OnLevelLoaded.Unsubscribe(this, &CameraHeightHandler::LevelManager_OnLevelLoaded);
}

void CameraHeightHandler::Update() {
    if (engine::Screen::Width() == framedWidth && engine::Screen::Height() == framedHeight) return;
    Frame();
}

void CameraHeightHandler::LevelManager_OnLevelLoaded() {
    const Level* level = levelManager->CurrentLevel();
    goalBoxes.clear();
    if (level) FindGoals(*level->GetGameObject());
    Frame();
}

void CameraHeightHandler::FindGoals(const engine::GameObject& level) {
    auto add = [this](const engine::Component* c, engine::RigPoses poses) {
        engine::Bounds box;
        if (engine::DrawnBounds(*c->GetGameObject(), poses, box, partScratch)) goalBoxes.push_back(box);
    };
    // The finish first: the hero's path runs to where he arrives there.
    for (const FinishObject* finish : level.GetComponentsInChildren<FinishObject>())
        add(finish, engine::RigPoses::Current);
    const bool hasFinish = !goalBoxes.empty();
    const engine::Bounds finishBox = hasFinish ? goalBoxes.front() : engine::Bounds();
    const FinishObject* finish = level.GetComponentInChildren<FinishObject>();
    for (const Character* hero : level.GetComponentsInChildren<Character>()) {
        engine::Bounds box;
        if (!engine::DrawnBounds(*hero->GetGameObject(), engine::RigPoses::Reach, box, partScratch, HERO_PATH_STATES))
            continue;
        goalBoxes.push_back(box);
        if (!hasFinish || !finish) continue;
        // Where he arrives: the finish's x, on the ground its flag stands on, with room above him
        // for the jump that takes him up there (his feet rise less than his own height).
        const engine::Vector3 feet = hero->GetTransform()->Position();
        const engine::Vector3 arrival{finish->GetTransform()->Position().x, finishBox.Min().y, feet.z};
        const engine::Bounds there(box.center + (arrival - feet), box.extents * 2.0f);
        goalBoxes.push_back(
            engine::Bounds::FromMinMax(there.Min(), there.Max() + engine::Vector3(0.0f, there.extents.y * 2.0f, 0.0f)));
    }
    for (const Door* door : level.GetComponentsInChildren<Door>()) add(door, engine::RigPoses::Current);
    for (const Princess* princess : level.GetComponentsInChildren<Princess>()) add(princess, engine::RigPoses::Reach);
    for (const Enemy* enemy : level.GetComponentsInChildren<Enemy>()) add(enemy, engine::RigPoses::Reach);
    // The blocks the player cuts and what holds them: a swipe must be able to reach all of each,
    // clear of the buttons.
    for (const SlicedObject* block : level.GetComponentsInChildren<SlicedObject>()) add(block, engine::RigPoses::Current);
    for (const HoldingObject* holder : level.GetComponentsInChildren<HoldingObject>())
        add(holder, engine::RigPoses::Current);
}

template <class InView>
bool CameraHeightHandler::PullBack(InView inView) {
    engine::Transform* t = camera->GetTransform();
    const engine::Vector3 start = t->Position();
    for (int step = 0; step < MAX_STEPS; ++step) {
        if (inView()) return true;
        t->SetPosition(t->Position() + engine::Vector3(0.0f, 0.0f, -STEP));
    }
    t->SetPosition(start);
    return false;
}

void CameraHeightHandler::Frame() {
    framedWidth = engine::Screen::Width();
    framedHeight = engine::Screen::Height();
    engine::Transform* t = camera->GetTransform();
    t->SetPosition(startPosition);
    if (!PullBack([this] { return leftPoint->CheckVisible() || rightPoint->CheckVisible(); })) {
        // So far back the level lies beyond the far plane: an empty screen. Where the scene put it is better.
        engine::Debug::Log("CameraHeightHandler: no probe came into view after " + std::to_string(MAX_STEPS) +
                           " steps; the camera goes back to where it started");
        return;
    }
    if (goalBoxes.empty() || GoalsInView()) return;
    // The goals stretch past the probes' framing: the camera stands across from the middle of
    // their span along x (so the one side does not take the whole pull-back) and goes on back.
    const engine::Vector3 probesFraming = t->Position();
    float x0 = goalBoxes.front().Min().x, x1 = goalBoxes.front().Max().x;
    for (const engine::Bounds& box : goalBoxes) {
        x0 = std::min(x0, box.Min().x);
        x1 = std::max(x1, box.Max().x);
    }
    t->SetPosition({0.5f * (x0 + x1), probesFraming.y, probesFraming.z});
    if (!PullBack([this] { return GoalsInView(); })) {
        t->SetPosition(probesFraming);
        engine::Debug::Log("CameraHeightHandler: the level's goals did not come into view after " +
                           std::to_string(MAX_STEPS) + " steps; the camera keeps the probes' framing");
    }
}

bool CameraHeightHandler::GoalsInView() const {
    const engine::Camera* cam = camera.Get();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    for (const engine::Bounds& box : goalBoxes) {
        const engine::Vector3 lo = box.Min(), hi = box.Max();
        float x0 = width, y0 = height, x1 = 0.0f, y1 = 0.0f;  // the box's screen rectangle, pixels
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 p =
                cam->WorldToScreenPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
            if (p.z <= cam->nearClipPlane) return false;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (x0 < 0.0f || y0 < 0.0f || x1 > width || y1 > height) return false;
        for (const engine::Ref<engine::RectTransform>& ref : headsUp) {
            const engine::RectTransform* rect = ref.Get();
            if (!rect || !rect->GetGameObject()->ActiveInHierarchy()) continue;
            const engine::Rect r = rect->WorldBounds();  // screen pixels
            if (x0 < r.Max().x && r.min.x < x1 && y0 < r.Max().y && r.min.y < y1) return false;
        }
    }
    return true;
}
