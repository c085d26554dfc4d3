#pragma once
// SceneTest: the set-up shared by the tests that drive a live scene. Each test starts
// with game time at zero, the reference portrait screen and a fresh scene made active
// (for Camera::Main and the other lookups); it loads scene text through the real loader
// and runs frames of a fixed length through the real frame loop. The scene's objects are
// removed when the test ends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Screen.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"

namespace testsupport {

class SceneTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;  // seconds: the game's fixed frame time
    static constexpr int SCREEN_WIDTH = 1080;     // the reference portrait screen
    static constexpr int SCREEN_HEIGHT = 1920;

    // `assetDir`: where "@..." references resolve; `frameSeconds`: the length of a frame.
    explicit SceneTest(std::string assetDir = CUTPATH_SOURCE_DIR "/assets", float frameSeconds = FRAME)
        : assetDir_(std::move(assetDir)), frameSeconds_(frameSeconds) {}

    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear(false);
        engine::Scene::SetActive(nullptr);
        engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    // Loads a scene document ({"objects": [...]}) into the scene; a fault fails the test.
    // Each load has a loader of its own, so a scene cleared between loads keeps no stale templates.
    void LoadText(const std::string& text, const std::string& fileName = "test.json") {
        engine::SceneLoader loader(scene, assetDir_);
        std::string error;
        ASSERT_TRUE(loader.LoadText(text, fileName, error)) << error;
    }
    // Builds a document as a template (inactive, to be instantiated); null, failing the test, on a fault.
    engine::GameObject* LoadTemplateText(const std::string& text, const std::string& fileName = "template.json") {
        engine::SceneLoader loader(scene, assetDir_);
        std::string error;
        engine::GameObject* root = loader.LoadTemplateText(text, fileName, error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(frameSeconds_);
    }
    // Runs the whole number of frames nearest to `seconds`.
    void Seconds(float seconds) {
        Frames(static_cast<int>(std::lround(static_cast<double>(seconds) / static_cast<double>(frameSeconds_))));
    }

    engine::Scene scene;

private:
    std::string assetDir_;
    float frameSeconds_;
};

}  // namespace testsupport
