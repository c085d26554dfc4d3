#pragma once
// Small float helpers shared by the engine and the game.

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float RAD2DEG = 57.29578f;  // degrees per radian as the game rounds it
inline constexpr float DEG2RAD = PI / 180.0f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// True when a and b differ by no more than a few float steps at their scale.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Ease out quad: fast start, slow end; the tweens' default easing.
inline float EaseOutQuad(float t) { return -t * (t - 2.0f); }

}  // namespace engine::Mathf
