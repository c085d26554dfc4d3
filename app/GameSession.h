#pragma once
// GameSession: one run of the game as the executable drives it: data folder,
// log, stored settings, screen size, scripted input, the loaded scene and the
// event report. Shared by `cutpath run` and the other commands.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "app/EventReporter.h"
#include "app/RunOptions.h"
#include "platform/services/TemporaryFolder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/FrameTimes.h"
#include "platform/time/StepClock.h"

namespace cutpath {

class GameSession {
public:
    GameSession();
    ~GameSession();  // closes (flushes stored settings)

    // Data folder, log file, stored settings, the run's seed, screen and input backend.
    // False with a one-line error. A data folder that cannot be made is no error: the
    // store then works in memory and the log says once that progress is not kept.
    bool Open(const RunOptions& options, std::string& error);
    // Loads the scene (and the --level file). False with the loader's one-line error.
    bool LoadScene(std::string& error);
    // Replaces the pointer input by a script held in memory (as for --input). False with its error.
    bool UseInputText(std::string_view text, std::string_view sourceName, std::string& error);
    // Reports the game's events as JSON lines to `out` from now on.
    void ReportEvents(std::ostream& out);
    // Passes the game's events to `handler` from now on (instead of any earlier report).
    void ReportEvents(EventReporter::Handler handler);
    // One frame of the headless frame time: 1 / --fps (else 1 / target frame rate), jittered by --frame-jitter.
    void RunFrame();
    // One frame lasting `seconds` (a window's measured frame time): the game steps of 1 / target
    // frame rate that fall due in it (StepClock), drawing only the last, or drawing the scene
    // again when none is due. The game is the same step for step whatever the frames last.
    void RunFrameOf(double seconds);
    // Seconds of game time the next RunFrame will advance.
    float NextFrameTime() const { return frameTimes_.Peek(); }
    // Runs the frames or seconds the options ask for (10 s by default).
    void RunToEnd();
    // Flushes stored settings and closes the log; safe to call twice.
    void Close();

    engine::Scene& GetScene() { return scene_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& AssetDir() const { return assetDir_; }
    // The loader of the scene (null before LoadScene): templates by "@" path.
    engine::SceneLoader* Loader() { return loader_.get(); }

    // The asset folder: --assets, else $CUTPATH_ASSETS, else the installed one (share/cutpath beside the
    // program's bin/), else one beside the program in a build folder, else the source tree's.
    static std::string FindAssetDir(const std::string& option);

private:
    // Saves what a frame's game events stored, as the frame's last step.
    struct SettingsSaver final : engine::FrameSystem {
        void RunPhase(engine::Scene&, engine::FramePhase) override;
    };

    // The data folder with the log, stored settings and SDK files in it; or none, in memory.
    void OpenDataDir(const std::string& option);

    RunOptions options_;
    engine::FrameTimes frameTimes_{0, 0.0, 0};  // of RunFrame; set by Open
    engine::StepClock steps_;                   // game steps owed to the frames run
    engine::TemporaryFolder temporaryData_;  // the data folder of a run that leaves the player's alone
    std::string dataDir_;
    std::string assetDir_;
    SettingsSaver saver_;  // plugged into scene_, so it outlives it
    engine::Scene scene_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<EventReporter> reporter_;
    bool open_ = false;
};

}  // namespace cutpath
