// The picture effects that play on top of the scene: a camera shake that moves only the
// picture, and a screen transition's timing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderTestScene.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/ScreenTransition.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

class EffectsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* go = scene.CreateGameObject("camera");
        go->GetTransform()->SetPosition({0, 3, -15});
        camera = go->AddComponent<Camera>();
        shake = go->AddComponent<CameraShake>();
        transition = go->AddComponent<ScreenTransition>();
    }
    // The draw offsets of `frames` frames of a shake started now.
    std::vector<Vector3> Offsets(int frames) {
        std::vector<Vector3> out;
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(DT);
            out.push_back(camera->DrawOffset());
        }
        return out;
    }
    Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    ScreenTransition* transition = nullptr;
};

}  // namespace

TEST_F(EffectsTest, AShakeMovesThePictureDiesOutAndLeavesTheCameraWhereItWas) {
    scene.RunFrame(DT);
    Random::InitState(7);
    shake->Shake(0.2f, 0.5f);
    const std::vector<Vector3> offsets = Offsets(14);  // 0.7 s
    float early = 0.0f, late = 0.0f;
    for (int i = 0; i < 4; ++i) early = std::max(early, offsets[static_cast<size_t>(i)].Magnitude());
    for (int i = 6; i < 9; ++i) late = std::max(late, offsets[static_cast<size_t>(i)].Magnitude());
    EXPECT_GT(early, 0.02f);
    EXPECT_LE(early, 0.2f * std::sqrt(2.0f) + 1e-5f);
    EXPECT_LT(late, early);  // it dies out
    EXPECT_EQ(offsets.back(), Vector3::Zero());
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(camera->GetTransform()->Position(), (Vector3{0, 3, -15}));

    // The same seed of the run's generator shakes the same way.
    Random::InitState(7);
    shake->Shake(0.2f, 0.5f);
    EXPECT_EQ(Offsets(14), offsets);
}

TEST_F(EffectsTest, AWeakerShakeDoesNotCutAStrongOneShort) {
    Random::InitState(3);
    shake->Shake(0.3f, 1.0f);
    scene.RunFrame(DT);
    shake->Shake(0.05f, 0.1f);
    Run(0.3f);
    EXPECT_TRUE(shake->IsShaking());  // still the long one
}

TEST_F(EffectsTest, ATransitionRunsForItsSecondsOfGameTimeAndStartingDisarmsIt) {
    EXPECT_LT(transition->Progress(), 0.0f);
    transition->Arm(true);
    EXPECT_TRUE(transition->IsArmed());
    transition->Begin(0.5f);
    EXPECT_FALSE(transition->IsArmed());
    EXPECT_FLOAT_EQ(transition->Progress(), 0.0f);
    Run(0.25f);
    EXPECT_NEAR(transition->Progress(), 0.5f, 1e-3f);
    Run(0.3f);
    EXPECT_LT(transition->Progress(), 0.0f);  // over
    EXPECT_EQ(transition->Started(), 1);
}
