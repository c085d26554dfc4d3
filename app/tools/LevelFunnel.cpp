/*
 * Turns a stream of analytics reports, one JSON object per line, into counts per level. Read
 * filters the lines, resolves each level index against the list in use and passes the report to
 * Start or Finish. A loss is not counted at once: it stays pending until the next start, finish or
 * end of the stream lets SettleLoss book it as a restart or a fail. Rows and counters add up over
 * several Read calls, while the list switch starts afresh with each.
 */
#include "app/tools/LevelFunnel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <istream>

#include <nlohmann/json.hpp>

namespace cutpath {

namespace {

using nlohmann::json;

// The value of a report's parameter by key, or null.
json Parameter(const json& report, const char* key) {
    // Expects an array of objects with "key" and "value". The null result lets callers handle a
    // missing parameter with their ordinary type checks.
    const auto params = report.find("params");
    if (params == report.end() || !params->is_array()) return nullptr;
    for (const json& p : *params) {
        if (p.is_object() && p.value("key", "") == key && p.contains("value")) return p["value"];
    }
    return nullptr;
}

}  // namespace

double FunnelRow::MedianWinTime() const {
    if (winTimes.empty()) return -1.0;
    std::vector<double> t = winTimes;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    // An even count averages the two middle times: 10, 20, 30, 60 gives 25.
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
    // timegm reads the fields as UTC, whatever the local time zone. The seconds are added
    // afterwards to keep their fraction.
    return static_cast<double>(timegm(&tm)) + second;
}

// Creating the rows up front fixes their order and shows unplayed levels too; a pool level already
// in the full list keeps its first place.
LevelFunnel::LevelFunnel(FunnelLists lists) : lists_(std::move(lists)) {
    for (const std::string& name : lists_.full) Row(name);
    for (const std::string& name : lists_.pool) Row(name);
}

// Finds or appends the level's row. The reference lasts only until the next call that appends, as
// the vector may move its rows.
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
    // A loss at 100.0 and a start of the same level at 100.4 make a restart; a start at 102.0, or
    // one without a readable clock, makes a fail.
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
    // Checked after the win is booked, so the last level's win still goes to the full list. With
    // 10 levels, winning index 9 switches later indices to the pool.
    if (!replay_ && !lists_.full.empty() && index == static_cast<int>(lists_.full.size()) - 1) replay_ = true;
}

void LevelFunnel::Read(std::istream& in) {
    replay_ = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json report = json::parse(line, nullptr, false);
        if (report.is_discarded() || !report.is_object()) {
            ++unreadable_;
            continue;
        }
        if (report.value("call", "") != "report_event") continue;
        const std::string event = report.value("event", "");
        if (event != "level_start" && event != "level_finish") continue;
        const json index = Parameter(report, "level_name");
        if (!index.is_number_integer()) {
            ++unreadable_;
            continue;
        }
        ++reports_;
        const int i = index.get<int>();
        // Chosen anew for each report, because a win earlier in the stream may have switched
        // lists. Index 7 in a pool of 5 becomes "#7 (replay)".
        const std::vector<std::string>& list = replay_ ? lists_.pool : lists_.full;
        const std::string level = i >= 0 && i < static_cast<int>(list.size())
                                      ? list[static_cast<size_t>(i)]
                                      : "#" + std::to_string(i) + (replay_ ? " (replay)" : "");
        const json time = report.value("time", json());
        const double clock = time.is_string() ? ParseUtcTime(time.get<std::string>()) : -1.0;
        if (event == "level_start") {
            Start(level, clock);
        } else {
            const json seconds = Parameter(report, "time");
            Finish(level, i, Parameter(report, "result") == "win", seconds.is_number() ? seconds.get<double>() : 0.0,
                   clock);
        }
    }
    // A loss at the end of the stream is a fail and cannot pair with a start in the next one.
    SettleLoss(false);
}

}  // namespace cutpath
