#pragma once
// Writes objects back out in the scene-file format, for inspecting a scene and for tools.
//
// Each object is written with its name, layer, activity and local pose, its added
// components (type, enabled, every listed field) and its children, in the order the
// loader reads them. A reference is written as "#Root/Child" when it names an object of
// the written trees (for a component: the object holding it), as "@dir/file.json" when
// it names a template the loader holds, else as null. Values that only describe
// themselves (a mesh's {"triangles": n}) do not load back.

#include <span>
#include <string>

#include "platform/scene/FieldWriter.h"

namespace engine {

class GameObject;
class SceneLoader;

// Writes {"objects": [...]} for `roots` and their subtrees through `out`.
void WriteObjects(std::span<GameObject* const> roots, FieldWriter& out);

// The same as scene-file text (indented by 2). `loader` names templates; may be null.
std::string WriteSceneText(std::span<GameObject* const> roots, const SceneLoader* loader);

}  // namespace engine
