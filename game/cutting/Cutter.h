#pragma once
// Cutter: turns each swipe into a cut of the blocks it crosses.

#include <cstdint>

#include "game/cutting/CutterVisualizator.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"

class Cutter : public engine::Behaviour {
    ENGINE_COMPONENT(Cutter)
public:
    engine::Event<int> OnCutIsMade;  // after a release that split something; argument: cuts left

    bool Locked = false;             // while true the pointer is ignored; set by the game controller
    int32_t AvailableNumberOfCuts = 0;  // cuts the player may still make in this level

    ::CutterVisualizator* CutterVisualizator() const { return cutterVisualizator.Get(); }
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<::CutterVisualizator> cutterVisualizator;  // the cut line display
    uint32_t cuttedLayers = 0;                             // layers the swipe ray may hit
};
