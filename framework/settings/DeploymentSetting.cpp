/*
 * Returns a copy, so the result outlives later environment changes; a variable set to empty counts
 * as unset.
 */
#include "framework/settings/DeploymentSetting.h"

#include <cstdlib>

namespace Tallowmere::Scripts::Settings {

std::string DeploymentSetting(const char* environmentName, const std::string& sceneValue) {
    const char* value = std::getenv(environmentName);
    if (value && value[0] != '\0') return value;
    return sceneValue;
}

}  // namespace Tallowmere::Scripts::Settings
