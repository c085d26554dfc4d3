#include "app/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "app/EventReporter.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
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

namespace cutpath {

namespace fs = std::filesystem;

GameSession::GameSession() = default;

GameSession::~GameSession() { Close(); }

std::string GameSession::FindAssetDir(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("CUTPATH_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path() / ".." / "assets",
              exe.parent_path() / ".." / ".." / "assets", exe.parent_path() / ".." / "share" / "cutpath" / "assets"}) {
            if (fs::is_regular_file(candidate / "scenes" / "main.json", ec))
                return fs::weakly_canonical(candidate).string();
        }
    }
    return CUTPATH_SOURCE_ASSETS;
}

bool GameSession::Open(const RunOptions& options, std::string& error) {
    options_ = options;
    dataDir_ = engine::DataDirectory::Resolve(options.dataDir, error);
    if (dataDir_.empty()) return false;
    std::string logError;
    if (!engine::Debug::OpenFile((fs::path(dataDir_) / engine::Debug::LOG_FILE_NAME).string(), logError)) {
        engine::Debug::Log("cannot open the log file: " + logError);
    }
    engine::StoredSettings::Global().Open(dataDir_);  // a damaged file is moved aside inside; the game goes on
    // The outside SDKs write JSON lines into the data folder on this build.
    engine::SetAnalyticsService(std::make_unique<engine::LocalAnalyticsService>(dataDir_));
    engine::SetSocialService(std::make_unique<engine::LocalSocialService>(dataDir_));
    engine::SetAttributionService(std::make_unique<engine::LocalAttributionService>(dataDir_));
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Time::Reset();
    engine::Application::Reset();
    engine::Input::Reset();
    if (!options.input.empty()) {
        auto pointer = std::make_unique<engine::ScriptedPointer>();
        if (!pointer->Load(options.input, error)) return false;
        engine::Input::SetBackend(std::move(pointer));
    }
    assetDir_ = FindAssetDir(options.assets);
    open_ = true;
    return true;
}

bool GameSession::LoadScene(std::string& error) {
    engine::Scene::SetActive(&scene_);
    scene_.Extension<engine::InputSystem>();
    scene_.Extension<engine::UiEventSystem>();
    loader_ = std::make_unique<engine::SceneLoader>(scene_, assetDir_);
    const std::string file =
        options_.scene.empty() ? (fs::path(assetDir_) / "scenes" / "main.json").string() : options_.scene;
    if (!loader_->LoadFile(file, error)) return false;
    if (!options_.level.empty()) {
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

void GameSession::ReportEvents(std::ostream& out) { reporter_ = std::make_unique<EventReporter>(scene_, out); }

void GameSession::RunFrame() { scene_.RunFrame(engine::Application::FixedFrameTime()); }

void GameSession::RunToEnd() {
    if (options_.frames) {
        for (int i = 0; i < *options_.frames && !engine::Application::QuitRequested(); ++i) RunFrame();
        return;
    }
    const double seconds = options_.seconds.value_or(10.0);
    while (engine::Time::Now() + 1e-9 < seconds && !engine::Application::QuitRequested()) RunFrame();
}

void GameSession::Close() {
    if (!open_) return;
    open_ = false;
    reporter_.reset();
    scene_.Clear(false);
    engine::SetAnalyticsService(nullptr);  // flushes and closes the files
    engine::SetSocialService(nullptr);
    engine::SetAttributionService(nullptr);
    engine::StoredSettings::Global().Close();
    engine::Input::Reset();
    engine::Debug::CloseFile();
}

}  // namespace cutpath
