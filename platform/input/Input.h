#pragma once
// Input: process-wide read access to this frame's pointer state, and the hook the
// frame loop calls at its input step.
//
// Only the primary button (index 0) exists; every other index reads false. The
// backend is owned here; without one the pointer simply never moves.

#include <memory>

#include "platform/core/Vector3.h"
#include "platform/input/PointerBackend.h"

namespace engine {

class Input {
public:
    static constexpr int PRIMARY_BUTTON = 0;

    // True in the frame the button went down.
    static bool GetMouseButtonDown(int button);
    // True while the button is down (after this frame's events).
    static bool GetMouseButton(int button);
    // True in the frame the button went up.
    static bool GetMouseButtonUp(int button);
    // Pointer position in pixels, origin bottom-left, z = 0.
    static Vector3 MousePosition();
    static const PointerState& Pointer();

    // Frame loop, input step: clears the per-frame flags, then polls the backend.
    static void BeginFrame(double time, int frame);

    // Replaces (and destroys) the current backend; null removes it.
    static void SetBackend(std::unique_ptr<PointerBackend> backend);
    // The current backend, owned by Input; null when none. Valid until replaced.
    static PointerBackend* Backend();
    // Removes the backend and returns the pointer to released at the origin (tests).
    static void Reset();
};

}  // namespace engine
