#pragma once
// SocialService: the social network SDK as the game sees it - initialise,
// report the app's activation, log an app event by name.
//
// Reached through one process-wide slot. Until the app sets a service the slot
// holds a no-op service that reports itself initialised (so start-up code only
// reports activation, which is dropped). The app sets LocalSocialService at
// start-up and clears the slot at shutdown; tests set RecordingSocialService.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() = 0;
    // Starts initialisation. The service calls onComplete exactly once when it
    // has ended, successfully or not (IsInitialized then tells which); that
    // may happen before Init returns.
    virtual void Init(std::function<void()> onComplete) = 0;
    // Reports that the app was activated (opened or brought to the front).
    virtual void ActivateApp() = 0;
    // Logs one app event by name, with no value and no parameters.
    virtual void LogAppEvent(const std::string& name) = 0;
};

// The service in the slot; never null.
SocialService& GetSocialService();
// Replaces the slot's service; null puts the no-op service back.
void SetSocialService(std::unique_ptr<SocialService> service);

}  // namespace engine
