/*
 * Registers the component and ties scene field names to its members; a name changed here no longer
 * matches existing scenes.
 */
#include "framework/settings/MyPlayerSettings.h"

namespace Tallowmere::Scripts::Settings {

ENGINE_REGISTER_COMPONENT(MyPlayerSettings);

void MyPlayerSettings::Fields(engine::FieldVisitor& v) {
    v("icon", icon);
    v("gameName", gameName);
    v("bundleVersion", bundleVersion);
    v("applicationIdentifier", applicationIdentifier);
    v("logo", logo);
}

}  // namespace Tallowmere::Scripts::Settings
