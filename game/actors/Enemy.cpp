/*
 * Turns the enemy to the front at start and looks up the hero, whose position later decides which
 * way to turn. RotateToCharacter needs that lookup to have found him. It also starts the death
 * animation, while Finish only swaps the particle effects.
 */
#include "game/actors/Enemy.h"

#include "platform/scene/Scene.h"

ENGINE_REGISTER_COMPONENT(Enemy);

Enemy::Enemy() : rightDirectionAngles(0, 90, 0), leftDirectionAngles(0, -90, 0), frontDirectionAngles(0, 180, 0) {}

void Enemy::Fields(engine::FieldVisitor& v) {
    v("animator", animator, engine::Required());
    v("damageParticleSystem", damageParticleSystem, engine::Required());
    v("deathParticleSystem", deathParticleSystem, engine::Required());
}

void Enemy::Start() {
    GetTransform()->SetRotation(engine::Quaternion::Euler(frontDirectionAngles));
    character = GetScene()->FindObjectOfType<Character>();
}

void Enemy::RotateToCharacter() {
    engine::Transform& self = *GetTransform();
    // With the hero at x 3 and the enemy at x 5 the test is false and he turns left; equal x also
    // gives left.
    const engine::Vector3& facing =
        character->GetTransform()->Position().x > self.Position().x ? rightDirectionAngles : leftDirectionAngles;
    // No tween is started when he already faces that way.
    if (engine::Quaternion::Angle(self.Rotation(), engine::Quaternion::Euler(facing)) > 0.01f) {
        engine::Tween::Rotate(self, facing, 0.35f);
    }
    if (!damageParticleSystem->IsPlaying()) damageParticleSystem->Play();
    animator->SetTrigger("Finish");
}

void Enemy::Finish() {
    damageParticleSystem->Stop();
    if (!deathParticleSystem->IsPlaying()) deathParticleSystem->Play();
}
