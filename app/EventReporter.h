#pragma once
// EventReporter: writes the game's events as JSON lines, one per event, each
// with the frame number and game time:
//   {"event":"level_loaded","level":0,"frame":1,"time":0.016667}
//   {"event":"cut_made","cuts_left":1,"frame":90,"time":1.5}
//   {"event":"level_completed","level":0,"frame":400,"time":6.666667}
//   {"event":"level_not_passed","level":0,"frame":400,"time":6.666667}
// "level" is the index of the level in the list in use when it was loaded.

#include <iosfwd>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Scene.h"

class LevelManager;
class Cutter;

namespace cutpath {

class EventReporter {
public:
    // Subscribes to the scene's level manager and cutter (whichever exist).
    EventReporter(engine::Scene& scene, std::ostream& out);
    ~EventReporter();

private:
    void Write(const std::string& event, const char* key, int value);

    std::ostream& out_;
    engine::Ref<LevelManager> levelManager_;
    engine::Ref<Cutter> cutter_;
    engine::EventToken loaded_ = 0, completed_ = 0, notPassed_ = 0, cut_ = 0;
    int loadedLevel_ = 0;  // index reported with the outcome of the running level
};

}  // namespace cutpath
