#pragma once
// Binds the references a document's fields queued while it was read (private to
// platform/scene): "#Root/Child" names an object among the document's own roots,
// "@dir/file.json" the root of a template, built on first use.

#include <span>
#include <string>
#include <vector>

#include "platform/scene/SceneBuild.h"

namespace engine {

// Binds every reference of `refs`, made by the document `file` whose roots are `roots`.
// False at the first that names nothing or the wrong kind of object (the fault is in `build`).
bool ResolveReferences(SceneBuild& build, const std::string& file, std::span<GameObject* const> roots,
                       const std::vector<DeferredReference>& refs);

}  // namespace engine
