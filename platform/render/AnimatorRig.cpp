// The rigs: their states, declared parameters and transition rules (the table in Animator.h).

#include "platform/render/AnimatorRig.h"

#include <cassert>
#include <iterator>

#include "platform/render/Animator.h"

namespace engine {

namespace {

using Kind = AnimatorParameterKind;
using S = AnimatorState;

constexpr int32_t MOVEMENT = NameHash("Movement");
constexpr int32_t STUCK = NameHash("Stuck");
constexpr int32_t FALL = NameHash("Fall");
constexpr int32_t ATTACK = NameHash("Attack");
constexpr int32_t FINISH_NUMBER = NameHash("FinishNumber");
constexpr int32_t FINISH = NameHash("Finish");
constexpr int32_t IS_GROUNDED = NameHash("IsGrounded");
constexpr int32_t LOW_JUMP = NameHash("LowJump");
constexpr int32_t CLOSE_FALL = NameHash("CloseFall");

constexpr AnimatorParameter HERO_PARAMETERS[] = {
    {MOVEMENT, Kind::Bool, 0},    {STUCK, Kind::Trigger, 0},         {FALL, Kind::Trigger, 0},
    {ATTACK, Kind::Trigger, 0},   {FINISH_NUMBER, Kind::Integer, 0}, {FINISH, Kind::Trigger, 0},
    {IS_GROUNDED, Kind::Bool, 1}, {LOW_JUMP, Kind::Bool, 1},         {CLOSE_FALL, Kind::Trigger, 0},
};
constexpr AnimatorParameter FINISH_ONLY_PARAMETERS[] = {{FINISH, Kind::Trigger, 0}};

constexpr bool IdsDistinct(std::span<const AnimatorParameter> ps) {
    for (size_t i = 0; i < ps.size(); ++i)
        for (size_t j = i + 1; j < ps.size(); ++j)
            if (ps[i].id == ps[j].id) return false;
    return true;
}
static_assert(IdsDistinct(HERO_PARAMETERS), "two hero parameter names hash alike");
static_assert(std::size(HERO_PARAMETERS) <= Animator::MAX_PARAMETERS);

// Indexed by AnimatorState.
constexpr AnimatorStateInfo STATE_INFO[] = {
    {"None", 1.0f, false, false},      {"Idle", 2.0f, true, false},
    {"Walk", 0.8f, true, false},  // one walk cycle: two steps
    {"LowJump", 0.5f, false, false},   {"Fall", 0.6f, true, false},
    {"CloseFall", 1.0f, false, false},  // leaves when played
    {"Stuck", 1.0f, true, false},      {"Finish0", 1.0f, true, true},
    {"Finish1", 1.0f, true, true},     {"Attack", 1.5f, false, false},  // leaves when played; the hit lands at its end
    {"Finish", 1.0f, false, true},
};
static_assert(std::size(STATE_INFO) == static_cast<size_t>(S::Finish) + 1);

struct RigName {
    AnimatorRig rig;
    const char* name;
};
constexpr RigName RIG_NAMES[] = {{AnimatorRig::None, "none"},
                                 {AnimatorRig::Hero, "hero"},
                                 {AnimatorRig::Enemy, "enemy"},
                                 {AnimatorRig::Princess, "princess"}};

}  // namespace

const AnimatorStateInfo& GetAnimatorStateInfo(AnimatorState state) {
    const auto i = static_cast<size_t>(state);
    assert(i < std::size(STATE_INFO));
    return STATE_INFO[i];
}

const char* AnimatorRigName(AnimatorRig rig) {
    for (const RigName& r : RIG_NAMES)
        if (r.rig == rig) return r.name;
    return "none";
}

std::span<const AnimatorParameter> AnimatorRigParameters(AnimatorRig rig) {
    switch (rig) {
        case AnimatorRig::Hero: return HERO_PARAMETERS;
        case AnimatorRig::Enemy:
        case AnimatorRig::Princess: return FINISH_ONLY_PARAMETERS;
        case AnimatorRig::None: break;
    }
    return {};
}

AnimatorState AnimatorRigEntryState(AnimatorRig rig) { return rig == AnimatorRig::None ? S::None : S::Idle; }

bool FieldTraits<AnimatorRig>::Read(AnimatorRig& f, const FieldReader& r) {
    for (const RigName& rig : RIG_NAMES) {
        if (r.IsString() && r.String() == rig.name) {
            f = rig.rig;
            return true;
        }
    }
    return r.Fail(std::string("expected ") + KIND);
}

// ---- transition rules (member functions of Animator) -------------------------

void Animator::EvaluateHero() {
    if (GetAnimatorStateInfo(state_).terminal) return;
    if (ConsumeTrigger(FINISH)) return Enter(Value(FINISH_NUMBER, Kind::Integer) == 1 ? S::Finish1 : S::Finish0);
    if (ConsumeTrigger(FALL)) return Enter(S::Fall);
    if (ConsumeTrigger(ATTACK)) return Enter(S::Attack);
    if (ConsumeTrigger(CLOSE_FALL)) return Enter(S::CloseFall);
    if (ConsumeTrigger(STUCK)) return Enter(S::Stuck);

    const bool grounded = Value(IS_GROUNDED, Kind::Bool) != 0;
    const bool played = stateTime_ >= GetAnimatorStateInfo(state_).length;
    switch (state_) {
        case S::Idle:
        case S::Walk: return EnterHeroLocomotion();
        case S::LowJump:
            if (grounded) return EnterHeroLocomotion();
            if (Value(LOW_JUMP, Kind::Bool) == 0) return Enter(S::Fall);
            return;
        case S::Fall:
            if (!grounded)
                airborneSeen_ = true;
            else if (airborneSeen_)
                return EnterHeroLocomotion();
            return;
        case S::Attack:
        case S::CloseFall:
            if (played) return EnterHeroLocomotion();
            return;
        default: return;  // Stuck is held
    }
}

void Animator::EnterHeroLocomotion() {
    if (Value(IS_GROUNDED, Kind::Bool) == 0) return Enter(Value(LOW_JUMP, Kind::Bool) != 0 ? S::LowJump : S::Fall);
    Enter(Value(MOVEMENT, Kind::Bool) != 0 ? S::Walk : S::Idle);
}

void Animator::EvaluateFinishOnly() {
    if (state_ == S::Idle && ConsumeTrigger(FINISH)) Enter(S::Finish);
}

void Animator::Enter(AnimatorState state) {
    if (state == state_) return;  // a transition to the playing state goes on with it
    state_ = state;
    stateTime_ = 0.0f;
    airborneSeen_ = Value(IS_GROUNDED, Kind::Bool) == 0;
}

}  // namespace engine
