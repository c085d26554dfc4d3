#include "platform/services/AttributionService.h"

namespace engine {

namespace {

class NoopAttributionService final : public AttributionService {
public:
    void SetDevKey(const std::string&) override {}
    void SetIsDebug(bool) override {}
    void InitSdk(const std::string&, const std::string&) override {}
};

std::unique_ptr<AttributionService>& Slot() {
    static std::unique_ptr<AttributionService> slot;
    return slot;
}

}  // namespace

AttributionService& GetAttributionService() {
    static NoopAttributionService noop;
    AttributionService* service = Slot().get();
    return service ? *service : noop;
}

void SetAttributionService(std::unique_ptr<AttributionService> service) { Slot() = std::move(service); }

}  // namespace engine
