#pragma once
// MyPlayerSettings: name, version, identifier, icon and logo of the app, for
// the build tooling. No behaviour.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace Tallowmere::Scripts::Settings {

class MyPlayerSettings : public engine::Behaviour {
    ENGINE_COMPONENT(MyPlayerSettings)
public:
    engine::Sprite icon;  // app icon picture
    std::string gameName = "Test project";
    std::string bundleVersion = "0.0.1";
    std::string applicationIdentifier;  // bundle / package id; empty until the scene sets it
    engine::Sprite logo;                // splash logo picture

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Tallowmere::Scripts::Settings
