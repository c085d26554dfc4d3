/*
 * Ties the attribution interface to its do-nothing default in one slot, which both accessors
 * share.
 */
#include "platform/services/AttributionService.h"

#include "platform/services/ServiceSlot.h"

namespace engine {

namespace {

// Keeps nothing: a key or debug flag passed here is not replayed to a service that is set later.
class NoopAttributionService final : public AttributionService {
public:
    void SetDevKey(const std::string&) override {}
    void SetIsDebug(bool) override {}
    void InitSdk(const std::string&, const std::string&) override {}
};

using AttributionSlot = ServiceSlot<AttributionService, NoopAttributionService>;

}  // namespace

AttributionService& GetAttributionService() { return AttributionSlot::Get(); }

void SetAttributionService(std::unique_ptr<AttributionService> service) { AttributionSlot::Set(std::move(service)); }

}  // namespace engine
