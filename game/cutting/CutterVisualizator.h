#pragma once
// CutterVisualizator: the cut line display, a bar from where the finger went down to where it is.

#include "game/ui/CanvasGroupBased.h"

class CutterVisualizator : public CanvasGroupBased {
    ENGINE_COMPONENT(CutterVisualizator)
public:
    void Fields(engine::FieldVisitor& v) override;

private:
    float lineWidth = 0.0f;  // thickness of the bar, canvas units
};
