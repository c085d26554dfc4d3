/*
 * Registers the publisher key holder as an engine component.
 */
#include "framework/analytics/MyTenjin.h"

namespace Tallowmere::Scripts::MyAnalytics {

ENGINE_REGISTER_COMPONENT(MyTenjin);

}  // namespace Tallowmere::Scripts::MyAnalytics
