/*
 * Links the game with the page's JavaScript in both directions. Calls outward go through small
 * EM_JS functions to Module.cutpathPage, which the page must have set up before the first of them.
 * Calls inward are the extern "C" functions, exported under plain names; two of them look up an
 * object by name in the active scene and write numbers through a pointer into the module's memory.
 */
#include "app/web/PageBridge.h"

#include <emscripten/emscripten.h>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/RectTransform.h"

namespace cutpath::web {

namespace {

// clang-format off
EM_JS(int, PageCanvasCssWidth, (), { return Module.cutpathPage.canvasCssSize()[0]; });
EM_JS(int, PageCanvasCssHeight, (), { return Module.cutpathPage.canvasCssSize()[1]; });
EM_JS(void, PageStarted, (), { Module.cutpathPage.started(); });
EM_JS(void, PageFinished, (int code), { Module.cutpathPage.finished(code); });
EM_JS(void, PageFramePhases, (double eventsMs, double sceneMs, double swapMs), {
    Module.cutpathPage.framePhases(eventsMs, sceneMs, swapMs);
});
// The text arrives as an address in the module's memory; UTF8ToString copies it into a JavaScript
// string, so the page may keep it after the C++ string is gone.
EM_JS(void, PageFailed, (const char* what), { Module.cutpathPage.failed(UTF8ToString(what)); });
// clang-format on

engine::GameObject* FindActive(engine::Transform& t, const char* name) {
    engine::GameObject* go = t.GetGameObject();
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!go->ActiveInHierarchy()) return nullptr;
    if (go->Name() == name) return go;
    // Goes depth first: with children B and C, everything under B is tried before C, which decides
    // the match when names repeat.
    for (engine::Transform* child : t.Children()) {
        if (engine::GameObject* found = FindActive(*child, name)) return found;
    }
    return nullptr;
}

// The first active object named `name` among the active scene's roots and their children.
engine::GameObject* FindActiveInScene(const char* name) {
    engine::Scene* scene = engine::Scene::Active();
    if (!scene || !name) return nullptr;
    for (engine::GameObject* root : scene->Roots()) {
        if (engine::GameObject* go = FindActive(*root->GetTransform(), name)) return go;
    }
    return nullptr;
}

}  // namespace

// An EM_JS function returns a single number, so width and height take two calls to the page.
CssSize CanvasCssSize() { return {PageCanvasCssWidth(), PageCanvasCssHeight()}; }
void NotifyStarted() { PageStarted(); }
void NotifyFinished(int code) { PageFinished(code); }
void NotifyFramePhases(double eventsMs, double sceneMs, double swapMs) { PageFramePhases(eventsMs, sceneMs, swapMs); }
void ShowFailure(const std::string& what) { PageFailed(what.c_str()); }

}  // namespace cutpath::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void cutpath_page_hidden() { engine::StoredSettings::Global().Save(); }

EMSCRIPTEN_KEEPALIVE int cutpath_screen_point(const char* name, float* xy) {
    engine::GameObject* go = cutpath::web::FindActiveInScene(name);
    if (go) {
        engine::Vector3 p = go->GetTransform()->Position();
        // A RectTransform marks a UI element, whose position is already in screen pixels; any
        // other object is projected through the main camera. Without a camera, 0 is returned
        // before xy is touched.
        if (!go->GetComponent<engine::RectTransform>()) {
            const engine::Camera* camera = engine::Camera::Main();
            if (!camera) return 0;
            p = camera->WorldToScreenPoint(p);
        }
        xy[0] = p.x;
        xy[1] = p.y;
        return 1;
    }
    return 0;
}

// Only the first active match is tried: if it has no RectTransform the result is 0, even when a UI
// element of that name comes later. `xywh` must have room for four floats; a lower left corner at
// (100, 40) and a size of 80 by 50 give 100, 40, 80, 50.
EMSCRIPTEN_KEEPALIVE int cutpath_screen_rect(const char* name, float* xywh) {
    engine::GameObject* go = cutpath::web::FindActiveInScene(name);
    const engine::RectTransform* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return 0;
    const engine::Rect r = rect->WorldBounds();
    xywh[0] = r.min.x;
    xywh[1] = r.min.y;
    xywh[2] = r.size.x;
    xywh[3] = r.size.y;
    return 1;
}
}
