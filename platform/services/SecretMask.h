#pragma once
// Masking of keys and ids before they reach any log or event file.

#include <string>
#include <string_view>

namespace engine {

// "" for an empty secret; "****" for one of 8 characters or fewer (showing a
// part of a short secret gives too much away); otherwise "****" followed by
// its last 4 characters, enough to tell two keys apart.
std::string MaskSecret(std::string_view secret);

}  // namespace engine
