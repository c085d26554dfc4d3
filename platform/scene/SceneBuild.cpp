/*
 * Stages the objects of one load, keeping limits and fault messages common to every document in
 * it. Build parses a document, has its objects read and then binds their references; an include or
 * template goes through BuildReferenced, which calls Build again, so documents nest. The object
 * lists, component count and first error are shared across that nesting. CheckLoad runs last,
 * using the places noted while fields were read to point a broken rule at the text that caused it.
 */
#include "platform/scene/SceneBuild.h"

#include <algorithm>

#include "platform/core/OneLine.h"
#include "platform/core/WholeFile.h"
#include "platform/scene/DocumentReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {
// Objects above `parent` and `parent` itself: the depth of a child of it.
size_t DepthBelow(const Transform* parent) {
    // A root counts as depth 1, so with a null parent the loop is skipped; a child of an object
    // that has one ancestor gets 3.
    size_t depth = 1;
    for (const Transform* t = parent; t; t = t->Parent()) ++depth;
    return depth;
}

// Checks the rules of each listed field of one component, keeping the first broken.
struct RuleCheck final : FieldVisitor {
    const char* typeName;
    const GameObject* owner;
    std::string reason;
    std::string field;
    // Filled in by BrokenFieldRule when the fault lies in one element of a list field; NO_ELEMENT
    // means the field as a whole.
    size_t element = FieldOps::NO_ELEMENT;
    RuleCheck(const char* type, const GameObject* go) : typeName(type), owner(go) {}
    void Visit(const FieldInfo& info) override {
        // The visitor cannot stop the walk over the fields, so later ones are skipped here to keep
        // the first fault.
        if (!reason.empty()) return;
        reason = BrokenFieldRule(typeName, info, owner, element);
        if (!reason.empty()) field = info.name;
    }
};
}  // namespace

SceneBuild::SceneBuild(const SceneLoader& loader) : loader_(loader) {}

// Defined here, where GameObject and JsonDocument are complete types, because the header only
// forward-declares what its unique_ptr members delete.
SceneBuild::~SceneBuild() = default;

bool SceneBuild::Fail(const FaultPlace& place, const std::string& reason) {
    // One line even where the place or the reason holds a key the file wrote with a line break in it.
    if (error_.empty()) error_ = OneLine(place.file + ": " + (place.path.empty() ? "/" : place.path) + ": " + reason);
    return false;
}

GameObject* SceneBuild::NewObject(const std::string& name, Transform* parent, bool asAsset, const FaultPlace& place) {
    // Tested before the object is made: with 9999 staged the 10000th is still accepted, and the
    // next one is refused. Live objects and template assets share the one limit.
    if (live_.size() + assets_.size() >= SceneLoader::MAX_OBJECTS) {
        Fail(place,
             "more than " + std::to_string(SceneLoader::MAX_OBJECTS) + " objects in one load (includes counted)");
        return nullptr;
    }
    if (DepthBelow(parent) > SceneLoader::MAX_DEPTH) {
        Fail(place, "objects nested more than " + std::to_string(SceneLoader::MAX_DEPTH) + " deep (includes counted)");
        return nullptr;
    }
    auto go = std::make_unique<GameObject>(name);
    // The raw pointer stays valid as the lists grow, since only the owning unique_ptr moves.
    GameObject* raw = go.get();
    (asAsset ? assets_ : live_).push_back(std::move(go));
    if (parent) raw->GetTransform()->SetParent(parent, false);
    return raw;
}

bool SceneBuild::CountComponent(const FaultPlace& place) {
    if (++components_ <= SceneLoader::MAX_COMPONENTS) return true;
    return Fail(place, "more than " + std::to_string(SceneLoader::MAX_COMPONENTS) +
                           " components in one load (includes counted)");
}

void SceneBuild::NoteFields(const Component* c, const FaultPlace& fields) { origins_[c].fields = fields; }

void SceneBuild::NoteFieldWritten(const Component* c, const std::string& name, const FaultPlace& value) {
    origins_[c].written.emplace_back(name, value);
}

void SceneBuild::DeferCheck(const FaultPlace& place, std::function<std::string()> check) {
    checks_.emplace_back(place, std::move(check));
}

bool SceneBuild::CheckRules(const Component& c) {
    RuleCheck check(c.TypeName(), c.GetGameObject());
    const_cast<Component&>(c).Fields(check);
    if (check.reason.empty()) return true;
    FaultPlace place;
    if (const auto it = origins_.find(&c); it != origins_.end()) {
        // Starting point for a field no file wrote, such as a required reference left out: the
        // "fields" path plus the field's name.
        place = {it->second.fields.file, it->second.fields.path + "/" + check.field};
        for (const auto& [name, at] : it->second.written) {
            // No break here: when an include's value was overridden by "set", the later write
            // replaces the earlier place.
            if (name == check.field) place = at;
        }
    }
    if (check.element != FieldOps::NO_ELEMENT) place.path += "/" + std::to_string(check.element);
    return Fail(place, check.reason);
}

bool SceneBuild::CheckLoad() {
    for (const auto* list : {&live_, &assets_}) {
        for (const auto& go : *list) {
            for (const auto& c : go->AddedComponents()) {
                if (!CheckRules(*c)) return false;
            }
        }
    }
    // Deferred checks run only after every component, templates included, has kept its field
    // rules.
    for (const auto& [place, check] : checks_) {
        const std::string reason = check();
        if (!reason.empty()) return Fail(place, reason);
    }
    return true;
}

bool SceneBuild::Build(const DocumentSpec& document, BuiltDocument& out, const FaultPlace* referredAt) {
    const JsonDocument* parsed =
        document.text ? Parsed(*document.text, document.display) : ParsedFile(document, referredAt);
    if (!parsed) return false;
    // Nested builds may add to parsed_ while this document is being read; the reference holds
    // because each parse is a separate heap object.
    const JsonDocument& doc = *parsed;
    DocumentReader reader(*this, document);
    if (!reader.Read(doc.Reader(reader))) return false;
    if (!ResolveReferences(*this, document.display, reader.Roots(), reader.Deferred())) return false;
    // The output is filled only on success, so a failed build leaves it as the caller passed it.
    out.roots = reader.Roots();
    out.json = &doc;
    return true;
}

const JsonDocument* SceneBuild::Parsed(std::string_view text, const std::string& display) {
    FieldDocument::Fault fault;
    std::unique_ptr<JsonDocument> json = JsonDocument::Parse(text, true, fault);
    if (!json) {
        Fail({display, fault.at}, fault.reason);
        return nullptr;
    }
    parsed_.push_back(std::move(json));
    return parsed_.back().get();
}

const JsonDocument* SceneBuild::ParsedFile(const DocumentSpec& document, const FaultPlace* referredAt) {
    const std::string key = document.file.string();
    if (const auto it = files_.find(key); it != files_.end()) return it->second;
    std::string content, reason;
    if (!ReadRegularFile(document.file, SceneLoader::MAX_FILE_BYTES, content, reason)) {
        if (referredAt)
            Fail(*referredAt, "cannot read " + document.display + ": " + reason);
        else
            Fail({document.display, ""}, "cannot read the file: " + reason);
        return nullptr;
    }
    const JsonDocument* parsed = Parsed(content, document.display);
    // Only a successful parse is remembered. A syntax fault is reported inside the file itself,
    // whereas a read failure goes to the place that named it.
    if (parsed) files_[key] = parsed;
    return parsed;
}

bool SceneBuild::BuildReferenced(const std::string& key, const FaultPlace& place, DocumentSpec document,
                                 BuiltDocument& out) {
    std::string reason;
    if (!loader_.ResolveAssetPath(key, document.file, reason)) return Fail(place, reason);
    // Holds only the chain now being built, so including one file twice side by side is fine,
    // while A including B including A is refused.
    if (std::find(building_.begin(), building_.end(), key) != building_.end())
        return Fail(place, "\"" + key + "\" refers back to itself (a cycle of files)");
    // Drops the leading "@": "@prefabs/door.json" is shown as "prefabs/door.json".
    document.display = key.substr(1);
    document.text = nullptr;
    document.singleRoot = true;
    document.sections = false;
    building_.push_back(key);
    const bool ok = Build(document, out, &place);
    // Popped on failure too, so the stack matches the nesting again.
    building_.pop_back();
    return ok;
}

bool SceneBuild::Template(const std::string& key, const FaultPlace& place, GameObject*& out) {
    if (const auto it = loader_.Templates().find(key); it != loader_.Templates().end()) {
        out = it->second;
        return true;
    }
    if (const auto it = newTemplates_.find(key); it != newTemplates_.end()) {
        out = it->second;
        return true;
    }
    DocumentSpec document;
    document.asAsset = true;
    BuiltDocument built;
    if (!BuildReferenced(key, place, document, built)) return false;
    // Recorded only once built, so a template that refers to itself misses both caches and reaches
    // the cycle check. front() relies on singleRoot, set by BuildReferenced.
    out = newTemplates_[key] = built.roots.front();
    return true;
}

}  // namespace engine
