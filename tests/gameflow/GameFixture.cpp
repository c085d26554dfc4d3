/*
 * Builds the game's scene as JSON text, loads it, and gives the tests access to its objects, log
 * lines and stored values. SetUp puts process-wide services into a known state; a test may then
 * store values; Start joins the level lists and debug options into the text, loads it and runs one
 * frame. The object lookups need that scene, so they come after Start. TearDown releases the
 * global bindings, which would otherwise outlive the fixture.
 */
#include "gameflow/GameFixture.h"

#include "framework/analytics/MyAnalytics.h"
#include "platform/core/Random.h"
#include "platform/storage/StoredSettings.h"

namespace gameflow {

namespace {
// Turns a, b into ["@levels/a.json", "@levels/b.json"], and an empty list into [].
std::string List(const std::vector<std::string>& names) {
    std::string s = "[";
    for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + std::string("\"@levels/") + names[i] + ".json\"";
    return s + "]";
}

// The fields text continues the object after canvasGroup, so it must start with a comma, while
// children is the bare inside of an array. The canvasGroup path points back at the panel itself
// and is right only for a direct child of UI.
std::string Panel(const std::string& name, const std::string& component, const std::string& fields,
                  const std::string& children) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "CanvasGroup" }, { "type": ")" + component +
           R"(", "fields": { "canvasGroup": "#UI/)" + name + "\"" + fields + "} } ], \"children\": [" + children +
           "] }";
}

std::string Label(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Text" } ] })";
}
std::string ButtonObject(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Image" }, { "type": "Button" } ] })";
}
}  // namespace

void GameFixture::SetUp() {
    SceneTest::SetUp();
    engine::Application::Reset();
    // A fixed seed makes the random draws the same on every run.
    engine::Random::InitState(1234);
    capture = std::make_unique<engine::Debug::ScopedCapture>();
    // Settings live in the fixture's temporary folder, and GoogleTest builds a new fixture for
    // each test, so stored values do not carry over.
    engine::StoredSettings::Global().Open(dir.Path());
    Tallowmere::Scripts::MyAnalytics::MyAnalytics::ResetForTests();
    engine::Haptics::SetDevice(std::make_unique<RecordingHaptics>(&pulses));
}

void GameFixture::TearDown() {
    SceneTest::TearDown();
    engine::StoredSettings::Global().Close();
    // The recording device points at the pulses member, which dies with the fixture, so the global
    // must let go of it first.
    engine::Haptics::SetDevice(nullptr);
}

// Paths such as #Game/Cutter must match the object names in the same text. Tests rely on several
// values in it: showDuration 0.5 sets their waits, Levels at height 5 shows where a level is
// placed, and Forest and Forest2 share type 1 so that one type switches on two units.
void GameFixture::Start(const std::vector<std::string>& levels, const std::vector<std::string>& pool, bool debug,
                        int debugLevel) {
    const std::string text =
        R"({ "objects": [
      { "name": "Game", "components": [ { "type": "MainController", "fields": {
          "sceneUI": "#UI", "levelManager": "#Game/LevelManager", "cutter": "#Game/Cutter", "backgroundChanger": "#Backgrounds" } } ],
        "children": [
          { "name": "LevelManager", "components": [ { "type": "LevelManager", "fields": {
              "debug": )" +
        std::string(debug ? "true" : "false") + R"(, "debugLevel": )" + std::to_string(debugLevel) + R"(, "levels": )" +
        List(levels) + R"(, "levelsWithoutTutotials": )" + List(pool) +
        R"(, "levelParent": "#Levels" } } ] },
          { "name": "Cutter", "components": [ { "type": "Cutter", "fields": {
              "camera": "#Camera", "cutterVisualizator": "#UI/CutLine", "cuttedLayers": [10] } } ] } ] },
      { "name": "Camera", "position": [0, 2, -10], "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
      { "name": "Levels", "position": [0, 5, 0] },
      { "name": "Backgrounds", "components": [ { "type": "BackgroundChanger", "fields": {
          "backgrounds": ["#Backgrounds/Cottage", "#Backgrounds/Forest", "#Backgrounds/Forest2", "#Backgrounds/Wall"] } } ],
        "children": [
          { "name": "Cottage", "components": [ { "type": "BackgroundUnit", "fields": { "type": 0 } } ] },
          { "name": "Forest", "components": [ { "type": "BackgroundUnit", "fields": { "type": 1 } } ] },
          { "name": "Forest2", "components": [ { "type": "BackgroundUnit", "fields": { "type": 1 } } ] },
          { "name": "Wall", "components": [ { "type": "BackgroundUnit", "fields": { "type": 2 } } ] } ] },
      { "name": "UI", "components": [ { "type": "Canvas" }, { "type": "SceneUI", "fields": {
          "gameScreen": "#UI/GameScreen", "completeScreen": "#UI/CompleteScreen", "losingScreen": "#UI/LosingScreen" } } ],
        "children": [
          )" +
        Panel(
            "CutLine", "CutterVisualizator",
            R"(, "lineWidth": 12, "line": "#UI/CutLine/Line", "centerImg": "#UI/CutLine/Line", "firstPoint": "#UI/CutLine/First", "secondPoint": "#UI/CutLine/Second")",
            R"({ "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                        { "name": "First", "components": [ { "type": "RectTransform" } ] },
                        { "name": "Second", "components": [ { "type": "RectTransform" } ] })") +
        ",\n" +
        Panel(
            "GameScreen", "GameScreen",
            R"(, "currentLevel": "#UI/GameScreen/Level", "availableCountOfCuts": "#UI/GameScreen/Cuts", "restartButton": "#UI/GameScreen/Restart")",
            Label("Level") + "," + Label("Cuts") + "," + ButtonObject("Restart")) +
        ",\n" +
        Panel("CompleteScreen", "CompleteScreen",
              R"(, "showDuration": 0.5, "completeButton": "#UI/CompleteScreen/Next")", ButtonObject("Next")) +
        ",\n" +
        Panel("LosingScreen", "LosingScreen", R"(, "showDuration": 0.5, "restartButton": "#UI/LosingScreen/Retry")",
              ButtonObject("Retry")) +
        R"( ] } ] })";
    LoadText(text, "game.json");
    // A failed ASSERT returns only from the function it stands in, so without this check a failed
    // load would still run a frame on an unfinished scene.
    if (!HasFatalFailure()) Frames(1);
}

LevelManager* GameFixture::Manager() const { return scene.FindObjectOfType<LevelManager>(); }
Cutter* GameFixture::GetCutter() const { return scene.FindObjectOfType<Cutter>(); }
SceneUI* GameFixture::UI() const { return scene.FindObjectOfType<SceneUI>(); }

std::string GameFixture::CurrentName() const {
    Level* l = Current();
    return l ? l->GetGameObject()->Name() : "";
}

std::vector<std::string> GameFixture::Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : capture->Lines()) {
        // With start 0, rfind can match only at the very beginning, so a line holding the prefix
        // further in is left out; an empty prefix takes every line.
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

// Pass an absent value that is not otherwise expected, such as -1 for a level index, to tell a
// missing key from a stored 0.
int GameFixture::StoredInt(const char* key, int absent) const {
    return engine::StoredSettings::Global().GetInt(key, absent);
}

}  // namespace gameflow
