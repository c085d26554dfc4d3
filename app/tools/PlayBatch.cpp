/*
 * Plays a list of tasks on workers and carries each outcome back as text. PlayTaskText runs one
 * play and writes its outcome as JSON, and ReadOutcome rebuilds the struct from it, so the two
 * must agree on the keys and on the order of a swipe's six numbers. A play that could not run
 * travels as an object with an "error" key, and the first of these in task order ends PlayAll.
 */
#include "app/tools/PlayBatch.h"

#include <nlohmann/json.hpp>

#include "app/tools/SwipePlans.h"
#include "app/tools/WorkerPool.h"

namespace cutpath {

namespace {

using nlohmann::json;

// One play, its outcome as a JSON text (or {"error": ...}).
std::string PlayTaskText(const PlayTask& task) {
    PlayOutcome outcome;
    std::string error;
    // Built for fixed plays too, but handed to the play only when the task is random.
    RandomSwipes random(task.randomSeed, task.budget);
    if (!PlayLevel(task.setup, task.random ? &random : nullptr, outcome, error)) return json{{"error", error}}.dump();
    json swipes = json::array();
    for (const WorldSwipe& s : outcome.swipes) swipes.push_back({s.t, s.duration, s.from.x, s.from.y, s.to.x, s.to.y});
    return json{{"result", static_cast<int>(outcome.result)},
                {"cuts", outcome.cuts},
                {"time", outcome.time},
                {"swipes", swipes}}
        .dump();
}

bool ReadOutcome(const std::string& text, PlayOutcome& outcome, std::string& error) {
    // With exceptions turned off, broken text gives a discarded value to test instead of a throw.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "a play reported an unreadable outcome";
        return false;
    }
    if (j.contains("error")) {
        error = j["error"].get<std::string>();
        return false;
    }
    outcome.result = static_cast<PlayResult>(j["result"].get<int>());
    outcome.cuts = j["cuts"].get<int>();
    outcome.time = j["time"].get<double>();
    outcome.swipes.clear();
    for (const json& s : j["swipes"]) {
        outcome.swipes.push_back(WorldSwipe{s[0].get<double>(), s[1].get<double>(),
                                            engine::Vector2(s[2].get<float>(), s[3].get<float>()),
                                            engine::Vector2(s[4].get<float>(), s[5].get<float>())});
    }
    return true;
}

}  // namespace

uint64_t DeriveSeed(uint64_t seed, uint64_t n) {
    // Jumps straight to the n-th state, wrapping modulo 2^64, so seeds can be taken in any order.
    uint64_t z = seed + (n + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool PlayAll(const std::vector<PlayTask>& tasks, int jobs, std::vector<PlayOutcome>& outcomes, std::string& error) {
    std::vector<std::string> texts;
    if (!RunTasks(
            tasks.size(), jobs, [&tasks](size_t i) { return PlayTaskText(tasks[i]); }, texts, error))
        return false;
    outcomes.assign(tasks.size(), PlayOutcome());
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!ReadOutcome(texts[i], outcomes[i], error)) return false;
    }
    return true;
}

}  // namespace cutpath
