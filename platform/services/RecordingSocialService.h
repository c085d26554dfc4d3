#pragma once
// RecordingSocialService: keeps every call in memory, in order, for tests.
// Initialisation completes only when the test says so (CompleteInit), so both
// outcomes and their timing can be driven.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/SocialService.h"

namespace engine {

class RecordingSocialService final : public SocialService {
public:
    // Calls as text: "IsInitialized", "Init", "ActivateApp", "LogAppEvent:<name>".
    std::vector<std::string> calls;
    bool initialized = false;  // what IsInitialized answers

    bool IsInitialized() override {
        calls.push_back("IsInitialized");
        return initialized;
    }
    void Init(std::function<void()> onComplete) override {
        calls.push_back("Init");
        pendingInit_ = std::move(onComplete);
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    void LogAppEvent(const std::string& name) override { calls.push_back("LogAppEvent:" + name); }

    // Ends the pending initialisation with the given outcome and calls its callback.
    void CompleteInit(bool success) {
        initialized = success;
        std::function<void()> callback = std::move(pendingInit_);
        pendingInit_ = nullptr;
        if (callback) callback();
    }
    bool InitPending() const { return static_cast<bool>(pendingInit_); }

    // The names passed to LogAppEvent, in order.
    std::vector<std::string> AppEvents() const {
        std::vector<std::string> out;
        const std::string prefix = "LogAppEvent:";
        for (const std::string& c : calls) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        }
        return out;
    }

private:
    std::function<void()> pendingInit_;  // callback of the Init not yet completed
};

}  // namespace engine
