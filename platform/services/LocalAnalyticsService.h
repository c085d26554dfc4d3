#pragma once
// LocalAnalyticsService: the analytics SDK of the desktop build. Each call is
// one JSON line in <data dir>/analytics_events.jsonl:
//
//   {"call":"report_event","event":"level_start","params":[{"key":"level","type":"int","value":1},...],
//    "time":"2024-05-01T12:00:00.123Z"}
//   {"call":"send_events_buffer","time":"..."}
//
// Parameters keep their insertion order and carry their type ("int", "bool",
// "float", "string", or "null" with value null). Lines are buffered until the
// send request, which flushes the file.

#include <string>

#include "platform/services/AnalyticsService.h"
#include "platform/services/JsonLinesFile.h"

namespace engine {

class LocalAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics_events.jsonl";

    explicit LocalAnalyticsService(const std::string& dataDirectory);

    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override;
    const std::string& FilePath() const { return file_.Path(); }

private:
    JsonLinesFile file_;
};

}  // namespace engine
