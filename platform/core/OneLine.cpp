/*
 * Copies text character by character, spelling line feeds and carriage returns as two-character
 * escapes; backslashes already there pass unchanged.
 */
#include "platform/core/OneLine.h"

namespace engine {

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
