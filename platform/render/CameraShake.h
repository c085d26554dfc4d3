#pragma once
// CameraShake: shakes the picture of the camera on its object, never the camera
// itself: it writes the camera's draw offset (Camera::SetDrawOffset), so aiming,
// framing and a re-framing on resize all see the camera where it stands.
//
// Shake(amplitude, seconds) starts a shake that dies out over its time; a stronger
// or longer one asked for meanwhile takes over. The offset wanders smoothly across
// the camera's right and up axes (value noise at `frequency` cycles per second),
// scaled by the amplitude left, which falls as the square of the time left. Each
// shake draws its noise's seed from the run's generator (engine::Random), so the
// same run shakes the same way. Nothing is allocated.

#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"

namespace engine {

class CameraShake final : public Behaviour {
    ENGINE_COMPONENT(CameraShake)
public:
    // `amplitude` in world units at the camera (> 0), `duration` in seconds (> 0).
    void Shake(float amplitude, float duration);
    bool IsShaking() const { return elapsed_ < duration_; }
    // The offset of the shake now (camera axes: right, up, forward).
    Vector3 Offset() const;

    float frequency = 24.0f;  // noise cycles per second; > 0

    void Fields(FieldVisitor& v) override { v("frequency", frequency); }
    void Update() override;
    void OnDisable() override;

private:
    float amplitude_ = 0.0f;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    uint32_t seed_ = 0;
};

}  // namespace engine
