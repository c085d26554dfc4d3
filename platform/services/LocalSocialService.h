#pragma once
// LocalSocialService: the social SDK of the desktop build. Each call is one
// JSON line in <data dir>/social_events.jsonl, flushed at once:
//
//   {"call":"init","time":"..."}
//   {"call":"activate_app","time":"..."}
//   {"call":"log_app_event","event":"game_start","time":"..."}
//
// Init always succeeds and calls its completion callback before it returns.

#include <string>

#include "platform/services/JsonLinesFile.h"
#include "platform/services/SocialService.h"

namespace engine {

class LocalSocialService final : public SocialService {
public:
    static constexpr const char* FILE_NAME = "social_events.jsonl";

    explicit LocalSocialService(const std::string& dataDirectory);

    bool IsInitialized() override { return initialized_; }
    void Init(std::function<void()> onComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;
    const std::string& FilePath() const { return file_.Path(); }

private:
    void Write(const char* call, const std::string* event);
    JsonLinesFile file_;
    bool initialized_ = false;
};

}  // namespace engine
