/*
 * Moves a waiting machine to Finish; the state is tested first, so outside Idle the trigger is not
 * consumed here.
 */
#include "game/actors/rigs/FinishOnlyMachine.h"

namespace {
constexpr int32_t FINISH = engine::NameHash("Finish");
}  // namespace

void EvaluateFinishOnly(engine::AnimatorMachine& m) {
    if (m.State() == FinishOnlyState::Idle && m.ConsumeTrigger(FINISH)) m.Enter(FinishOnlyState::Finish);
}
