/*
 * Reads JSON text into a tree that callers walk through opaque nodes, and builds JSON trees from a
 * stream of writes. Parsing runs twice over the text: ParseWatch first checks it and records the
 * fault, then the library builds the document. The read methods take nodes handed out by the
 * document and answer a wrong kind with a neutral value such as false, zero or empty. The writer
 * keeps a stack of open containers, and each finished value moves into the one above it or becomes
 * the result.
 */
#include "platform/scene/JsonDocument.h"

#include <cassert>
#include <limits>
#include <set>
#include <utility>

namespace engine {

namespace {
// The cast is unchecked: a node must point to a Json value that is still alive.
const Json& At(FieldSource::Node node) { return *static_cast<const Json*>(node); }

// StringOf returns a reference, so its fallback has to outlive the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

const Json& NullValue() {
    static const Json null;
    return null;
}

// "line L, column C" of a byte offset.
std::string Position(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The library's message without its "[json.exception.kind.id] " prefix.
std::string Plain(const char* what) {
    const std::string s(what);
    const size_t end = s.find("] ");
    return end == std::string::npos ? s : s.substr(end + 2);
}

// A first, reading-only pass over the text: refuses a key written twice in one object and
// nesting past FieldDocument::MAX_DEPTH, each at its JSON path, and keeps the parser's own
// faults, so that the pass that builds the document meets only texts it accepts. (The parser's
// callback interface would do the same in one pass, but it rescans an array's elements at the
// end of each object in it: quadratic in the length of an array of objects.)
class ParseWatch final : public nlohmann::json_sax<Json> {
public:
    explicit ParseWatch(std::string_view text) : text_(text) {}
    const FieldDocument::Fault& Fault() const { return fault_; }

    bool null() override { return Ended(); }
    bool boolean(bool) override { return Ended(); }
    bool number_integer(number_integer_t) override { return Ended(); }
    bool number_unsigned(number_unsigned_t) override { return Ended(); }
    bool number_float(number_float_t, const string_t&) override { return Ended(); }
    bool string(string_t&) override { return Ended(); }
    bool binary(binary_t&) override { return Ended(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& key) override {
        Frame& f = frames_.back();
        // Stored before the duplicate check, so that the path of a refusal ends in the repeated
        // key.
        f.key = key;
        return f.keys.insert(key).second || Refuse("duplicate key \"" + key + "\"");
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) override {
        if (!dynamic_cast<const Json::parse_error*>(&e))  // a number beyond a double's range: the value's fault
            return Refuse(token + " is beyond a double's range");
        fault_.detail = Plain(e.what());
        // The library counts bytes from one, while Position takes an offset from zero. The test
        // keeps a count of zero from wrapping around.
        fault_.reason = "not valid JSON at " + Position(text_, byte > 0 ? byte - 1 : 0);
        return false;
    }

private:
    struct Frame {
        bool object = false;
        size_t index = 0;  // arrays: the element being read
        std::string key;   // objects: the member being read
        std::set<std::string, std::less<>> keys;
    };

    bool Open(bool object) {
        // Checked before the push, so exactly MAX_DEPTH containers may be open at once. On refusal
        // the frames still describe the parents, and their path leads to the container that was
        // refused.
        if (frames_.size() >= FieldDocument::MAX_DEPTH)
            return Refuse("nested deeper than " + std::to_string(FieldDocument::MAX_DEPTH) + " arrays and objects");
        frames_.emplace_back().object = object;
        return true;
    }
    bool Close() {
        // The finished container's frame goes first, so that Ended advances the array around it.
        // In [[1],[2]], closing the first inner array moves the outer index from 0 to 1.
        frames_.pop_back();
        return Ended();
    }
    // A value inside an array is done: the next one has the next index.
    bool Ended() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        return true;
    }
    bool Refuse(std::string reason) {
        fault_.reason = std::move(reason);
        fault_.at = Path();
        return false;
    }
    // Joins the current key or index of every open frame. For {"a/b":[5,{"x":1,"x":2}]} the result
    // is "/a~1b/1/x": the slash in the key is escaped, and the 5 has already moved the index to 1.
    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) {
            out += '/';
            if (!f.object) {
                out += std::to_string(f.index);
                continue;
            }
            for (char ch : f.key) out += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
        }
        return out;
    }

    // A view only: the text must outlive the watch, which reads it again to turn a byte into a
    // line and column.
    std::string_view text_;
    std::vector<Frame> frames_;
    FieldDocument::Fault fault_;
};
}  // namespace

std::unique_ptr<FieldDocument> FieldDocument::Parse(std::string_view text, bool comments, Fault& fault) {
    return JsonDocument::Parse(text, comments, fault);
}

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, bool comments, Fault& fault) {
    ParseWatch watch(text);
    // The first true asks for strict parsing, which also refuses anything left over after the
    // top-level value.
    if (!Json::sax_parse(text, &watch, Json::input_format_t::json, true, comments)) {
        fault = watch.Fault();
        return nullptr;
    }
    // Clears what an earlier call may have left in the caller's fault.
    fault = {};
    try {
        return std::make_unique<JsonDocument>(Json::parse(text, nullptr, true, comments));
    } catch (const Json::exception& e) {  // not expected: the first pass took the text
        fault.reason = "not valid JSON: " + Plain(e.what());
    }
    return nullptr;
}

FieldKind JsonDocument::KindOf(Node node) const {
    switch (At(node).type()) {
        case Json::value_t::boolean: return FieldKind::Boolean;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return FieldKind::Number;
        case Json::value_t::string: return FieldKind::String;
        case Json::value_t::array: return FieldKind::Array;
        case Json::value_t::object: return FieldKind::Object;
        default: return FieldKind::Null;
    }
}

bool JsonDocument::BooleanOf(Node node) const { return At(node).is_boolean() && At(node).get<bool>(); }

// Integers beyond 2^53 may be rounded here; IntegerOf returns them exactly.
double JsonDocument::NumberOf(Node node) const { return At(node).is_number() ? At(node).get<double>() : 0.0; }

std::optional<int64_t> JsonDocument::IntegerOf(Node node) const {
    const Json& j = At(node);
    // Unsigned comes first because is_number_integer() is true for unsigned values too.
    // 9223372036854775808, one past the int64_t maximum, gives nullopt here instead of wrapping to
    // a negative number. A number stored as floating point, even 3.0, also gives nullopt.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    return std::nullopt;
}

const std::string& JsonDocument::StringOf(Node node) const {
    return At(node).is_string() ? At(node).get_ref<const std::string&>() : EmptyString();
}

size_t JsonDocument::SizeOf(Node node) const {
    const Json& j = At(node);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

FieldSource::Node JsonDocument::ElementOf(Node node, size_t index) const {
    const Json& j = At(node);
    assert(j.is_array() && index < j.size() && "element outside the array");
    // Where asserts are compiled out, a bad index yields the shared null value, which stays valid
    // for the whole run.
    return j.is_array() && index < j.size() ? &j[index] : &NullValue();
}

FieldSource::Member JsonDocument::MemberOf(Node node, std::string_view key) const {
    const Json& j = At(node);
    if (!j.is_object()) return {};
    const auto it = j.find(key);
    if (it == j.end()) return {};
    // Both pointers refer into the document, so they last no longer than it does.
    return {&it.value(), &it.key()};
}

bool JsonDocument::ForEachMemberOf(Node node, const MemberVisitor& visitor) const {
    const Json& j = At(node);
    if (!j.is_object()) return true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The visitor stops the walk by returning false, and the caller gets that false back. A
        // node that is not an object counts as a completed walk.
        if (!visitor.Visit({&it.value(), &it.key()})) return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------

OrderedJson JsonFieldWriter::Take() {
    assert(open_.empty() && "an array or object was left open");
    // Leaves an empty value behind, so one result cannot be taken twice.
    return std::exchange(done_, OrderedJson());
}

void JsonFieldWriter::Reference(ObjectId id) {
    // With no naming function, or an empty name for this id, the reference is written as null.
    const std::string text = name_ ? name_(id) : std::string();
    if (text.empty())
        Null();
    else
        String(text);
}

void JsonFieldWriter::Put(OrderedJson value) {
    if (open_.empty()) {
        done_ = std::move(value);
    } else if (open_.back().is_array()) {
        open_.back().push_back(std::move(value));
    } else {
        // A key written twice in one object keeps the later value.
        open_.back()[key_] = std::move(value);
    }
}

void JsonFieldWriter::Open(OrderedJson container) {
    // Members written inside the container overwrite key_, so the key it will be stored under is
    // set aside. For an object under "pos" with a member "x", key_ is "x" at the end and Close
    // brings back "pos".
    openKeys_.push_back(key_);
    open_.push_back(std::move(container));
}

void JsonFieldWriter::Close() {
    assert(!open_.empty() && "closing more than was opened");
    OrderedJson value = std::move(open_.back());
    // The container leaves the stack before Put runs, so Put sees its parent, or an empty stack
    // for the outermost one, which then becomes the result.
    open_.pop_back();
    key_ = std::move(openKeys_.back());
    openKeys_.pop_back();
    Put(std::move(value));
}

}  // namespace engine
