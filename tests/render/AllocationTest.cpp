// The per-frame work of animators and particle systems, and the camera's projections,
// allocate nothing once set up: counted through the global operator new.

#include <gtest/gtest.h>

#include "TestRigs.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/AllocationCounter.h"

using namespace engine;

// Everything that may allocate (scene, rig, particle component, hash) comes before the baseline
// count, so only the loop is measured.
TEST(RenderAllocation, FramesOfAnimatorsParticlesAndCameraAllocateNothing) {
    Time::Reset();
    Scene scene;
    GameObject* go = scene.CreateGameObject("walker");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRig(rendertest::WalkerRig());
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->looping = true;
    particles->emissionRate = 200.0f;  // fills the pool: emission, deaths and drops every frame
    particles->maxParticles = 50;
    particles->Play();
    auto* camera = scene.CreateGameObject("camera")->AddComponent<Camera>();
    // Awake is set by id and Moving by name, so both ways of addressing a parameter are counted.
    const int32_t awake = Animator::StringToHash("Awake");
    Bounds box({0, 0, 5}, {1, 1, 1});
    int seen = 0;

    const long before = testsupport::Allocations();
    // 300 frames of 1/60 s make 5 seconds: at 200 a second that asks for 1000 particles from a
    // pool of 50.
    for (int frame = 0; frame < 300; ++frame) {
        Time::Advance(1.0f / 60.0f);
        // Moving flips every 20 frames and Awake drops for the last 10 of every 90, which keeps
        // changing the rig's inputs.
        animator->SetBool("Moving", frame % 40 < 20);
        animator->SetBool(awake, frame % 90 < 80);
        if (frame % 50 == 0) animator->SetTrigger("Hop");
        animator->Update();
        particles->Update();
        box.center.x = static_cast<float>(frame % 20) - 10.0f;
        const Vector3 screen = camera->WorldToScreenPoint(box.center);
        seen += TestPlanesAABB(camera->CalculateFrustumPlanes(), box) ? 1 : 0;
        seen += camera->ScreenPointToRay(screen).direction.z > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(testsupport::Allocations() - before, 0);
    // Shows the camera calls gave real results, so the zero above was not won by idle work.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(particles->Particles().size(), 50u);
}
