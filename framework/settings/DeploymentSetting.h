#pragma once
// Deployment settings: keys and ids issued by the outside services for one
// build. They come from the scene, and an environment variable of the process
// overrides the scene value, so a build machine or a developer can supply real
// keys without writing them into the scene file. Never log the result.

#include <string>

namespace Tallowmere::Scripts::Settings {

// The value of the environment variable `environmentName` when it is set and
// not empty, else `sceneValue`.
std::string DeploymentSetting(const char* environmentName, const std::string& sceneValue);

}  // namespace Tallowmere::Scripts::Settings
