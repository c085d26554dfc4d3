#include "platform/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

constexpr int MAX_FLOAT_DIGITS = 9;  // enough significant digits for any float to read back

// Plain decimal text of the digits d1 d2 ... dn times 10^(exponent - n + 1) (= value). A whole
// number is written with all of its digits, exactly, as to_chars does.
std::string Plain(float value, bool negative, const std::string& digits, int exponent) {
    std::string s = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        s += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        char whole[64];
        std::snprintf(whole, sizeof(whole), "%.0f", std::fabs(static_cast<double>(value)));
        s += whole;
    } else {
        s += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<size_t>(exponent + 1));
    }
    return s;
}

// Scientific text as printf's %e writes it: d[.ddd]e±XX (two exponent digits at least).
std::string Scientific(bool negative, const std::string& digits, int exponent) {
    std::string s = negative ? "-" : "";
    s += digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof(e), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

}  // namespace

std::string FloatTextByPrintf(float value, FloatNotation notation) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the same float (correctly rounded by printf).
    char text[32];
    for (int precision = 1; precision <= MAX_FLOAT_DIGITS; ++precision) {
        std::snprintf(text, sizeof(text), "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || precision == MAX_FLOAT_DIGITS) break;
    }
    // text: [-]d[.ddd]e±XX
    const bool negative = text[0] == '-';
    const char* p = text + (negative ? 1 : 0);
    std::string digits;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const std::string plain = Plain(value, negative, digits, exponent);
    if (notation == FloatNotation::Fixed) return plain;
    const std::string scientific = Scientific(negative, digits, exponent);
    return scientific.size() < plain.size() ? scientific : plain;
}

std::string FloatText(float value, FloatNotation notation) {
#if defined(__cpp_lib_to_chars)
    char text[64];
    const auto result = notation == FloatNotation::Fixed
                            ? std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed)
                            : std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
#else
    return FloatTextByPrintf(value, notation);
#endif
}

}  // namespace engine
