/*
 * Runs loads into a scene: the entry points describe a document, a fresh SceneBuild stages its
 * objects, and Commit moves them to the scene after CheckLoad has passed. A main scene also goes
 * through ReadSections, between building and checking, where handlers from a process-wide table
 * read the other top-level keys. On failure the staged objects stay in the build, which destroys
 * them. Template roots named by an @ key are remembered, so later loads reuse them instead of
 * reading the file again.
 */
#include "platform/scene/SceneFile.h"

#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneBuild.h"

namespace engine {

namespace {
// A static inside the function is created on first use, so a section can be registered from
// another file's static initialiser whatever order those run in.
std::map<std::string, SceneSectionHandler>& Sections() {
    static std::map<std::string, SceneSectionHandler> sections;
    return sections;
}

// The build's fault; a step that failed without saying why still gives a message.
std::string FaultOf(const SceneBuild& build, const std::string& display) {
    return build.Error().empty() ? display + ": /: cannot load" : build.Error();
}

// Reports a section's faults as "FILE: /section: inner/path: reason" (the inner path plain,
// as a section handler's keys read) and refuses references, which sections cannot hold.
class SectionContext final : public FieldReadContext {
public:
    SectionContext(SceneBuild& build, FaultPlace place) : build_(build), place_(std::move(place)) {}
    void Fail(const FieldReader& at, const std::string& reason) override {
        std::string inner;
        // Walks up to the reader without a parent, which is left out because place_ already names
        // the section. Element 1 of a member gravity becomes gravity/1.
        for (const FieldReader* r = &at; r->Parent(); r = r->Parent())
            inner = (r->Key() ? *r->Key() : std::to_string(r->Index())) + (inner.empty() ? "" : "/" + inner);
        build_.Fail(place_, inner.empty() ? reason : inner + ": " + reason);
    }
    void DeferReference(const FieldReader& at, const std::string&, ReferenceBinder) override {
        Fail(at, "references are not allowed here");
    }

private:
    SceneBuild& build_;
    FaultPlace place_;
};
}  // namespace

SceneLoader::SceneLoader(Scene& scene, std::filesystem::path assetRoot)
    : scene_(scene), assetRoot_(std::move(assetRoot)) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::RegisterSection(const std::string& name, SceneSectionHandler handler) {
    Sections()[name] = std::move(handler);
}

bool SceneLoader::HasSection(const std::string& name) { return Sections().count(name) != 0; }

bool SceneLoader::ResolveAssetPath(const std::string& ref, std::filesystem::path& out, std::string& reason) const {
    // "@dir/file.json": relative, inside the asset folder, no way out of it.
    if (ref.size() < 2 || ref[0] != '@') {
        reason = "expected \"@dir/file.json\", got \"" + ref + "\"";
        return false;
    }
    const std::filesystem::path rel(ref.substr(1));
    // Backslashes are refused because Windows takes them as separators while other systems see
    // part of a name. The extension must match exactly, so door.JSON fails.
    if (rel.is_absolute() || ref.find('\\') != std::string::npos || rel.extension() != ".json") {
        reason = "\"" + ref + "\" must be a relative .json path inside the asset folder";
        return false;
    }
    // Compares whole segments, so a..b.json passes while a/../b.json is refused.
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
    DocumentSpec document;
    document.display = file.string();
    document.file = file;
    return LoadScene(document, error);
}

bool SceneLoader::LoadText(const std::string& text, const std::string& displayName, std::string& error) {
    DocumentSpec document;
    document.display = displayName;
    document.text = &text;
    return LoadScene(document, error);
}

GameObject* SceneLoader::LoadTemplate(const std::string& relative, std::string& error) {
    SceneBuild build(*this);
    GameObject* root = nullptr;
    // A template already cached comes back without building anything; the check and the commit
    // then work on an empty build.
    if (!build.Template(relative, {relative, ""}, root) || !build.CheckLoad()) {
        error = FaultOf(build, relative);
        return nullptr;
    }
    Commit(build);
    return root;
}

GameObject* SceneLoader::LoadTemplateFile(const std::filesystem::path& file, std::string& error) {
    DocumentSpec document;
    document.display = file.string();
    document.file = file;
    return LoadTemplateDocument(document, error);
}

GameObject* SceneLoader::LoadTemplateText(const std::string& text, const std::string& displayName, std::string& error) {
    DocumentSpec document;
    document.display = displayName;
    document.text = &text;
    return LoadTemplateDocument(document, error);
}

// A main scene file: many roots, sections, live objects.
bool SceneLoader::LoadScene(const DocumentSpec& fileSpec, std::string& error) {
    DocumentSpec document = fileSpec;
    document.singleRoot = false;
    document.sections = true;
    SceneBuild build(*this);
    BuiltDocument doc;
    // Sections read the JSON that Build left in doc, so they follow it; a fault in one step skips
    // the later ones.
    if (!build.Build(document, doc) || !ReadSections(build, document.display, doc) || !build.CheckLoad()) {
        error = FaultOf(build, document.display);
        return false;  // the staged objects die with `build`, never having woken
    }
    Commit(build);
    // The root pointers stay valid after the build is gone, since Commit moved ownership of the
    // same objects to the scene.
    loadedRoots_ = doc.roots;
    error.clear();
    return true;
}

// A template file: one root, built as an asset.
GameObject* SceneLoader::LoadTemplateDocument(const DocumentSpec& fileSpec, std::string& error) {
    DocumentSpec document = fileSpec;
    document.asAsset = true;
    SceneBuild build(*this);
    BuiltDocument doc;
    if (!build.Build(document, doc) || !build.CheckLoad()) {
        error = FaultOf(build, document.display);
        return nullptr;
    }
    Commit(build);
    return doc.roots.front();
}

bool SceneLoader::ReadSections(SceneBuild& build, const std::string& display, const BuiltDocument& doc) {
    const Json& top = doc.json->Root();
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() == "objects") continue;
        SectionContext context(build, {display, "/" + it.key()});
        // A name must have a handler by the time it gets here: operator[] adds an empty function
        // for an unknown one, and calling that throws std::bad_function_call.
        if (!Sections()[it.key()](doc.json->Reader(it.value(), context), scene_))
            return build.Fail({display, "/" + it.key()}, "cannot load");  // kept only if the handler said nothing
    }
    return true;
}

void SceneLoader::Commit(SceneBuild& build) {
    // Moving ownership does not move the objects, so these pointers stay good. Assets go in ahead
    // of live objects, so templates those refer to already belong to the scene.
    for (const auto& [key, root] : build.NewTemplates()) templates_[key] = root;
    scene_.Adopt(build.TakeAssets(), true);
    scene_.Adopt(build.TakeLive(), false);
}

}  // namespace engine
