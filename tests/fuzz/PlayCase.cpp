/*
 * Opens a session from the request, loads the scene and runs frames until a stop time that the
 * level's outcome events can bring forward.
 */
#include "PlayCase.h"

#include "app/GameSession.h"
#include "game/flow/LevelManager.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"

namespace fuzz {

namespace {
// Game time the run goes on after the level's outcome (screens, effects, the next load).
constexpr double AFTER_OUTCOME = 1.5;
}  // namespace

bool PlayCase(const PlayRequest& request, std::string& error) {
    engine::Debug::ScopedCapture quiet;
    cutpath::RunOptions options;
    options.assets = request.assets;
    options.level = request.level;
    options.input = request.input;
    options.dataDir = request.dataDir;
    cutpath::GameSession session;
    if (!session.Open(options, error) || !session.LoadScene(error)) return false;
    // Compared directly with Time::Now(), so this is a reading of the game clock, not a count of
    // frames.
    double stopAt = request.seconds;
    if (LevelManager* manager = session.GetScene().FindObjectOfType<LevelManager>()) {
        // The min only ever moves the stop earlier: with 9 s allowed, an outcome at 6 s gives 7.5,
        // while one at 8 s leaves 9.
        auto settle = [&stopAt] { stopAt = std::min(stopAt, engine::Time::Now() + AFTER_OUTCOME); };
        manager->OnLevelCompleted.Subscribe(settle);
        manager->OnLevelNotPassed.Subscribe(settle);
    }
    while (engine::Time::Now() + 1e-9 < stopAt) session.RunFrame();
    session.Close();
    return true;
}

}  // namespace fuzz
