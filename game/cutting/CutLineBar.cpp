/*
 * Stretches, places and turns a UI rectangle so that it spans two screen points, keeping the
 * vector and angle for callers to read afterwards.
 */
#include "game/cutting/CutLineBar.h"

#include <cmath>

#include "platform/core/Mathf.h"

void CutLineBar::Lay(engine::RectTransform& bar, engine::Transform& line, const engine::Vector2& a,
                     const engine::Vector2& b, float lineWidth, float scaleFactor, float z) {
    differenceVector = engine::Vector3(b.x - a.x, b.y - a.y, 0.0f);
    bar.SetSize({differenceVector.Magnitude() / scaleFactor, lineWidth});
    // Position and rotation act at the pivot, so this pins the bar's start to a.
    bar.SetPivot({0.0f, 0.5f});
    bar.GetTransform()->SetPosition({a.x, a.y, z});
    angle = std::atan2(differenceVector.y, differenceVector.x) * engine::Mathf::RAD2DEG;
    line.SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}
