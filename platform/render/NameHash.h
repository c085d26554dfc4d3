#pragma once
// Stable 32-bit ids of names (animator parameters, material properties): FNV-1a.
// The same text gives the same id in every build and run, so ids may be kept
// as constants and compared across objects.

#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a over the bytes of `name`, reinterpreted as a signed 32-bit id.
constexpr int32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV offset basis
    for (const char ch : name) {
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;  // FNV prime
    }
    return static_cast<int32_t>(h);
}

}  // namespace engine
