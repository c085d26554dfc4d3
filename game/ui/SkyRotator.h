#pragma once
// SkyRotator: turns the sky slowly by writing an angle into its material's "_Rotation".

#include <cstdint>
#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"

class SkyRotator : public engine::Behaviour {
    ENGINE_COMPONENT(SkyRotator)
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    float CurrentProgress() const { return currentProgress; }

private:
    std::shared_ptr<engine::Material> material;  // the sky's material
    float speed = 0.0f;                          // degrees per second
    float currentProgress = 0.0f;                // the angle, degrees
    int32_t rotationPropertyId = 0;              // id of "_Rotation"
};
