/*
 * Gives the analytics slot its do-nothing default and maps a parameter value to the name of its
 * type.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/services/ServiceSlot.h"

namespace engine {

namespace {

class NoopAnalyticsService final : public AnalyticsService {
public:
    void ReportEvent(const std::string&, const AnalyticsParameters&) override {}
    void SendEventsBuffer() override {}
};

using AnalyticsSlot = ServiceSlot<AnalyticsService, NoopAnalyticsService>;

}  // namespace

const char* AnalyticsValueTypeName(const AnalyticsValue& value) {
    // Indexed by the variant's active alternative, so the order must follow AnalyticsValue: a
    // float has index 3 and gives "float". The assert compares only the counts.
    static constexpr const char* NAMES[] = {"null", "int", "bool", "float", "string"};
    static_assert(std::variant_size_v<AnalyticsValue> == std::size(NAMES));
    return NAMES[value.index()];
}

AnalyticsService& GetAnalyticsService() { return AnalyticsSlot::Get(); }

void SetAnalyticsService(std::unique_ptr<AnalyticsService> service) { AnalyticsSlot::Set(std::move(service)); }

}  // namespace engine
