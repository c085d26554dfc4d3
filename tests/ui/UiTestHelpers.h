#pragma once
// Builds small UI trees in code for the ui tests.

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

inline constexpr int SCREEN_WIDTH = 1080;  // the reference portrait screen
inline constexpr int SCREEN_HEIGHT = 1920;

// A root object with a Canvas (and its RectTransform), laid out for the current screen.
inline engine::Canvas* MakeCanvas(engine::Scene& scene, const std::string& name = "Canvas",
                                  engine::Transform* parent = nullptr) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Canvas>();
}

// A child element with point anchors at the parent's centre unless told otherwise.
inline engine::RectTransform* MakeElement(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                          engine::Vector2 anchoredPosition, engine::Vector2 size) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(anchoredPosition);
    return rect;
}

// Same with an Image that catches hits.
inline engine::RectTransform* MakeImage(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                        engine::Vector2 anchoredPosition, engine::Vector2 size) {
    engine::RectTransform* rect = MakeElement(scene, name, parent, anchoredPosition, size);
    rect->GetGameObject()->AddComponent<engine::Image>();
    return rect;
}

// Screen pixels of the four corners' x, y: lower-left, upper-left, upper-right, lower-right.
inline void ExpectCorners(const engine::RectTransform& rect, engine::Vector2 lowerLeft, engine::Vector2 upperRight,
                          float tolerance = 1e-3f) {
    const auto c = rect.WorldCorners();
    EXPECT_NEAR(c[0].x, lowerLeft.x, tolerance);
    EXPECT_NEAR(c[0].y, lowerLeft.y, tolerance);
    EXPECT_NEAR(c[2].x, upperRight.x, tolerance);
    EXPECT_NEAR(c[2].y, upperRight.y, tolerance);
}

// Resets the process-wide clock and screen around each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    void TearDown() override { engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT); }
    engine::Scene scene;
};

}  // namespace uitest
