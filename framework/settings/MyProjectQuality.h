#pragma once
// MyProjectQuality: marks the project's quality settings in the scene; no
// fields, no behaviour.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::Settings {

class MyProjectQuality : public engine::Behaviour {
    ENGINE_COMPONENT(MyProjectQuality)
};

}  // namespace Tallowmere::Scripts::Settings
