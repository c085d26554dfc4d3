/*
 * Builds one JSON object per SDK call and hands it to WriteLine, which stamps, appends and flushes
 * it. Keys are masked before they enter the object, so the writing step never sees them in clear.
 */
#include "platform/services/LocalAttributionService.h"

#include <nlohmann/json.hpp>

#include "platform/services/SecretMask.h"

namespace engine {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Takes its own copy of the object to add the time, which lands last because ordered_json keeps
// insertion order.
void WriteLine(JsonLinesFile& file, OrderedJson line) {
    line["time"] = JsonLinesFile::TimestampUtc();
    file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    file.Flush();
}

}  // namespace

LocalAttributionService::LocalAttributionService(const std::string& dataDirectory) : file_(dataDirectory, FILE_NAME) {}

void LocalAttributionService::SetDevKey(const std::string& devKey) {
    WriteLine(file_, {{"call", "set_dev_key"}, {"devKey", MaskSecret(devKey)}});
}

void LocalAttributionService::SetIsDebug(bool isDebug) {
    WriteLine(file_, {{"call", "set_is_debug"}, {"isDebug", isDebug}});
}

void LocalAttributionService::InitSdk(const std::string& devKey, const std::string& callbackObjectName) {
    WriteLine(file_, {{"call", "init_sdk"}, {"devKey", MaskSecret(devKey)}, {"callbackObject", callbackObjectName}});
}

}  // namespace engine
