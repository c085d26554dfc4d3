/*
 * Ties KeepsLargerStored to both growing counters; MyAnalytics::Awake calls it before reading
 * them, and the previous-number key stays without a rule.
 */
#include "framework/analytics/AnalyticsKeys.h"

namespace Tallowmere::Scripts::MyAnalytics {

void RegisterAnalyticsKeepRules(engine::StoredSettings& store) {
    store.SetKeepRule(KEY_LEVEL_INCREMENTAL_NUMBER, engine::KeepsLargerStored);
    store.SetKeepRule(KEY_TOTAL_LEVEL_START_COUNTER, engine::KeepsLargerStored);
}

}  // namespace Tallowmere::Scripts::MyAnalytics
