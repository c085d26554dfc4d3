/*
 * Routes both free functions through one ServiceSlot, whose no-op fallback lets callers go ahead
 * unchecked.
 */
#include "platform/services/SocialService.h"

#include "platform/services/ServiceSlot.h"

namespace engine {

namespace {

class NoopSocialService final : public SocialService {
public:
    bool IsInitialized() override { return true; }
    void Init(std::function<void()> onComplete) override {
        // Runs before Init returns, so start-up waiting on it continues; calling an empty
        // std::function would throw.
        if (onComplete) onComplete();
    }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&) override {}
};

using SocialSlot = ServiceSlot<SocialService, NoopSocialService>;

}  // namespace

SocialService& GetSocialService() { return SocialSlot::Get(); }

void SetSocialService(std::unique_ptr<SocialService> service) { SocialSlot::Set(std::move(service)); }

}  // namespace engine
