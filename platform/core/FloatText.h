#pragma once
// FloatText: the shortest decimal text that reads back as the same float, as
// std::to_chars writes it: in plain decimal notation (FloatNotation::Fixed), or
// whichever of plain and scientific is shorter (FloatNotation::Shortest; plain
// on a tie). A C++ library without floating-point std::to_chars (libc++ 14, in
// the web build) gets the same text from printf-style formatting.

#include <string>

namespace engine {

enum class FloatNotation { Fixed, Shortest };

std::string FloatText(float value, FloatNotation notation);

// The printf-based way, on every build (so that tests can hold it to std::to_chars).
std::string FloatTextByPrintf(float value, FloatNotation notation);

}  // namespace engine
