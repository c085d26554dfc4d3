/*
 * Checks the text written for floats in fixed and shortest notation, first by a table of known
 * values for FloatText and FloatTextByPrintf, then by a sweep that holds the printf way against
 * std::to_chars.
 */
#include "platform/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using engine::FloatNotation;
using engine::FloatText;
using engine::FloatTextByPrintf;

// to_chars writes no terminating zero, so the string ends at the returned pointer. 64 characters
// are enough for fixed notation: the largest float has 39 digits, and the smallest, 1e-45, takes
// 47 characters.
std::string ToChars(float value, FloatNotation notation) {
    char text[64];
    const auto result = notation == FloatNotation::Fixed
                            ? std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed)
                            : std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Copies the bytes because reading a uint32_t through a float pointer is undefined behaviour.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

TEST(FloatText, KnownValues) {
    struct Case {
        float value;
        FloatNotation notation;
        const char* text;
    };
    // Negative zero keeps its sign. 1e14f is written as the exact integer the float holds, not as
    // a 1 padded with zeros. Shortest takes the exponent form when that is shorter: 1e-06 rather
    // than 0.000001.
    const Case cases[] = {
        {0.0f, FloatNotation::Fixed, "0"},
        {-0.0f, FloatNotation::Fixed, "-0"},
        {1.5f, FloatNotation::Fixed, "1.5"},
        {100000.0f, FloatNotation::Fixed, "100000"},
        {0.1f, FloatNotation::Fixed, "0.1"},
        {12.345f, FloatNotation::Fixed, "12.345"},
        {-0.00125f, FloatNotation::Fixed, "-0.00125"},
        {1e14f, FloatNotation::Fixed, "100000000376832"},
        {1e-6f, FloatNotation::Shortest, "1e-06"},
        {1.5e20f, FloatNotation::Shortest, "1.5e+20"},
        {3.0e-7f, FloatNotation::Shortest, "3e-07"},
        {123.0f, FloatNotation::Shortest, "123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatText(c.value, c.notation), c.text) << c.text;
        EXPECT_EQ(FloatTextByPrintf(c.value, c.notation), c.text) << c.text;
    }
}

// The printf way (what a library without floating-point to_chars uses) writes what to_chars writes,
// over a sweep of finite floats of every magnitude, both signs.
TEST(FloatText, ThePrintfWayMatchesToChars) {
    constexpr uint32_t FINITE_END = 0x7f800000u;  // the bits of +infinity
    constexpr uint32_t STEP = 49999u;             // a prime stride: every exponent, ~170 mantissas each
    int compared = 0;
    // Rising bits mean rising positive values, so this runs from the smallest denormal up to below
    // infinity.
    for (uint32_t bits = 1; bits < FINITE_END; bits += STEP) {
        for (const float value : {FromBits(bits), -FromBits(bits)}) {
            for (const FloatNotation notation : {FloatNotation::Fixed, FloatNotation::Shortest}) {
                ASSERT_EQ(FloatTextByPrintf(value, notation), ToChars(value, notation))
                    << "bits " << bits << (notation == FloatNotation::Fixed ? " fixed" : " shortest");
                ++compared;
            }
        }
    }
    // Guards against a sweep that compares too little: 42783 bit patterns, two signs and two
    // notations make 171132.
    EXPECT_GT(compared, 160000);
}

}  // namespace
