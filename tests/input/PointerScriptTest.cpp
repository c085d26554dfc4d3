/*
 * Checks how script text, one JSON object per line, becomes a flat list of timed pointer events.
 * The tests hand a text and the source name "s" to Parse, then read the events and flags it
 * leaves, or the error message. Swipes and taps are expanded during parsing, so the tests count
 * and place the resulting down, move and up events. Accepted scripts come first; a table of
 * rejected ones with their exact messages comes last.
 */
#include <gtest/gtest.h>

#include "platform/input/PointerScript.h"

using namespace engine;
using Kind = PointerEvent::Kind;

namespace {

TEST(PointerScript, SwipeExpandsToDownEvenMovesAndUp) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(R"({"t": 1.0, "type": "swipe", "from": [100, 200], "to": [500, 600], "duration": 0.25})",
                             "s", error))
        << error;
    // 0.25 s at 60 moves per second: 15 segments, so 14 moves between the down and the up.
    const auto& events = script.events;
    // Asserted, not just expected, because front(), back() and the loop below need a filled list.
    ASSERT_EQ(events.size(), 16u);
    EXPECT_EQ(events.front().kind, Kind::DOWN);
    EXPECT_DOUBLE_EQ(events.front().at, 1.0);
    EXPECT_EQ(events.front().position, Vector2(100, 200));
    // The bound i + 1 < size() leaves out the closing up and cannot wrap around on an empty list,
    // as size() - 1 would. Moves are evenly spaced in time and place: for i = 3 the time is 1.05,
    // x is 180 and y is 280.
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, Kind::MOVE);
        EXPECT_NEAR(events[i].at, 1.0 + 0.25 * static_cast<double>(i) / 15.0, 1e-12);
        // Looser than the tolerance for time because coordinates are floats: near 400,
        // neighbouring floats lie about 3e-5 apart.
        EXPECT_NEAR(events[i].position.x, 100.0 + 400.0 * static_cast<double>(i) / 15.0, 1e-3);
        EXPECT_NEAR(events[i].position.y, 200.0 + 400.0 * static_cast<double>(i) / 15.0, 1e-3);
    }
    EXPECT_EQ(events.back().kind, Kind::UP);
    EXPECT_DOUBLE_EQ(events.back().at, 1.25);
    EXPECT_EQ(events.back().position, Vector2(500, 600));
}

struct ExpansionCase {
    const char* script;
    size_t events;
    double end;  // time (or frame) of the last event
};

TEST(PointerScript, ExpansionCounts) {
    // An explicit move count replaces the default density: 3 moves plus down and up make 5 events,
    // where 0.5 s at 60 per second would give 31. A swipe that takes no time still yields its down
    // and up. Ten frames from frame 4 put moves on frames 5 to 13 and the up on 14, hence 11
    // events.
    const ExpansionCase cases[] = {
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 0.5, "moves": 3})", 5, 0.5},
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 0})", 2, 0.0},
        {R"({"frame": 4, "type": "swipe", "from": [0, 0], "to": [1, 1], "frames": 0})", 2, 4.0},
        {R"({"frame": 4, "type": "swipe", "from": [0, 0], "to": [1, 1], "frames": 10})", 11, 14.0},
        {R"({"t": 2, "type": "tap", "x": 1, "y": 1})", 2, 2.0},
    };
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(c.script);
        PointerScript script;
        std::string error;
        // Ends the test at a script that fails to parse, since back() on an empty list is
        // undefined.
        ASSERT_TRUE(script.Parse(c.script, "s", error)) << error;
        EXPECT_EQ(script.events.size(), c.events);
        EXPECT_DOUBLE_EQ(script.events.back().at, c.end);
    }
}

TEST(PointerScript, AcceptsCommentsBlankLinesAndEqualTimes) {
    PointerScript script;
    std::string error;
    // The text mixes both line endings and leaves the last line without one. Events at equal times
    // are legal and keep their written order.
    ASSERT_TRUE(
        script.Parse("# header\n\n   \n"
                     "{\"t\": 1, \"type\": \"down\", \"x\": 1.5, \"y\": -2}\r\n"
                     "  # indented comment\n"
                     "{\"t\": 1, \"type\": \"move\", \"x\": 2, \"y\": 2}\n"
                     "{\"t\": 1, \"type\": \"up\", \"x\": 3, \"y\": 3}",
                     "s", error))
        << error;
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[0].line, 4);
    EXPECT_EQ(script.events[0].position, Vector2(1.5f, -2.0f));
    EXPECT_EQ(script.events[2].line, 7);
    EXPECT_FALSE(script.byFrame);
    // The same object is parsed again: an empty text is a valid script, and its result replaces
    // the three earlier events.
    EXPECT_TRUE(script.Parse("", "s", error));
    EXPECT_TRUE(script.events.empty());
}

// "space": "world" marks every event of its line as world units; the points are kept as written.
TEST(PointerScript, WorldLinesKeepTheirPointsAndMarkTheirEvents) {
    PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(
        R"({"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.2], "to": [0, 1.0], "duration": 0.05, "moves": 1}
{"t": 1, "type": "tap", "space": "pixels", "x": 540, "y": 900}
{"t": 2, "type": "down", "space": "world", "x": -1.5, "y": 2}
{"t": 2.5, "type": "up", "x": 700, "y": 900})",
        "s", error))
        << error;
    struct Expected {
        Kind kind;
        Vector2 position;
        bool world;
    };
    // The single move lies halfway, so its y is 3.2 + (1.0 - 3.2) / 2 = 2.1. The mark belongs to a
    // line, not to the script: the last press is in world units and its release in pixels, which
    // is also what a line without "space" means.
    const Expected expected[] = {{Kind::DOWN, {0, 3.2f}, true}, {Kind::MOVE, {0, 2.1f}, true},
                                 {Kind::UP, {0, 1}, true},      {Kind::DOWN, {540, 900}, false},
                                 {Kind::UP, {540, 900}, false}, {Kind::DOWN, {-1.5f, 2}, true},
                                 {Kind::UP, {700, 900}, false}};
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (size_t i = 0; i < script.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.events[i].kind, expected[i].kind);
        EXPECT_NEAR(script.events[i].position.x, expected[i].position.x, 1e-5);
        EXPECT_NEAR(script.events[i].position.y, expected[i].position.y, 1e-5);
        EXPECT_EQ(script.events[i].world, expected[i].world);
    }
}

struct ErrorCase {
    std::string script;
    const char* error;  // the whole message, source "s"
};

TEST(PointerScript, ErrorsNameTheLineAndTheReason) {
    // Has no line break so that it can end a script; the form below adds one so that another line
    // can follow. down + DOWN is therefore a two-line script that presses twice.
    const char* DOWN = R"({"t": 0, "type": "down", "x": 1, "y": 1})";
    const std::string down = std::string(DOWN) + "\n";
    std::string swipes;  // 21 swipes of 10000 events each, one a second
    for (int i = 0; i < 21; ++i)
        swipes += R"({"t": )" + std::to_string(i) +
                  R"(, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 0.5, "moves": 9998})"
                  "\n";
    // Times are compared with the end of the line before: a swipe from 1 lasting 0.5 ends at 1.5,
    // so a tap at 1.25 is too early. The column in the JSON error counts the indentation: 2 spaces
    // and 17 characters are read, and the input ends at column 20. The "durations" case breaks two
    // rules, an unknown field and a missing one, and pins that the unknown field is reported.
    const ErrorCase cases[] = {
        {R"({"t": 0, "type": "drag", "x": 1, "y": 1})",
         "s:1: unknown event type \"drag\" (expected down, move, up, tap or swipe)"},
        {R"({"t": 0, "x": 1, "y": 1})", "s:1: missing field \"type\""},
        {R"({"t": 0, "type": 3})", "s:1: \"type\" is not a string"},
        {R"({"t": 0, "type": "down", "y": 1})", "s:1: missing field \"x\""},
        {R"({"t": 0, "type": "down", "x": "540", "y": 1})", "s:1: \"x\" is not a number"},
        {R"({"t": 0, "type": "down", "x": 1, "y": true})", "s:1: \"y\" is not a number"},
        {R"({"t": "soon", "type": "down", "x": 1, "y": 1})", "s:1: \"t\" is not a number"},
        {R"({"t": -1, "type": "down", "x": 1, "y": 1})", "s:1: \"t\" must be a finite number of 0 or more"},
        {R"({"type": "down", "x": 1, "y": 1})", "s:1: missing field \"t\" (or \"frame\")"},
        {R"({"t": 0, "frame": 0, "type": "down", "x": 1, "y": 1})", "s:1: both \"t\" and \"frame\" given; use one"},
        {R"({"frame": 1.5, "type": "down", "x": 1, "y": 1})", "s:1: \"frame\" must be a whole number of 0 or more"},
        {R"({"frame": -1, "type": "down", "x": 1, "y": 1})", "s:1: \"frame\" must be a whole number of 0 or more"},
        {R"({"t": 0, "type": "down", "x": 1, "y": 1, "z": 0})", "s:1: unknown field \"z\" for down"},
        {"# ok\n[1, 2]", "s:2: expected a JSON object"},
        {"\n\n  {\"t\": 0, \"type\": ",
         "s:3: not valid JSON: column 20: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
        {down + R"({"t": 1, "type": "up", "x": 1, "y": 1})"
                "\n"
                R"({"t": 0.5, "type": "tap", "x": 1, "y": 1})",
         "s:3: t 0.5 is earlier than the end of the event before (1); events must be in time order"},
        {R"({"t": 1, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 0.5})"
         "\n"
         R"({"t": 1.25, "type": "tap", "x": 1, "y": 1})",
         "s:2: t 1.25 is earlier than the end of the event before (1.5); events must be in time order"},
        {R"({"frame": 3, "type": "tap", "x": 1, "y": 1})"
         "\n"
         R"({"frame": 2, "type": "tap", "x": 1, "y": 1})",
         "s:2: frame 2 is earlier than the end of the event before (3); events must be in time order"},
        {R"({"frame": 0, "type": "tap", "x": 1, "y": 1})"
         "\n"
         R"({"t": 2, "type": "tap", "x": 1, "y": 1})",
         "s:2: uses \"t\" but the lines before use \"frame\"; a script uses one of them throughout"},
        {down + DOWN, "s:2: down while the pointer is already down (pressed on line 1)"},
        {down + R"({"t": 0, "type": "tap", "x": 1, "y": 1})",
         "s:2: down while the pointer is already down (pressed on line 1)"},
        {R"({"t": 0, "type": "up", "x": 1, "y": 1})", "s:1: up while the pointer is not down"},
        {R"({"t": 0, "type": "swipe", "to": [1, 1], "duration": 1})", "s:1: missing field \"from\""},
        {R"({"t": 0, "type": "swipe", "from": [1], "to": [1, 1], "duration": 1})", "s:1: \"from\" must be [x, y]"},
        {R"({"t": 0, "type": "swipe", "from": [1, "a"], "to": [1, 1], "duration": 1})",
         "s:1: \"from\" y is not a number"},
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1]})", "s:1: missing field \"duration\""},
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "durations": 1})",
         "s:1: unknown field \"durations\" for swipe"},
        {R"({"frame": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 1})",
         "s:1: unknown field \"duration\" for swipe"},
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 1e9})",
         "s:1: a swipe expands to at most 10000 moves"},
        {R"({"t": 0, "type": "swipe", "from": [0, 0], "to": [1, 1], "duration": 1, "moves": 20000})",
         "s:1: a swipe expands to at most 10000 moves"},
        {R"({"t": 1e999, "type": "down", "x": 1, "y": 1})", "s:1: 1e999 is beyond a double's range"},
        {R"({"t": 1, "type": "down", "x": 1, "y": 1, "\n": 0})", "s:1: unknown field \"\\n\" for down"},
        {R"({"frame": 4294967296, "type": "down", "x": 1, "y": 1})",
         "s:1: \"frame\" must be a whole number of 0 or more"},
        {R"({"t": 0, "type": "tap", "space": "screen", "x": 1, "y": 1})",
         "s:1: \"space\" must be \"pixels\" or \"world\""},
        {R"({"t": 0, "type": "tap", "space": 1, "x": 1, "y": 1})", "s:1: \"space\" must be \"pixels\" or \"world\""},
        // A key written twice, a number no float holds, more events than a script may expand to.
        {R"({"t": 0, "type": "tap", "x": 1, "y": 1, "t": 5})", "s:1: duplicate key \"t\""},
        {R"({"t": 0, "type": "tap", "x": 1e39, "y": 1})", "s:1: \"x\" is not a finite number"},
        {swipes, "s:21: a script expands to at most 200000 events"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        PointerScript script;
        // Stale text shows that a failing Parse replaces the message instead of appending to it.
        std::string error = "left over";
        EXPECT_FALSE(script.Parse(c.script, "s", error));
        EXPECT_EQ(error, c.error);
        // A failure leaves no partial result: in the double press the first line is valid, yet its
        // event is not kept.
        EXPECT_TRUE(script.events.empty());
    }
}

}  // namespace
