#pragma once
// RecordingAttributionService: keeps every call in memory, in order, for tests
// (keys in clear: tests check what was passed; nothing here is written anywhere).

#include <string>
#include <vector>

#include "platform/services/AttributionService.h"

namespace engine {

class RecordingAttributionService final : public AttributionService {
public:
    // Calls as text: "SetDevKey:<key>", "SetIsDebug:true|false", "InitSdk:<key>:<callback object>".
    std::vector<std::string> calls;

    void SetDevKey(const std::string& devKey) override { calls.push_back("SetDevKey:" + devKey); }
    void SetIsDebug(bool isDebug) override {
        calls.push_back(std::string("SetIsDebug:") + (isDebug ? "true" : "false"));
    }
    void InitSdk(const std::string& devKey, const std::string& callbackObjectName) override {
        calls.push_back("InitSdk:" + devKey + ":" + callbackObjectName);
    }
};

}  // namespace engine
