#include "platform/services/SocialService.h"

namespace engine {

namespace {

class NoopSocialService final : public SocialService {
public:
    bool IsInitialized() override { return true; }
    void Init(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&) override {}
};

std::unique_ptr<SocialService>& Slot() {
    static std::unique_ptr<SocialService> slot;
    return slot;
}

}  // namespace

SocialService& GetSocialService() {
    static NoopSocialService noop;
    SocialService* service = Slot().get();
    return service ? *service : noop;
}

void SetSocialService(std::unique_ptr<SocialService> service) { Slot() = std::move(service); }

}  // namespace engine
