/*
 * Registers the empty marker component with the engine.
 */
#include "framework/analytics/MyGameAnalytics.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyGameAnalytics);

}  // namespace Tallowmere::Scripts::MyAnalytics
