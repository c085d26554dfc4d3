/*
 * Moves two end markers to given positions and lays a bar between them through CutLineBar, which
 * also keeps the angle. Moving the second marker is what redraws the bar, from where both markers
 * then stand. A new swipe therefore has to set the first point before the second, or the bar still
 * starts at the old place.
 */
#include "game/cutting/CutterVisualizator.h"

#include "platform/ui/Canvas.h"

ENGINE_REGISTER_COMPONENT(CutterVisualizator);

void CutterVisualizator::Fields(engine::FieldVisitor& v) {
    CanvasGroupBased::Fields(v);
    v("lineWidth", lineWidth);
    v("line", line, engine::RequiredWith<engine::RectTransform>());  // a UI rectangle's transform
    v("centerImg", centerImg, engine::Required());
    v("firstPoint", firstPoint, engine::Required());
    v("secondPoint", secondPoint, engine::Required());
}

void CutterVisualizator::Start() { rectTransform = line->GetComponent<engine::RectTransform>(); }

void CutterVisualizator::SetFirstPointPosition(const engine::Vector3& point) {
    firstPoint->GetTransform()->SetPosition(point);
}

void CutterVisualizator::SetSecondPointPosition(const engine::Vector3& point) {
    secondPoint->GetTransform()->SetPosition(point);
    DrawLine(engine::Vector2(firstPoint->GetTransform()->Position()),
             engine::Vector2(secondPoint->GetTransform()->Position()));
}

void CutterVisualizator::DrawLine(const engine::Vector2& pointA, const engine::Vector2& pointB) {
    if (!rectTransform) rectTransform = line->GetComponent<engine::RectTransform>();  // drawn before its start
    // With no canvas found the scale counts as 1, so the bar is still laid.
    const engine::Canvas* canvas = engine::CanvasOf(centerImg.Get());
    bar.Lay(*rectTransform, *line, pointA, pointB, lineWidth, canvas ? canvas->ScaleFactor() : 1.0f,
            centerImg->GetTransform()->Position().z);
}
