/*
 * Turns each analytics call into one JSON object and appends it as a line to the event file. The
 * ordered JSON type keeps keys as listed here instead of sorting them.
 */
#include "platform/services/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ValueToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> OrderedJson {
            // Decided at compile time for each alternative, because monostate has no JSON form of
            // its own.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        value);
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(const std::string& dataDirectory) : file_(dataDirectory, FILE_NAME) {}

void LocalAnalyticsService::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Starts as an explicit array so that an event without parameters writes [] and not null.
    OrderedJson params = OrderedJson::array();
    for (const AnalyticsParameter& p : parameters) {
        params.push_back({{"key", p.key}, {"type", AnalyticsValueTypeName(p.value)}, {"value", ValueToJson(p.value)}});
    }
    OrderedJson line = {{"call", "report_event"},
                        {"event", name},
                        {"params", std::move(params)},
                        {"time", JsonLinesFile::TimestampUtc()}};
    // Indent -1 keeps the document on one line; invalid UTF-8 in a name or value is replaced,
    // where the default handler would throw.
    file_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalyticsService::SendEventsBuffer() {
    const OrderedJson line = {{"call", "send_events_buffer"}, {"time", JsonLinesFile::TimestampUtc()}};
    file_.Append(line.dump());
    file_.Flush();
}

}  // namespace engine
