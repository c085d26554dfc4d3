/*
 * Forwards the trigger's OnEnter to its own listeners once Start has subscribed.
 */
#include "game/flow/Trap.h"

ENGINE_REGISTER_COMPONENT(Trap);

void Trap::Start() { trigger->OnEnter.Subscribe(this, &Trap::Trigger_OnEnter); }

void Trap::Trigger_OnEnter() { OnCharacterEnter.Invoke(); }
