#pragma once
// Test helper: loads a scene from JSON text (objects only, or a whole document) and runs frames.

#include <string>

#include "support/SceneTest.h"

namespace blocks {

class SceneTest : public testsupport::SceneTest {
protected:
    // `objects` is the text of the "objects" array's entries.
    void Load(const std::string& objects, const std::string& sections = "") {
        LoadText("{ " + sections + (sections.empty() ? "" : ", ") + "\"objects\": [" + objects + "] }");
    }
    engine::GameObject* Find(const std::string& path) const { return scene.FindByPath(path); }
};

// A cuttable block: mesh, mesh collider, body, splitter and SlicedObject, on layer 10.
inline std::string Block(const std::string& name, const std::string& position, const std::string& size, bool kinematic,
                         bool whole, float mass = 1.0f, const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(", "layer": 10, "position": )" + position + R"(, "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": )" +
           size + R"( } } },
        { "type": "MeshCollider" },
        { "type": "Rigidbody", "fields": { "mass": )" +
           std::to_string(mass) + R"(, "isKinematic": )" + (kinematic ? "true" : "false") + R"( } },
        { "type": "MeshSplitterComponent" },
        { "type": "SlicedObject", "fields": { "meshSplitter": "#)" +
           name + R"(", "rigidbody": "#)" + name + R"(", "IsWhole": )" + (whole ? "true" : "false") + R"( } } )" +
           extra + R"( ] })";
}

inline std::string Ground(const std::string& position = "[0, -0.5, 0]", const std::string& size = "[40, 1, 10]") {
    return R"({ "name": "Ground", "position": )" + position + R"(, "components": [
        { "type": "BoxCollider", "fields": { "size": )" +
           size + R"( } } ] })";
}

}  // namespace blocks
