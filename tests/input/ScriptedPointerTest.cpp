/*
 * Plays short pointer scripts through ScriptedPointer and checks what a game would read from Input
 * in each frame. A test loads a script, hands the pointer to Input as its backend, and calls
 * BeginFrame with a time and a frame number; only after that call do the button flags and the
 * position describe the frame. Most tests turn a frame into a line of text, so a whole run
 * compares as a list of strings. Input and Screen are process-wide, so a fixture sets them back
 * around each test, and tests that play several scripts also reset Input between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedPointer.h"

using namespace engine;

namespace {

// Frame f begins at f * FRAME_TIME: frame 1 at about 0.0167 s, frame 2 at 0.0333 s, frame 3 at
// 0.05 s. An event at 0.02 s is therefore first due in frame 2.
constexpr double FRAME_TIME = 1.0 / 60.0;

// Every test here changes the process's pointer state and screen size; the fixture puts both
// back whatever way the test ends (an ASSERT returns from the test body, skipping its last lines).
class PointerGlobals : public ::testing::Test {
protected:
    // Restoring beforehand as well keeps a test independent of state left by code that ran earlier
    // in the process without this fixture.
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore() {
        Input::Reset();
        Screen::SetSize(1080, 1920);
    }
};
using ScriptedPointerTest = PointerGlobals;
using InputTest = PointerGlobals;

// One frame as a test reads it through Input: "down held up @x,y" with absent flags left out.
std::string DescribeFrame() {
    // Default stream formatting prints six significant digits, so whole positions read as "100"
    // and a tiny rounding error in an interpolated position does not show. The z component is left
    // out.
    std::ostringstream out;
    if (Input::GetMouseButtonDown(0)) out << "down ";
    if (Input::GetMouseButton(0)) out << "held ";
    if (Input::GetMouseButtonUp(0)) out << "up ";
    const Vector3 p = Input::MousePosition();
    out << "@" << p.x << "," << p.y;
    return out.str();
}

// Installs the script as the Input backend and runs frames 0.. at 60 fps.
std::vector<std::string> RunFrames(const std::string& script, int frames) {
    auto pointer = std::make_unique<ScriptedPointer>();
    std::string error;
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void. After a
    // failed load the frames still run, and the caller's comparison is made as well.
    EXPECT_TRUE(pointer->LoadString(script, error)) << error;
    // The case table calls this repeatedly within one test, where the fixture does not step in.
    // Without the reset, a position left by one script would show in place of the "@0,0" that
    // opens the next.
    Input::Reset();
    Input::SetBackend(std::move(pointer));
    std::vector<std::string> seen;
    for (int f = 0; f < frames; ++f) {
        Input::BeginFrame(f * FRAME_TIME, f);
        seen.push_back(DescribeFrame());
    }
    Input::Reset();
    return seen;
}

// The length of frames also sets how many frames are run. An extra entry after the last event
// checks that "up" lasts one frame and that the position stays.
struct FrameCase {
    const char* name;
    const char* script;
    std::vector<std::string> frames;  // what each frame 0.. reads
};

const std::vector<FrameCase>& FrameCases() {
    // At most one press or release goes out per frame, and what follows waits. In the fast swipe
    // all four events are due by frame 2 (0.0333 s): that frame shows the press at 800, and frame
    // 3 takes both moves and the release, so it reads 950 and the moves are not seen separately.
    static const std::vector<FrameCase> cases = {
        {"press, hold with moves, release",
         R"({"t": 0.0, "type": "down", "x": 540, "y": 900}
            {"t": 0.02, "type": "move", "x": 550, "y": 890}
            {"t": 0.05, "type": "up", "x": 560, "y": 880})",
         {"down held @540,900", "held @540,900", "held @550,890", "up @560,880", "@560,880"}},
        {"an event is due in the first frame at or after its time (0.05 s is frame 3 despite rounding)",
         R"({"t": 0.01, "type": "down", "x": 1, "y": 1}
            {"t": 0.05, "type": "up", "x": 2, "y": 2})",
         {"@0,0", "down held @1,1", "held @1,1", "up @2,2", "@2,2"}},
        {"down and up inside one frame: the press in that frame, the release in the next",
         R"({"t": 0.02, "type": "down", "x": 5, "y": 6}
            {"t": 0.03, "type": "up", "x": 7, "y": 8})",
         {"@0,0", "@0,0", "down held @5,6", "up @7,8", "@7,8"}},
        {"up then down inside one frame: one transition per frame, in order",
         R"({"t": 0.0, "type": "down", "x": 1, "y": 1}
            {"t": 0.02, "type": "up", "x": 2, "y": 2}
            {"t": 0.03, "type": "down", "x": 3, "y": 3})",
         {"down held @1,1", "held @1,1", "up @2,2", "down held @3,3", "held @3,3"}},
        {"tap: a press, then a release in the next frame",
         R"({"t": 0.016, "type": "tap", "x": 9, "y": 10})",
         {"@0,0", "down held @9,10", "up @9,10", "@9,10"}},
        {"a fast swipe inside one frame: the press where it went down, then the moves and the release",
         R"({"t": 0.02, "type": "down", "x": 10, "y": 800}
            {"t": 0.025, "type": "move", "x": 10, "y": 850}
            {"t": 0.03, "type": "move", "x": 10, "y": 900}
            {"t": 0.032, "type": "up", "x": 10, "y": 950})",
         {"@0,0", "@0,0", "down held @10,800", "up @10,950", "@10,950"}},
        {"moves before a press in its frame go out with it; the press keeps its own position",
         R"({"t": 0.02, "type": "move", "x": 4, "y": 4}
            {"t": 0.03, "type": "down", "x": 5, "y": 5}
            {"t": 0.032, "type": "move", "x": 6, "y": 6})",
         {"@0,0", "@0,0", "down held @5,5", "held @6,6"}},
        {"two taps inside one frame take four frames",
         R"({"t": 0.02, "type": "tap", "x": 1, "y": 1}
            {"t": 0.03, "type": "tap", "x": 2, "y": 2})",
         {"@0,0", "@0,0", "down held @1,1", "up @1,1", "down held @2,2", "up @2,2", "@2,2"}},
        {"moves while up change the position only", R"({"t": 0.0, "type": "move", "x": 3, "y": 4})", {"@3,4", "@3,4"}},
        {"frame script",
         R"(# frames, not seconds
            {"frame": 1, "type": "down", "x": 1, "y": 2}
            {"frame": 1, "type": "move", "x": 3, "y": 4}
            {"frame": 3, "type": "up", "x": 5, "y": 6})",
         {"@0,0", "down held @1,2", "held @3,4", "up @5,6", "@5,6"}},
        {"frame swipe: one move per frame between down and up",
         R"({"frame": 0, "type": "swipe", "from": [0, 0], "to": [30, 60], "frames": 3})",
         {"down held @0,0", "held @10,20", "held @20,40", "up @30,60"}},
    };
    return cases;
}

TEST_F(ScriptedPointerTest, DeliversEachEventInItsFrame) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c.script, static_cast<int>(c.frames.size())), c.frames);
    }
}

TEST_F(ScriptedPointerTest, TimedSwipeIsSeenFrameByFrame) {
    // 0.05 s at the default density: 2 moves at 1/60 s spacing, then the up.
    const auto frames =
        RunFrames(R"({"t": 0.0, "type": "swipe", "from": [0, 0], "to": [300, 30], "duration": 0.05})", 5);
    // The way is split in three, 100 across and 10 down per frame. The release falls at 0.05 s,
    // which is frame 3, and the fifth frame shows that nothing follows it.
    EXPECT_EQ(frames,
              (std::vector<std::string>{"down held @0,0", "held @100,10", "held @200,20", "up @300,30", "@300,30"}));
}

TEST_F(ScriptedPointerTest, ScalesItsPixelsFromTheScreenItWasWrittenForToTheScreenInUse) {
    const char* script = R"({"t": 0, "type": "down", "x": 540, "y": 1500})";
    struct Case {
        int scriptW, scriptH;  // SetScriptScreen; 0 x 0: not set
        int screenW, screenH;
        Vector3 seen;
    };
    // Each axis scales by screen size over script size: on 540x960, x is 540 * 540 / 1080 = 270
    // and y is 1500 * 960 / 1920 = 750. In the last case no script screen is set, so the pixels
    // arrive unchanged.
    for (const Case& c : {Case{1080, 1920, 1080, 1920, {540, 1500, 0}}, Case{1080, 1920, 540, 960, {270, 750, 0}},
                          Case{1080, 1920, 2160, 3840, {1080, 3000, 0}}, Case{0, 0, 540, 960, {540, 1500, 0}}}) {
        SCOPED_TRACE(std::to_string(c.scriptW) + "x" + std::to_string(c.scriptH) + " on " + std::to_string(c.screenW) +
                     "x" + std::to_string(c.screenH));
        auto pointer = std::make_unique<ScriptedPointer>();
        std::string error;
        ASSERT_TRUE(pointer->LoadString(script, error)) << error;
        pointer->SetScriptScreen(c.scriptW, c.scriptH);
        Screen::SetSize(c.screenW, c.screenH);
        Input::Reset();
        Input::SetBackend(std::move(pointer));
        Input::BeginFrame(0.0, 0);
        EXPECT_EQ(Input::MousePosition(), c.seen);
    }
}

TEST_F(InputTest, OnlyThePrimaryButtonExistsAndTheStateLastsOneFrame) {
    auto pointer = std::make_unique<ScriptedPointer>();
    std::string error;
    ASSERT_TRUE(pointer->LoadString(R"({"t": 0, "type": "down", "x": 4, "y": 5})", error)) << error;
    // Taken before the move below empties the unique_ptr; the test needs it to compare with
    // Backend() and to query the script.
    const ScriptedPointer* scripted = pointer.get();
    Input::Reset();
    Input::SetBackend(std::move(pointer));
    EXPECT_EQ(Input::Backend(), scripted);
    Input::BeginFrame(0.0, 0);
    // Finished means that every event has been delivered, not that the button is up: this script
    // ends with the button held.
    EXPECT_TRUE(scripted->Finished());
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonUp(button));
    }
    EXPECT_EQ(Input::MousePosition(), Vector3(4, 5, 0));
    // Without a backend the frame still begins: the press is over, the hold stays.
    Input::SetBackend(nullptr);
    Input::BeginFrame(FRAME_TIME, 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::Reset();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
}

// World points are mapped when they are delivered, by the mapping of that frame, to pixels of the
// screen in use (not scaled as script pixels are); a point that cannot be mapped keeps the last
// position and is counted.
TEST_F(ScriptedPointerTest, MapsWorldPointsThroughTheMappingOfTheirFrame) {
    auto pointer = std::make_unique<ScriptedPointer>();
    std::string error;
    // Frames 0, 2, 3 and 4 each receive one of these events, and frame 1 receives none.
    ASSERT_TRUE(pointer->LoadString(R"({"t": 0, "type": "down", "space": "world", "x": 1, "y": 2}
{"t": 0.02, "type": "move", "space": "world", "x": 1, "y": 2}
{"t": 0.04, "type": "move", "x": 7, "y": 8}
{"t": 0.06, "type": "up", "space": "world", "x": -50, "y": 0})",
                                    error))
        << error;
    float scale = 100.0f;  // pixels per unit: changes between frames, as a resized window would
    // The lambda holds scale by reference, so a change shows at the next delivery, and scale has
    // to outlive the mapping.
    pointer->SetWorldToScreen([&scale](const Vector3& w, Vector2& px) {
        if (w.x < -10.0f) return false;  // "behind the camera"
        px = Vector2(w.x * scale, w.y * scale);
        return true;
    });
    pointer->SetScriptScreen(540, 960);  // the pixel line was written for half the screen in use
    Screen::SetSize(1080, 1920);
    ScriptedPointer* scripted = pointer.get();
    Input::Reset();
    Input::SetBackend(std::move(pointer));
    std::vector<std::string> seen;
    for (int f = 0; f < 5; ++f) {
        // Changed before frame 2 begins, the frame that delivers the move at 0.02 s. The same
        // world point (1, 2) that gave 100,200 now gives 10,20.
        if (f == 2) scale = 10.0f;
        Input::BeginFrame(f * FRAME_TIME, f);
        seen.push_back(DescribeFrame());
    }
    // The pixel line doubles from 7,8 to 14,16, as 1080 / 540 = 2. The release at x -50 cannot be
    // mapped, yet the button still goes up, at the position before it.
    EXPECT_EQ(seen, (std::vector<std::string>{"down held @100,200", "held @100,200", "held @10,20", "held @14,16",
                                              "up @14,16"}));
    EXPECT_EQ(scripted->Unmapped(), 1u);
    scripted->SetWorldToScreen(nullptr);
    // Loading into the installed pointer replaces its script and sets the count back to zero,
    // while Input keeps its last position. Frames are then counted from 0 again.
    ASSERT_TRUE(scripted->LoadString(R"({"t": 0, "type": "tap", "space": "world", "x": 1, "y": 1})", error));
    EXPECT_EQ(scripted->Unmapped(), 0u);
    Input::BeginFrame(0.0, 0);
    EXPECT_EQ(DescribeFrame(), "down held @14,16");  // no mapping at all: delivered where the pointer was
    Input::BeginFrame(FRAME_TIME, 1);
    EXPECT_EQ(DescribeFrame(), "up @14,16");
    // A tap is two events, a press and a release, and each one counts as unmapped.
    EXPECT_EQ(scripted->Unmapped(), 2u);
}

TEST_F(ScriptedPointerTest, LoadsAFileAndNamesItInErrors) {
    const std::string dir = CUTPATH_TEST_DATA_DIR;
    ScriptedPointer pointer;
    std::string error;
    ASSERT_TRUE(pointer.Load(dir + "/swipe.input", error)) << error;
    EXPECT_EQ(pointer.Script().events.size(), 6u);  // tap: 2, swipe: down, 2 moves, up
    // Events made from one swipe line all carry the number of that line.
    EXPECT_EQ(pointer.Script().events.back().line, 4);

    // The same pointer still holds the six events loaded above, so the check for emptiness below
    // shows that a failed load drops the earlier script too.
    EXPECT_FALSE(pointer.Load(dir + "/backwards.input", error));
    EXPECT_EQ(error, dir +
                         "/backwards.input:3: t 0.25 is earlier than the end of the event before (0.5); "
                         "events must be in time order");
    EXPECT_TRUE(pointer.Script().events.empty());

    for (const std::string& path : {dir + "/missing.input", dir}) {
        EXPECT_FALSE(pointer.Load(path, error)) << path;
        // Finding the text at position 0 makes this a "starts with" check; the rest of the message
        // is left open. The second path is the directory itself, which exists but is no script.
        EXPECT_EQ(error.rfind(path + ": cannot", 0), 0u) << error;
    }
}

}  // namespace
