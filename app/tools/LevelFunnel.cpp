/*
 * Turns the analytics lines into counts per level. Read checks each line, names the level from the
 * list in use and passes the report to Start or Finish. A loss is held back in pendingLoss_ until
 * the next start or finish, or the end of the input, lets SettleLoss count it as a restart or a
 * fail. Rows and totals add up over several Read calls, while the list switch and a held loss stay
 * within one.
 */
#include "app/tools/LevelFunnel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <ctime>
#include <istream>

#include <nlohmann/json.hpp>

namespace cutpath {

namespace {

using nlohmann::json;

// The value of a report's parameter by key, or null. A parameter whose key is not text names none.
json Parameter(const json& report, const char* key) {
    const auto params = report.find("params");
    if (params == report.end() || !params->is_array()) return nullptr;
    for (const json& p : *params) {
        if (!p.is_object()) continue;
        const auto name = p.find("key");
        // An entry with the right key but no value is passed over, and the search goes on to later
        // entries.
        if (name != p.end() && name->is_string() && name->get_ref<const std::string&>() == key && p.contains("value")) {
            return p["value"];
        }
    }
    return nullptr;
}

// The text of object[key]: empty when absent; nullopt when present but not text.
std::optional<std::string> TextField(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Unsigned values are tested first, since a huge one would not fit the int64_t read below.
// 2147483648 is refused, and so is 3.0, which is stored as a float. Read's conversion to int
// relies on this check.
bool IsInt32(const json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const int64_t v = value.get<int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// The text of a report's parameter; empty when absent or not text.
std::string TextParameter(const json& report, const char* key) {
    const json value = Parameter(report, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

double FunnelRow::MedianWinTime() const {
    if (winTimes.empty()) return -1.0;
    // Sorts a copy, so winTimes keeps its report order. Times 12, 30, 18, 20 give (18 + 20) / 2 =
    // 19.
    std::vector<double> t = winTimes;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2.0;
}

double ParseUtcTime(const std::string& text) {
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lfZ", &year, &month, &day, &hour, &minute, &second) != 6) {
        return -1.0;
    }
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // timegm takes the fields as UTC whatever the machine's time zone. The seconds are added
    // afterwards because tm holds no fractions.
    return static_cast<double>(timegm(&tm)) + second;
}

LevelFunnel::LevelFunnel(FunnelLists lists) : lists_(std::move(lists)) {
    // Creating the rows up front fixes the play order; a pool level also in the full list keeps
    // its first row. Reads lists_, as the parameter has been moved from.
    for (const std::string& name : lists_.full) Row(name);
    for (const std::string& name : lists_.pool) Row(name);
}

// The reference holds until a later call adds a row, which may move the vector's contents.
FunnelRow& LevelFunnel::Row(const std::string& level) {
    for (FunnelRow& r : rows_) {
        if (r.level == level) return r;
    }
    FunnelRow row;
    row.level = level;
    row.tutorial = std::find(lists_.tutorials.begin(), lists_.tutorials.end(), level) != lists_.tutorials.end();
    rows_.push_back(row);
    return rows_.back();
}

void LevelFunnel::SettleLoss(bool restart) {
    if (pendingLoss_.empty()) return;
    FunnelRow& row = Row(pendingLoss_);
    (restart ? row.restarts : row.fails) += 1;
    pendingLoss_.clear();
}

void LevelFunnel::Start(const std::string& level, double clock) {
    // For a loss at 100.0, a start of the same level at 100.5 makes a restart and one at 101.5 a
    // fail. An unreadable start time is negative and makes a fail too. A restart also adds to the
    // starts below.
    SettleLoss(pendingLoss_ == level && clock >= 0 && clock - pendingLossClock_ <= RESTART_GAP);
    Row(level).starts += 1;
}

void LevelFunnel::Finish(const std::string& level, int index, bool won, double time, double clock) {
    SettleLoss(false);  // a loss followed by another report is a fail
    if (!won) {
        pendingLoss_ = level;
        pendingLossClock_ = clock;
        return;
    }
    FunnelRow& row = Row(level);
    row.wins += 1;
    row.winTimes.push_back(time);
    // Switches after the win is counted, so it affects the next report. Without the empty check,
    // index -1 would match a list of size 0.
    if (!replay_ && !lists_.full.empty() && index == static_cast<int>(lists_.full.size()) - 1) replay_ = true;
}

std::vector<SkippedLine> LevelFunnel::Read(std::istream& in) {
    replay_ = false;
    std::vector<SkippedLine> skipped;
    auto skip = [&](int number, std::string reason) {
        ++unreadable_;
        skipped.push_back({number, std::move(reason)});
    };
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json report = json::parse(line, nullptr, false);
        if (report.is_discarded() || !report.is_object()) {
            skip(number, "not a JSON object");
            continue;
        }
        const std::optional<std::string> call = TextField(report, "call");
        const std::optional<std::string> event = TextField(report, "event");
        if (!call || !event) {
            skip(number, std::string(call ? "\"event\"" : "\"call\"") + " is not a string");
            continue;
        }
        // Other kinds of reports are passed over without counting as unreadable.
        if (*call != "report_event" || (*event != "level_start" && *event != "level_finish")) continue;
        const json index = Parameter(report, "level_name");
        if (!IsInt32(index)) {
            skip(number, "its \"level_name\" is not a 32-bit whole number");
            continue;
        }
        ++reports_;
        const int i = index.get<int>();
        const std::vector<std::string>& list = replay_ ? lists_.pool : lists_.full;
        const std::string level = i >= 0 && i < static_cast<int>(list.size())
                                      ? list[static_cast<size_t>(i)]
                                      : "#" + std::to_string(i) + (replay_ ? " (replay)" : "");
        const json time = report.value("time", json());
        const double clock = time.is_string() ? ParseUtcTime(time.get<std::string>()) : -1.0;
        if (*event == "level_start") {
            Start(level, clock);
        } else {
            const json seconds = Parameter(report, "time");
            Finish(level, i, TextParameter(report, "result") == "win",
                   seconds.is_number() ? seconds.get<double>() : 0.0, clock);
        }
    }
    // A loss at the end of the input has no start after it, so it is a fail and cannot pair with
    // the next file's first start.
    SettleLoss(false);
    return skipped;
}

}  // namespace cutpath
