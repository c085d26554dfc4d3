/*
 * Looks the variable up on each call, so a change in the environment shows at once.
 */
#include "framework/settings/DeploymentKey.h"

#include <cstdlib>

namespace Tallowmere::Scripts::Settings {

std::string DeploymentKey::Effective() const {
    const char* value = std::getenv(environmentName_);
    if (value && value[0] != '\0') return value;
    return sceneValue;
}

}  // namespace Tallowmere::Scripts::Settings
