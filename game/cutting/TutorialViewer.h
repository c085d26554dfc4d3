#pragma once
// TutorialViewer: on tutorial levels a hand draws the first cut over and over
// (a 4 s loop) until the hero starts walking; the level then calls Enable(false),
// which hides the demonstrator and removes its object. The swipe runs between
// two world points of the level, projected to the screen afresh at each step.

#include "game/cutting/CutLineBar.h"
#include "game/ui/CanvasGroupBased.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class TutorialViewer : public CanvasGroupBased {
    ENGINE_COMPONENT(TutorialViewer)
public:
    using CanvasGroupBased::Enable;
    // Base Enable; hiding also destroys the demonstrator's object at the end of the frame.
    void Enable(bool enabled) override;
    // Starts a stroke: the line's start goes to the start point and the line group fades in.
    void Begin();
    // Ends the stroke: the line group fades out; the line's end stays.
    void End();
    void SetFirstPointPosition(const engine::Vector3& point);
    void SetSecondPointPosition(const engine::Vector3& point);
    bool Drawing() const { return drawing; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Coroutine Draw();
    // Every part the demonstration moves is still there (a file may point them into objects that play destroys).
    bool Intact() const;
    void DrawLine(const engine::Vector2& pointA, const engine::Vector2& pointB);
    // Screen point (pixels, z = distance in front) of a world point, through the camera.
    engine::Vector3 ScreenPoint(const engine::Transform& world) const;

    engine::Ref<engine::Transform> handImage;          // the hand, placed in screen pixels
    engine::Ref<engine::CanvasGroup> container;        // holds the drawn line and its markers
    float lineWidth = 0.0f;                            // canvas units
    engine::Ref<engine::Transform> line;               // the bar's element
    engine::Ref<engine::Image> centerImg;              // gives the bar its canvas and depth
    engine::Ref<engine::RectTransform> firstPointRT;   // marker at the line's start
    engine::Ref<engine::RectTransform> secondPointRT;  // marker at the line's end
    engine::Ref<engine::Transform> firstPoint;         // world point where the swipe starts
    engine::Ref<engine::Transform> secondPoint;        // world point where it ends
    engine::Ref<engine::Camera> camera;                // the main camera, at start
    engine::Ref<engine::RectTransform> rectTransform;  // the rectangle of `line`
    CutLineBar bar;
    bool drawing = false;  // the line follows the hand each frame
};
