#pragma once
// The enemy's rig ("enemy"): the machine of FinishOnlyMachine.h (he waits, swaying
// and weighing his club, until the hero's attack lands; then he topples over
// backwards and lies on his back) and his model: a big green brute with horns,
// standing on his object's origin (about 2.1 tall), facing +z.

#include "platform/render/AnimatorRig.h"

// The enemy's rig, registered as "enemy"; its states are FinishOnlyState's.
const engine::AnimatorRigDef& EnemyRig();
