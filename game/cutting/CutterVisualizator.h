#pragma once
// CutterVisualizator: the cut line display, a bar from where the finger went
// down to where it is now, with a marker at each end. Positions are screen pixels.

#include "game/cutting/CutLineBar.h"
#include "game/ui/CanvasGroupBased.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class CutterVisualizator : public CanvasGroupBased {
    ENGINE_COMPONENT(CutterVisualizator)
public:
    // Moves the start marker; the bar is not redrawn.
    void SetFirstPointPosition(const engine::Vector3& point);
    // Moves the end marker and redraws the bar from the start marker to it.
    void SetSecondPointPosition(const engine::Vector3& point);
    float Angle() const { return bar.angle; }

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void DrawLine(const engine::Vector2& pointA, const engine::Vector2& pointB);

    float lineWidth = 0.0f;                            // thickness of the bar, canvas units
    engine::Ref<engine::Transform> line;               // the bar's element
    engine::Ref<engine::Image> centerImg;              // gives the bar its canvas and depth
    engine::Ref<engine::RectTransform> firstPoint;     // marker at the start of the swipe
    engine::Ref<engine::RectTransform> secondPoint;    // marker at the current end
    engine::Ref<engine::RectTransform> rectTransform;  // the rectangle of `line`
    CutLineBar bar;
};
