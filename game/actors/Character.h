#pragma once
// Character: the hero. Once told to follow the goal he walks along x toward it by
// himself, and each frame decides from six physics probes whether to keep
// walking, hop a gap, jump up a step, stop before a gap with a trap below, or
// report that he is stuck. He pushes blocks and boxes that stand in his way.
//
// Per frame (Update), in order:
//   1. during a door transfer: nothing (the Transfer sequence moves him);
//   2. not following: go to 9; walking to the door and within 0.2 of its
//      trigger point in x: start the transfer, end the frame;
//   3. ground probe; gap hop (platform ahead but no block, or block but no
//      platform), unless a trap lies below the gap:
//   4. then stop, raise OnCantJump, end the frame;
//   5. landing flag "LowJump";
//   6. step-up jump when legs hit and head does not, and settling on the ground;
//   7. walk toward the goal's x (half speed in the air and while pushing), turning
//      to face the way;
//   8. stuck test (moved less than 0.1 for 0.1 s, 1.0 s while pushing): raise
//      OnStuck every frame; go to 10;
//   9. standing: keep pressed to the ground;
//  10. gravity.
// Nothing is allocated per frame: one one-entry hit buffer serves every sphere cast.

#include <array>
#include <cstdint>
#include <vector>

#include "game/actors/Door.h"
#include "platform/core/Event.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Query.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

class Character : public engine::Behaviour {
    ENGINE_COMPONENT(Character)
public:
    Character();

    engine::Event<> OnStuck;     // every frame while stuck past the stuck delay
    engine::Event<> OnCantJump;  // when he stops before a gap with a trap below
    engine::Event<> OnAttacked;  // 1.5 s after each Attack
    engine::Event<> OnJump;      // at each hop over a gap and each jump up a step

    // Sets the final goal; with a door he walks to it first, else straight to the goal.
    void Prepare(engine::Transform* target, Door* door);
    // Sets him walking ("Movement" true).
    void FollowTheGoal();
    // Stops walking; the animator keeps its parameters.
    void Stop();
    // Stops walking and plays the fall (gravity keeps acting).
    void Fall();
    // Stops, turns to the front and plays one of the two finish animations.
    void Finish();
    // Stops and attacks; OnAttacked follows 1.5 s later.
    void Attack();
    // True while he is under way along his path: walking by himself, or carried through
    // a door (the transfer keeps him under way unless he is stopped meanwhile). False once
    // stopped, and before he was set going. The level's checks read this.
    bool IsMoved() const { return followTheGoal; }
    // True while the door transfer carries him (tweens and one placement, no walking of his own).
    bool InDoorTransfer() const { return transferProcess; }

    bool CheckOpenFrontWithoutJump();

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void CheckGround();
    bool CheckOpenFrontWithJump();
    bool CheckOpenFrontTrap();
    bool CheckHeadPoint(float distance);
    bool CheckLegsPoint(float distance);
    // True when the gap probe finds nothing below the first ground point.
    bool GapAhead();
    // The landing cast of the open-front probes: ground on `mask` below the second ground point.
    bool LandingBelow(uint32_t mask);
    // Sphere cast straight down from `origin` into the one-entry buffer.
    bool CastDown(const engine::Vector3& origin, float radius, float maxDistance, uint32_t mask);
    void Move(const engine::Vector3& displacement);
    // Starts a turn to `facing` unless he already faces it or is turning there.
    void TurnTo(const engine::Vector3& facing, float seconds);
    // The steps of Update, by the numbers of the header.
    bool EnterDoor();            // 2: true when the transfer starts (the frame ends)
    bool GroundAndGapHop();      // 3: false when a trap lies below the gap ahead
    void StopBeforeTrapGap();    // 4
    void UpdateLandingFlag();    // 5
    void StepUpAndSettle();      // 6
    void Walk();                 // 7
    void CheckStuck();           // 8
    void ReportStuck();          // 8, past the stuck delay: effect, "Stuck", OnStuck
    void KeepPressedToGround();  // 9
    void ApplyGravity();         // 10
    engine::Coroutine AttackWithEvents();
    engine::Coroutine Transfer();

    // Scene fields.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> characterController;
    std::vector<engine::Ref<engine::Transform>> groundPoints;  // feet probes; [0] gap point, [1] landing point
    engine::Ref<engine::Transform> headPoint;
    engine::Ref<engine::Transform> legsPoint;
    engine::Ref<engine::ParticleSystem> stuckEffect;
    uint32_t allLayers = 0;          // everything solid
    uint32_t platformLayer = 0;      // fixed platforms (landing without a jump)
    uint32_t slicedObjectLayer = 0;  // cut blocks (landing with a jump)
    uint32_t trapLayer = 0;          // traps
    float moveSpeed = 0.0f;          // units per second
    float jumpHeight = 0.0f;         // apex of the step-up jump; the hop reaches half
    float gravity = -9.81f;          // units per second squared, negative is down
    // Opt-in: a step-up jump only from the ground he stands on (the mover's contact in the last
    // 0.1 s), never in the air after a hop, where the ground probe still finds ground below.
    // Default false: as the hero always jumped.
    bool stepUpFromGroundOnly = false;

    // Run-time state.
    engine::Ref<engine::Transform> finish;  // the level's final goal
    engine::Ref<engine::Transform> target;  // current walking goal; only x is used
    engine::Ref<Door> door;
    bool goingToDoor = false;
    bool transferProcess = false;  // the Transfer sequence runs; followTheGoal stays as it was (under way)
    bool jumpBeforeFall = false;   // grounded with downward speed: full walking speed
    engine::Vector3 prevPosition;  // anchor of the stuck test
    engine::Vector3 velocity;      // only y changes: vertical speed
    engine::Vector3 rightDirectionAngles;
    engine::Vector3 leftDirectionAngles;
    engine::Vector3 frontDirectionAngles;
    engine::Vector3 backDirectionAngles;
    engine::RaycastHit hit;                  // result of the trap cover ray
    std::array<engine::RaycastHit, 1> hits;  // the one buffer of every sphere cast
    bool followTheGoal = false;
    bool isGrounded = false;
    bool stuck = false;
    bool pushing = false;
    float stuckStartTime = 0.0f;  // seconds
    float timeInJump = 0.0f;      // game time of the last grounded frame
    float lastContactTime = -1.0f;  // game time at which the mover last reported contact with the ground
    int32_t animMovementParameterId = 0, animStuckParameterId = 0, animFallParameterId = 0, animAttackParameterId = 0,
            animFinishNumberParameterId = 0, animFinishParameterId = 0, animIsGroundedParameterId = 0,
            animLowJumpParameterId = 0, animCloseFallParameterId = 0;
    engine::Tween::Handle turn;  // the running turn tween of the walk, if any
    engine::Vector3 turnFacing;  // where that tween turns him
};
