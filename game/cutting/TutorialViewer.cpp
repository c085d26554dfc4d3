/*
 * Plays a looping hand demonstration of a cut. The Draw coroutine tweens the hand through press,
 * stroke, release and return, while Update moves the line's end marker to the hand and lays the
 * bar again. The two are linked by `drawing`, which Begin raises and End drops. Parts may be
 * destroyed while the coroutine waits, so it tests Intact after each wait before it touches them.
 */
#include "game/cutting/TutorialViewer.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

ENGINE_REGISTER_COMPONENT(TutorialViewer);

using engine::Vector3;
using engine::WaitForSeconds;

void TutorialViewer::Fields(engine::FieldVisitor& v) {
    CanvasGroupBased::Fields(v);
    v("handImage", handImage, engine::Required());
    v("container", container, engine::Required());
    v("lineWidth", lineWidth);
    v("line", line, engine::RequiredWith<engine::RectTransform>());  // a UI rectangle's transform
    v("centerImg", centerImg, engine::Required());
    v("firstPointRT", firstPointRT, engine::Required());
    v("secondPointRT", secondPointRT, engine::Required());
    v("firstPoint", firstPoint, engine::Required());
    v("secondPoint", secondPoint, engine::Required());
}

// Uses camera unchecked, so Intact must hold before the call; Start and Draw test it first.
Vector3 TutorialViewer::ScreenPoint(const engine::Transform& world) const {
    return camera->WorldToScreenPoint(world.Position());
}

void TutorialViewer::Start() {
    camera = engine::Camera::Main();
    rectTransform = line->GetComponent<engine::RectTransform>();
    if (!Intact()) return;  // no main camera to place the hand with
    handImage->SetPosition(ScreenPoint(*firstPoint));
    StartCoroutine(Draw());
}

bool TutorialViewer::Intact() const {
    return handImage && container && line && centerImg && firstPointRT && secondPointRT && firstPoint && secondPoint &&
           camera && rectTransform;
}

// One pass waits 0.5 + 0.25 + 1.25 + 0.75 + 1.25 = 4 s. Tweens run alongside the waits: each move
// takes 1 s of its 1.25 s wait, so the hand rests 0.25 s at either end.
engine::Coroutine TutorialViewer::Draw() {
    co_await WaitForSeconds(0.5f);
    while (Intact()) {
        handImage->SetPosition(ScreenPoint(*firstPoint));  // press
        engine::Tween::Scale(*handImage, {0.75f, 0.75f, 0.75f}, 0.5f);
        co_await WaitForSeconds(0.5f);
        if (!Intact()) break;
        Begin();
        co_await WaitForSeconds(0.25f);
        if (!Intact()) break;
        engine::Tween::Move(*handImage, ScreenPoint(*secondPoint), 1.0f);  // stroke
        co_await WaitForSeconds(1.25f);
        if (!Intact()) break;
        End();  // release
        engine::Tween::Scale(*handImage, {1.0f, 1.0f, 1.0f}, 0.5f);
        co_await WaitForSeconds(0.75f);
        if (!Intact()) break;
        engine::Tween::Move(*handImage, ScreenPoint(*firstPoint), 1.0f);  // return
        co_await WaitForSeconds(1.25f);
    }
    drawing = false;  // a part was destroyed with another object: the demonstration stops
}

// Places just the start marker; the end marker and the bar catch up in the next Update.
void TutorialViewer::Begin() {
    firstPointRT->GetTransform()->SetPosition(ScreenPoint(*firstPoint));
    drawing = true;
    engine::Tween::Fade(*container, 1.0f, 0.15f);
}

// Following stops before the hand travels back, so the fading line is not dragged along with it.
void TutorialViewer::End() {
    drawing = false;
    engine::Tween::Fade(*container, 0.0f, 0.15f);
}

void TutorialViewer::Update() {
    // The hand already stands in screen pixels, so its position needs no projection.
    if (drawing && Intact()) SetSecondPointPosition(handImage->Position());
}

void TutorialViewer::SetFirstPointPosition(const Vector3& point) { firstPointRT->GetTransform()->SetPosition(point); }

void TutorialViewer::SetSecondPointPosition(const Vector3& point) {
    secondPointRT->GetTransform()->SetPosition(point);
    DrawLine(engine::Vector2(firstPointRT->GetTransform()->Position()),
             engine::Vector2(secondPointRT->GetTransform()->Position()));
}

void TutorialViewer::DrawLine(const engine::Vector2& pointA, const engine::Vector2& pointB) {
    const engine::Canvas* canvas = engine::CanvasOf(centerImg.Get());
    if (!canvas) return;  // torn down: nothing to draw on
    bar.Lay(*rectTransform, *line, pointA, pointB, lineWidth, canvas->ScaleFactor(),
            centerImg->GetTransform()->Position().z);
}

void TutorialViewer::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    if (!enabled) GetScene()->Destroy(GetGameObject());
}

// Ends Draw together with the component, so no later step of the loop runs.
void TutorialViewer::OnDestroy() {
    drawing = false;
    StopAllCoroutines();
}
