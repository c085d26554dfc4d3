#pragma once
// A live scene for the render tests, made active for Camera::Main, run in frames of fixed length.

#include <algorithm>
#include <cmath>

#include "support/SceneTest.h"

namespace rendertest {

class RenderTest : public testsupport::SceneTest {
protected:
    static constexpr float DT = 0.05f;  // seconds per frame

    RenderTest() : SceneTest(CUTPATH_SOURCE_DIR "/assets", DT) {}

    // Runs whole frames covering `seconds`, at least one.
    void Run(float seconds) { Frames(std::max(1, static_cast<int>(std::lround(seconds / DT)))); }
};

}  // namespace rendertest
