#include "game/cutting/CutterVisualizator.h"

ENGINE_REGISTER_COMPONENT(CutterVisualizator);

void CutterVisualizator::Fields(engine::FieldVisitor& v) {
    CanvasGroupBased::Fields(v);
    v("lineWidth", lineWidth);
}
