#include "platform/services/SecretMask.h"

namespace engine {

namespace {
constexpr size_t SHOWN_TAIL = 4;          // characters of the secret left visible
constexpr size_t MIN_LENGTH_TO_SHOW = 9;  // shorter secrets show nothing
}  // namespace

std::string MaskSecret(std::string_view secret) {
    if (secret.empty()) return {};
    if (secret.size() < MIN_LENGTH_TO_SHOW) return "****";
    return "****" + std::string(secret.substr(secret.size() - SHOWN_TAIL));
}

}  // namespace engine
