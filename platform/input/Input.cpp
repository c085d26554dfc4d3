/*
 * Holds one pointer state and one backend for the whole process. BeginFrame advances the state and
 * the query methods just read it, so queries made between two calls agree with each other.
 */
#include "platform/input/Input.h"

namespace engine {

namespace {
struct InputState {
    PointerState pointer;
    std::unique_ptr<PointerBackend> backend;
};

// Constructed on first use, so it is ready whichever static initialiser calls first.
InputState& State() {
    static InputState state;
    return state;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == PRIMARY_BUTTON && State().pointer.pressed; }

bool Input::GetMouseButton(int button) { return button == PRIMARY_BUTTON && State().pointer.held; }

bool Input::GetMouseButtonUp(int button) { return button == PRIMARY_BUTTON && State().pointer.released; }

Vector3 Input::MousePosition() { return State().pointer.position.ToVector3(); }

const PointerState& Input::Pointer() { return State().pointer; }

void Input::BeginFrame(double time, int frame) {
    InputState& state = State();
    state.pointer.BeginFrame();
    // Clearing must come first, or it would wipe the press or release that this poll reports.
    if (state.backend) state.backend->Poll(time, frame, state.pointer);
}

void Input::SetBackend(std::unique_ptr<PointerBackend> backend) { State().backend = std::move(backend); }

PointerBackend* Input::Backend() { return State().backend.get(); }

void Input::Reset() {
    State().backend.reset();
    State().pointer = PointerState();
}

}  // namespace engine
