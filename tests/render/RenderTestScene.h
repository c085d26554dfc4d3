#pragma once
// A live scene for the render tests, made active for Camera::Main, run in frames of fixed length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace rendertest {

class RenderTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.05f;  // seconds per frame

    void SetUp() override {
        engine::Time::Reset();
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        engine::Scene::SetActive(nullptr);
        engine::Screen::SetSize(1080, 1920);
    }
    // Runs whole frames covering `seconds`, at least one.
    void Run(float seconds) {
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / DT)));
        for (int i = 0; i < frames; ++i) scene.RunFrame(DT);
    }

    engine::Scene scene;
};

}  // namespace rendertest
