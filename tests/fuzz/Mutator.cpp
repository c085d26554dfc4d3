#include "Mutator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

namespace fuzz {

namespace {

using Json = nlohmann::ordered_json;

// Raw number texts no JSON value can hold; dumped as strings, then put back in as text.
const char* const RAW_MARK = "__raw__";
const char* const RAW_TEXTS[] = {"1e400", "-1e400", "1e39", "-1e39", "123456789012345678901234567890", "-0", "1E+2"};
// Nesting too deep to build as a value: dumped as this prefix, "c" (children) or "a" (arrays) and the depth.
const char* const DEEP_MARK = "__deep__";
const char* const DEEP_TEXTS[] = {"5000", "60000", "300000"};
// The most one repetition adds to a file, and the most a mutated file holds: enough to pass the
// loader's limits, not the disk's.
constexpr size_t MAX_GROWTH = 2 << 20;
constexpr size_t MAX_TEXT = 12 << 20;
// A key written twice: dumped as this prefix plus the key, then renamed in the text.
const char* const DUPLICATE_MARK = "__dup__";

// A node of the document and where it sits.
struct Node {
    Json* value;
    Json* parent;     // nullptr at the top
    std::string key;  // its member name, when the parent is an object
    size_t index;     // its position, when the parent is an array
};

void Collect(Json& value, Json* parent, const std::string& key, size_t index, std::vector<Node>& out) {
    out.push_back({&value, parent, key, index});
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) Collect(it.value(), &value, it.key(), 0, out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) Collect(value[i], &value, "", i, out);
    }
}

std::vector<Node> Nodes(Json& root) {
    std::vector<Node> out;
    Collect(root, nullptr, "", 0, out);
    return out;
}

// Every string of the document (names, references, types), to reuse elsewhere.
std::vector<std::string> Strings(Json& root) {
    std::vector<std::string> out;
    for (const Node& n : Nodes(root)) {
        if (n.value->is_string()) out.push_back(n.value->get<std::string>());
        if (!n.key.empty()) out.push_back(n.key);
    }
    return out;
}

Json InterestingNumber(Rng& rng) {
    switch (Pick(rng, 16)) {
        case 0: return 0;
        case 1: return -1;
        case 2: return 1;
        case 3: return std::numeric_limits<uint64_t>::max();
        case 4: return std::numeric_limits<int64_t>::min();
        case 5: return 2147483648LL;
        case 6: return -2147483649LL;
        case 7: return 4294967296LL;
        case 8: return 1e300;
        case 9: return -1e-300;
        case 10: return 0.5;
        case 11: return -0.0;
        case 12: return 1e-45;
        case 13: return 100000000;
        case 14: return 31;
        default: return std::string(RAW_MARK) + RAW_TEXTS[Pick(rng, std::size(RAW_TEXTS))];
    }
}

Json InterestingString(Json& root, Rng& rng) {
    static const char* const FIXED[] = {"",
                                        "#",
                                        "@",
                                        "#Level",
                                        "#Level/Hero",
                                        "#Level/Nobody",
                                        "#Canvas",
                                        "@prefabs/hero.json",
                                        "@prefabs/enemy.json",
                                        "@prefabs/princess.json",
                                        "@levels/01.json",
                                        "@levels/10.json",
                                        "@scenes/main.json",
                                        "@levels/../scenes/main.json",
                                        "@/etc/passwd.json",
                                        "@sprites/hand.png",
                                        "@missing.json",
                                        "/dev/zero",
                                        "sprites/../../../../dev/zero",
                                        "#rrggbb",
                                        "#12345678",
                                        "hero",
                                        "none",
                                        "stone",
                                        "Level",
                                        "Character",
                                        "Rigidbody",
                                        "Trigger",
                                        "MeshCollider",
                                        "Transform"};
    const size_t choice = Pick(rng, 4);
    if (choice == 0) {
        const std::vector<std::string> strings = Strings(root);
        if (!strings.empty()) return strings[Pick(rng, strings.size())];
    }
    if (choice == 1) return std::string(1 + Pick(rng, 3000), static_cast<char>('a' + Pick(rng, 26)));
    return FIXED[Pick(rng, std::size(FIXED))];
}

Json OtherKind(Json& root, Rng& rng) {
    switch (Pick(rng, 9)) {
        case 0: return Json::array();
        case 1: return Json::object();
        case 2: return true;
        case 3: return nullptr;
        case 4: return Json::array({1, 2, 3});
        case 5: return Json::array({0, 0});
        case 6: return Json::object({{"box", Json::array({1, 1, 1})}});
        case 7: return InterestingNumber(rng);
        default: return InterestingString(root, rng);
    }
}

// A subtree `depth` levels deep around `inner`, as objects' children or as plain arrays.
Json Nest(Json inner, size_t depth, bool asChildren) {
    for (size_t i = 0; i < depth; ++i) {
        if (asChildren)
            inner = Json::object({{"name", "N"}, {"children", Json::array({std::move(inner)})}});
        else
            inner = Json::array({std::move(inner)});
    }
    return inner;
}

size_t InterestingCount(Rng& rng) {
    static const size_t COUNTS[] = {2, 3, 10, 100, 1000, 5000, 20000};
    return COUNTS[Pick(rng, std::size(COUNTS))];
}

// An object of the file's tree with its "#" path.
struct Placed {
    Json* object;
    std::string path;  // "#Level/Plank"
};

void CollectObjects(Json& list, const std::string& prefix, std::vector<Placed>& out) {
    if (!list.is_array()) return;
    for (Json& o : list) {
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
        const std::string path = prefix + o["name"].get<std::string>();
        out.push_back({&o, path});
        if (o.contains("children")) CollectObjects(o["children"], path + "/", out);
    }
}

// The components of an object of type `type`, or none.
std::vector<Json*> ComponentsOf(Json& object, const char* type) {
    std::vector<Json*> out;
    if (!object.contains("components") || !object["components"].is_array()) return out;
    for (Json& c : object["components"]) {
        if (c.is_object() && c.contains("type") && c["type"] == type) out.push_back(&c);
    }
    return out;
}

// The fields object of a component, made where it is missing.
Json& FieldsOf(Json& component) {
    if (!component.contains("fields") || !component["fields"].is_object()) component["fields"] = Json::object();
    return component["fields"];
}

// A change aimed at what a cut or a projection may break: a reference (a door's above all) named into a
// cuttable block or below it, a block's body or splitter named on another object (the hero's), a
// camera's projection or a particle cycle at or past its range. False when the file has no such place.
bool MutateAimed(Json& root, Rng& rng) {
    std::vector<Placed> objects;
    if (root.is_object() && root.contains("objects")) CollectObjects(root["objects"], "#", objects);
    std::vector<std::string> blocks, bodies;
    for (const Placed& p : objects) {
        if (!ComponentsOf(*p.object, "SlicedObject").empty()) blocks.push_back(p.path);
        if (!ComponentsOf(*p.object, "Rigidbody").empty() || p.object->contains("include")) bodies.push_back(p.path);
    }
    switch (Pick(rng, 4)) {
        case 0: {  // a reference into a cuttable block (a door's, where there is a door)
            if (blocks.empty()) return false;
            std::vector<Json*> refs;
            for (const Placed& p : objects) {
                for (const char* type : {"Door", "Level", "Trap", "HoldingObject", "Character"}) {
                    for (Json* c : ComponentsOf(*p.object, type)) {
                        for (auto& [key, value] : FieldsOf(*c).items()) {
                            if (value.is_string() && value.get<std::string>().rfind("#", 0) == 0) refs.push_back(&value);
                        }
                    }
                }
            }
            if (refs.empty()) return false;
            std::string target = blocks[Pick(rng, blocks.size())];
            if (Pick(rng, 3) == 0) target += "/Nothing";  // below it: a fault of its own when it is not there
            *refs[Pick(rng, refs.size())] = target;
            return true;
        }
        case 1: {  // a sliced object's body or splitter on another object
            std::vector<Json*> sliced;
            for (const Placed& p : objects) {
                for (Json* c : ComponentsOf(*p.object, "SlicedObject")) sliced.push_back(c);
            }
            if (sliced.empty() || bodies.empty()) return false;
            Json& fields = FieldsOf(*sliced[Pick(rng, sliced.size())]);
            fields[Pick(rng, 2) ? "rigidbody" : "meshSplitter"] = bodies[Pick(rng, bodies.size())];
            return true;
        }
        case 2: {  // a camera's projection at or past its range
            for (const Placed& p : objects) {
                for (Json* c : ComponentsOf(*p.object, "Camera")) {
                    static const char* const KEYS[] = {"fieldOfView", "nearClipPlane", "farClipPlane"};
                    static const double VALUES[] = {0, -1, 180, 179.999, 1e-30, 1e30, 0.3, 200, 1e-45};
                    FieldsOf(*c)[KEYS[Pick(rng, std::size(KEYS))]] = VALUES[Pick(rng, std::size(VALUES))];
                    return true;
                }
            }
            return false;
        }
        default: {  // a particle cycle too short to count off, looping
            std::vector<Json*> effects;
            for (const Placed& p : objects) {
                for (Json* c : ComponentsOf(*p.object, "ParticleSystem")) effects.push_back(c);
            }
            if (effects.empty()) return false;
            Json& fields = FieldsOf(*effects[Pick(rng, effects.size())]);
            static const double DURATIONS[] = {1e-10, 1e-30, 1e-45, 0.0099, 0.01, 0};
            fields["duration"] = DURATIONS[Pick(rng, std::size(DURATIONS))];
            fields["looping"] = true;
            if (Pick(rng, 2)) fields["burstCount"] = static_cast<int>(Pick(rng, 3));
            return true;
        }
    }
}

// One structural change somewhere in the document.
void MutateOnce(Json& root, Rng& rng) {
    if (Pick(rng, 8) == 0 && MutateAimed(root, rng)) return;
    std::vector<Node> nodes = Nodes(root);
    const Node n = nodes[Pick(rng, nodes.size())];
    switch (Pick(rng, 15)) {
        case 0:  // leave it out
        case 1:
            if (n.parent && n.parent->is_object())
                n.parent->erase(n.key);
            else if (n.parent)
                n.parent->erase(n.index);
            return;
        case 2: *n.value = nullptr; return;
        case 3:
            if (n.value->is_number()) {
                *n.value = InterestingNumber(rng);
            } else {
                *n.value = OtherKind(root, rng);
            }
            return;
        case 4:
            if (n.value->is_string())
                *n.value = InterestingString(root, rng);
            else
                *n.value = OtherKind(root, rng);
            return;
        case 5: *n.value = OtherKind(root, rng); return;
        case 6: {  // a copy of another part of the document, here (unless that makes it too big)
            const Node& other = nodes[Pick(rng, nodes.size())];
            Json copy = *other.value;
            if (copy.dump().size() > MAX_GROWTH) return;
            *n.value = std::move(copy);
            return;
        }
        case 7:  // repeated elements, up to about MAX_GROWTH bytes of them
            if (n.value->is_array() && !n.value->empty()) {
                const Json element = (*n.value)[Pick(rng, n.value->size())];
                const size_t count = std::min(InterestingCount(rng), MAX_GROWTH / (element.dump().size() + 1));
                for (size_t i = 0; i < count; ++i) n.value->push_back(element);
            }
            return;
        case 8:  // a key written twice
            if (n.parent && n.parent->is_object() && !n.key.empty()) {
                (*n.parent)[DUPLICATE_MARK + n.key] = OtherKind(root, rng);
            }
            return;
        case 9: {  // deep nesting: built here up to a depth the mutator's own recursion takes, else as text
            static const size_t DEPTHS[] = {10, 70, 200, 1000};
            if (Pick(rng, 3) == 0) {
                *n.value =
                    std::string(DEEP_MARK) + (Pick(rng, 2) ? "c" : "a") + DEEP_TEXTS[Pick(rng, std::size(DEEP_TEXTS))];
                return;
            }
            Json copy = *n.value;
            *n.value = Nest(std::move(copy), DEPTHS[Pick(rng, std::size(DEPTHS))], Pick(rng, 2) == 0);
            return;
        }
        case 10:  // an include of some file
            if (n.value->is_object()) {
                static const char* const FILES[] = {"@prefabs/hero.json", "@prefabs/enemy.json", "@levels/02.json",
                                                    "@scenes/main.json", "@levels/07.json"};
                (*n.value)["include"] = FILES[Pick(rng, std::size(FILES))];
            }
            return;
        case 11:  // an unknown key
            if (n.value->is_object()) (*n.value)["unknownKey"] = 1;
            return;
        case 12:  // numbers nudged
            if (n.value->is_number()) {
                const double v = n.value->get<double>();
                static const double FACTORS[] = {-1.0, 0.0, 1e6, 1e-6, 1e38, 3.0};
                *n.value = v * FACTORS[Pick(rng, std::size(FACTORS))];
            }
            return;
        case 13:  // an object's pose or header: scaled to nothing or turned inside out, far away, inactive
            if (n.value->is_object() && (n.value->contains("name") || n.value->contains("components"))) {
                static const char* const KEYS[] = {"scale", "position", "rotation", "layer", "active"};
                static const Json VALUES[] = {Json::array({0, 0, 0}),
                                              Json::array({-1, 1, -1}),
                                              Json::array({1e30, 0, 0}),
                                              Json::array({0, 1e20, 1e-30}),
                                              Json::array({720, -3600, 1e9}),
                                              31,
                                              0,
                                              false};
                (*n.value)[KEYS[Pick(rng, std::size(KEYS))]] = VALUES[Pick(rng, std::size(VALUES))];
            }
            return;
        default:  // an array emptied, or an object's members shuffled away
            if (n.value->is_array() || n.value->is_object()) n.value->clear();
            return;
    }
}

// Puts the raw numbers and duplicate keys back into the dumped text.
std::string Restore(std::string text) {
    for (const char* raw : RAW_TEXTS) {
        const std::string quoted = "\"" + std::string(RAW_MARK) + raw + "\"";
        for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at))
            text.replace(at, quoted.size(), raw);
    }
    for (const char* kind : {"c", "a"}) {
        for (const char* depth : DEEP_TEXTS) {
            const std::string quoted = "\"" + std::string(DEEP_MARK) + kind + depth + "\"";
            const size_t at = text.find(quoted);
            if (at == std::string::npos) continue;
            const size_t d = std::stoul(depth);
            const bool children = kind[0] == 'c';
            std::string deep;
            deep.reserve(d * 30);
            for (size_t i = 0; i < d; ++i) deep += children ? "{\"name\":\"N\",\"children\":[" : "[";
            deep += children ? "{}" : "0";
            for (size_t i = 0; i < d; ++i) deep += children ? "]}" : "]";
            text.replace(at, quoted.size(), deep);
        }
    }
    const std::string dup = "\"" + std::string(DUPLICATE_MARK);
    for (size_t at = text.find(dup); at != std::string::npos; at = text.find(dup, at))
        text.erase(at + 1, dup.size() - 1);
    return text;
}

// How many arrays and objects deep `value` goes.
size_t Depth(const Json& value) {
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> stack{{&value, 0}};
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const Json& child : *v) stack.push_back({&child, depth + 1});
    }
    return deepest;
}

// The text of `root`, indented or not; at most MAX_TEXT bytes (deep nesting indents each line by
// its depth, so an indented text can grow far beyond its content: such a text is written unindented,
// and cut short if even that is too long).
std::string Dump(const Json& root, Rng& rng) {
    auto dump = [&root](int indent) {
        try {
            return root.dump(indent);
        } catch (const Json::exception&) {
            return root.dump(indent, ' ', false, Json::error_handler_t::replace);  // invalid UTF-8 from a cut string
        }
    };
    std::string text = dump(-1);
    if (Pick(rng, 3) != 0 && text.size() < (1 << 20) && Depth(root) < 64) text = dump(2);
    text = Restore(std::move(text));
    if (text.size() > MAX_TEXT) text.resize(MAX_TEXT);
    return text;
}

// A parsed JSON value, or false when the text is no longer JSON.
bool TryParse(const std::string& text, Json& out) {
    try {
        out = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string RandomScriptLine(Rng& rng) {
    static const char* const TYPES[] = {"down", "move", "up", "tap", "swipe", "hold", ""};
    Json line = Json::object();
    if (Pick(rng, 2))
        line["t"] = static_cast<double>(Pick(rng, 2000)) / 100.0;
    else
        line["frame"] = Pick(rng, 1000);
    line["type"] = TYPES[Pick(rng, std::size(TYPES))];
    line["x"] = static_cast<double>(Pick(rng, 1200));
    line["y"] = static_cast<double>(Pick(rng, 2000));
    if (Pick(rng, 2)) {
        line["from"] = Json::array({Pick(rng, 1080), Pick(rng, 1920)});
        line["to"] = Json::array({Pick(rng, 1080), Pick(rng, 1920)});
        line["duration"] = static_cast<double>(Pick(rng, 100)) / 10.0;
    }
    return line.dump();
}

}  // namespace

size_t Pick(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

std::string DamageText(const std::string& text, Rng& rng) {
    std::string out = text;
    const size_t edits = 1 + Pick(rng, 4);
    for (size_t e = 0; e < edits; ++e) {
        const size_t at = out.empty() ? 0 : Pick(rng, out.size());
        switch (Pick(rng, 6)) {
            case 0:
                if (!out.empty()) out[at] = static_cast<char>(Pick(rng, 256));
                break;
            case 1: out.insert(at, 1, "{}[],:\"\\/0-e.\n\t\x01\xff"[Pick(rng, 17)]); break;
            case 2:
                if (!out.empty()) out.erase(at, 1 + Pick(rng, 16));
                break;
            case 3: out.resize(at); break;
            case 4: {
                const size_t len = std::min<size_t>(out.size() - std::min(at, out.size()), 1 + Pick(rng, 64));
                out.insert(at, out.substr(at, len));
                break;
            }
            default: out.insert(at, "/*"); break;
        }
    }
    return out;
}

std::string MutateSceneFile(const std::string& text, Rng& rng) {
    Json root;
    if (!TryParse(text, root) || Pick(rng, 12) == 0) return DamageText(text, rng);
    const size_t count = 1 + Pick(rng, 3);
    for (size_t i = 0; i < count; ++i) MutateOnce(root, rng);
    std::string out = Dump(root, rng);
    if (Pick(rng, 10) == 0) out = DamageText(out, rng);
    return out;
}

std::string MutateInputScript(const std::string& text, Rng& rng) {
    std::vector<std::string> lines = Lines(text);
    if (lines.empty() || Pick(rng, 10) == 0) return DamageText(text, rng);
    const size_t at = Pick(rng, lines.size());
    switch (Pick(rng, 6)) {
        case 0: lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 1: {
            const size_t count = InterestingCount(rng);
            const std::string line = lines[at];
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), count, line);
            break;
        }
        case 2: std::swap(lines[at], lines[Pick(rng, lines.size())]); break;
        case 3: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), RandomScriptLine(rng)); break;
        default: {
            Json line;
            if (!TryParse(lines[at], line)) return DamageText(text, rng);
            MutateOnce(line, rng);
            lines[at] = Restore(line.dump());
            break;
        }
    }
    return JoinLines(lines);
}

}  // namespace fuzz
