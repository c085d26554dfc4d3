#pragma once
// RecordingAnalyticsService: keeps every call in memory, in order, for tests.

#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace engine {

class RecordingAnalyticsService final : public AnalyticsService {
public:
    struct Call {
        bool isSend = false;             // true: a send-events-buffer request (name and parameters empty)
        std::string name;                // event name
        AnalyticsParameters parameters;  // in insertion order
    };

    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        calls.push_back({false, name, parameters});
    }
    void SendEventsBuffer() override { calls.push_back({true, {}, {}}); }

    std::vector<Call> calls;  // every call since construction or the last clear
};

}  // namespace engine
