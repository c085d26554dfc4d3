#pragma once
// LevelPlay: one headless play of one level, as `cutpath run --level` plays it
// (main scene, fixed frame time, scripted pointer, data in a fresh temporary
// folder), run until the level is won or lost or a time limit passes. The level
// tools (solve, levels) are made of such plays.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/RunOptions.h"
#include "app/tools/LevelView.h"
#include "app/tools/WorldSwipe.h"

namespace cutpath {

// The screen sizes at which the tools check solutions (portrait phones: small, common, large).
inline constexpr std::array<std::pair<int, int>, 3> CHECKED_SCREENS = {{{720, 1280}, {1080, 1920}, {1440, 2560}}};
// "1080x1920".
std::string ScreenName(const std::pair<int, int>& size);

// Supplies the swipes of a play one at a time, each chosen just before it is due
// from the level as it stands then (so that a swipe can aim at a falling piece).
class SwipeChooser {
public:
    virtual ~SwipeChooser() = default;
    // Game time of the next swipe's press; negative when none is left.
    virtual double NextTime() const = 0;
    // The next swipe, pressed at NextTime(). It must end before the swipe after it starts.
    virtual WorldSwipe Choose(const LevelView& view) = 0;
};

struct PlaySetup {
    RunOptions run;           // scene, assets, level, screen, --input file; data always in a temporary folder
    std::string inputText;    // input-script text to play (instead of run.input), may be empty
    double timeLimit = 30.0;  // game seconds; a play not decided by then is undecided
    uint64_t seed = 0;        // seeds the game's own generator
};

enum class PlayResult { WON, LOST, UNDECIDED };

struct PlayOutcome {
    PlayResult result = PlayResult::UNDECIDED;
    int cuts = 0;                    // cuts the level counted
    double time = 0.0;               // game time of the outcome (of the limit when undecided)
    std::vector<WorldSwipe> swipes;  // the swipes a chooser added, as ScriptLine writes them
};

// "won", "lost", "undecided".
const char* ResultName(PlayResult result);

// Plays the level once, with the script and, when given, the chooser's swipes. False with
// a one-line error when the scene, the level or the script cannot be loaded.
bool PlayLevel(const PlaySetup& setup, SwipeChooser* chooser, PlayOutcome& outcome, std::string& error);

// Loads the level and looks at it in its first frame (budget, blocks, screen). False with an error.
bool LookAtLevelFile(const PlaySetup& setup, LevelView& view, std::string& error);

}  // namespace cutpath
