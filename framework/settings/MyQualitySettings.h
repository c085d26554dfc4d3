#pragma once
// MyQualitySettings: quality settings of the app; applying them has no effect
// in this game.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Settings {

class MyQualitySettings : public engine::Behaviour {
    ENGINE_COMPONENT(MyQualitySettings)
public:
    void ApplySettings() {}
};

}  // namespace Tallowmere::Scripts::Settings
