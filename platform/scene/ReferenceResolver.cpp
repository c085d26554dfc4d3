#include "platform/scene/ReferenceResolver.h"

#include <unordered_map>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// Finds what "#Root/Child" texts name among a document's roots: each text once, each root name
// once (a file may hold thousands of references to thousands of roots).
class PathFinder {
public:
    explicit PathFinder(std::span<GameObject* const> roots) {
        for (GameObject* root : roots) roots_.emplace(root->Name(), root);  // the first of a name stays
    }
    GameObject* Find(const std::string& path) {
        if (const auto it = found_.find(path); it != found_.end()) return it->second;
        const size_t slash = path.find('/');
        const auto root = roots_.find(path.substr(0, slash));
        GameObject* target = nullptr;
        if (root != roots_.end()) {
            const Transform* t =
                root->second->GetTransform()->FindPath(slash == std::string::npos ? "" : path.substr(slash + 1));
            target = t ? t->GetGameObject() : nullptr;
        }
        return found_[path] = target;
    }

private:
    std::unordered_map<std::string, GameObject*> roots_;
    std::unordered_map<std::string, GameObject*> found_;
};

// The object `text` names, or false after reporting why there is none.
bool FindTarget(SceneBuild& build, const FaultPlace& place, PathFinder& paths, const std::string& text,
                GameObject*& target) {
    if (text.size() > 1 && text[0] == '#') {
        target = paths.Find(text.substr(1));
        return target || build.Fail(place, "no object at \"" + text + "\" in this file");
    }
    if (text.size() > 1 && text[0] == '@') return build.Template(text, place, target);
    return build.Fail(place, "a reference is \"#Root/Child\" or \"@dir/file.json\", not \"" + text + "\"");
}
}  // namespace

bool ResolveReferences(SceneBuild& build, const std::string& file, std::span<GameObject* const> roots,
                       const std::vector<DeferredReference>& refs) {
    PathFinder paths(roots);
    for (const DeferredReference& r : refs) {
        const FaultPlace place{file, r.where};
        GameObject* target = nullptr;
        if (!FindTarget(build, place, paths, r.text, target)) return false;
        const std::string bindError = r.bind(target);
        if (!bindError.empty()) return build.Fail(place, bindError + " (\"" + r.text + "\")");
    }
    return true;
}

}  // namespace engine
