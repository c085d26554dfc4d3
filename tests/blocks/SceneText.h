#pragma once
// Test helper: loads a scene from JSON text (objects only, or a whole document) and runs frames.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"

namespace blocks {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear(false);
        engine::Scene::SetActive(nullptr);
    }
    // `objects` is the text of the "objects" array's entries.
    void Load(const std::string& objects, const std::string& sections = "") {
        engine::SceneLoader loader(scene, CUTPATH_SOURCE_DIR "/assets");
        std::string error;
        const std::string text = "{ " + sections + (sections.empty() ? "" : ", ") + "\"objects\": [" + objects + "] }";
        ASSERT_TRUE(loader.LoadText(text, "test.json", error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    engine::GameObject* Find(const std::string& path) const { return scene.FindByPath(path); }

    engine::Scene scene;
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
