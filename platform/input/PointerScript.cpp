/*
 * Turns a text of one JSON object per line into a flat, time-ordered list of pointer events. Parse
 * walks the lines, skips blanks and # comments, and hands the others to a Builder, which checks
 * each line against those before it and expands taps and swipes into down, move and up events. A
 * problem anywhere throws a LineError, which Parse turns into a message with source name and line
 * number. A failed parse leaves an empty script, never a partial one.
 */
#include "platform/input/PointerScript.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/OneLine.h"
#include "platform/scene/FieldDocument.h"

namespace engine {

namespace {

// Thrown inside the parser only, caught by Parse: the reason for one line.
struct LineError {
    std::string reason;
};

// Being noreturn, it lets callers go on without a null check or a final return after a failed
// test.
[[noreturn]] void Fail(std::string reason) { throw LineError{std::move(reason)}; }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// A line's values report nothing through the context: the parser checks them itself.
struct SilentContext final : FieldReadContext {
    // Discards reports from the field readers; a wrong type is caught by the explicit tests in the
    // helpers below.
    void Fail(const FieldReader&, const std::string&) override {}
    void DeferReference(const FieldReader&, const std::string&, ReferenceBinder) override {}
};

std::optional<FieldReader> Field(const FieldReader& object, const char* name) { return object.Member(name); }

FieldReader Required(const FieldReader& object, const char* name) {
    const std::optional<FieldReader> value = Field(object, name);
    if (!value) Fail("missing field " + Quoted(name));
    return *value;
}

float Coordinate(const FieldReader& value, const std::string& what) {
    if (!value.IsNumber()) Fail(what + " is not a number");
    const double v = value.Number();
    // Written as a negated comparison so that NaN fails too. The bound also stops doubles such as
    // 1e39 that a float cannot hold.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) Fail(what + " is not a finite number");
    return static_cast<float>(v);
}

Vector2 Point(const FieldReader& object, const char* xName, const char* yName) {
    return {Coordinate(Required(object, xName), Quoted(xName)), Coordinate(Required(object, yName), Quoted(yName))};
}

Vector2 PointArray(const FieldReader& object, const char* name) {
    const FieldReader value = Required(object, name);
    if (!value.IsArray() || value.Size() != 2) Fail(Quoted(name) + " must be [x, y]");
    return {Coordinate(value.Element(0), Quoted(name) + " x"), Coordinate(value.Element(1), Quoted(name) + " y")};
}

double Seconds(const FieldReader& value, const char* name) {
    if (!value.IsNumber()) Fail(Quoted(name) + " is not a number");
    const double v = value.Number();
    if (!std::isfinite(v) || v < 0.0) Fail(Quoted(name) + " must be a finite number of 0 or more");
    return v;
}

int Count(const FieldReader& value, const char* name) {
    const std::optional<int64_t> v = value.Integer();
    // The upper bound keeps the narrowing cast to int from changing the value.
    if (!v || *v < 0 || *v > INT_MAX) Fail(Quoted(name) + " must be a whole number of 0 or more");
    return static_cast<int>(*v);
}

void CheckFields(const FieldReader& object, std::string_view type, std::initializer_list<const char*> allowed) {
    // Refusing unknown names makes a misspelt optional field, such as "move" for "moves", an error
    // instead of a silently used default.
    object.ForEachMember([&](const FieldReader& member) {
        const std::string& key = *member.Key();
        // These four may stand on a line of any type; the caller lists the rest.
        bool known = key == "type" || key == "t" || key == "frame" || key == "space";
        for (const char* name : allowed) known = known || key == name;
        if (!known) Fail("unknown field " + Quoted(key) + " for " + std::string(type));
        return true;
    });
}

// One line's JSON document; the reasons of a text that is none keep the parser's words.
std::unique_ptr<FieldDocument> ParseLine(std::string_view line) {
    FieldDocument::Fault fault;
    std::unique_ptr<FieldDocument> doc = FieldDocument::Parse(line, false, fault);
    if (doc) return doc;
    if (fault.detail.empty()) Fail(fault.reason);  // a key written twice, nesting too deep
    // Drop the "parse error at line 1, " lead-in: its line is always 1 here. Keep the column and the cause.
    const size_t column = fault.detail.find("column");
    Fail("not valid JSON: " + fault.detail.substr(column == std::string::npos ? 0 : column));
}

// Builds the event list line by line, keeping the state the checks need.
class Builder {
public:
    // Writes straight into the caller's script while it checks, so a throw leaves that script half
    // built and Parse has to clear it.
    explicit Builder(PointerScript& script) : script_(script) {}

    void Line(std::string_view text, int line) {
        // Set first, because Add stamps this number on each event and remembers it for a press.
        line_ = line;
        const std::unique_ptr<FieldDocument> doc = ParseLine(text);
        SilentContext context;
        const FieldReader object = doc->Reader(context);
        if (!object.IsObject()) Fail("expected a JSON object");
        const FieldReader typeValue = Required(object, "type");
        if (!typeValue.IsString()) Fail(Quoted("type") + " is not a string");
        const std::string type = typeValue.String();
        const double at = Start(object);
        // Has to be set before any Add, which copies it into each event the line produces.
        world_ = Space(object);
        if (type == "down" || type == "move" || type == "up") {
            // Checked before the values are read, so a misspelt name is reported as unknown rather
            // than as a missing field.
            CheckFields(object, type, {"x", "y"});
            const Vector2 p = Point(object, "x", "y");
            const auto kind = type == "down" ? PointerEvent::Kind::DOWN
                              : type == "up" ? PointerEvent::Kind::UP
                                             : PointerEvent::Kind::MOVE;
            Add(kind, at, p);
        } else if (type == "tap") {
            CheckFields(object, type, {"x", "y"});
            const Vector2 p = Point(object, "x", "y");
            // Both events carry the same time and place. A backend applies events up to the first
            // press or release in a poll, so the two still land in separate frames.
            Add(PointerEvent::Kind::DOWN, at, p);
            Add(PointerEvent::Kind::UP, at, p);
        } else if (type == "swipe") {
            Swipe(object, at);
        } else {
            Fail("unknown event type " + Quoted(type) + " (expected down, move, up, tap or swipe)");
        }
    }

private:
    // True when the line's points are world units ("space": "world"), false for pixels (the default).
    static bool Space(const FieldReader& object) {
        const std::optional<FieldReader> space = Field(object, "space");
        if (!space) return false;
        if (space->IsString() && space->String() == "world") return true;
        if (space->IsString() && space->String() == "pixels") return false;
        Fail(Quoted("space") + " must be \"pixels\" or \"world\"");
    }

    // Start of the event on this line, checked against the timing of the lines before.
    double Start(const FieldReader& object) {
        const std::optional<FieldReader> t = Field(object, "t");
        const std::optional<FieldReader> frame = Field(object, "frame");
        if (t && frame) Fail("both \"t\" and \"frame\" given; use one");
        if (!t && !frame) Fail("missing field \"t\" (or \"frame\")");
        const bool byFrame = frame.has_value();
        // The first event line fixes the unit, seconds or frames, for the whole script; mixing
        // them would make the order of events impossible to compare.
        if (!timingChosen_) {
            script_.byFrame = byFrame;
            timingChosen_ = true;
        } else if (byFrame != script_.byFrame) {
            Fail(std::string("uses ") + (byFrame ? "\"frame\"" : "\"t\"") + " but the lines before use " +
                 (byFrame ? "\"t\"" : "\"frame\"") + "; a script uses one of them throughout");
        }
        const double at = byFrame ? Count(*frame, "frame") : Seconds(*t, "t");
        // Equal times are allowed. The margin absorbs rounding: a swipe from 0.1 lasting 0.2 ends
        // at 0.30000000000000004, and a next line at 0.3 must still pass.
        if (at < lastEnd_ - 1e-9) {
            Fail((byFrame ? "frame " : "t ") + Number(at) + " is earlier than the end of the event before (" +
                 Number(lastEnd_) + "); events must be in time order");
        }
        return at;
    }

    void Swipe(const FieldReader& object, double at) {
        // In frame mode the number of moves follows from the length, so "moves" is refused there
        // along with "duration".
        if (script_.byFrame) {
            CheckFields(object, "swipe", {"from", "to", "frames"});
        } else {
            CheckFields(object, "swipe", {"from", "to", "duration", "moves"});
        }
        const Vector2 from = PointArray(object, "from");
        const Vector2 to = PointArray(object, "to");
        double length;
        int moves;
        if (script_.byFrame) {
            const int frames = Count(Required(object, "frames"), "frames");
            length = frames;
            // One event per frame: "frames" 5 starting at frame 10 gives down at 10, moves at 11
            // to 14 and up at 15. With 0, down and up share the frame.
            moves = frames > 0 ? frames - 1 : 0;
        } else {
            length = Seconds(Required(object, "duration"), "duration");
            const std::optional<FieldReader> movesValue = Field(object, "moves");
            moves = movesValue ? Count(*movesValue, "moves") : DefaultMoves(length);
        }
        // Tested before the first Add, so an oversized swipe adds no events at all.
        if (moves > PointerScript::MAX_SWIPE_MOVES) {
            Fail("a swipe expands to at most " + std::to_string(PointerScript::MAX_SWIPE_MOVES) + " moves");
        }
        Add(PointerEvent::Kind::DOWN, at, from);
        // The moves split the path into one more segment than there are moves, since the last
        // segment ends at the release.
        const int segments = moves + 1;
        for (int i = 1; i <= moves; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(segments);
            // Time and position advance in equal steps: 3 moves over 0.4 s from t = 1, going from
            // x = 0 to x = 100, fall at 1.1, 1.2 and 1.3 with x = 25, 50 and 75.
            Add(PointerEvent::Kind::MOVE, at + length * i / segments, from + (to - from) * f);
        }
        // Uses the given end point itself, so the release is free of interpolation error.
        Add(PointerEvent::Kind::UP, at + length, to);
    }

    static int DefaultMoves(double duration) {
        // Rounds up to whole segments; the small subtraction keeps a product a hair above 30 from
        // becoming 31.
        const double segments = std::ceil(duration * PointerScript::SWIPE_MOVES_PER_SECOND - 1e-9);
        // Compared as a double, because a very long duration would not fit an int. The returned
        // value is one over the limit on purpose: Swipe then refuses it.
        if (segments > PointerScript::MAX_SWIPE_MOVES + 1.0) return PointerScript::MAX_SWIPE_MOVES + 1;
        // 30 segments need 29 moves between press and release; a duration of 0 needs none.
        return segments > 1.0 ? static_cast<int>(segments) - 1 : 0;
    }

    // Every event enters the script here, so the press and release pairing and the event limit
    // hold for expanded taps and swipes too. A move is accepted whether or not the pointer is
    // down.
    void Add(PointerEvent::Kind kind, double at, Vector2 position) {
        if (kind == PointerEvent::Kind::DOWN && downLine_) {
            Fail("down while the pointer is already down (pressed on line " + std::to_string(downLine_) + ")");
        }
        if (kind == PointerEvent::Kind::UP && !downLine_) Fail("up while the pointer is not down");
        if (script_.events.size() >= PointerScript::MAX_EVENTS)
            Fail("a script expands to at most " + std::to_string(PointerScript::MAX_EVENTS) + " events");
        // The line number doubles as the "is down" flag, which works because Parse counts lines
        // from 1. A move leaves it as it is.
        if (kind != PointerEvent::Kind::MOVE) downLine_ = kind == PointerEvent::Kind::DOWN ? line_ : 0;
        script_.events.push_back({kind, at, position, world_, line_});
        // For a swipe the last Add is the release, so the next line is compared with the end of
        // the swipe, not its start.
        lastEnd_ = at;
    }

    static std::string Number(double v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals: "1.500000" becomes "1.5", and "2.000000" becomes "2."
        // here and "2" below.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    PointerScript& script_;
    int line_ = 0;
    bool world_ = false;         // this line's points are world units
    bool timingChosen_ = false;  // set by the first event line
    double lastEnd_ = 0.0;       // time (or frame) of the latest event so far
    int downLine_ = 0;           // line of the press still held, 0 while up
};

// One line of text at a time, with its number; '\r' before '\n' is dropped.
std::string_view NextLine(std::string_view& rest) {
    // A last line without a newline is still returned: substr with npos takes all that is left,
    // and the rest becomes empty to end the caller's loop.
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    // A line of blanks alone has no first character to start from, and gives an empty view.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool PointerScript::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
    *this = PointerScript();
    // Created after the reset above, so it starts from an empty event list.
    Builder builder(*this);
    int number = 0;
    try {
        for (std::string_view rest = text; !rest.empty();) {
            // Counted before the skip below, so comments and blank lines keep the reported numbers
            // in step with the file.
            ++number;
            const std::string_view line = NextLine(rest);
            const std::string_view content = Trim(line);
            if (content.empty() || content.front() == '#') continue;
            builder.Line(line, number);  // untrimmed, so JSON columns match the file
        }
        // Reached for an empty text as well, which gives a script without events. A pointer still
        // down at the end is accepted.
        return true;
    } catch (const LineError& e) {
        // LineError does not derive from std::exception, so it needs this handler of its own.
        // OneLine is needed because the reason may quote a key or type that contains a line break.
        error = OneLine(std::string(sourceName) + ":" + std::to_string(number) + ": " + e.reason);
    } catch (const std::exception& e) {
        error = OneLine(std::string(sourceName) + ":" + std::to_string(number) + ": " + e.what());
    }
    *this = PointerScript();
    // The script was emptied just before, so events from the lines ahead of the bad one are gone
    // too.
    return false;
}

}  // namespace engine
