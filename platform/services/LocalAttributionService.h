#pragma once
// LocalAttributionService: the attribution SDK of the desktop build. Each call
// is one JSON line in <data dir>/attribution_events.jsonl, flushed at once,
// with the developer key masked (MaskSecret):
//
//   {"call":"set_dev_key","devKey":"****a1b2","time":"..."}
//   {"call":"set_is_debug","isDebug":false,"time":"..."}
//   {"call":"init_sdk","devKey":"****a1b2","callbackObject":"AppsFlyerTrackerCallbacks","time":"..."}

#include <string>

#include "platform/services/AttributionService.h"
#include "platform/services/JsonLinesFile.h"

namespace engine {

class LocalAttributionService final : public AttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution_events.jsonl";

    explicit LocalAttributionService(const std::string& dataDirectory);

    void SetDevKey(const std::string& devKey) override;
    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& callbackObjectName) override;
    const std::string& FilePath() const { return file_.Path(); }

private:
    JsonLinesFile file_;
};

}  // namespace engine
