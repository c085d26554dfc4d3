#pragma once
// Enemy: waits at the finish of an enemy level; turns to the hero when he
// arrives, takes his attack and dies.

#include "game/actors/Character.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"

class Enemy : public engine::Behaviour {
    ENGINE_COMPONENT(Enemy)
public:
    Enemy();
    // Faces the hero, plays the damage effect (unless playing) and the "Finish" animation.
    void RotateToCharacter();
    // Stops the damage effect and plays the death effect (unless playing).
    void Finish();

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleSystem> damageParticleSystem;  // while being hit
    engine::Ref<engine::ParticleSystem> deathParticleSystem;   // when defeated
    engine::Ref<Character> character;                          // the hero, found at start
    engine::Vector3 rightDirectionAngles;
    engine::Vector3 leftDirectionAngles;
    engine::Vector3 frontDirectionAngles;
};
