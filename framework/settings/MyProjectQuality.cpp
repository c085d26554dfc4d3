/*
 * Registers the class with the engine as a scene component.
 */
#include "framework/settings/MyProjectQuality.h"

namespace Tallowmere::Scripts::Settings {

ENGINE_REGISTER_COMPONENT(MyProjectQuality);

}  // namespace Tallowmere::Scripts::Settings
