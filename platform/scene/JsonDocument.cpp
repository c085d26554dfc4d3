#include "platform/scene/JsonDocument.h"

#include <cassert>
#include <limits>
#include <set>
#include <utility>

namespace engine {

namespace {
const Json& At(FieldSource::Node node) { return *static_cast<const Json*>(node); }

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

// Thrown by the parser's callback to stop at a value the loader refuses.
struct Refused {
    std::string reason;
    std::string at;
};

// Follows the parse, one frame per open array or object, to refuse a key written twice in
// one object and nesting past FieldDocument::MAX_DEPTH, each at its JSON path.
class ParseWatch {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: Open(true); break;
            case Json::parse_event_t::array_start: Open(false); break;
            case Json::parse_event_t::key: Key(parsed.get_ref<const std::string&>()); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames_.pop_back();
                Ended();
                break;
            case Json::parse_event_t::value: Ended(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool object = false;
        size_t index = 0;  // arrays: the element being read
        std::string key;   // objects: the member being read
        std::set<std::string, std::less<>> keys;
    };

    void Open(bool object) {
        if (frames_.size() >= FieldDocument::MAX_DEPTH)
            throw Refused{"nested deeper than " + std::to_string(FieldDocument::MAX_DEPTH) + " arrays and objects",
                          Path()};
        frames_.emplace_back().object = object;
    }
    void Key(const std::string& key) {
        Frame& f = frames_.back();
        f.key = key;
        if (!f.keys.insert(key).second) throw Refused{"duplicate key \"" + key + "\"", Path()};
    }
    // A value inside an array is done: the next one has the next index.
    void Ended() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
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

    std::vector<Frame> frames_;
};
}  // namespace

std::unique_ptr<FieldDocument> FieldDocument::Parse(std::string_view text, bool comments, Fault& fault) {
    return JsonDocument::Parse(text, comments, fault);
}

std::unique_ptr<JsonDocument> JsonDocument::Parse(std::string_view text, bool comments, Fault& fault) {
    fault = {};
    try {
        ParseWatch watch;
        Json::parser_callback_t callback = [&watch](int depth, Json::parse_event_t event, Json& parsed) {
            return watch(depth, event, parsed);
        };
        return std::make_unique<JsonDocument>(Json::parse(text, callback, true, comments));
    } catch (const Refused& r) {
        fault.reason = r.reason;
        fault.at = r.at;
    } catch (const Json::parse_error& e) {
        fault.reason = "not valid JSON at " + Position(text, e.byte > 0 ? e.byte - 1 : 0);
        fault.detail = Plain(e.what());
    } catch (const Json::exception& e) {
        fault.reason = "not valid JSON: " + Plain(e.what());  // a number beyond a double's range
        fault.detail = Plain(e.what());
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

double JsonDocument::NumberOf(Node node) const { return At(node).is_number() ? At(node).get<double>() : 0.0; }

std::optional<int64_t> JsonDocument::IntegerOf(Node node) const {
    const Json& j = At(node);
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
    return j.is_array() && index < j.size() ? &j[index] : &NullValue();
}

FieldSource::Member JsonDocument::MemberOf(Node node, std::string_view key) const {
    const Json& j = At(node);
    if (!j.is_object()) return {};
    const auto it = j.find(key);
    if (it == j.end()) return {};
    return {&it.value(), &it.key()};
}

bool JsonDocument::ForEachMemberOf(Node node, const MemberVisitor& visitor) const {
    const Json& j = At(node);
    if (!j.is_object()) return true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!visitor.Visit({&it.value(), &it.key()})) return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------

OrderedJson JsonFieldWriter::Take() {
    assert(open_.empty() && "an array or object was left open");
    return std::exchange(done_, OrderedJson());
}

void JsonFieldWriter::Reference(ObjectId id) {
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
        open_.back()[key_] = std::move(value);
    }
}

void JsonFieldWriter::Open(OrderedJson container) {
    openKeys_.push_back(key_);
    open_.push_back(std::move(container));
}

void JsonFieldWriter::Close() {
    assert(!open_.empty() && "closing more than was opened");
    OrderedJson value = std::move(open_.back());
    open_.pop_back();
    key_ = std::move(openKeys_.back());
    openKeys_.pop_back();
    Put(std::move(value));
}

}  // namespace engine
