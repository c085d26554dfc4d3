#pragma once
// The hero's rig ("hero"): his animator's states and parameters, the rules that
// move him between them, and his model (a caped boy with a sword for the attack).
//
// Parameters, as the hero (Character) writes them:
//   "Movement" bool, "Stuck" trigger, "Fall" trigger, "Attack" trigger,
//   "FinishNumber" integer, "Finish" trigger, "IsGrounded" bool (default true:
//   the hero starts on the ground and writes it only when it changes),
//   "LowJump" bool (default true: true while grounded, false after 0.5 s in the
//   air), "CloseFall" trigger.
// Transitions, first match wins; "locomotion" is the Idle/Walk row's choice:
//   from     | condition                                   | to
//   ---------+---------------------------------------------+------------------------------
//   any but  | trigger Finish                              | Finish1 if FinishNumber == 1,
//   Finish0/1|                                             |   else Finish0 (terminal)
//            | trigger Fall                                | Fall
//            | trigger Attack                              | Attack
//            | trigger CloseFall                           | CloseFall
//            | trigger Stuck                               | Stuck
//   Idle,    | !IsGrounded                                 | LowJump if LowJump, else Fall
//   Walk     | IsGrounded                                  | Walk if Movement, else Idle
//   LowJump  | IsGrounded                                  | locomotion
//            | !LowJump                                    | Fall
//   Fall     | IsGrounded, having been false at an         | locomotion
//            |   evaluation since Fall was entered         |
//   Attack   | state time >= 1.5 s (the clip's length)     | locomotion
//   CloseFall| state time >= 1.0 s                         | locomotion
//   Stuck    | held: only the trigger rows leave it        |
// The hero raises "Stuck" every frame while stuck: it is taken in Stuck and the
// state goes on. A fall into a trap (trigger Fall) while "IsGrounded" still reads
// true, as the hero stops probing when he stops walking, therefore holds Fall; a
// fall off an edge ends on landing. The machine starts in Idle.
//
// The model stands on its object's origin (feet at y = 0, about 1.6 tall) and
// faces +z; every state has its own pose moving with the state's clock: the walk
// cycle, low jump, fall, close fall, stuck, the two finish variants and the
// sword attack.

#include "platform/render/AnimatorRig.h"

// The hero's states, as indices into HeroRig().states.
namespace HeroState {
enum : engine::AnimatorState { Idle, Walk, LowJump, Fall, CloseFall, Stuck, Finish0, Finish1, Attack };
}

// The hero's rig, registered as "hero".
const engine::AnimatorRigDef& HeroRig();
