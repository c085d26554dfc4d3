#pragma once
// Text that must stay on one line (a log line, a load error naming a key a file wrote).

#include <string>
#include <string_view>

namespace engine {

// `text` with \n and \r replaced by the escapes "\\n" and "\\r".
std::string OneLine(std::string_view text);

}  // namespace engine
