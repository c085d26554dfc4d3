#include "platform/scene/ReferenceResolver.h"

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// The object `text` names, or false after reporting why there is none.
bool FindTarget(SceneBuild& build, const FaultPlace& place, std::span<GameObject* const> roots, const std::string& text,
                GameObject*& target) {
    if (text.size() > 1 && text[0] == '#') {
        target = FindByPath(roots, std::string_view(text).substr(1));
        return target || build.Fail(place, "no object at \"" + text + "\" in this file");
    }
    if (text.size() > 1 && text[0] == '@') return build.Template(text, place, target);
    return build.Fail(place, "a reference is \"#Root/Child\" or \"@dir/file.json\", not \"" + text + "\"");
}
}  // namespace

bool ResolveReferences(SceneBuild& build, const std::string& file, std::span<GameObject* const> roots,
                       const std::vector<DeferredReference>& refs) {
    for (const DeferredReference& r : refs) {
        const FaultPlace place{file, r.where};
        GameObject* target = nullptr;
        if (!FindTarget(build, place, roots, r.text, target)) return false;
        const std::string bindError = r.bind(target);
        if (!bindError.empty()) return build.Fail(place, bindError + " (\"" + r.text + "\")");
    }
    return true;
}

}  // namespace engine
