#include "game/cutting/Cutter.h"

ENGINE_REGISTER_COMPONENT(Cutter);

void Cutter::Fields(engine::FieldVisitor& v) {
    v("cutterVisualizator", cutterVisualizator);
    v("cuttedLayers", cuttedLayers);
}
