/*
 * Advances an angle by speed times frame time and writes it to the material, if one is set.
 */
#include "game/ui/SkyRotator.h"

#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(SkyRotator);

void SkyRotator::Fields(engine::FieldVisitor& v) {
    v("material", material);
    v("speed", speed);
}

void SkyRotator::Start() { rotationPropertyId = engine::Material::PropertyToID("_Rotation"); }

void SkyRotator::Update() {
    float p = currentProgress + speed * engine::Time::DeltaTime();
    // Wraps after a full turn: 359.5 plus 1 becomes 0.5.
    if (p >= 360.0f) p -= 360.0f;
    currentProgress = p;
    if (material) material->SetFloat(rotationPropertyId, p);
}
