#include "game/actors/Character.h"

#include <cmath>

#include "game/flow/Constants.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(Character);

using engine::Vector3;

namespace {
constexpr float DOOR_REACH = 0.2f;  // x distance to the door's trigger point that starts a transfer
constexpr float GROUND_RADIUS = 0.25f, GROUND_DISTANCE = 1.2f;
constexpr float GAP_RADIUS = 0.5f, GAP_DISTANCE = 2.0f;
constexpr float LANDING_RADIUS = 0.25f, LANDING_DISTANCE = 2.0f;
constexpr float TRAP_RADIUS = 0.1f, TRAP_DISTANCE = 100.0f;
constexpr float STEP_PROBE = 0.5f;            // head and legs rays ahead
constexpr float LOW_JUMP_AIR_TIME = 0.5f;     // seconds without ground before "LowJump" turns false
constexpr float GROUNDED_FALL_SPEED = -4.0f;  // held on the ground to keep the mover pressed down
constexpr float STUCK_DISTANCE = 0.1f;
constexpr float STUCK_DELAY = 0.1f, STUCK_DELAY_PUSHING = 1.0f;
constexpr float PUSH_ACCELERATION = 2.0f;  // units per second squared on any pushed body
constexpr float TURN_SECONDS = 0.35f;
constexpr float ATTACK_SECONDS = 1.5f;
constexpr float HOP_HEIGHT_SHARE = 0.5f;       // the gap hop reaches this share of jumpHeight
constexpr float SLOW_SHARE = 0.5f;             // walking speed share in the air and while pushing
constexpr float TRANSFER_STEP = 0.15f;         // seconds between the steps of a door transfer
constexpr float TRANSFER_TURN_SECONDS = 0.2f;  // turning to and from the door
constexpr float TRANSFER_MOVE_SECONDS = 0.3f;  // walking onto the entry and the exit point
constexpr int FINISH_VARIANTS = 2;             // "FinishNumber" 0 or 1
constexpr float FACING_TOLERANCE = 0.01f;      // degrees
constexpr float CONTACT_GRACE = 0.1f;          // seconds after the mover last touched ground that a step-up may start
}  // namespace

Character::Character()
    : rightDirectionAngles(0, 90, 0),
      leftDirectionAngles(0, -90, 0),
      frontDirectionAngles(0, 180, 0),
      backDirectionAngles(0, 0, 0) {}

void Character::Fields(engine::FieldVisitor& v) {
    v("animator", animator, engine::Required());
    v("characterController", characterController, engine::Required());
    v("groundPoints", groundPoints, engine::Required(2));  // [0] gap point, [1] landing point
    v("headPoint", headPoint, engine::Required());
    v("legsPoint", legsPoint, engine::Required());
    v("stuckEffect", stuckEffect);
    v("allLayers", allLayers);
    v("platformLayer", platformLayer);
    v("slicedObjectLayer", slicedObjectLayer);
    v("trapLayer", trapLayer);
    v("moveSpeed", moveSpeed);
    v("jumpHeight", jumpHeight, engine::AtLeast(0));
    v("gravity", gravity, engine::AtMost(0));
    v("stepUpFromGroundOnly", stepUpFromGroundOnly);
}

void Character::Start() {
    GetTransform()->SetRotation(engine::Quaternion::Euler(frontDirectionAngles));
    animMovementParameterId = engine::Animator::StringToHash("Movement");
    animStuckParameterId = engine::Animator::StringToHash("Stuck");
    animFallParameterId = engine::Animator::StringToHash("Fall");
    animAttackParameterId = engine::Animator::StringToHash("Attack");
    animFinishNumberParameterId = engine::Animator::StringToHash("FinishNumber");
    animFinishParameterId = engine::Animator::StringToHash("Finish");
    animIsGroundedParameterId = engine::Animator::StringToHash("IsGrounded");
    animLowJumpParameterId = engine::Animator::StringToHash("LowJump");
    animCloseFallParameterId = engine::Animator::StringToHash("CloseFall");
}

// ---- actions ----------------------------------------------------------------

void Character::Prepare(engine::Transform* goal, Door* levelDoor) {
    // The final goal is kept in finish either way. With a door, target is left alone until
    // Transfer copies finish into it, and Walk heads for the door meanwhile.
    finish = goal;
    if (levelDoor) {
        goingToDoor = true;
        door = levelDoor;
    } else {
        target = goal;
    }
}

void Character::FollowTheGoal() {
    followTheGoal = true;
    animator->SetBool(animMovementParameterId, true);
}

void Character::Stop() { followTheGoal = false; }

void Character::Fall() {
    followTheGoal = false;
    animator->SetTrigger(animFallParameterId);
}

void Character::Finish() {
    followTheGoal = false;
    engine::Tween::Rotate(*GetTransform(), frontDirectionAngles, TURN_SECONDS);
    animator->SetInteger(animFinishNumberParameterId, engine::Random::Range(0, FINISH_VARIANTS));
    animator->SetTrigger(animFinishParameterId);
    animator->SetBool(animMovementParameterId, false);
}

void Character::Attack() {
    followTheGoal = false;
    animator->SetTrigger(animAttackParameterId);
    StartCoroutine(AttackWithEvents());
}

engine::Coroutine Character::AttackWithEvents() {
    co_await engine::WaitForSeconds(ATTACK_SECONDS);
    OnAttacked.Invoke();
}

engine::Coroutine Character::Transfer() {
    engine::Transform& self = *GetTransform();
    Door* d = door.Get();
    d->OpenFirstDoor();
    engine::Tween::Rotate(self, backDirectionAngles, TRANSFER_TURN_SECONDS);
    engine::Tween::Handle walkIn = engine::Tween::Move(self, d->FirstEndPoint()->Position(), TRANSFER_MOVE_SECONDS);
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    d->CloseFirstDoor();
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    // With uneven frame times the walk in may not have ended yet; its last step would
    // put him back at the entry door after this placement.
    walkIn.Kill();
    self.SetPosition(d->TransferPoint()->Position());
    engine::Tween::Rotate(self, frontDirectionAngles, TRANSFER_TURN_SECONDS);
    d->OpenSecondDoor();
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    engine::Tween::Move(self, d->SecondDoorPoint()->Position(), TRANSFER_MOVE_SECONDS);
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    d->CloseSecondDoor();
    // He walks on toward the finish, unless something stopped him meanwhile (a loss, the
    // finish): a stop during the transfer holds after it.
    transferProcess = false;
    target = finish;
}

// ---- probes -----------------------------------------------------------------

bool Character::CastDown(const Vector3& origin, float radius, float maxDistance, uint32_t mask) {
    // Down follows the character's own rotation. A hit overwrites the shared hits buffer, so a
    // caller that needs hits[0] must read it before the next cast.
    const Vector3 down = -GetTransform()->Up();
    return engine::Physics::SphereCastNonAlloc(origin, radius, down, hits, maxDistance, mask) > 0;
}

void Character::CheckGround() {
    bool grounded = false;
    for (const engine::Ref<engine::Transform>& p : groundPoints) {
        if (CastDown(p->Position(), GROUND_RADIUS, GROUND_DISTANCE, allLayers)) {
            grounded = true;
            break;
        }
    }
    if (grounded != isGrounded) {
        isGrounded = grounded;
        animator->SetBool(animIsGroundedParameterId, grounded);
    }
}

bool Character::GapAhead() { return !CastDown(groundPoints[0]->Position(), GAP_RADIUS, GAP_DISTANCE, allLayers); }

bool Character::LandingBelow(uint32_t mask) {
    return CastDown(groundPoints[1]->Position(), LANDING_RADIUS, LANDING_DISTANCE, mask);
}

bool Character::CheckOpenFrontWithoutJump() { return GapAhead() && LandingBelow(platformLayer); }

bool Character::CheckOpenFrontWithJump() { return GapAhead() && LandingBelow(slicedObjectLayer); }

// True when the trap is the nearest thing below the gap point. A trap at 2.9 with the first
// surface at 3.0 counts; with a platform at 1.5, the test 2.9 < 1.5 fails because the platform
// covers the trap.
bool Character::CheckOpenFrontTrap() {
    const Vector3 origin = groundPoints[0]->Position();
    if (!CastDown(origin, TRAP_RADIUS, TRAP_DISTANCE, trapLayer)) return false;
    const float trapDistance = hits[0].distance;
    const engine::Ray ray(origin, -GetTransform()->Up());
    if (!engine::Physics::Raycast(ray, hit, TRAP_DISTANCE, allLayers)) return false;
    return trapDistance < hit.distance;
}

bool Character::CheckHeadPoint(float distance) {
    engine::RaycastHit h;
    return engine::Physics::Raycast(engine::Ray(headPoint->Position(), GetTransform()->Forward()), h, distance,
                                    allLayers);
}

bool Character::CheckLegsPoint(float distance) {
    engine::RaycastHit h;
    return engine::Physics::Raycast(engine::Ray(legsPoint->Position(), GetTransform()->Forward()), h, distance,
                                    allLayers);
}

// ---- the frame --------------------------------------------------------------

void Character::Move(const Vector3& displacement) { characterController->Move(displacement); }

// Walk calls this frame after frame, so a turn already under way to the same facing is left to
// finish; a new tween each time would keep restarting it.
void Character::TurnTo(const Vector3& facing, float seconds) {
    const engine::Quaternion want = engine::Quaternion::Euler(facing);
    if (engine::Quaternion::Angle(GetTransform()->Rotation(), want) <= FACING_TOLERANCE) return;
    if (turn.IsActive() && turnFacing == facing) return;  // already turning there
    turn = engine::Tween::Rotate(*GetTransform(), facing, seconds);
    turnFacing = facing;
}

// The ground check comes first because the landing flag, the step up and the settling read
// isGrounded, and CheckStuck follows Walk so that it sees this frame's step. The door and trap
// returns skip gravity for the frame.
void Character::Update() {
    if (transferProcess) return;  // 1. the Transfer sequence alone moves him
    if (followTheGoal) {
        if (EnterDoor()) return;  // 2
        if (!GroundAndGapHop()) {
            StopBeforeTrapGap();  // 4
            return;
        }
        UpdateLandingFlag();  // 5
        StepUpAndSettle();    // 6
        Walk();               // 7
        CheckStuck();         // 8
    } else {
        KeepPressedToGround();  // 9
    }
    ApplyGravity();  // 10
}

bool Character::EnterDoor() {
    if (!goingToDoor) return false;
    const float dx = GetTransform()->Position().x - door->FirstDoorPoint()->Position().x;
    if (!(dx > -DOOR_REACH && dx < DOOR_REACH)) return false;
    // followTheGoal stays set: carried through the door he is still under way (IsMoved).
    goingToDoor = false;
    transferProcess = true;
    StartCoroutine(Transfer());
    return true;
}

// False means a trap lies in the gap and he must stop; true lets the frame go on, with or without
// a hop. In the air nothing is probed and no new hop starts.
bool Character::GroundAndGapHop() {
    CheckGround();
    if (!isGrounded) return true;
    // Both open-front probes begin with the same gap cast in the same world: it is cast once.
    // (Nothing reads the hit buffer between the probes, and a cast without a hit leaves it as it was.)
    const bool gap = GapAhead();
    const bool landsOnPlatform = gap && LandingBelow(platformLayer);   // CheckOpenFrontWithoutJump
    const bool landsOnBlock = gap && LandingBelow(slicedObjectLayer);  // CheckOpenFrontWithJump
    // A gap with neither landing also compares equal, so he walks on without a hop or a trap test.
    if (landsOnPlatform == landsOnBlock) return true;                  // no gap, or both landings: no hop
    if (CheckOpenFrontTrap()) return false;
    // A rise of h needs a launch speed of sqrt(-2 * gravity * h). With jumpHeight 2 and gravity
    // -9, h is 1 and the speed about 4.24. The clamp in StepUpAndSettle touches negative speeds
    // only, so it doesn't cancel the hop.
    velocity.y = std::sqrt(((jumpHeight * HOP_HEIGHT_SHARE) * -2.0f) * gravity);
    OnJump.Invoke();
    return true;
}

void Character::StopBeforeTrapGap() {
    followTheGoal = false;
    animator->SetBool(animMovementParameterId, false);
    animator->SetTrigger(animCloseFallParameterId);
    OnCantJump.Invoke();
}

// timeInJump holds the last moment on the ground, so brief losses of contact don't flip the flag:
// with ground last seen at 10.0 it is still true at 10.4 and turns false at 10.5.
void Character::UpdateLandingFlag() {
    const float now = engine::Time::NowF();
    if (isGrounded) {
        timeInJump = now;
        animator->SetBool(animLowJumpParameterId, true);
    } else if (now - timeInJump >= LOW_JUMP_AIR_TIME) {
        animator->SetBool(animLowJumpParameterId, false);
    }
}

void Character::StepUpAndSettle() {
    if (characterController->IsGrounded()) lastContactTime = engine::Time::NowF();
    if (!isGrounded) {
        jumpBeforeFall = false;
        return;
    }
    // The ground probe reaches 1.2 below his feet, so it still finds ground while he is in the
    // air after a hop or a jump, and a step-up begun there lifts him a full jumpHeight from that
    // height: over a post taller than the highest step he gets up. With stepUpFromGroundOnly a
    // step-up starts only within CONTACT_GRACE seconds of the mover touching ground.
    const bool fromGround = !stepUpFromGroundOnly || engine::Time::NowF() - lastContactTime <= CONTACT_GRACE;
    if (fromGround && !CheckHeadPoint(STEP_PROBE) && CheckLegsPoint(STEP_PROBE)) {
        const float dt = engine::Time::DeltaTime();
        velocity.y = std::sqrt((jumpHeight * -2.0f) * gravity);
        OnJump.Invoke();
        velocity.y += gravity * dt;
        Move(velocity * dt);
    }
    if (velocity.y < 0.0f) {
        jumpBeforeFall = true;
        velocity.y = GROUNDED_FALL_SPEED;
    }
}

void Character::Walk() {
    const float goalX = goingToDoor ? door->FirstEndPoint()->Position().x : target->Position().x;
    const float x = GetTransform()->Position().x;
    if (x == goalX) return;  // no move, no turn
    const bool right = x < goalX;
    // With moveSpeed 4 he walks at 4 once settled on the ground, and at 2 in the air or while
    // pushing.
    const float factor = jumpBeforeFall && !pushing ? 1.0f : SLOW_SHARE;
    Move(Vector3::Right() * (right ? moveSpeed : -moveSpeed) * factor * engine::Time::DeltaTime());
    TurnTo(right ? rightDirectionAngles : leftDirectionAngles, TURN_SECONDS);
}

// Distance is measured from the last accepted position, not the last frame, so slow walking still
// counts as progress: at 0.03 a frame, the fourth frame reaches 0.12 and clears stuck. Once the
// delay has passed, ReportStuck runs every frame until he gets 0.1 away, so OnStuck listeners must
// accept repeats.
void Character::CheckStuck() {
    const Vector3 position = GetTransform()->Position();
    if (Vector3::Distance(prevPosition, position) < STUCK_DISTANCE) {
        const float now = engine::Time::NowF();
        if (!stuck) {
            stuck = true;
            stuckStartTime = now;
        }
        if (now - stuckStartTime >= (pushing ? STUCK_DELAY_PUSHING : STUCK_DELAY)) ReportStuck();
    } else {
        stuck = false;
        prevPosition = position;
    }
}

void Character::ReportStuck() {
    if (engine::ParticleSystem* fx = stuckEffect.Get(); fx && !fx->IsPlaying()) fx->Play();
    animator->SetTrigger(animStuckParameterId);
    OnStuck.Invoke();
}

// This branch of Update makes no ground check, so isGrounded is still the result from the last
// frame that made one.
void Character::KeepPressedToGround() {
    if (isGrounded && velocity.y < 0.0f) velocity.y = GROUNDED_FALL_SPEED;
}

void Character::ApplyGravity() {
    const float dt = engine::Time::DeltaTime();
    velocity.y += gravity * dt;
    Move(velocity * dt);
}

// ---- pushing ----------------------------------------------------------------

namespace {
bool IsPushable(engine::Collider* c) {
    const int layer = c->GetGameObject()->Layer();
    return layer == Constants::LayersIds::SLICED_OBJECT_ID || layer == Constants::LayersIds::BOX_ID;
}
}  // namespace

void Character::OnTriggerStay(engine::Collider* other) {
    if (!followTheGoal || transferProcess || !IsPushable(other)) return;
    if (engine::Rigidbody* body = other->AttachedRigidbody()) {
        body->AddForce(GetTransform()->Forward() * PUSH_ACCELERATION * body->Mass(), engine::ForceMode::Force);
    }
    pushing = true;
}

// One flag serves all contacts: leaving one of two blocks clears it, and the next OnTriggerStay
// from the other sets it again if he is still following the goal.
void Character::OnTriggerExit(engine::Collider* other) {
    if (IsPushable(other)) pushing = false;
}
