/*
 * Sends every SDK call except the IsInitialized query through Write, which logs it at once.
 */
#include "platform/services/LocalSocialService.h"

#include <nlohmann/json.hpp>

namespace engine {

LocalSocialService::LocalSocialService(const std::string& dataDirectory) : file_(dataDirectory, FILE_NAME) {}

void LocalSocialService::Init(std::function<void()> onComplete) {
    Write("init", nullptr);
    // Set before the callback runs, so a callback that asks IsInitialized already gets true.
    initialized_ = true;
    if (onComplete) onComplete();
}

void LocalSocialService::ActivateApp() { Write("activate_app", nullptr); }

void LocalSocialService::LogAppEvent(const std::string& name) { Write("log_app_event", &name); }

// A null event leaves the key out altogether; an empty name is still written, as "".
void LocalSocialService::Write(const char* call, const std::string* event) {
    nlohmann::ordered_json line = {{"call", call}};
    if (event) line["event"] = *event;
    line["time"] = JsonLinesFile::TimestampUtc();
    file_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    file_.Flush();
}

}  // namespace engine
