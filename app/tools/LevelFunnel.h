#pragma once
// LevelFunnel: per level starts, wins, fails, restarts and the median time to win,
// read from the analytics JSON-lines sink (analytics_events.jsonl in a data folder).
//
// The sink's "level_start" and "level_finish" reports name the level by its index in
// the list in use ("level_name"): the full list until its last level is won, the
// replay pool after. Given the scene's lists, the reader follows that switch and
// names each level by its file; without them, by "#index".
//
// The restart button reports a loss ("level_finish" with result "lose") and then the
// start of the same level in the next frame; a loss followed within RESTART_GAP
// seconds (by the reports' clock) by a start of the same level therefore counts as a
// restart, any other as a fail. Times are the level timer's whole seconds.

#include <iosfwd>
#include <string>
#include <vector>

namespace cutpath {

struct FunnelRow {
    std::string level;  // "levels/03.json", or "#3" for an index the lists do not hold
    bool tutorial = false;
    int starts = 0, wins = 0, fails = 0, restarts = 0;
    std::vector<double> winTimes;  // seconds, one per win

    // Median of winTimes; negative when there is no win.
    double MedianWinTime() const;
};

// A line of a sink file that was skipped, and why.
struct SkippedLine {
    int line = 0;        // 1-based, in its file
    std::string reason;  // "not a JSON object", "\"event\" is not a string", ..
};

// Names of the scene's two lists, in order (empty: levels named by index).
struct FunnelLists {
    std::vector<std::string> full;
    std::vector<std::string> pool;
    std::vector<std::string> tutorials;  // names in `full` that are not in `pool`
};

class LevelFunnel {
public:
    static constexpr double RESTART_GAP = 1.0;  // seconds between a loss report and a start that make a restart

    explicit LevelFunnel(FunnelLists lists);

    // Reads one sink file (a separate run of reports: the list switch starts over). A line that is
    // not a JSON object, or a report of the kind read here whose fields have the wrong types, is
    // skipped, counted in Unreadable() and listed, with its number, in the returned lines.
    std::vector<SkippedLine> Read(std::istream& in);

    // The levels of the lists in play order (full list, then replay-only), then unknown ones.
    const std::vector<FunnelRow>& Rows() const { return rows_; }
    int Unreadable() const { return unreadable_; }
    int Reports() const { return reports_; }

private:
    FunnelRow& Row(const std::string& level);
    void Start(const std::string& level, double clock);
    void Finish(const std::string& level, int index, bool won, double time, double clock);
    void SettleLoss(bool restart);

    FunnelLists lists_;
    std::vector<FunnelRow> rows_;
    int unreadable_ = 0, reports_ = 0;
    bool replay_ = false;          // the full list's last level has been won: indices address the pool
    std::string pendingLoss_;      // level of a loss not yet known to be a fail or a restart
    double pendingLossClock_ = 0;  // its report's clock
};

// Seconds since the epoch of an ISO 8601 UTC time ("2024-05-01T12:00:00.123Z"); negative when unreadable.
double ParseUtcTime(const std::string& text);

}  // namespace cutpath
