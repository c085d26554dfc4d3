/*
 * Subscribes to a scene's LevelManager and Cutter and turns their callbacks into GameEvents, which
 * go through Report to a single handler. The stream constructor delegates to the handler one, with
 * a lambda that writes JSON. The callbacks capture this, so the destructor takes the subscriptions
 * back from whichever source still exists.
 */
#include "app/EventReporter.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "game/cutting/Cutter.h"
#include "game/flow/LevelManager.h"
#include "platform/time/Time.h"

namespace cutpath {

EventReporter::EventReporter(engine::Scene& scene, Handler handler) : handler_(std::move(handler)) {
    if (LevelManager* lm = scene.FindObjectOfType<LevelManager>()) {
        levelManager_ = lm;
        loaded_ = lm->OnLevelLoaded.Subscribe([this] {
            // Kept for the outcome events, which report this number instead of asking the manager
            // again, so a level's load and its outcome carry the same one.
            loadedLevel_ = levelManager_->CurrentLevelNumber();
            Report("level_loaded", "level", loadedLevel_);
        });
        completed_ = lm->OnLevelCompleted.Subscribe([this] { Report("level_completed", "level", loadedLevel_); });
        notPassed_ = lm->OnLevelNotPassed.Subscribe([this] { Report("level_not_passed", "level", loadedLevel_); });
    }
    if (Cutter* c = scene.FindObjectOfType<Cutter>()) {
        cutter_ = c;
        cut_ = c->OnCutIsMade.Subscribe([this](int left) { Report("cut_made", "cuts_left", left); });
    }
}

EventReporter::EventReporter(engine::Scene& scene, std::ostream& out)
    : EventReporter(scene, [&out](const GameEvent& e) {
          // ordered_json keeps the keys in insertion order; plain json would sort them.
          nlohmann::ordered_json line;
          line["event"] = e.name;
          line[e.key] = e.value;
          line["frame"] = engine::Time::FrameCount();
          // Rounded to microseconds, so 1/60 s prints as 0.016667.
          line["time"] = std::round(engine::Time::Now() * 1e6) / 1e6;
          out << line.dump() << '\n' << std::flush;
      }) {}

EventReporter::~EventReporter() {
    if (LevelManager* lm = levelManager_.Get()) {
        lm->OnLevelLoaded.Unsubscribe(loaded_);
        lm->OnLevelCompleted.Unsubscribe(completed_);
        lm->OnLevelNotPassed.Unsubscribe(notPassed_);
    }
    if (Cutter* c = cutter_.Get()) c->OnCutIsMade.Unsubscribe(cut_);
}

void EventReporter::Report(const char* event, const char* key, int value) { handler_(GameEvent{event, key, value}); }

}  // namespace cutpath
