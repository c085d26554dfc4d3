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
constexpr float TRANSFER_STEP = 0.15f;
constexpr float FACING_TOLERANCE = 0.01f;  // degrees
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
    engine::Rng fresh;  // a new generator on every call
    animator->SetInteger(animFinishNumberParameterId, fresh.Range(0, 2));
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
    engine::Tween::Rotate(self, backDirectionAngles, 0.2f);
    engine::Tween::Move(self, d->FirstEndPoint()->Position(), 0.3f);
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    d->CloseFirstDoor();
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    self.SetPosition(d->TransferPoint()->Position());
    engine::Tween::Rotate(self, frontDirectionAngles, 0.2f);
    d->OpenSecondDoor();
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    engine::Tween::Move(self, d->SecondDoorPoint()->Position(), 0.3f);
    co_await engine::WaitForSeconds(TRANSFER_STEP);
    d->CloseSecondDoor();
    followTheGoal = true;
    transferProcess = false;
    target = finish;
}

// ---- probes -----------------------------------------------------------------

bool Character::CastDown(const Vector3& origin, float radius, float maxDistance, uint32_t mask) {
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

bool Character::CheckOpenFrontWithoutJump() {
    if (!GapAhead()) return false;
    return CastDown(groundPoints[1]->Position(), LANDING_RADIUS, LANDING_DISTANCE, platformLayer);
}

bool Character::CheckOpenFrontWithJump() {
    if (!GapAhead()) return false;
    return CastDown(groundPoints[1]->Position(), LANDING_RADIUS, LANDING_DISTANCE, slicedObjectLayer);
}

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

void Character::StopBeforeTrapGap() {
    followTheGoal = false;
    animator->SetBool(animMovementParameterId, false);
    animator->SetTrigger(animCloseFallParameterId);
    OnCantJump.Invoke();
}

void Character::TurnTo(const Vector3& facing, float seconds) {
    const engine::Quaternion want = engine::Quaternion::Euler(facing);
    if (engine::Quaternion::Angle(GetTransform()->Rotation(), want) <= FACING_TOLERANCE) return;
    if (turn.IsActive() && turnFacing == facing) return;  // already turning there
    turn = engine::Tween::Rotate(*GetTransform(), facing, seconds);
    turnFacing = facing;
}

void Character::Update() {
    if (transferProcess) return;  // 1
    const float now = engine::Time::NowF();
    const float dt = engine::Time::DeltaTime();
    engine::Transform& self = *GetTransform();

    if (followTheGoal) {
        // 2. the door
        if (goingToDoor) {
            const float dx = self.Position().x - door->FirstDoorPoint()->Position().x;
            if (dx > -DOOR_REACH && dx < DOOR_REACH) {
                followTheGoal = false;
                goingToDoor = false;
                transferProcess = true;
                StartCoroutine(Transfer());
                return;
            }
        }
        // 3. ground and gap hop
        CheckGround();
        if (isGrounded) {
            const bool a = CheckOpenFrontWithoutJump();
            const bool b = CheckOpenFrontWithJump();
            if (a != b) {
                if (CheckOpenFrontTrap()) {
                    StopBeforeTrapGap();  // 4
                    return;
                }
                velocity.y = std::sqrt(((jumpHeight * 0.5f) * -2.0f) * gravity);
            }
        }
        // 5. landing flag
        if (isGrounded) {
            timeInJump = now;
            animator->SetBool(animLowJumpParameterId, true);
        } else if (now - timeInJump >= LOW_JUMP_AIR_TIME) {
            animator->SetBool(animLowJumpParameterId, false);
        }
        // 6. step-up jump and settling
        if (isGrounded) {
            if (!CheckHeadPoint(STEP_PROBE) && CheckLegsPoint(STEP_PROBE)) {
                velocity.y = std::sqrt((jumpHeight * -2.0f) * gravity);
                velocity.y += gravity * dt;
                Move(velocity * dt);
            }
            if (isGrounded && velocity.y < 0.0f) {
                jumpBeforeFall = true;
                velocity.y = GROUNDED_FALL_SPEED;
            }
        } else {
            jumpBeforeFall = false;
        }
        // 7. walk
        const float gx = goingToDoor ? door->FirstEndPoint()->Position().x : target->Position().x;
        const float x = self.Position().x;
        if (x != gx) {
            const bool right = x < gx;
            const float factor = jumpBeforeFall && !pushing ? 1.0f : 0.5f;
            Move(Vector3::Right() * (right ? moveSpeed : -moveSpeed) * factor * dt);
            TurnTo(right ? rightDirectionAngles : leftDirectionAngles, TURN_SECONDS);
        }
        // 8. stuck test
        if (Vector3::Distance(prevPosition, self.Position()) < STUCK_DISTANCE) {
            if (!stuck) {
                stuck = true;
                stuckStartTime = now;
            }
            if (now - stuckStartTime >= (pushing ? STUCK_DELAY_PUSHING : STUCK_DELAY)) {
                if (engine::ParticleSystem* fx = stuckEffect.Get(); fx && !fx->IsPlaying()) fx->Play();
                animator->SetTrigger(animStuckParameterId);
                OnStuck.Invoke();
            }
        } else {
            stuck = false;
            prevPosition = self.Position();
        }
    } else if (isGrounded && velocity.y < 0.0f) {
        velocity.y = GROUNDED_FALL_SPEED;  // 9
    }
    // 10. gravity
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
    if (!followTheGoal || !IsPushable(other)) return;
    if (engine::Rigidbody* body = other->AttachedRigidbody()) {
        body->AddForce(GetTransform()->Forward() * PUSH_ACCELERATION * body->Mass(), engine::ForceMode::Force);
    }
    pushing = true;
}

void Character::OnTriggerExit(engine::Collider* other) {
    if (IsPushable(other)) pushing = false;
}
