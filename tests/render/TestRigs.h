#pragma once
// Rigs registered by the render tests, to drive the Animator as a game's rig does.
//
// "test.walker": states Rest (loops, 2 s), Walk (loops, 0.8 s), Hop (once, 1.5 s),
// Done (once, 1 s, terminal); parameters "Moving" bool, "Awake" bool (default
// true), "Speed" integer (default 2), "Hop" and "Done" triggers. Rules, first
// match wins, from any state but Done: trigger Done -> Done; trigger Hop -> Hop;
// then Rest/Walk -> Walk if Moving, else Rest; Hop, once played -> Rest/Walk likewise.
// "test.statue": one state, Pose (loops, 1 s), no parameters and no rules.

#include "platform/render/AnimatorRig.h"

namespace rendertest {

namespace WalkerState {
enum : engine::AnimatorState { Rest, Walk, Hop, Done };
}

const engine::AnimatorRigDef& WalkerRig();
const engine::AnimatorRigDef& StatueRig();

}  // namespace rendertest
