#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"

using namespace engine;
using rendertest::RenderTest;
using S = AnimatorState;

namespace {

// Raises a trigger from its own Update, which runs after the animator's (created later).
class LateTriggerSetter : public Behaviour {
    ENGINE_COMPONENT(LateTriggerSetter)
public:
    Ref<Animator> animator;
    bool armed = false;
    void Update() override {
        if (armed) animator->SetTrigger("Attack");
        armed = false;
    }
};

class AnimatorTest : public RenderTest {
protected:
    Animator* Make(AnimatorRig rig) {
        auto* a = scene.CreateGameObject("model")->AddComponent<Animator>();
        a->SetRig(rig);
        return a;
    }
};

// One parameter change of a table step.
struct Op {
    enum Kind { Bool, Int, Trigger } kind;
    const char* name;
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
    std::vector<Op> set;
    float seconds;
    S expect;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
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

TEST_F(AnimatorTest, ParametersByNameAndIdAreOneAndRigDefaultsApply) {
    Animator* a = Make(AnimatorRig::Hero);
    EXPECT_TRUE(a->GetBool("IsGrounded"));  // declared default: he starts on the ground
    EXPECT_FALSE(a->GetBool("Movement"));
    a->SetBool(Animator::StringToHash("Movement"), true);
    a->SetInteger("FinishNumber", 1);
    EXPECT_TRUE(a->GetBool("Movement"));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("FinishNumber")), 1);
    a->SetInteger("Custom", -7);  // not declared by the rig: added by its first set
    EXPECT_EQ(a->GetInteger("Custom"), -7);
    EXPECT_EQ(a->GetInteger("NeverSet"), 0);
    EXPECT_EQ(a->SetParameters().size(), 3u);
    a->SetRig(AnimatorRig::Hero);  // back to the defaults
    EXPECT_FALSE(a->GetBool("Movement"));
    EXPECT_EQ(a->GetInteger("Custom"), 0);
    EXPECT_TRUE(a->SetParameters().empty());
}

TEST_F(AnimatorTest, ATriggerPersistsUntilOneTransitionConsumesIt) {
    // Rig none has no transitions: the trigger stays raised frame after frame until reset.
    Animator* plain = Make(AnimatorRig::None);
    plain->SetTrigger("Attack");
    Run(0.5f);
    EXPECT_TRUE(plain->IsTriggerSet("Attack"));
    EXPECT_EQ(plain->CurrentState(), S::None);
    plain->ResetTrigger("Attack");
    EXPECT_FALSE(plain->IsTriggerSet("Attack"));

    Animator* hero = Make(AnimatorRig::Hero);
    Run(DT);
    hero->SetTrigger("Attack");
    Run(DT);
    EXPECT_EQ(hero->CurrentState(), S::Attack);
    EXPECT_FALSE(hero->IsTriggerSet("Attack"));  // consumed by that one transition
    Run(0.5f);
    // Raised again while attacking: consumed there, the clip goes on from where it was.
    hero->SetTrigger("Attack");
    Run(DT);
    EXPECT_FALSE(hero->IsTriggerSet("Attack"));
    EXPECT_NEAR(hero->StateTime(), 0.55f, 1e-4);
    EXPECT_NEAR(hero->NormalizedTime(), 0.55f / 1.5f, 1e-4);
    // In a terminal state nothing takes a trigger: it stays raised.
    hero->SetTrigger("Finish");
    Run(DT);
    hero->SetTrigger("Fall");
    Run(1.0f);
    EXPECT_EQ(hero->CurrentState(), S::Finish0);
    EXPECT_TRUE(hero->IsTriggerSet("Fall"));
}

TEST_F(AnimatorTest, ATriggerRaisedAfterTheAnimatorsUpdateIsTakenNextFrame) {
    Animator* hero = Make(AnimatorRig::Hero);
    auto* setter = scene.CreateGameObject("late")->AddComponent<LateTriggerSetter>();
    setter->animator = hero;
    Run(DT);
    setter->armed = true;
    Run(DT);
    EXPECT_EQ(hero->CurrentState(), S::Idle);
    EXPECT_TRUE(hero->IsTriggerSet("Attack"));
    Run(DT);
    EXPECT_EQ(hero->CurrentState(), S::Attack);
    EXPECT_EQ(hero->StateTime(), 0.0f);  // entered in this evaluation
}

TEST_F(AnimatorTest, HeroRigFollowsItsTransitionTable) {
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
        Animator* a = Make(AnimatorRig::Hero);
        EXPECT_EQ(a->CurrentState(), S::Idle) << c.name;  // the entry state, before any frame
        for (size_t i = 0; i < c.steps.size(); ++i) {
            for (const Op& op : c.steps[i].set) Apply(*a, op);
            Run(c.steps[i].seconds);
            EXPECT_EQ(a->CurrentState(), c.steps[i].expect)
                << c.name << ", step " << i << ": " << GetAnimatorStateInfo(a->CurrentState()).name;
        }
        Destroy(a->GetGameObject());
        Run(DT);
    }
}

TEST_F(AnimatorTest, WalkPhaseCyclesAndOneShotClipsHoldAtTheEnd) {
    Animator* hero = Make(AnimatorRig::Hero);
    hero->SetBool("Movement", true);
    Run(DT);  // enters Walk at 0
    Run(1.0f);
    EXPECT_EQ(hero->CurrentState(), S::Walk);
    EXPECT_NEAR(hero->NormalizedTime(), 1.0f / 0.8f - 1.0f, 1e-4);  // a quarter into the second cycle
    Animator* enemy = Make(AnimatorRig::Enemy);
    enemy->SetTrigger("Finish");
    Run(3.0f);
    EXPECT_EQ(enemy->CurrentState(), S::Finish);
    EXPECT_EQ(enemy->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, EnemyAndPrincessWaitIdleForFinishAndStayThere) {
    for (AnimatorRig rig : {AnimatorRig::Enemy, AnimatorRig::Princess}) {
        Animator* a = Make(rig);
        a->SetTrigger("Attack");  // not theirs: kept, never taken
        Run(1.0f);
        EXPECT_EQ(a->CurrentState(), S::Idle) << AnimatorRigName(rig);
        a->SetTrigger("Finish");
        Run(DT);
        EXPECT_EQ(a->CurrentState(), S::Finish) << AnimatorRigName(rig);
        EXPECT_FALSE(a->IsTriggerSet("Finish"));
        a->SetTrigger("Finish");
        Run(1.0f);
        EXPECT_EQ(a->CurrentState(), S::Finish) << AnimatorRigName(rig);
        EXPECT_TRUE(a->IsTriggerSet("Finish"));
        EXPECT_TRUE(a->IsTriggerSet("Attack"));
    }
}
