// The window's pointer backend fed with SDL events as the windowed loop hands them on:
// mouse and first finger drive the one pointer, in pixels from the bottom-left.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/windowed/SdlPointer.h"
#include "platform/render/gl/GlWindow.h"

namespace rendergl {
namespace {

constexpr int W = 200, H = 400;

// Motion and button events use different members of SDL's event union, so the type decides which
// one is filled. `which` names the mouse; SDL_TOUCH_MOUSEID marks an event that SDL made from a
// touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, with y counted down from the top, so y =
// 0.25 is expected at 0.75 * H.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlPointerTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works with an unopened
    // window.
    void SetUp() override {
        engine::gl::WindowOptions o;
        o.offscreen = true;
        o.width = W;
        o.height = H;
        std::string error;
        ASSERT_TRUE(window.Open(o, error)) << error;
    }
    // Applies the queued events as a frame's input step does.
    engine::PointerState Frame(cutpath::SdlPointer& pointer) {
        // The same state is carried from frame to frame, and each frame begins on it before the
        // pointer's events are applied. The caller gets a copy, which later frames leave alone.
        state.BeginFrame();
        pointer.Poll(0.0, 0, state);
        return state;
    }
    // Outlives the pointers built on it, which are locals of the test bodies.
    engine::gl::GlWindow window;
    engine::PointerState state;
};

TEST_F(SdlPointerTest, TheMouseDrivesThePointerInPixelsFromTheBottomLeft) {
    cutpath::SdlPointer pointer(window);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30));
    engine::PointerState s = Frame(pointer);
    EXPECT_TRUE(s.pressed && s.held && !s.released);
    // SDL counts y from the top, so 30 becomes 400 - 30 = 370.
    EXPECT_EQ(s.position, (engine::Vector2{10, H - 30}));
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 50, 100));
    s = Frame(pointer);
    EXPECT_TRUE(!s.pressed && s.held);
    EXPECT_EQ(s.position, (engine::Vector2{50, H - 100}));
    // A release and a new press between two frames are seen in the next two, each where it happened.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 60, 100));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 70, 100));
    // The first frame has to stop at the release: x is 60, and the press at 70 stays queued for
    // the next one.
    s = Frame(pointer);
    EXPECT_TRUE(s.released && !s.pressed && !s.held);
    EXPECT_EQ(s.position, (engine::Vector2{60, H - 100}));
    s = Frame(pointer);
    EXPECT_TRUE(s.pressed && !s.released && s.held);
    EXPECT_EQ(s.position, (engine::Vector2{70, H - 100}));
    // Other buttons do nothing.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    // Mouse() fills in the left button, so it is overwritten here. The left button is still held
    // from the step before, so a release taken from the wrong button would show.
    right.button.button = SDL_BUTTON_RIGHT;
    pointer.Handle(right);
    s = Frame(pointer);
    EXPECT_TRUE(s.held && !s.released);
}

TEST_F(SdlPointerTest, TheFirstFingerIsThePointerAndMadeUpMouseEventsAreIgnored) {
    cutpath::SdlPointer pointer(window);
    pointer.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    pointer.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                   // a second finger
    engine::PointerState s = Frame(pointer);
    EXPECT_TRUE(s.pressed && s.held);
    // (0.25, 0.25) in the 200 x 400 window is (50, 300); the second finger would have put it at x
    // = 180.
    EXPECT_EQ(s.position, (engine::Vector2{0.25f * W, 0.75f * H}));
    pointer.Handle(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.5f));
    pointer.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.5f));
    // Would move the pointer to (190, 390) if the touch's mouse copy were followed.
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 190, 10, SDL_TOUCH_MOUSEID));
    s = Frame(pointer);
    EXPECT_TRUE(s.held && !s.released) << "the second finger moved the pointer";
    EXPECT_EQ(s.position, (engine::Vector2{0.25f * W, 0.75f * H}));
    // The move and the lift at the same point are both taken in one frame, unlike a press followed
    // by moves.
    pointer.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    pointer.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    s = Frame(pointer);
    EXPECT_TRUE(s.released && !s.held);
    EXPECT_EQ(s.position, (engine::Vector2{0.5f * W, 0.5f * H}));
}

TEST_F(SdlPointerTest, AFastSwipeBetweenTwoFramesIsPressedWhereTheFingerWentDown) {
    cutpath::SdlPointer pointer(window);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300));
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 100, 250));
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 100, 200));
    engine::PointerState s = Frame(pointer);
    EXPECT_TRUE(s.pressed && s.held);
    // The two moves are already queued, yet the press frame reports y = 400 - 300 = 100 and not
    // the latest 200, so a swipe keeps its true starting point.
    EXPECT_EQ(s.position, (engine::Vector2{100, H - 300}));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 150));
    s = Frame(pointer);  // the moves, then the release
    EXPECT_TRUE(s.released && !s.held);
    // The release frame skips past the waiting moves to the point of release, y = 400 - 150 = 250.
    EXPECT_EQ(s.position, (engine::Vector2{100, H - 150}));
    // A quick click inside one frame: pressed in one frame, released in the next.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
    s = Frame(pointer);
    EXPECT_TRUE(s.pressed && s.held && !s.released);
    s = Frame(pointer);
    EXPECT_TRUE(s.released && !s.held && !s.pressed);
    // With the queue empty the release must not be reported a second time.
    s = Frame(pointer);
    EXPECT_TRUE(!s.released && !s.pressed && !s.held);
}

TEST_F(SdlPointerTest, LosingTheWindowsFocusReleasesAHeldPointer) {
    cutpath::SdlPointer pointer(window);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    // Delivers the press on its own, so the pointer is already held when the focus goes.
    Frame(pointer);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pointer.Handle(focus);
    const engine::PointerState s = Frame(pointer);
    EXPECT_TRUE(s.released && !s.held);
    // A focus event carries no coordinates, so the release is reported at the last known position.
    EXPECT_EQ(s.position, (engine::Vector2{20, H - 20}));
}

}  // namespace
}  // namespace rendergl
