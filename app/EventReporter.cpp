#include "app/EventReporter.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "game/cutting/Cutter.h"
#include "game/flow/LevelManager.h"
#include "platform/time/Time.h"

namespace cutpath {

EventReporter::EventReporter(engine::Scene& scene, std::ostream& out) : out_(out) {
    if (LevelManager* lm = scene.FindObjectOfType<LevelManager>()) {
        levelManager_ = lm;
        loaded_ = lm->OnLevelLoaded.Subscribe([this] {
            loadedLevel_ = levelManager_->CurrentLevelNumber();
            Write("level_loaded", "level", loadedLevel_);
        });
        completed_ = lm->OnLevelCompleted.Subscribe([this] { Write("level_completed", "level", loadedLevel_); });
        notPassed_ = lm->OnLevelNotPassed.Subscribe([this] { Write("level_not_passed", "level", loadedLevel_); });
    }
    if (Cutter* c = scene.FindObjectOfType<Cutter>()) {
        cutter_ = c;
        cut_ = c->OnCutIsMade.Subscribe([this](int left) { Write("cut_made", "cuts_left", left); });
    }
}

EventReporter::~EventReporter() {
    if (LevelManager* lm = levelManager_.Get()) {
        lm->OnLevelLoaded.Unsubscribe(loaded_);
        lm->OnLevelCompleted.Unsubscribe(completed_);
        lm->OnLevelNotPassed.Unsubscribe(notPassed_);
    }
    if (Cutter* c = cutter_.Get()) c->OnCutIsMade.Unsubscribe(cut_);
}

void EventReporter::Write(const std::string& event, const char* key, int value) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line[key] = value;
    line["frame"] = engine::Time::FrameCount();
    line["time"] = std::round(engine::Time::Now() * 1e6) / 1e6;
    out_ << line.dump() << '\n' << std::flush;
}

}  // namespace cutpath
