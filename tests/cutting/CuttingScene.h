#pragma once
// Test helper: a scene with a camera looking along +z, a canvas with the cut line
// display, a cutter, and blocks, driven by a scripted pointer through the real frame loop.

#include <string>

#include "game/cutting/Cutter.h"
#include "game/cutting/SlicedObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/events/UiEventSystem.h"
#include "support/SceneTest.h"

namespace cuttingtest {

class CuttingScene : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Input::Reset();
        scene.Extension<engine::InputSystem>();
        scene.Extension<engine::UiEventSystem>();
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::Input::Reset();
    }
    // Loads `objects` (the members of the "objects" array), after `sections` ("\"materials\": {...}") if any.
    void Load(const std::string& objects, const std::string& sections = "") {
        LoadText("{" + (sections.empty() ? "" : sections + ", ") + "\"objects\": [" + objects + "]}");
        if (!HasFatalFailure()) Frames(1);  // starts everything
    }
    // The cutter scene: camera, canvas with the cut line, cutter with `budget` cuts, plus `extra` objects.
    void LoadCutter(int budget, const std::string& extra) {
        Load(R"(
          { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
          { "name": "Cutter", "components": [ { "type": "Cutter", "fields": {
              "camera": "#Camera", "cutterVisualizator": "#UI/CutLine", "cuttedLayers": [10] } } ] },
          { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "CutLine", "components": [ { "type": "RectTransform" },
                { "type": "CanvasGroup", "fields": { "alpha": 0 } },
                { "type": "CutterVisualizator", "fields": { "canvasGroup": "#UI/CutLine", "lineWidth": 10,
                    "line": "#UI/CutLine/Line", "centerImg": "#UI/CutLine/Center",
                    "firstPoint": "#UI/CutLine/First", "secondPoint": "#UI/CutLine/Second" } } ],
              "children": [
                { "name": "Center", "position": [0, 0, 3], "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                { "name": "First", "components": [ { "type": "RectTransform" } ] },
                { "name": "Second", "components": [ { "type": "RectTransform" } ] } ] } ] })" +
             (extra.empty() ? "" : "," + extra));
        cutter = scene.FindObjectOfType<Cutter>();
        cutter->AvailableNumberOfCuts = budget;  // as the game controller hands it when a level loads
        cutter->OnCutIsMade.Subscribe([this](int left) { cuts.push_back(left); });
    }
    // Feeds a pointer script (its times are game times; build them with Later()) and runs `seconds`.
    void Pointer(const std::string& script, float seconds) {
        auto p = std::make_unique<engine::ScriptedPointer>();
        std::string error;
        ASSERT_TRUE(p->LoadString(script, error)) << error;
        engine::Input::SetBackend(std::move(p));
        Seconds(seconds);
    }
    // Game time `dt` seconds from now, as script text.
    static std::string Later(double dt) { return std::to_string(engine::Time::Now() + dt); }
    std::string Tap(double dt, float px, float py) const {
        return "{\"t\": " + Later(dt) + ", \"type\": \"tap\", \"x\": " + std::to_string(px) +
               ", \"y\": " + std::to_string(py) + "}\n";
    }
    // Screen pixels of a world point, as "x, y".
    std::string At(float x, float y) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint({x, y, 0});
        return std::to_string(s.x) + ", " + std::to_string(s.y);
    }
    // One pointer line ("down", "move" or "up") `dt` seconds from now at the pixel of a world point.
    std::string PointerLine(double dt, const char* type, float x, float y) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint({x, y, 0});
        return "{\"t\": " + Later(dt) + ", \"type\": \"" + type + "\", \"x\": " + std::to_string(s.x) +
               ", \"y\": " + std::to_string(s.y) + "}\n";
    }
    std::string Swipe(double dt, float x0, float y0, float x1, float y1) const {
        return "{\"t\": " + Later(dt) + ", \"type\": \"swipe\", \"from\": [" + At(x0, y0) + "], \"to\": [" +
               At(x1, y1) + "], \"duration\": 0.2}\n";
    }
    size_t Blocks() const { return scene.FindObjectsOfType<SlicedObject>().size(); }

    Cutter* cutter = nullptr;
    std::vector<int> cuts;  // OnCutIsMade arguments
};

// A kinematic cuttable block of 1 x 1 x 1 at (x, y).
inline std::string Block(const std::string& name, float x, float y) {
    return R"({ "name": ")" + name + R"(", "layer": 10, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": [1, 1, 1] } } }, { "type": "MeshCollider" },
        { "type": "Rigidbody", "fields": { "isKinematic": true } }, { "type": "MeshSplitterComponent" },
        { "type": "SlicedObject", "fields": { "meshSplitter": "#)" +
           name + R"(", "rigidbody": "#)" + name + R"(", "IsWhole": true } } ] })";
}

}  // namespace cuttingtest
