#include "platform/scene/SceneBuild.h"

#include <algorithm>

#include "platform/core/WholeFile.h"
#include "platform/scene/DocumentReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/SceneFile.h"

namespace engine {

SceneBuild::SceneBuild(const SceneLoader& loader) : loader_(loader) {}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::Fail(const FaultPlace& place, const std::string& reason) {
    if (error_.empty()) error_ = place.file + ": " + (place.path.empty() ? "/" : place.path) + ": " + reason;
    return false;
}

GameObject* SceneBuild::NewObject(const std::string& name, Transform* parent, bool asAsset) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    (asAsset ? assets_ : live_).push_back(std::move(go));
    if (parent) raw->GetTransform()->SetParent(parent, false);
    return raw;
}

bool SceneBuild::Build(const DocumentSpec& spec, BuiltDocument& out) {
    const FaultPlace top{spec.display, ""};
    std::string content;
    std::string readError;  // unused: the fault names the file as the reference gave it
    if (!spec.text && !ReadWholeFile(spec.file.string(), content, readError)) return Fail(top, "cannot read the file");
    std::string reason;
    std::unique_ptr<JsonDocument> json = JsonDocument::Parse(spec.text ? *spec.text : content, reason);
    if (!json) return Fail(top, reason);
    parsed_.push_back(std::move(json));
    const JsonDocument& doc = *parsed_.back();
    DocumentReader reader(*this, spec);
    if (!reader.Read(doc.Reader(reader))) return false;
    if (!ResolveReferences(*this, spec.display, reader.Roots(), reader.Deferred())) return false;
    out.roots = reader.Roots();
    out.json = &doc;
    return true;
}

bool SceneBuild::BuildReferenced(const std::string& key, const FaultPlace& place, DocumentSpec spec,
                                 BuiltDocument& out) {
    std::string reason;
    if (!loader_.ResolveAssetPath(key, spec.file, reason)) return Fail(place, reason);
    if (std::find(building_.begin(), building_.end(), key) != building_.end())
        return Fail(place, "\"" + key + "\" refers back to itself (a cycle of files)");
    spec.display = key.substr(1);
    spec.text = nullptr;
    spec.singleRoot = true;
    spec.sections = false;
    building_.push_back(key);
    const bool ok = Build(spec, out);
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
    DocumentSpec spec;
    spec.asAsset = true;
    BuiltDocument built;
    if (!BuildReferenced(key, place, spec, built)) return false;
    out = newTemplates_[key] = built.roots.front();
    return true;
}

}  // namespace engine
