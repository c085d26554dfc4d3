#include "app/tools/LevelPlay.h"

#include "app/GameSession.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/time/Time.h"

namespace cutpath {

namespace {

constexpr double DUE_EPSILON = 1e-6;  // seconds: a swipe due within this of the next frame's time is due then
constexpr int LOOK_FRAMES = 10;       // frames LookAtLevelFile waits for the level to load

bool OpenSession(const PlaySetup& setup, GameSession& session, std::string& error) {
    RunOptions run = setup.run;
    run.dataDir.clear();
    run.temporaryData = true;
    run.seed = setup.seed;  // the session seeds the run's one generator with it
    if (!session.Open(run, error) || !session.LoadScene(error)) return false;
    return setup.inputText.empty() || session.UseInputText(setup.inputText, "<play input>", error);
}

// True while the pointer is down or still has scripted events to deliver.
bool PointerBusy() {
    const auto* scripted = dynamic_cast<const engine::ScriptedPointer*>(engine::Input::Backend());
    return engine::Input::Pointer().held || (scripted && !scripted->Finished());
}

// Hands the chooser's next swipe to the pointer when the coming frame reaches its time.
bool FeedChooser(GameSession& session, SwipeChooser& chooser, PlayOutcome& outcome, std::string& error) {
    const double next = chooser.NextTime();
    if (next < 0.0 || next > engine::Time::Now() + session.NextFrameTime() + DUE_EPSILON) return true;
    if (PointerBusy()) return true;  // the swipe before has not ended; the chooser's spacing forbids this
    LevelView view;
    if (!LookAtLevel(session.GetScene(), view)) return true;
    const WorldSwipe swipe = chooser.Choose(view).Rounded();
    outcome.swipes.push_back(swipe);
    return session.UseInputText(ScriptLine(swipe), "<chosen swipe>", error);
}

}  // namespace

std::string ScreenName(const std::pair<int, int>& size) {
    return std::to_string(size.first) + "x" + std::to_string(size.second);
}

const char* ResultName(PlayResult result) {
    switch (result) {
        case PlayResult::WON: return "won";
        case PlayResult::LOST: return "lost";
        case PlayResult::UNDECIDED: break;
    }
    return "undecided";
}

bool PlayLevel(const PlaySetup& setup, SwipeChooser* chooser, PlayOutcome& outcome, std::string& error) {
    outcome = PlayOutcome();
    bool decided = false;
    GameSession session;
    if (!OpenSession(setup, session, error)) return false;
    session.ReportEvents([&](const GameEvent& e) {
        const std::string_view name = e.name;
        if (name == "cut_made") ++outcome.cuts;
        if (decided || (name != "level_completed" && name != "level_not_passed")) return;
        decided = true;
        outcome.result = name == "level_completed" ? PlayResult::WON : PlayResult::LOST;
        outcome.time = engine::Time::Now();
    });
    while (!decided && engine::Time::Now() + 1e-9 < setup.timeLimit && !engine::Application::QuitRequested()) {
        if (chooser && !FeedChooser(session, *chooser, outcome, error)) return false;
        session.RunFrame();
    }
    if (!decided) outcome.time = engine::Time::Now();
    session.Close();
    return true;
}

bool LookAtLevelFile(const PlaySetup& setup, LevelView& view, std::string& error) {
    GameSession session;
    if (!OpenSession(setup, session, error)) return false;
    for (int i = 0; i < LOOK_FRAMES; ++i) {
        session.RunFrame();
        if (LookAtLevel(session.GetScene(), view)) return true;
    }
    error = (setup.run.level.empty() ? std::string("the scene") : setup.run.level) + ": no level was running after " +
            std::to_string(LOOK_FRAMES) + " frames";
    return false;
}

}  // namespace cutpath
