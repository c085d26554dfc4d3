#pragma once
// EventReporter: passes on the game's events (level loaded, cut made, level
// completed, level not passed) as they happen, to a handler or as JSON lines, one
// per event, each with the frame number and game time:
//   {"event":"level_loaded","level":0,"frame":1,"time":0.016667}
//   {"event":"cut_made","cuts_left":1,"frame":90,"time":1.5}
//   {"event":"level_completed","level":0,"frame":400,"time":6.666667}
//   {"event":"level_not_passed","level":0,"frame":400,"time":6.666667}
// "level" is the index of the level in the list in use when it was loaded.

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Scene.h"

class LevelManager;
class Cutter;

namespace cutpath {

// One event as the JSON line names it: "level_completed" with "level" 0, "cut_made" with "cuts_left" 1.
struct GameEvent {
    const char* name;
    const char* key;
    int value;
};

class EventReporter {
public:
    using Handler = std::function<void(const GameEvent&)>;

    // Subscribes to the scene's level manager and cutter (whichever exist).
    EventReporter(engine::Scene& scene, Handler handler);
    // The same, writing each event as a JSON line to `out`.
    EventReporter(engine::Scene& scene, std::ostream& out);
    ~EventReporter();

private:
    void Report(const char* event, const char* key, int value);

    Handler handler_;
    engine::Ref<LevelManager> levelManager_;
    engine::Ref<Cutter> cutter_;
    engine::EventToken loaded_ = 0, completed_ = 0, notPassed_ = 0, cut_ = 0;
    int loadedLevel_ = 0;  // index reported with the outcome of the running level
};

}  // namespace cutpath
