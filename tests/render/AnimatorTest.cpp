// The Animator's parameters, triggers and clocks, and the registry of rigs, driven
// through rigs of the tests' own (TestRigs.h) as a game's rigs drive it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "TestRigs.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"

using namespace engine;
using rendertest::RenderTest;
namespace S = rendertest::WalkerState;

namespace {

// Raises a trigger from its own Update, which runs after the animator's (created later).
class LateTriggerSetter : public Behaviour {
    ENGINE_COMPONENT(LateTriggerSetter)
public:
    Ref<Animator> animator;
    bool armed = false;
    void Update() override {
        if (armed) animator->SetTrigger("Hop");
        armed = false;
    }
};

class AnimatorTest : public RenderTest {
protected:
    Animator* Make(const AnimatorRigDef& rig) {
        auto* a = scene.CreateGameObject("model")->AddComponent<Animator>();
        a->SetRig(rig);
        return a;
    }
};

}  // namespace

TEST(AnimatorHash, IsFnv1aAndStableAcrossCallsAndTypes) {
    // Published FNV-1a 32-bit vectors pin the algorithm, so stored ids stay valid.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(0x811c9dc5u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
    static_assert(Animator::StringToHash("Movement") == Material::PropertyToID("Movement"));
    const std::string runtime = "Movement";
    EXPECT_EQ(Animator::StringToHash(runtime), Animator::StringToHash("Movement"));
    const char* names[] = {"Movement", "Stuck",      "Fall",    "Attack",    "FinishNumber",
                           "Finish",   "IsGrounded", "LowJump", "CloseFall", "_Rotation"};
    for (const char* a : names)
        for (const char* b : names)
            if (std::string(a) != b) {
                EXPECT_NE(Animator::StringToHash(a), Animator::StringToHash(b)) << a << " " << b;
            }
}

TEST(AnimatorRigRegistry, FindsRigsByNameWithNoneBuiltIn) {
    EXPECT_EQ(AnimatorRigRegistry::Find("test.walker"), &rendertest::WalkerRig());
    EXPECT_EQ(AnimatorRigRegistry::Find("none"), &NO_RIG);
    EXPECT_EQ(AnimatorRigRegistry::Find("test.walk"), nullptr);
    EXPECT_EQ(AnimatorRigRegistry::Find(""), nullptr);
    const std::vector<std::string> names = AnimatorRigRegistry::Names();
    EXPECT_EQ(names, (std::vector<std::string>{"none", "test.statue", "test.walker"}));
    // A second rig of a taken name, or one that cannot run, is refused (a programming error:
    // it asserts where asserts are on).
#ifdef NDEBUG
    static constexpr AnimatorRigDef impostor{"test.walker", {}, {}};
    EXPECT_FALSE(AnimatorRigRegistry::Register(impostor));
    EXPECT_EQ(AnimatorRigRegistry::Find("test.walker"), &rendertest::WalkerRig());
    static constexpr AnimatorStateInfo one[] = {{"Only", 1.0f, true, false}};
    static constexpr AnimatorRigDef lost{"test.lost", one, {}, 1};  // entry beyond its states
    EXPECT_FALSE(AnimatorRigRegistry::Register(lost));
    EXPECT_EQ(AnimatorRigRegistry::Find("test.lost"), nullptr);
#endif
}

TEST_F(AnimatorTest, ARigIsSetByNameOrDefinitionAndStartsAfresh) {
    auto* a = scene.CreateGameObject("model")->AddComponent<Animator>();
    EXPECT_EQ(&a->Rig(), &NO_RIG);  // until a rig is set
    EXPECT_EQ(a->CurrentState(), NO_ANIMATOR_STATE);
    EXPECT_TRUE(a->SetRig("test.walker"));
    EXPECT_EQ(&a->Rig(), &rendertest::WalkerRig());
    a->SetBool("Moving", true);
    Run(DT);
    EXPECT_EQ(a->CurrentState(), S::Walk);
    EXPECT_FALSE(a->SetRig("dragon"));  // unknown: nothing changes
    EXPECT_EQ(&a->Rig(), &rendertest::WalkerRig());
    EXPECT_EQ(a->CurrentState(), S::Walk);
    EXPECT_TRUE(a->SetRig("test.walker"));  // set again: defaults and the entry state
    EXPECT_FALSE(a->GetBool("Moving"));
    EXPECT_EQ(a->CurrentState(), S::Rest);
    EXPECT_EQ(a->StateTime(), 0.0f);
}

TEST_F(AnimatorTest, ParametersByNameAndIdAreOneAndRigDefaultsApply) {
    Animator* a = Make(rendertest::WalkerRig());
    EXPECT_TRUE(a->GetBool("Awake"));  // declared defaults
    EXPECT_EQ(a->GetInteger("Speed"), 2);
    EXPECT_FALSE(a->GetBool("Moving"));
    a->SetBool(Animator::StringToHash("Moving"), true);
    a->SetInteger("Speed", 5);
    EXPECT_TRUE(a->GetBool("Moving"));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Speed")), 5);
    a->SetInteger("Custom", -7);  // not declared by the rig: added by its first set
    EXPECT_EQ(a->GetInteger("Custom"), -7);
    EXPECT_EQ(a->GetInteger("NeverSet"), 0);
    EXPECT_EQ(a->SetParameters().size(), 3u);
    a->SetRig(rendertest::WalkerRig());  // back to the defaults
    EXPECT_FALSE(a->GetBool("Moving"));
    EXPECT_EQ(a->GetInteger("Speed"), 2);
    EXPECT_EQ(a->GetInteger("Custom"), 0);
    EXPECT_TRUE(a->SetParameters().empty());
}

TEST_F(AnimatorTest, ATriggerPersistsUntilOneTransitionConsumesIt) {
    // Rig none has no transitions: the trigger stays raised frame after frame until reset.
    Animator* plain = Make(NO_RIG);
    plain->SetTrigger("Hop");
    Run(0.5f);
    EXPECT_TRUE(plain->IsTriggerSet("Hop"));
    EXPECT_EQ(plain->CurrentState(), NO_ANIMATOR_STATE);
    EXPECT_EQ(plain->NormalizedTime(), 0.0f);
    plain->ResetTrigger("Hop");
    EXPECT_FALSE(plain->IsTriggerSet("Hop"));

    Animator* walker = Make(rendertest::WalkerRig());
    Run(DT);
    walker->SetTrigger("Hop");
    Run(DT);
    EXPECT_EQ(walker->CurrentState(), S::Hop);
    EXPECT_FALSE(walker->IsTriggerSet("Hop"));  // consumed by that one transition
    Run(0.5f);
    // Raised again while hopping: consumed there, the clip goes on from where it was.
    walker->SetTrigger("Hop");
    Run(DT);
    EXPECT_FALSE(walker->IsTriggerSet("Hop"));
    EXPECT_NEAR(walker->StateTime(), 0.55f, 1e-4);
    EXPECT_NEAR(walker->NormalizedTime(), 0.55f / 1.5f, 1e-4);
    // In a terminal state nothing takes a trigger: it stays raised.
    walker->SetTrigger("Done");
    Run(DT);
    walker->SetTrigger("Hop");
    Run(1.0f);
    EXPECT_EQ(walker->CurrentState(), S::Done);
    EXPECT_TRUE(walker->IsTriggerSet("Hop"));
}

TEST_F(AnimatorTest, ATriggerRaisedAfterTheAnimatorsUpdateIsTakenNextFrame) {
    Animator* walker = Make(rendertest::WalkerRig());
    auto* setter = scene.CreateGameObject("late")->AddComponent<LateTriggerSetter>();
    setter->animator = walker;
    Run(DT);
    setter->armed = true;
    Run(DT);
    EXPECT_EQ(walker->CurrentState(), S::Rest);
    EXPECT_TRUE(walker->IsTriggerSet("Hop"));
    Run(DT);
    EXPECT_EQ(walker->CurrentState(), S::Hop);
    EXPECT_EQ(walker->StateTime(), 0.0f);  // entered in this evaluation
}

TEST_F(AnimatorTest, LoopsCycleOneShotClipsHoldAndRulesLeaveWhenPlayed) {
    Animator* walker = Make(rendertest::WalkerRig());
    EXPECT_EQ(walker->CurrentState(), S::Rest);  // the entry state, before any frame
    walker->SetBool("Moving", true);
    Run(DT);  // enters Rest at 0, then Walk at 0
    Run(1.0f);
    EXPECT_EQ(walker->CurrentState(), S::Walk);
    EXPECT_STREQ(walker->CurrentStateInfo().name, "Walk");
    EXPECT_NEAR(walker->NormalizedTime(), 1.0f / 0.8f - 1.0f, 1e-4);  // a quarter into the second cycle
    walker->SetTrigger("Hop");
    Run(1.4f);
    EXPECT_EQ(walker->CurrentState(), S::Hop);
    Run(0.2f);
    EXPECT_EQ(walker->CurrentState(), S::Walk);  // played: back to the row of Moving
    walker->SetTrigger("Done");
    Run(3.0f);
    EXPECT_EQ(walker->CurrentState(), S::Done);
    EXPECT_EQ(walker->NormalizedTime(), 1.0f);  // held at the end

    // A rig without rules holds its entry state, its clock running.
    Animator* statue = Make(rendertest::StatueRig());
    Run(1.25f);
    EXPECT_EQ(statue->CurrentState(), 0);
    EXPECT_NEAR(statue->StateTime(), 1.2f, 1e-4);
    EXPECT_NEAR(statue->NormalizedTime(), 0.2f, 1e-4);
}
