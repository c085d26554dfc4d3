#include "platform/services/AnalyticsService.h"

namespace engine {

namespace {

class NoopAnalyticsService final : public AnalyticsService {
public:
    void ReportEvent(const std::string&, const AnalyticsParameters&) override {}
    void SendEventsBuffer() override {}
};

std::unique_ptr<AnalyticsService>& Slot() {
    static std::unique_ptr<AnalyticsService> slot;
    return slot;
}

}  // namespace

const char* AnalyticsValueTypeName(const AnalyticsValue& value) {
    static constexpr const char* NAMES[] = {"null", "int", "bool", "float", "string"};
    static_assert(std::variant_size_v<AnalyticsValue> == std::size(NAMES));
    return NAMES[value.index()];
}

AnalyticsService& GetAnalyticsService() {
    static NoopAnalyticsService noop;
    AnalyticsService* service = Slot().get();
    return service ? *service : noop;
}

void SetAnalyticsService(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

}  // namespace engine
