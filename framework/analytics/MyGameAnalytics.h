#pragma once
// MyGameAnalytics: marks the game-analytics service in the scene; no fields,
// and its start hook does nothing.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyGameAnalytics : public engine::Behaviour {
    ENGINE_COMPONENT(MyGameAnalytics)
public:
    void Start() override {}
};

}  // namespace Tallowmere::Scripts::MyAnalytics
