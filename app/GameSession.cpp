/*
 * Drives one run of the game from setup to shutdown. Open prepares the engine's global state from
 * the options (data folder, log, stored settings, random generator, screen, clocks, input),
 * LoadScene fills scene_ from a scene file and can narrow it to a single level, and the frame
 * methods then step it. The order matters: LoadScene reads options_ and assetDir_, which Open
 * sets, and an event report subscribes to objects that exist only once the scene is loaded. Close
 * takes the run down in an order that lets files be closed before their folder goes.
 */
#include "app/GameSession.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/EventReporter.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/events/UiEventSystem.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalAttributionService.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/SocialService.h"
#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenPlayer.h"

namespace cutpath {

namespace fs = std::filesystem;

namespace {

// A seed for a run that was given none: the wall clock in nanoseconds.
uint64_t ClockSeed() { return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); }

// World lines of input scripts map through the main camera of the frame that delivers them.
bool MainCameraWorldToScreen(const engine::Vector3& world, engine::Vector2& pixels) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    // Written as a negated test so that a NaN depth is refused along with points at or behind the
    // camera. The output is assigned only on success.
    if (!(p.z > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    pixels = engine::Vector2(p);
    return true;
}

}  // namespace

// Runs at EndOfFrame, where LoadScene plugs it in. It works together with SetSavesAtFrameEnd(true)
// in Open: what several handlers store in one frame is saved together.
void GameSession::SettingsSaver::RunPhase(engine::Scene&, engine::FramePhase) {
    engine::StoredSettings::Global().EndFrame();
}

GameSession::GameSession() = default;

// Covers callers that return early, such as after a failed LoadScene. After an explicit Close it
// does nothing, since open_ is already false.
GameSession::~GameSession() { Close(); }

std::string GameSession::FindAssetDir(const std::string& option) {
    if (!option.empty()) return option;
    // A variable that is set but empty counts as unset. Like the option, a value given here is
    // returned without looking for the scene file in it.
    if (const char* env = std::getenv("CUTPATH_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed (bin/cutpath and share/cutpath/), then a build folder in or beside the source tree.
        for (const fs::path& candidate :
             {exe.parent_path() / CUTPATH_INSTALLED_ASSETS, exe.parent_path() / "assets",
              exe.parent_path() / ".." / "assets", exe.parent_path() / ".." / ".." / "assets"}) {
            // The main scene file is what marks a folder as the asset folder, so an unrelated
            // "assets" folder is passed over. The error_code form makes a missing path a plain
            // false instead of an exception.
            if (fs::is_regular_file(candidate / "scenes" / "main.json", ec))
                return fs::weakly_canonical(candidate).string();
        }
    }
    return CUTPATH_SOURCE_ASSETS;
}

void GameSession::OpenDataDir(const std::string& option) {
    std::string error;
    dataDir_ = engine::DataDirectory::Resolve(option, error);
    if (dataDir_.empty()) {
        // The game is played all the same, with nothing kept on disk (and said so once).
        engine::Debug::Log(error + "; progress will not be kept this run");
        // Returning here also skips the local services below, which need a folder to write to.
        engine::StoredSettings::Global().OpenInMemory();
        return;
    }
    std::string logError;
    if (!engine::Debug::OpenFile((fs::path(dataDir_) / engine::Debug::LOG_FILE_NAME).string(), logError)) {
        engine::Debug::Log("cannot open the log file: " + logError);
    }
    engine::StoredSettings::Global().Open(dataDir_);  // a damaged file is moved aside inside; the game goes on
    // The outside SDKs write JSON lines into the data folder on this build.
    engine::SetAnalyticsService(std::make_unique<engine::LocalAnalyticsService>(dataDir_));
    engine::SetSocialService(std::make_unique<engine::LocalSocialService>(dataDir_));
    engine::SetAttributionService(std::make_unique<engine::LocalAttributionService>(dataDir_));
}

bool GameSession::Open(const RunOptions& options, std::string& error) {
    options_ = options;
    // Only a run without --data-dir gets here with a temporary folder, so a folder named by the
    // user is never replaced by one.
    if (options.UsesTemporaryData() && !temporaryData_.Make("cutpath-run", error)) return false;
    OpenDataDir(options.UsesTemporaryData() ? temporaryData_.Path() : options.dataDir);
    // Every draw of the run comes from this one generator.
    const uint64_t seed = options.seed.value_or(ClockSeed());
    engine::Random::InitState(seed);
    // Logged after OpenDataDir so that the line can reach the run's log file. The seed is written
    // even when it was given; the hint about --seed is added only for a clock seed.
    engine::Debug::Log("random seed " + std::to_string(seed) + (options.seed ? "" : " (repeat this run with --seed)"));
    // A rate of 0 stands for "no --fps given". The jitter takes the same seed, so repeating a seed
    // also repeats the frame times.
    frameTimes_ = engine::FrameTimes(options.fps.value_or(0), options.frameJitter, seed);
    steps_ = engine::StepClock();
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Time::Reset();
    engine::Application::Reset();
    engine::Input::Reset();
    if (!options.input.empty()) {
        auto pointer = std::make_unique<engine::ScriptedPointer>();
        // The script is loaded before it becomes the backend, so one that fails to load is never
        // installed.
        if (!pointer->Load(options.input, error)) return false;
        pointer->SetScriptScreen(options.screenWidth, options.screenHeight);  // the size its pixels were written for
        pointer->SetWorldToScreen(MainCameraWorldToScreen);
        engine::Input::SetBackend(std::move(pointer));
    }
    assetDir_ = FindAssetDir(options.assets);
    // What one game event stores is written whole at the end of its frame.
    engine::StoredSettings::Global().SetSavesAtFrameEnd(true);
    open_ = true;
    return true;
}

bool GameSession::LoadScene(std::string& error) {
    engine::Scene::SetActive(&scene_);
    scene_.Extension<engine::InputSystem>();
    scene_.Extension<engine::UiEventSystem>();
    // The tween player's pool is made with the scene, not by the first tween in the middle of play.
    scene_.Extension<engine::TweenPlayer>();
    // The scene holds a plain pointer to saver_, which therefore has to stay at a fixed address
    // while the scene is in use.
    scene_.AddSystem(engine::FramePhase::EndOfFrame, &saver_);
    loader_ = std::make_unique<engine::SceneLoader>(scene_, assetDir_);
    const std::string file =
        options_.scene.empty() ? (fs::path(assetDir_) / "scenes" / "main.json").string() : options_.scene;
    if (!loader_->LoadFile(file, error)) return false;
    if (!options_.level.empty()) {
        // Looked up only now because the manager comes from the scene file just loaded. A custom
        // --scene may have none, which is reported as an error.
        LevelManager* manager = scene_.FindObjectOfType<LevelManager>();
        if (!manager) {
            error = file + ": /: the scene has no active LevelManager to play " + options_.level + " in";
            return false;
        }
        engine::GameObject* tmpl = loader_->LoadTemplateFile(options_.level, error);
        if (!tmpl) return false;
        Level* level = tmpl->GetComponent<Level>();
        if (!level) {
            error = options_.level + ": /objects/0: the level's root object has no Level component";
            return false;
        }
        manager->PlayOnly(level);
    }
    return true;
}

bool GameSession::UseInputText(std::string_view text, std::string_view sourceName, std::string& error) {
    auto pointer = std::make_unique<engine::ScriptedPointer>();
    if (!pointer->LoadString(text, error, sourceName)) return false;
    pointer->SetWorldToScreen(MainCameraWorldToScreen);
    engine::Input::SetBackend(std::move(pointer));
    return true;
}

// The reporter looks for its level manager and cutter when it is built, so call this after
// LoadScene and before the first frame whose events matter.
void GameSession::ReportEvents(std::ostream& out) { reporter_ = std::make_unique<EventReporter>(scene_, out); }

void GameSession::ReportEvents(EventReporter::Handler handler) {
    reporter_ = std::make_unique<EventReporter>(scene_, std::move(handler));
}

void GameSession::RunFrame() { RunFrameOf(frameTimes_.Next()); }

void GameSession::RunFrameOf(double seconds) {
    const float step = engine::Application::FixedFrameTime();
    const int due = steps_.StepsDue(seconds, step);
    // Only the last step due is flagged for drawing: with 3 due, steps 0 and 1 pass false and step
    // 2 passes true.
    for (int i = 0; i < due; ++i) scene_.RunFrame(step, i + 1 == due);
    if (due == 0) scene_.RenderFrame();
}

void GameSession::RunToEnd() {
    if (options_.frames) {
        // The quit request is tested before each frame, so --frames 0 runs none and a quit ends
        // the run early.
        for (int i = 0; i < *options_.frames && !engine::Application::QuitRequested(); ++i) RunFrame();
        return;
    }
    // The small margin in the loop absorbs rounding in the summed frame times: at 9.9999999995 of
    // 10 seconds the run counts as finished instead of taking one more frame.
    const double seconds = options_.seconds.value_or(10.0);
    while (engine::Time::Now() + 1e-9 < seconds && !engine::Application::QuitRequested()) RunFrame();
}

void GameSession::Close() {
    if (!open_) return;
    open_ = false;
    // Goes before the scene is cleared, because the reporter is subscribed to objects in it.
    reporter_.reset();
    scene_.Clear(false);
    engine::SetAnalyticsService(nullptr);  // flushes and closes the files
    engine::SetSocialService(nullptr);
    engine::SetAttributionService(nullptr);
    engine::StoredSettings::Global().SetSavesAtFrameEnd(false);
    engine::StoredSettings::Global().Close();
    engine::Input::Reset();
    engine::Debug::CloseFile();
    // Comes last, once the services, the settings store and the log have let go of their files in
    // the folder.
    temporaryData_.Remove();
}

}  // namespace cutpath
