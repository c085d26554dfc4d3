#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "RenderTestScene.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    // The expected numbers in the tests rest on these timings: 20 particles a second living 0.5 s
    // keep about 10 out at a time, and a cycle lasts 1 s.
    ParticleSystem* Make(const Vector3& at = {}) {
        GameObject* go = scene.CreateGameObject("effect");
        go->GetTransform()->SetPosition(at);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 1.0f;
        ps->startLifetime = 0.5f;
        ps->emissionRate = 20.0f;
        return ps;
    }
    // Runs frames until the game time reaches `t`.
    void RunUntil(float t) {
        while (Time::Now() < t - 1e-4) scene.RunFrame(DT);
    }
};

}  // namespace

TEST_F(ParticleSystemTest, IsPlayingFollowsTheTimeline) {
    // Infinity less the tolerance is still infinity, so cases with this value never reach their
    // stop time.
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    struct Check {
        float at;  // game time in seconds; Play() is called at 0
        bool playing;
        bool particlesOut;
    };
    struct Case {
        const char* name;
        bool looping;
        float rate;
        float stopAt;
        std::vector<Check> checks;
    };
    // The last particle of a non-looping run is born by about 1 s and dies by about 1.5 s, so 1.3
    // s still counts as playing and 1.65 s does not. At rate 0 there is nothing to wait for after
    // 1 s. The looping case passes several cycle ends, and its last particles are gone about 0.5 s
    // after the stop at 3 s.
    const Case cases[] = {
        {"non-looping plays on until its last particle has died",
         false,
         20,
         NEVER,
         {{0.5f, true, true}, {1.3f, true, true}, {1.65f, false, false}}},
        {"non-looping without particles ends with its cycle",
         false,
         0,
         NEVER,
         {{0.9f, true, false}, {1.1f, false, false}}},
        {"looping plays until stopped; particles out fly their life",
         true,
         20,
         3.0f,
         {{2.9f, true, true}, {3.0f, false, true}, {3.3f, false, true}, {3.6f, false, false}}},
    };
    for (const Case& c : cases) {
        Time::Reset();
        ParticleSystem* ps = Make();
        ps->looping = c.looping;
        ps->emissionRate = c.rate;
        EXPECT_FALSE(ps->IsPlaying()) << c.name;
        ps->Play();
        EXPECT_TRUE(ps->IsPlaying()) << c.name;
        bool stopped = false;
        for (const Check& k : c.checks) {
            // The tolerance keeps rounding in the summed frame times from adding a frame: a clock
            // at 0.49999 counts as 0.5 s. The checks of a case must stand in rising time order, as
            // the loop only runs forward.
            while (Time::Now() < k.at - 1e-4) {
                scene.RunFrame(DT);
                // Stopping inside the loop, right after the frame that reaches the time, lets a
                // check at that same time see it: at 3.0 s the emitter no longer plays but its
                // particles are still out.
                if (!stopped && Time::Now() >= c.stopAt - 1e-4) {
                    ps->Stop();
                    stopped = true;
                }
            }
            EXPECT_EQ(ps->IsPlaying(), k.playing) << c.name << " at " << k.at;
            EXPECT_EQ(!ps->Particles().empty(), k.particlesOut) << c.name << " at " << k.at;
            EXPECT_EQ(ps->IsAlive(), k.playing || k.particlesOut) << c.name << " at " << k.at;
        }
        // The cases share one scene, so each emitter is destroyed and a frame run before the next
        // case makes its own.
        Destroy(ps->GetGameObject());
        scene.RunFrame(DT);
    }
}

TEST_F(ParticleSystemTest, StoppedParticlesFlyOnWithoutNewOnesAndPlayAgainKeepsThem) {
    ParticleSystem* ps = Make();
    ps->looping = true;
    ps->startSpeed = 2.0f;
    ps->Play();
    RunUntil(1.0f);
    ps->Stop();
    const size_t atStop = ps->Particles().size();
    ASSERT_GT(atStop, 0u);
    const Vector3 before = ps->Particles()[0].position;
    scene.RunFrame(DT);
    EXPECT_NE(ps->Particles()[0].position, before);
    // Particles born by 1.0 s are dead by 1.5 s, so 1.6 s leaves a margin. Comparing with the
    // previous frame, not with the count at the stop, also catches a rise after some have died.
    for (size_t last = ps->Particles().size(); Time::Now() < 1.6; last = ps->Particles().size()) {
        scene.RunFrame(DT);
        ASSERT_LE(ps->Particles().size(), last);  // none is emitted after Stop
    }
    EXPECT_TRUE(ps->Particles().empty());  // each lived its 0.5 s out
    // Play after Stop starts a new cycle and keeps the particles still out.
    ps->Play();
    // Four frames at 20 a second give about 4 particles, all younger than 0.5 s, so some are still
    // out at the next Play.
    Run(0.2f);
    ps->Stop();
    const size_t out = ps->Particles().size();
    ASSERT_GT(out, 0u);
    ps->burstCount = 3;
    ps->Play();
    ps->Play();  // while playing: nothing more
    // A second restart would have added 6 instead of 3. No frame has run since Play, so the cycle
    // time is still exactly 0.
    EXPECT_EQ(ps->Particles().size(), out + 3);
    EXPECT_EQ(ps->CycleTime(), 0.0f);
}

TEST_F(ParticleSystemTest, ThePoolNeverGrowsBeyondItsCapacity) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 32;
    ps->burstCount = 100;
    // This asks for 50 particles per frame, more than the 32 places, so emission presses on the
    // limit as the burst of 100 does.
    ps->emissionRate = 1000.0f;
    ps->looping = true;
    ps->startLifetime = 2.0f;
    ps->Play();
    EXPECT_EQ(ps->Particles().size(), 32u);
    const Particle* storage = ps->Particles().data();
    // 60 frames are 3 s, longer than the 2 s life, so the first particles die on the way and their
    // places are filled again.
    for (int i = 0; i < 60; ++i) {
        scene.RunFrame(DT);
        ASSERT_LE(ps->Particles().size(), 32u);
        EXPECT_EQ(ps->Particles().data(), storage);  // never reallocated
    }
    EXPECT_EQ(ps->Particles().size(), 32u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* systems[3];
    for (int i = 0; i < 3; ++i) {
        systems[i] = Make({1, 2, 3});
        // The equal pair shows that a seed repeats its particles; the third system shows that the
        // seed has an effect at all.
        systems[i]->SetRandomSeed(i < 2 ? 42u : 43u);
        systems[i]->shapeRadius = 0.5f;
        systems[i]->startSpeed = 2.0f;
        systems[i]->gravityModifier = 0.5f;
        systems[i]->burstCount = 5;
        systems[i]->looping = true;
        systems[i]->Play();
    }
    Run(0.7f);
    auto a = systems[0]->Particles(), b = systems[1]->Particles(), c = systems[2]->Particles();
    ASSERT_EQ(a.size(), b.size());
    // At 0.7 s the burst of 5 has outlived its 0.5 s, so the particles compared come from the
    // steady emission, about 20 * 0.5 = 10 of them.
    ASSERT_GT(a.size(), 5u);
    bool anyDiffers = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
        // The size test comes first so that a shorter third list is not read past its end; a
        // missing particle counts as a difference.
        anyDiffers = anyDiffers || i >= c.size() || a[i].position != c[i].position;
    }
    EXPECT_TRUE(anyDiffers);
}

TEST_F(ParticleSystemTest, ParticlesFlyOutFadeAndFallInWorldSpace) {
    // Without gravity each particle is within the start ball grown by speed * age.
    ParticleSystem* spray = Make({0, 5, 0});
    spray->shapeRadius = 0.3f;
    spray->startSpeed = 2.0f;
    spray->startSize = 0.25f;
    spray->startColor = {1, 0.5f, 0, 0.8f};
    spray->Play();
    // With gravity and no speed a particle falls as the semi-implicit Euler steps say.
    ParticleSystem* drop = Make({0, 0, 0});
    drop->emissionRate = 0.0f;
    // With no steady emission, exactly one particle is left to follow, born at Play and so before
    // the emitter moves.
    drop->burstCount = 1;
    drop->startSpeed = 0.0f;
    drop->gravityModifier = 1.0f;
    drop->startLifetime = 5.0f;
    drop->Play();
    drop->GetTransform()->SetPosition({7, 0, 0});  // the emitter moves; the particle stays in the world
    // 8 frames are 0.4 s, so no spray particle has reached the end of its 0.5 s life.
    const int frames = 8;
    Run(frames * DT);
    ASSERT_FALSE(spray->Particles().empty());
    for (const Particle& p : spray->Particles()) {
        const float reach = Vector3::Distance(p.position, {0, 5, 0});
        // At age 0.2 the distance must lie between 0.4 and 0.7. The lower bound holds only if
        // particles fly away from the centre, not across the start ball.
        EXPECT_LE(reach, 0.3f + 2.0f * p.age + 1e-4f);
        EXPECT_GE(reach, 2.0f * p.age - 1e-4f);
        EXPECT_LT(p.age, p.lifetime);
        // Alpha falls in a straight line to 0 at the end of life: at age 0.2 it is 0.8 * (1 - 0.4)
        // = 0.48.
        EXPECT_NEAR(p.color.a, 0.8f * (1.0f - p.age / 0.5f), 1e-5);
        EXPECT_EQ(p.size, 0.25f);
    }
    ASSERT_EQ(drop->Particles().size(), 1u);
    const Particle& p = drop->Particles()[0];
    EXPECT_EQ(p.position.x, 0.0f);
    // Each step changes the velocity first and then moves by the new velocity, so the fall sums 1
    // + 2 + ... + 8 = 36 steps of GRAVITY * DT * DT. Moving first would give only 28.
    EXPECT_NEAR(p.position.y, ParticleSystem::GRAVITY * DT * DT * frames * (frames + 1) / 2, 1e-4);
    EXPECT_NEAR(p.velocity.y, ParticleSystem::GRAVITY * DT * frames, 1e-4);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEachEnableAndDeactivationClears) {
    GameObject* go = scene.CreateGameObject("effects");
    // The fields are set while the object is inactive, so the first activation already finds them.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = true;
    ps->burstCount = 4;
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->Particles().size(), 4u);
    go->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->Particles().empty());
    go->SetActive(true);
    // Exactly 4, not 8: the burst plays again, and nothing is left from before the deactivation.
    EXPECT_EQ(ps->Particles().size(), 4u);
}

TEST_F(ParticleSystemTest, ABurstAlongASegmentStartsOnItFliesWithItsPushAndKeepsToThePool) {
    ParticleSystem* ps = Make({5, 5, 5});  // where the emitter stands does not matter
    ps->emissionRate = 0.0f;
    ps->startSpeed = 1.0f;
    ps->startSize = 0.1f;
    ps->maxParticles = 40;
    scene.RunFrame(DT);  // awake: the pool is reserved
    const Vector3 from{0, 1, 0}, to{2, 1, 0}, push{0, 3, 0};
    ps->EmitAlong(from, to, 25, push);
    ASSERT_EQ(ps->Particles().size(), 25u);
    for (const Particle& p : ps->Particles()) {
        EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);  // on the segment
        EXPECT_GE(p.position.x, 0.0f);
        EXPECT_LE(p.position.x, 2.0f);
        EXPECT_GE(p.velocity.y, 3.0f - 1.0f - 1e-4f);  // the push, plus at most startSpeed either way
        EXPECT_LE(p.velocity.y, 3.0f + 1.0f + 1e-4f);
        // Sizes in a segment burst vary by up to 40% around startSize: 0.1 gives 0.06 to 0.14.
        EXPECT_GE(p.size, 0.06f - 1e-6f);
        EXPECT_LE(p.size, 0.14f + 1e-6f);
        EXPECT_LE(p.lifetime, ps->startLifetime);
    }
    EXPECT_FALSE(ps->IsPlaying());  // a burst is not a cycle
    EXPECT_TRUE(ps->IsAlive());
    ps->EmitAlong(from, to, 25, push);
    // 25 are out already, so only 15 of the second 25 fit into the pool of 40.
    EXPECT_EQ(ps->Particles().size(), 40u);  // the rest of the second burst is dropped
    Run(1.0f);
    EXPECT_TRUE(ps->Particles().empty());  // they live their time out
}

// A looping cycle far shorter than a frame (made in code, where no load checks it) neither spins
// nor hangs the frame: the cycles that can still emit do, the rest only move the cycle's clock.
TEST_F(ParticleSystemTest, ACycleFarShorterThanAFrameNeverSpins) {
    struct Case {
        float duration;
        int32_t burst;
    };
    for (const Case c : {Case{1e-10f, 0}, Case{1e-10f, 2}, Case{1e-30f, 1}, Case{1e-45f, 0}, Case{1e-45f, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.duration << " s, burst " << c.burst);
        ParticleSystem* ps = Make();
        ps->looping = true;
        ps->duration = c.duration;
        ps->burstCount = c.burst;
        ps->maxParticles = 40;
        ps->Play();
        for (int frame = 0; frame < 10; ++frame) {
            scene.RunFrame(DT);
            EXPECT_GE(ps->CycleTime(), 0.0f);
            EXPECT_LT(ps->CycleTime(), c.duration);
            EXPECT_LE(ps->Particles().size(), 40u);
        }
        EXPECT_TRUE(ps->IsPlaying());
        // Bursts fill the pool at once; the rate alone emits one a frame, as with any cycle.
        if (c.burst > 0)
            EXPECT_EQ(ps->Particles().size(), 40u);
        else
            EXPECT_GT(ps->Particles().size(), 0u);
        scene.Destroy(ps->GetGameObject());
    }
}
