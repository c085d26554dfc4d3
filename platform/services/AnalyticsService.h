#pragma once
// AnalyticsService: the mobile analytics SDK as the game sees it - named events
// with a parameter map, and a request to send the buffered events.
//
// The game reaches the SDK through one process-wide slot. Until the app sets a
// service the slot holds a no-op service (every call is dropped), so code and
// tests that never set one stay silent. The app sets LocalAnalyticsService at
// start-up and clears the slot at shutdown; tests set RecordingAnalyticsService.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Value of one parameter: none (monostate, sent as null), 32-bit integer,
// boolean, 32-bit float or string.
using AnalyticsValue = std::variant<std::monostate, int32_t, bool, float, std::string>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// Parameters in insertion order; the order is part of what is reported.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Buffers one event with its parameters.
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Sends (for the local service: flushes) everything buffered so far.
    virtual void SendEventsBuffer() = 0;
};

// Name of a value's type as the local sink writes it: "null", "int", "bool", "float", "string".
const char* AnalyticsValueTypeName(const AnalyticsValue& value);

// The service in the slot; never null (the no-op service when none is set).
AnalyticsService& GetAnalyticsService();
// Replaces the slot's service (the old one is destroyed, which flushes a local
// one); null puts the no-op service back.
void SetAnalyticsService(std::unique_ptr<AnalyticsService> service);

}  // namespace engine
