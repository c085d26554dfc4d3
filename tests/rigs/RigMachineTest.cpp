// The game's rigs' machines: the hero's transition table as his Character drives
// it, and the enemy's and princess's wait for the finish.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/rigs/EnemyRig.h"
#include "game/actors/rigs/FinishOnlyMachine.h"
#include "game/actors/rigs/HeroRig.h"
#include "game/actors/rigs/PrincessRig.h"
#include "platform/render/Animator.h"
#include "render/RenderTestScene.h"

using namespace engine;
using rendertest::RenderTest;
namespace S = HeroState;

namespace {

// Raises a trigger from its own Update, which runs after the animator's (created later).
class LateTriggerSetter : public Behaviour {
    ENGINE_COMPONENT(LateTriggerSetter)
public:
    // Must be set before `armed` is: Update dereferences it only when armed.
    Ref<Animator> animator;
    bool armed = false;
    void Update() override {
        if (armed) animator->SetTrigger("Attack");
        // Cleared on every Update, so arming raises the trigger in one frame only; a later raise
        // needs arming again.
        armed = false;
    }
};

class RigMachineTest : public RenderTest {
protected:
    // The animator joins the fixture's shared scene, so each later Run steps it with all the
    // others. SetRig puts it in the rig's entry state at once, before any frame.
    Animator* Make(const AnimatorRigDef& rig) {
        auto* a = scene.CreateGameObject("model")->AddComponent<Animator>();
        a->SetRig(rig);
        return a;
    }
};

// One parameter change of a table step.
struct Op {
    enum Kind { Bool, Int, Trigger } kind;
    const char* name;
    // A bool travels as 0 or 1, an integer as itself; for a trigger the value is ignored, so T
    // leaves the default.
    int value = 1;
};
Op B(const char* n, bool v) { return {Op::Bool, n, v ? 1 : 0}; }
Op I(const char* n, int v) { return {Op::Int, n, v}; }
Op T(const char* n) { return {Op::Trigger, n}; }

void Apply(Animator& a, const Op& op) {
    switch (op.kind) {
        case Op::Bool: a.SetBool(op.name, op.value != 0); break;
        case Op::Int: a.SetInteger(op.name, op.value); break;
        case Op::Trigger: a.SetTrigger(op.name); break;
    }
}

// Set the parameters, run `seconds` of frames, expect the state.
struct Step {
    // Only the changes: parameters keep their values from step to step, and so does a trigger that
    // no transition has taken.
    std::vector<Op> set;
    float seconds;
    // Compared once, after the whole run; states passed through on the way are not checked.
    AnimatorState expect;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

}  // namespace

TEST_F(RigMachineTest, ParametersByNameAndIdAreOneAndRigDefaultsApply) {
    Animator* a = Make(HeroRig());
    EXPECT_TRUE(a->GetBool("IsGrounded"));  // declared default: he starts on the ground
    EXPECT_FALSE(a->GetBool("Movement"));
    // Set by id and read by name below; FinishNumber goes the other way round, so both routes must
    // reach the same parameter.
    a->SetBool(Animator::StringToHash("Movement"), true);
    a->SetInteger("FinishNumber", 1);
    EXPECT_TRUE(a->GetBool("Movement"));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("FinishNumber")), 1);
    a->SetInteger("Custom", -7);  // not declared by the rig: added by its first set
    EXPECT_EQ(a->GetInteger("Custom"), -7);
    EXPECT_EQ(a->GetInteger("NeverSet"), 0);
    // Movement, FinishNumber and Custom. Reading NeverSet added nothing, and the declared default
    // of IsGrounded does not count as set.
    EXPECT_EQ(a->SetParameters().size(), 3u);
    // Giving the rig it already has must still reset: set values go, and so does the undeclared
    // Custom, which reads 0 again.
    a->SetRig(HeroRig());  // back to the defaults
    EXPECT_FALSE(a->GetBool("Movement"));
    EXPECT_EQ(a->GetInteger("Custom"), 0);
    EXPECT_TRUE(a->SetParameters().empty());
}

TEST_F(RigMachineTest, ATriggerPersistsUntilOneTransitionConsumesIt) {
    // Rig none has no transitions: the trigger stays raised frame after frame until reset.
    Animator* plain = Make(NO_RIG);
    plain->SetTrigger("Attack");
    Run(0.5f);
    EXPECT_TRUE(plain->IsTriggerSet("Attack"));
    EXPECT_EQ(plain->CurrentState(), NO_ANIMATOR_STATE);
    plain->ResetTrigger("Attack");
    EXPECT_FALSE(plain->IsTriggerSet("Attack"));

    Animator* hero = Make(HeroRig());
    Run(DT);
    hero->SetTrigger("Attack");
    Run(DT);
    EXPECT_EQ(hero->CurrentState(), S::Attack);
    EXPECT_FALSE(hero->IsTriggerSet("Attack"));  // consumed by that one transition
    // Attack was entered at time 0 in the frame before, so this brings its clock to 0.5 s.
    Run(0.5f);
    // Raised again while attacking: consumed there, the clip goes on from where it was.
    hero->SetTrigger("Attack");
    Run(DT);
    EXPECT_FALSE(hero->IsTriggerSet("Attack"));
    // 0.5 s plus one frame of 0.05 s. A restart of the clip by the second trigger would read 0
    // here.
    EXPECT_NEAR(hero->StateTime(), 0.55f, 1e-4);
    // The attack clip lasts 1.5 s, so the normalised time is about 0.367.
    EXPECT_NEAR(hero->NormalizedTime(), 0.55f / 1.5f, 1e-4);
    // In a terminal state nothing takes a trigger: it stays raised.
    hero->SetTrigger("Finish");
    Run(DT);
    hero->SetTrigger("Fall");
    Run(1.0f);
    // FinishNumber was never set on this hero, so the finish taken is number 0.
    EXPECT_EQ(hero->CurrentState(), S::Finish0);
    EXPECT_TRUE(hero->IsTriggerSet("Fall"));
}

TEST_F(RigMachineTest, ATriggerRaisedAfterTheAnimatorsUpdateIsTakenNextFrame) {
    Animator* hero = Make(HeroRig());
    // Has to be created after the hero: the order of creation decides whose Update runs first, and
    // the test needs the animator to have evaluated already when the trigger goes up.
    auto* setter = scene.CreateGameObject("late")->AddComponent<LateTriggerSetter>();
    setter->animator = hero;
    Run(DT);
    setter->armed = true;
    Run(DT);
    // The animator ran before the setter in this frame, so it saw no trigger; the trigger is now
    // waiting for the next evaluation.
    EXPECT_EQ(hero->CurrentState(), S::Idle);
    EXPECT_TRUE(hero->IsTriggerSet("Attack"));
    Run(DT);
    EXPECT_EQ(hero->CurrentState(), S::Attack);
    // The frame's own time is not added to a state entered in it. Timings elsewhere rely on this:
    // a clip started in the first frame of a run is one frame behind the run's length.
    EXPECT_EQ(hero->StateTime(), 0.0f);  // entered in this evaluation
}

TEST_F(RigMachineTest, HeroRigFollowsItsTransitionTable) {
    // Durations are picked on either side of a clip's end. Attack lasts 1.5 s: the 1.4 s step
    // includes the entering frame, so the clip stands at 1.35 s and still plays; 0.2 s more would
    // make 1.55 s, past the end, so the hero is back in Idle.
    const Case cases[] = {
        {"idle and walk follow Movement on the ground",
         {{{}, DT, S::Idle}, {{B("Movement", true)}, DT, S::Walk}, {{B("Movement", false)}, DT, S::Idle}}},
        {"a hop plays LowJump and lands walking",
         {{{B("Movement", true)}, DT, S::Walk},
          {{B("IsGrounded", false)}, 0.3f, S::LowJump},
          {{B("IsGrounded", true)}, DT, S::Walk}}},
        {"a long drop turns LowJump into Fall until landing",
         {{{B("Movement", true), B("IsGrounded", false)}, DT, S::LowJump},
          {{B("LowJump", false)}, 1.0f, S::Fall},
          {{B("IsGrounded", true), B("LowJump", true)}, DT, S::Walk}}},
        {"leaving the ground with LowJump already false falls at once",
         {{{B("LowJump", false), B("IsGrounded", false)}, DT, S::Fall}}},
        {"a trap fall holds while IsGrounded still reads true",
         {{{B("Movement", true)}, DT, S::Walk}, {{T("Fall")}, DT, S::Fall}, {{}, 2.0f, S::Fall}}},
        {"close fall plays once, then idle",
         {{{B("Movement", false), T("CloseFall")}, 0.9f, S::CloseFall}, {{}, 0.2f, S::Idle}}},
        {"attack plays 1.5 s, then idle; finish 1 ends it for good",
         {{{T("Attack")}, 1.4f, S::Attack},
          {{}, 0.2f, S::Idle},
          {{I("FinishNumber", 1), T("Finish")}, DT, S::Finish1},
          {{T("Fall"), B("Movement", true), B("IsGrounded", false)}, 1.0f, S::Finish1}}},
        {"finish 0 from walking beats a fall raised with it",
         {{{B("Movement", true)}, DT, S::Walk},
          {{I("FinishNumber", 0), T("Finish"), T("Fall"), B("Movement", false)}, DT, S::Finish0},
          {{}, DT, S::Finish0}}},
        {"stuck is held while walking on, a fall leaves it",
         {{{B("Movement", true)}, DT, S::Walk},
          {{T("Stuck")}, DT, S::Stuck},
          {{T("Stuck")}, 2.0f, S::Stuck},
          {{T("Fall")}, DT, S::Fall}}},
    };
    for (const Case& c : cases) {
        Animator* a = Make(HeroRig());
        EXPECT_EQ(a->CurrentState(), S::Idle) << c.name;  // the entry state, before any frame
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The whole set goes in before any frame runs, so triggers raised in one step meet in
            // the same evaluation. That is how the finish case tests priority over a fall.
            for (const Op& op : c.steps[i].set) Apply(*a, op);
            Run(c.steps[i].seconds);
            EXPECT_EQ(a->CurrentState(), c.steps[i].expect)
                << c.name << ", step " << i << ": " << a->CurrentStateInfo().name;
        }
        // All cases share one scene; without this, every later Run would step the heroes of
        // earlier cases too.
        Destroy(a->GetGameObject());
        Run(DT);
    }
}

TEST_F(RigMachineTest, WalkPhaseCyclesAndOneShotClipsHoldAtTheEnd) {
    Animator* hero = Make(HeroRig());
    hero->SetBool("Movement", true);
    // A separate frame for entering, so that the next run is measured from exactly 0.
    Run(DT);  // enters Walk at 0
    Run(1.0f);
    EXPECT_EQ(hero->CurrentState(), S::Walk);
    // The walk cycle is 0.8 s long: 1.0 / 0.8 = 1.25, and a looping state reports only the
    // fraction, 0.25.
    EXPECT_NEAR(hero->NormalizedTime(), 1.0f / 0.8f - 1.0f, 1e-4);  // a quarter into the second cycle
    Animator* enemy = Make(EnemyRig());
    enemy->SetTrigger("Finish");
    Run(3.0f);
    EXPECT_EQ(enemy->CurrentState(), FinishOnlyState::Finish);
    // A one-shot clip is clamped rather than wrapped, so the value is exactly 1 however long the
    // run goes on.
    EXPECT_EQ(enemy->NormalizedTime(), 1.0f);
}

TEST_F(RigMachineTest, EnemyAndPrincessWaitIdleForFinishAndStayThere) {
    for (const AnimatorRigDef* rig : {&EnemyRig(), &PrincessRig()}) {
        Animator* a = Make(*rig);
        // Left raised on purpose: an untaken trigger must not keep the later Finish from being
        // taken.
        a->SetTrigger("Attack");  // not theirs: kept, never taken
        Run(1.0f);
        EXPECT_EQ(a->CurrentState(), FinishOnlyState::Idle) << rig->name;
        a->SetTrigger("Finish");
        Run(DT);
        EXPECT_EQ(a->CurrentState(), FinishOnlyState::Finish) << rig->name;
        EXPECT_FALSE(a->IsTriggerSet("Finish"));
        // Finish is terminal, so unlike the first one this trigger finds no transition and is
        // still raised at the end.
        a->SetTrigger("Finish");
        Run(1.0f);
        EXPECT_EQ(a->CurrentState(), FinishOnlyState::Finish) << rig->name;
        EXPECT_TRUE(a->IsTriggerSet("Finish"));
        EXPECT_TRUE(a->IsTriggerSet("Attack"));
    }
}

TEST(GameRigs, AreRegisteredByTheNamesTheSceneFilesUse) {
    // Addresses are compared: the registry must hand out the very definition the rig function
    // returns, not a copy.
    EXPECT_EQ(AnimatorRigRegistry::Find("hero"), &HeroRig());
    EXPECT_EQ(AnimatorRigRegistry::Find("enemy"), &EnemyRig());
    EXPECT_EQ(AnimatorRigRegistry::Find("princess"), &PrincessRig());
    // The full list in order, with the built-in "none" first; registering another rig in this test
    // program means extending it.
    EXPECT_EQ(AnimatorRigRegistry::Names(), (std::vector<std::string>{"none", "enemy", "hero", "princess"}));
    for (const AnimatorRigDef* rig : {&HeroRig(), &EnemyRig(), &PrincessRig()}) {
        // Each rig's entry state must be its Idle, which the tests above take for granted when
        // they expect Idle before any trigger.
        EXPECT_STREQ(rig->StateInfo(rig->entry).name, "Idle") << rig->name;
        EXPECT_NE(rig->model.pose, nullptr) << rig->name;
    }
}
