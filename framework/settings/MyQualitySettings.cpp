/*
 * Registers the component, which carries no state of its own.
 */
#include "framework/settings/MyQualitySettings.h"

namespace Tallowmere::Scripts::Settings {

ENGINE_REGISTER_COMPONENT(MyQualitySettings);

}  // namespace Tallowmere::Scripts::Settings
