/*
 * Builds game objects from a parsed scene, template or included file by walking its JSON depth
 * first. Read checks the top level, then ReadObject makes each object, fills in its header,
 * components and overrides, and calls itself for the children. Creation, limits, included files
 * and the record of which field came from where go through the shared build_. Each step returns
 * false after reporting a failure, and callers stop at once, so objects made before the failure
 * are left for the build to deal with. References are only queued during the walk.
 */
#include "platform/scene/DocumentReader.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {
// The message in ReadObject spells out these names again, so a new key has to be added in both
// places.
const std::set<std::string, std::less<>> OBJECT_KEYS = {"name",  "layer",      "active",   "position", "rotation",
                                                        "scale", "components", "children", "include",  "set"};
const std::set<std::string, std::less<>> COMPONENT_KEYS = {"type", "enabled", "fields"};

// Fails at the first member of `node` whose name `keys` lacks, with `known` naming the keys allowed.
bool CheckKeys(const FieldReader& node, const std::set<std::string, std::less<>>& keys, const char* known) {
    // The walk ends at the first callback that returns false, so only the first unknown key is
    // reported.
    return node.ForEachMember([&](const FieldReader& m) {
        return keys.count(*m.Key()) || m.Fail("unknown key \"" + *m.Key() + "\" (" + known + ")");
    });
}

// Reads a value of a field type into `out` and applies it; false after a failure.
template <class T, class Apply>
bool ReadInto(const std::optional<FieldReader>& value, Apply apply) {
    // An absent key counts as success and leaves the current value alone, which on an included
    // object is the pose from its own file.
    if (!value) return true;
    // Read into a local first, so a malformed value never reaches the object.
    T v{};
    if (!FieldTraits<T>::Read(v, *value)) return false;
    apply(v);
    return true;
}
}  // namespace

void DocumentReader::Fail(const FieldReader& at, const std::string& reason) { build_.Fail(PlaceOf(at), reason); }

void DocumentReader::DeferReference(const FieldReader& at, const std::string& text, ReferenceBinder bind) {
    // Nothing is looked up here, so the text may name an object that is read later. The JSON path
    // is stored because the reader node is not kept.
    deferred_.push_back({text, std::move(bind), at.Path()});
}

void DocumentReader::DeferCheck(const FieldReader& at, std::function<std::string()> check) {
    build_.DeferCheck(PlaceOf(at), std::move(check));
}

bool DocumentReader::Read(const FieldReader& top) {
    if (!top.IsObject()) return top.Fail("a scene file holds a JSON object with an \"objects\" array");
    // Section names are checked before any object is made, so a misspelt one fails early. Their
    // contents are not read here.
    if (!CheckSections(top)) return false;
    const std::optional<FieldReader> objects = top.Member("objects");
    if (!objects || !objects->IsArray()) return top.Fail("missing the \"objects\" array");
    if (spec_.singleRoot && objects->Size() != 1)
        return objects->Fail("a template or included file holds exactly one root object");
    for (size_t i = 0; i < objects->Size(); ++i) {
        GameObject* go = nullptr;
        // Roots are created in file order under spec_.parent, and roots_ gets only those that were
        // read completely.
        if (!ReadObject(objects->Element(i), spec_.parent, go)) return false;
        roots_.push_back(go);
    }
    return true;
}

// Top-level keys beside "objects" name sections: only in the main file, only registered ones.
bool DocumentReader::CheckSections(const FieldReader& top) {
    return top.ForEachMember([&](const FieldReader& m) {
        if (*m.Key() == "objects") return true;
        if (!spec_.sections) return m.Fail("sections are only read in the main scene file");
        if (!SceneLoader::HasSection(*m.Key())) return m.Fail("unknown section \"" + *m.Key() + "\"");
        return true;
    });
}

// The order matters: the object or included copy comes first, then header, components, overrides
// and children, each working on what the earlier steps made. `out` is set only on success.
bool DocumentReader::ReadObject(const FieldReader& node, Transform* parent, GameObject*& out) {
    if (!node.IsObject()) return node.Fail("expected an object");
    if (!CheckKeys(node, OBJECT_KEYS,
                   "an object has name, layer, active, position, rotation, scale, components, children, include, set"))
        return false;
    GameObject* go = nullptr;
    if (const std::optional<FieldReader> include = node.Member("include")) {
        if (!ReadInclude(*include, parent, go)) return false;
    } else if (const std::optional<FieldReader> set = node.Member("set")) {
        return set->Fail("\"set\" goes with \"include\"");
    } else if (!(go = build_.NewObject("GameObject", parent, spec_.asAsset, PlaceOf(node)))) {
        return false;
    }
    // Runs after the include, so a name or position given beside "include" replaces the one from
    // the included file.
    if (!ReadHeader(node, go)) return false;
    if (const std::optional<FieldReader> components = node.Member("components")) {
        if (!components->IsArray()) return components->Fail("expected an array of components");
        for (size_t i = 0; i < components->Size(); ++i) {
            if (!ReadComponent(components->Element(i), go)) return false;
        }
    }
    // Comes after "components", so an override can also reach a component listed on this same
    // node, but before "children", so its paths cannot reach objects that this node adds below the
    // copy.
    if (const std::optional<FieldReader> set = node.Member("set"); set && !ApplyOverrides(*set, go)) return false;
    if (const std::optional<FieldReader> children = node.Member("children")) {
        if (!children->IsArray()) return children->Fail("expected an array of objects");
        for (size_t i = 0; i < children->Size(); ++i) {
            GameObject* child = nullptr;
            if (!ReadObject(children->Element(i), go->GetTransform(), child)) return false;
        }
    }
    out = go;
    return true;
}

// A fresh copy of another file's root, built here.
bool DocumentReader::ReadInclude(const FieldReader& include, Transform* parent, GameObject*& out) {
    if (!include.IsString()) return include.Fail("expected \"@dir/file.json\"");
    DocumentSpec document;
    // The copy has to be of the same kind, asset or live, as the document that includes it.
    document.asAsset = spec_.asAsset;
    document.parent = parent;
    BuiltDocument built;
    if (!build_.BuildReferenced(include.String(), PlaceOf(include), document, built)) return false;
    // The caller's header, components and overrides then apply to this root.
    out = built.roots.front();
    return true;
}

// Name, layer, activity and local pose.
bool DocumentReader::ReadHeader(const FieldReader& node, GameObject* go) {
    if (const std::optional<FieldReader> name = node.Member("name")) {
        // A slash separates the names in a child path such as those in "set" keys, so an object
        // with one in its name could not be found by path.
        if (!name->IsString() || name->String().empty() || name->String().find('/') != std::string::npos)
            return name->Fail("expected a non-empty name without '/'");
        go->SetName(name->String());
    }
    if (const std::optional<FieldReader> layer = node.Member("layer")) {
        const std::optional<int64_t> v = layer->Integer();
        // The range is checked on the 64-bit value before narrowing; otherwise 4294967296 would
        // become layer 0.
        if (!v || *v < 0 || *v > 31) return layer->Fail("expected a layer number 0..31");
        go->SetLayer(static_cast<int>(*v));
    }
    if (const std::optional<FieldReader> active = node.Member("active")) {
        if (!active->IsBoolean()) return active->Fail("expected a boolean");
        go->SetActive(active->Boolean());
    }
    Transform* t = go->GetTransform();
    // The chain stops at the first bad value, so a faulty position leaves rotation and scale
    // unread.
    return ReadInto<Vector3>(node.Member("position"), [t](const Vector3& v) { t->SetLocalPosition(v); }) &&
           ReadInto<Quaternion>(node.Member("rotation"), [t](const Quaternion& q) { t->SetLocalRotation(q); }) &&
           ReadInto<Vector3>(node.Member("scale"), [t](const Vector3& v) { t->SetLocalScale(v); });
}

bool DocumentReader::ReadComponent(const FieldReader& node, GameObject* go) {
    if (!node.IsObject()) return node.Fail("expected a component object with \"type\"");
    if (!CheckKeys(node, COMPONENT_KEYS, "a component has type, enabled, fields")) return false;
    const std::optional<FieldReader> type = node.Member("type");
    if (!type || !type->IsString()) return node.Fail("missing the component's \"type\"");
    const std::string& typeName = type->String();
    // Reported separately because the object already has its Transform, and the registry's
    // "unknown type" message would mislead.
    if (typeName == Transform::TYPE_NAME)
        return type->Fail("Transform is built in: use position, rotation and scale on the object");
    std::unique_ptr<Component> made = ComponentRegistry::Create(typeName);
    if (!made) return type->Fail("unknown component type \"" + typeName + "\"");
    // Checked before adding, so an object may hold exactly the maximum. On this or the next
    // failure the unique_ptr frees the unattached component.
    if (go->AddedComponents().size() >= SceneLoader::MAX_COMPONENTS_ON_OBJECT)
        return node.Fail("more than " + std::to_string(SceneLoader::MAX_COMPONENTS_ON_OBJECT) +
                         " components on one object");
    if (!build_.CountComponent(PlaceOf(node))) return false;
    // The object owns the component from here on; `c` only borrows it for the remaining steps.
    Component* c = go->AddComponent(std::move(made));
    // Noted even when the node has no "fields" member, so the component has a place in the file
    // either way.
    build_.NoteFields(c, {spec_.display, node.Path() + "/fields"});
    if (const std::optional<FieldReader> enabled = node.Member("enabled")) {
        if (!enabled->IsBoolean()) return enabled->Fail("expected a boolean");
        c->SetEnabled(enabled->Boolean());
    }
    const std::optional<FieldReader> fields = node.Member("fields");
    return !fields || ReadFields(*fields, c);
}

// Reads every member of `fields` into the listed field of that name; unknown names fail.
bool DocumentReader::ReadFields(const FieldReader& fields, Component* c) {
    if (!fields.IsObject()) return fields.Fail("expected an object of field values");
    // The component drives the reading: it lists its fields, and for each one this visitor looks
    // up the JSON member of that name. Fields without a member keep their present value, which is
    // what lets "set" change only some of them.
    struct Reader final : FieldVisitor {
        const FieldReader& fields;
        std::vector<std::string> names;                            // every listed field, in declaration order
        std::vector<std::pair<const char*, std::string>> written;  // name and JSON path of each value read
        bool ok = true;
        explicit Reader(const FieldReader& f) : fields(f) {}
        void Visit(const FieldInfo& info) override {
            names.emplace_back(info.name);
            // After a failed read the remaining fields are still visited, but their values are not
            // touched.
            if (!ok) return;
            if (const std::optional<FieldReader> value = fields.Member(info.name)) {
                ok = info.ops->read(info.field, *value);
                written.emplace_back(info.name, value->Path());
            }
        }
    } reader(fields);
    c->Fields(reader);
    // Runs before the check of `ok`, so a field whose read failed is noted as well.
    for (const auto& [name, path] : reader.written) build_.NoteFieldWritten(c, name, {spec_.display, path});
    if (!reader.ok) return false;
    // The visitor sees only declared fields, so a second pass over the JSON finds the misspelt
    // ones. For a type with fields speed and range, the key "sped" fails with "(its fields: speed,
    // range)".
    return fields.ForEachMember([&](const FieldReader& m) {
        if (std::find(reader.names.begin(), reader.names.end(), *m.Key()) != reader.names.end()) return true;
        std::string known;
        for (const std::string& n : reader.names) known += (known.empty() ? "" : ", ") + n;
        return m.Fail(std::string(c->TypeName()) + " has no field \"" + *m.Key() + "\"" +
                      (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
    });
}

// "set": { "Type": {fields}, "Child/Path:Type": {fields} } on an included copy.
bool DocumentReader::ApplyOverrides(const FieldReader& set, GameObject* root) {
    if (!set.IsObject()) return set.Fail("expected an object of \"Type\" or \"Child/Path:Type\" keys");
    return set.ForEachMember([&](const FieldReader& entry) {
        const std::string& key = *entry.Key();
        // Splits at the last colon, since object names may contain one: "Arm/Hand:Light" gives
        // path "Arm/Hand" and type "Light", and "Box:2:Light" gives "Box:2" and "Light". A key
        // without a colon has an empty path, which stands for the included root itself.
        const size_t colon = key.rfind(':');
        const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
        const Transform* below = root->GetTransform()->FindPath(path);
        if (!below) return entry.Fail("no child \"" + path + "\" in the included object");
        for (const auto& c : below->GetGameObject()->Components()) {
            // The first component of the type takes the values, so a second one of the same type
            // on that object cannot be addressed.
            if (type == c->TypeName()) return ReadFields(entry, c.get());
        }
        return entry.Fail("the included object has no " + type + (path.empty() ? "" : " at " + path));
    });
}

}  // namespace engine
