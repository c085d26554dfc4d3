#pragma once
// The princess's rig ("princess"): the machine of FinishOnlyMachine.h (sad in her
// cage until the level is won; then one jump for joy, and she waves on) and her
// model: a girl in a pink dress and a crown, standing on her object's origin
// (about 1.5 tall), facing +z.
//
// Her cage is an attachment of the model: while her object has an active child
// named "Cage" (CAGE_CHILD) not scaled flat, a ring of ten upright golden bars
// (radius 0.55, from y = -1 to 1) with a lid and a floor ring is drawn at that
// child's world matrix, so it follows the child as it flies up and shrinks away.

#include "platform/render/AnimatorRig.h"

// The name of the child object her cage is drawn at.
inline constexpr const char* CAGE_CHILD = "Cage";

// The princess's rig, registered as "princess"; its states are FinishOnlyState's.
const engine::AnimatorRigDef& PrincessRig();
