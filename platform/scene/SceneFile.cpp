#include "platform/scene/SceneFile.h"

#include <set>

#include "platform/core/WholeFile.h"

namespace engine {

namespace {
std::map<std::string, SceneSectionHandler>& Sections() {
    static std::map<std::string, SceneSectionHandler> sections;
    return sections;
}

// JSON pointer escaping of one path segment.
std::string EscapeSegment(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

// "line L, column C" of a byte offset.
std::string Position(const std::string& text, size_t byte) {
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

const std::set<std::string> OBJECT_KEYS = {"name",  "layer",      "active",   "position", "rotation",
                                           "scale", "components", "children", "include",  "set"};
const std::set<std::string> COMPONENT_KEYS = {"type", "enabled", "fields"};
}  // namespace

// One load: everything is staged here and handed to the scene only when all of it succeeded.
class SceneLoader::Build final : public FieldReadContext {
public:
    explicit Build(SceneLoader& loader) : loader_(loader) {}

    std::vector<std::unique_ptr<GameObject>> live;    // objects of the loaded file and its includes
    std::vector<std::unique_ptr<GameObject>> assets;  // templates first loaded by this build
    std::map<std::string, GameObject*> newTemplates;
    std::string error;

    // Parses `file` (or `text` when given) and builds its objects.
    bool BuildFile(const std::string& display, const std::string* text, const std::filesystem::path& file, bool asAsset,
                   Transform* parent, std::vector<GameObject*>& roots, bool single, const Json** sectionsOut) {
        std::string content;
        std::string readError;  // unused: the failure names the file as the reference gave it
        if (text) {
            content = *text;
        } else if (!ReadWholeFile(file.string(), content, readError)) {
            return FailAt(display, "", "cannot read the file");
        }
        Json doc;
        try {
            doc = Json::parse(content, nullptr, true, true);
        } catch (const Json::parse_error& e) {
            return FailAt(display, "", "not valid JSON at " + Position(content, e.byte > 0 ? e.byte - 1 : 0));
        }
        parsed_.push_back(std::make_unique<Json>(std::move(doc)));
        const Json& root = *parsed_.back();
        Doc d{display, {}, {}};
        Doc* outer = doc_;
        std::vector<std::string> outerPath = std::move(path_);
        doc_ = &d;
        path_.clear();
        const bool ok = BuildDocument(root, asAsset, parent, single, sectionsOut) && ResolveDeferred(d);
        roots = d.roots;
        doc_ = outer;
        path_ = std::move(outerPath);
        return ok;
    }

    // ---- FieldReadContext ----
    void Fail(const std::string& reason) override {
        if (error.empty()) error = doc_->file + ": " + PathText() + ": " + reason;
    }
    void DeferReference(const std::string& text, std::function<std::string(GameObject*)> bind) override {
        doc_->deferred.push_back({text, std::move(bind), PathText()});
    }
    void PushPath(const std::string& segment) override { path_.push_back(EscapeSegment(segment)); }
    void PopPath() override { path_.pop_back(); }

private:
    struct Deferred {
        std::string text;
        std::function<std::string(GameObject*)> bind;
        std::string where;  // JSON path of the field, for messages
    };
    struct Doc {
        std::string file;
        std::vector<GameObject*> roots;
        std::vector<Deferred> deferred;
    };

    // Scoped JSON path segment.
    struct At {
        Build& b;
        At(Build& build, const std::string& seg) : b(build) { b.PushPath(seg); }
        ~At() { b.PopPath(); }
    };

    std::string PathText() const {
        if (path_.empty()) return "/";
        std::string s;
        for (const std::string& seg : path_) s += "/" + seg;
        return s;
    }
    bool FailAt(const std::string& file, const std::string& where, const std::string& reason) {
        if (error.empty()) error = file + ": " + (where.empty() ? "/" : where) + ": " + reason;
        return false;
    }
    bool FailHere(const std::string& reason) {
        Fail(reason);
        return false;
    }

    bool BuildDocument(const Json& root, bool asAsset, Transform* parent, bool single, const Json** sectionsOut) {
        if (!root.is_object()) return FailHere("a scene file holds a JSON object with an \"objects\" array");
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() == "objects") continue;
            if (!sectionsOut) {
                At at(*this, it.key());
                return FailHere("sections are only read in the main scene file");
            }
            if (!Sections().count(it.key())) {
                At at(*this, it.key());
                return FailHere("unknown section \"" + it.key() + "\"");
            }
        }
        if (sectionsOut) *sectionsOut = &root;
        const auto objs = root.find("objects");
        if (objs == root.end() || !objs->is_array()) return FailHere("missing the \"objects\" array");
        if (single && objs->size() != 1) {
            At at(*this, "objects");
            return FailHere("a template or included file holds exactly one root object");
        }
        At at(*this, "objects");
        for (size_t i = 0; i < objs->size(); ++i) {
            At ai(*this, std::to_string(i));
            GameObject* go = BuildObject((*objs)[i], parent, asAsset);
            if (!go) return false;
            doc_->roots.push_back(go);
        }
        return true;
    }

    GameObject* NewObject(const std::string& name, Transform* parent, bool asAsset) {
        auto go = std::make_unique<GameObject>(name);
        GameObject* raw = go.get();
        (asAsset ? assets : live).push_back(std::move(go));
        if (parent) raw->GetTransform()->SetParent(parent, false);
        return raw;
    }

    GameObject* BuildObject(const Json& node, Transform* parent, bool asAsset) {
        if (!node.is_object()) return FailHere("expected an object"), nullptr;
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!OBJECT_KEYS.count(it.key())) {
                At at(*this, it.key());
                return FailHere("unknown key \"" + it.key() +
                                "\" (an object has name, layer, active, position, "
                                "rotation, scale, components, children, include, set)"),
                       nullptr;
            }
        }
        GameObject* go = nullptr;
        if (const auto inc = node.find("include"); inc != node.end()) {
            At at(*this, "include");
            go = BuildInclude(*inc, parent, asAsset);
            if (!go) return nullptr;
        } else {
            if (node.contains("set")) {
                At at(*this, "set");
                return FailHere("\"set\" goes with \"include\""), nullptr;
            }
            go = NewObject("GameObject", parent, asAsset);
        }
        if (!ApplyHeader(node, go)) return nullptr;
        if (const auto comps = node.find("components"); comps != node.end()) {
            At at(*this, "components");
            if (!comps->is_array()) return FailHere("expected an array of components"), nullptr;
            for (size_t i = 0; i < comps->size(); ++i) {
                At ai(*this, std::to_string(i));
                if (!BuildComponent((*comps)[i], go)) return nullptr;
            }
        }
        if (const auto set = node.find("set"); set != node.end()) {
            At at(*this, "set");
            if (!ApplyOverrides(*set, go)) return nullptr;
        }
        if (const auto kids = node.find("children"); kids != node.end()) {
            At at(*this, "children");
            if (!kids->is_array()) return FailHere("expected an array of objects"), nullptr;
            for (size_t i = 0; i < kids->size(); ++i) {
                At ai(*this, std::to_string(i));
                if (!BuildObject((*kids)[i], go->GetTransform(), asAsset)) return nullptr;
            }
        }
        return go;
    }

    // Name, layer, activity and local pose.
    bool ApplyHeader(const Json& node, GameObject* go) {
        if (const auto n = node.find("name"); n != node.end()) {
            At at(*this, "name");
            if (!n->is_string() || n->get<std::string>().empty() ||
                n->get<std::string>().find('/') != std::string::npos)
                return FailHere("expected a non-empty name without '/'");
            go->SetName(n->get<std::string>());
        }
        if (const auto l = node.find("layer"); l != node.end()) {
            At at(*this, "layer");
            if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31)
                return FailHere("expected a layer number 0..31");
            go->SetLayer(l->get<int>());
        }
        if (const auto a = node.find("active"); a != node.end()) {
            At at(*this, "active");
            if (!a->is_boolean()) return FailHere("expected a boolean");
            go->SetActive(a->get<bool>());
        }
        Transform* t = go->GetTransform();
        Vector3 v;
        Quaternion q;
        if (const auto p = node.find("position"); p != node.end()) {
            At at(*this, "position");
            if (!FieldTraits<Vector3>::Read(v, *p, *this)) return false;
            t->SetLocalPosition(v);
        }
        if (const auto r = node.find("rotation"); r != node.end()) {
            At at(*this, "rotation");
            if (!FieldTraits<Quaternion>::Read(q, *r, *this)) return false;
            t->SetLocalRotation(q);
        }
        if (const auto s = node.find("scale"); s != node.end()) {
            At at(*this, "scale");
            if (!FieldTraits<Vector3>::Read(v, *s, *this)) return false;
            t->SetLocalScale(v);
        }
        return true;
    }

    bool BuildComponent(const Json& node, GameObject* go) {
        if (!node.is_object()) return FailHere("expected a component object with \"type\"");
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!COMPONENT_KEYS.count(it.key())) {
                At at(*this, it.key());
                return FailHere("unknown key \"" + it.key() + "\" (a component has type, enabled, fields)");
            }
        }
        const auto type = node.find("type");
        if (type == node.end() || !type->is_string()) return FailHere("missing the component's \"type\"");
        const std::string typeName = type->get<std::string>();
        if (typeName == Transform::TYPE_NAME) {
            At at(*this, "type");
            return FailHere("Transform is built in: use position, rotation and scale on the object");
        }
        std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
        if (!c) {
            At at(*this, "type");
            return FailHere("unknown component type \"" + typeName + "\"");
        }
        Component* raw = go->AddComponent(std::move(c));
        if (const auto en = node.find("enabled"); en != node.end()) {
            At at(*this, "enabled");
            if (!en->is_boolean()) return FailHere("expected a boolean");
            raw->SetEnabled(en->get<bool>());
        }
        if (const auto fields = node.find("fields"); fields != node.end()) {
            At at(*this, "fields");
            return ReadFields(*fields, raw);
        }
        return true;
    }

    // Reads every key of `fields` into the listed field of that name; unknown keys fail.
    bool ReadFields(const Json& fields, Component* c) {
        if (!fields.is_object()) return FailHere("expected an object of field values");
        struct Reader final : FieldVisitor {
            Build& b;
            const Json& j;
            std::set<std::string> used;
            std::vector<std::string> names;
            bool ok = true;
            Reader(Build& build, const Json& json) : b(build), j(json) {}
            void Visit(const char* name, void* field, const FieldOps& ops) override {
                names.emplace_back(name);
                const auto it = j.find(name);
                if (it == j.end() || !ok) return;
                used.insert(name);
                At at(b, name);
                ok = ops.read(field, *it, b);
            }
        } reader(*this, fields);
        c->Fields(reader);
        if (!reader.ok) return false;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (reader.used.count(it.key())) continue;
            std::string known;
            for (const std::string& n : reader.names) known += (known.empty() ? "" : ", ") + n;
            At at(*this, it.key());
            return FailHere(std::string(c->TypeName()) + " has no field \"" + it.key() + "\"" +
                            (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
        }
        return true;
    }

    GameObject* BuildInclude(const Json& inc, Transform* parent, bool asAsset) {
        std::filesystem::path file;
        std::string reason;
        if (!inc.is_string() || !loader_.ResolveAssetPath(inc.get<std::string>(), file, reason))
            return FailHere(inc.is_string() ? reason : "expected \"@dir/file.json\""), nullptr;
        const std::string key = inc.get<std::string>();
        if (!EnterFile(key)) return nullptr;
        std::vector<GameObject*> roots;
        const bool ok = BuildFile(key.substr(1), nullptr, file, asAsset, parent, roots, true, nullptr);
        LeaveFile(key);
        return ok ? roots.front() : nullptr;
    }

    // "set": { "Type": {fields}, "Child/Path:Type": {fields} } on an included copy.
    bool ApplyOverrides(const Json& set, GameObject* root) {
        if (!set.is_object()) return FailHere("expected an object of \"Type\" or \"Child/Path:Type\" keys");
        for (auto it = set.begin(); it != set.end(); ++it) {
            At at(*this, it.key());
            const std::string& key = it.key();
            const size_t colon = key.rfind(':');
            const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
            const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
            Transform* below = root->GetTransform()->FindPath(path);
            GameObject* target = below ? below->GetGameObject() : nullptr;
            if (!target) return FailHere("no child \"" + path + "\" in the included object");
            Component* found = nullptr;
            for (const auto& c : target->Components()) {
                if (type == c->TypeName()) {
                    found = c.get();
                    break;
                }
            }
            if (!found) return FailHere("the included object has no " + type + (path.empty() ? "" : " at " + path));
            if (!ReadFields(it.value(), found)) return false;
        }
        return true;
    }

    bool EnterFile(const std::string& key) {
        if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
            return FailHere("\"" + key + "\" refers back to itself (a cycle of files)");
        loading_.push_back(key);
        return true;
    }
    void LeaveFile(const std::string& key) { std::erase(loading_, key); }

    GameObject* FindInDoc(const Doc& d, const std::string& path) {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : d.roots) {
            if (r->Name() != first) continue;
            Transform* t = r->GetTransform()->FindPath(slash == std::string::npos ? "" : path.substr(slash + 1));
            return t ? t->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    bool ResolveDeferred(Doc& d) {
        for (Deferred& r : d.deferred) {
            GameObject* target = nullptr;
            if (r.text.size() > 1 && r.text[0] == '#') {
                target = FindInDoc(d, r.text.substr(1));
                if (!target) return FailAt(d.file, r.where, "no object at \"" + r.text + "\" in this file");
            } else if (r.text.size() > 1 && r.text[0] == '@') {
                target = Template(r.text);
                if (!target) {
                    if (error.empty()) FailAt(d.file, r.where, "cannot load \"" + r.text + "\"");
                    return false;
                }
            } else {
                return FailAt(d.file, r.where,
                              "a reference is \"#Root/Child\" or \"@dir/file.json\", not \"" + r.text + "\"");
            }
            const std::string bindError = r.bind(target);
            if (!bindError.empty()) return FailAt(d.file, r.where, bindError + " (\"" + r.text + "\")");
        }
        return true;
    }

public:
    // The template root for "@path", from the loader's cache or built now as an asset.
    GameObject* Template(const std::string& key) {
        if (const auto it = loader_.templates_.find(key); it != loader_.templates_.end()) return it->second;
        if (const auto it = newTemplates.find(key); it != newTemplates.end()) return it->second;
        std::filesystem::path file;
        std::string reason;
        if (!loader_.ResolveAssetPath(key, file, reason)) return FailHere(reason), nullptr;
        if (!EnterFile(key)) return nullptr;
        std::vector<GameObject*> roots;
        const bool ok = BuildFile(key.substr(1), nullptr, file, true, nullptr, roots, true, nullptr);
        LeaveFile(key);
        if (!ok) return nullptr;
        newTemplates[key] = roots.front();
        return roots.front();
    }

private:
    SceneLoader& loader_;
    Doc* doc_ = nullptr;
    std::vector<std::string> path_;
    std::vector<std::string> loading_;           // files being built, for cycle detection
    std::vector<std::unique_ptr<Json>> parsed_;  // kept alive (and in place) while the build reads them
};

SceneLoader::SceneLoader(Scene& scene, std::filesystem::path assetRoot)
    : scene_(scene), assetRoot_(std::move(assetRoot)) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::RegisterSection(const std::string& name, SceneSectionHandler handler) {
    Sections()[name] = std::move(handler);
}

bool SceneLoader::ResolveAssetPath(const std::string& ref, std::filesystem::path& out, std::string& reason) const {
    // "@dir/file.json": relative, inside the asset folder, no way out of it.
    if (ref.size() < 2 || ref[0] != '@') {
        reason = "expected \"@dir/file.json\", got \"" + ref + "\"";
        return false;
    }
    const std::filesystem::path rel(ref.substr(1));
    if (rel.is_absolute() || ref.find('\\') != std::string::npos || rel.extension() != ".json") {
        reason = "\"" + ref + "\" must be a relative .json path inside the asset folder";
        return false;
    }
    for (const auto& part : rel) {
        if (part == ".." || part == ".") {
            reason = "\"" + ref + "\" must not contain . or .. segments";
            return false;
        }
    }
    out = assetRoot_ / rel;
    return true;
}

bool SceneLoader::LoadFile(const std::filesystem::path& file, std::string& error) {
    Build build(*this);
    std::vector<GameObject*> roots;
    const Json* sections = nullptr;
    bool ok = build.BuildFile(file.string(), nullptr, file, false, nullptr, roots, false, &sections);
    return Commit(build, ok, roots, sections, file.string(), error);
}

bool SceneLoader::LoadText(const std::string& text, const std::string& displayName, std::string& error) {
    Build build(*this);
    std::vector<GameObject*> roots;
    const Json* sections = nullptr;
    bool ok = build.BuildFile(displayName, &text, {}, false, nullptr, roots, false, &sections);
    return Commit(build, ok, roots, sections, displayName, error);
}

GameObject* SceneLoader::LoadTemplate(const std::string& relative, std::string& error) {
    Build build(*this);
    GameObject* root = build.Template(relative);
    if (!root) {
        error = build.error.empty() ? "cannot load \"" + relative + "\"" : build.error;
        return nullptr;
    }
    for (auto& [k, v] : build.newTemplates) templates_[k] = v;
    scene_.Adopt(std::move(build.assets), true);
    return root;
}

GameObject* SceneLoader::LoadTemplateFile(const std::filesystem::path& file, std::string& error) {
    return BuildTemplate(file.string(), nullptr, file, error);
}

GameObject* SceneLoader::LoadTemplateText(const std::string& text, const std::string& displayName, std::string& error) {
    return BuildTemplate(displayName, &text, {}, error);
}

GameObject* SceneLoader::BuildTemplate(const std::string& display, const std::string* text,
                                       const std::filesystem::path& file, std::string& error) {
    Build build(*this);
    std::vector<GameObject*> roots;
    if (!build.BuildFile(display, text, file, true, nullptr, roots, true, nullptr)) {
        error = build.error.empty() ? display + ": /: cannot load" : build.error;
        return nullptr;
    }
    for (auto& [k, v] : build.newTemplates) templates_[k] = v;
    scene_.Adopt(std::move(build.assets), true);
    return roots.front();
}

bool SceneLoader::Commit(Build& build, bool ok, const std::vector<GameObject*>& roots, const Json* sections,
                         const std::string& display, std::string& error) {
    if (ok && sections) {
        for (auto it = sections->begin(); it != sections->end(); ++it) {
            if (it.key() == "objects") continue;
            std::string reason;
            if (!Sections()[it.key()](it.value(), scene_, reason)) {
                build.error = display + ": /" + it.key() + ": " + reason;
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        error = build.error.empty() ? display + ": /: cannot load" : build.error;
        return false;  // the staged objects die with `build`, never having woken
    }
    for (auto& [k, v] : build.newTemplates) templates_[k] = v;
    loadedRoots_ = roots;
    scene_.Adopt(std::move(build.assets), true);
    scene_.Adopt(std::move(build.live), false);
    error.clear();
    return true;
}

}  // namespace engine
