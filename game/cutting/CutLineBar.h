#pragma once
// Lays a cut-line bar between two screen points: it starts at the first point,
// is turned about the middle of its left edge and reaches the second.
// Shared by the cut line display and the tutorial demonstrator.

#include "platform/core/Vector3.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

struct CutLineBar {
    float angle = 0.0f;                // degrees, in -180..180, of the last bar laid
    engine::Vector3 differenceVector;  // end minus start of the last bar, z 0

    // `bar` is the rectangle of `line`; `scaleFactor` turns pixels into canvas units;
    // `z` is the depth the bar takes.
    void Lay(engine::RectTransform& bar, engine::Transform& line, const engine::Vector2& a, const engine::Vector2& b,
             float lineWidth, float scaleFactor, float z);
};
