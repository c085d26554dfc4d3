#pragma once
// Small components for the scene tests: a recorder of lifecycle calls and a
// holder of references.

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace scenetest {

// Appends "<name>.<hook>" to a shared log for every lifecycle call.
class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    static std::vector<std::string>& Log();
    std::string label = "r";
    void Fields(engine::FieldVisitor& v) override { v("label", label); }
    void Awake() override { Log().push_back(label + ".Awake"); }
    void OnEnable() override { Log().push_back(label + ".OnEnable"); }
    void Start() override { Log().push_back(label + ".Start"); }
    void Update() override { Log().push_back(label + ".Update"); }
    void OnDisable() override { Log().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Log().push_back(label + ".OnDestroy"); }
};

// Holds references of every kind the loader and Instantiate handle.
class Holder : public engine::Behaviour {
    ENGINE_COMPONENT(Holder)
public:
    engine::Ref<Recorder> recorder;
    engine::Ref<engine::Transform> point;
    engine::Ref<engine::GameObject> object;
    std::vector<engine::Ref<Recorder>> many;
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    uint32_t mask = 0;
    std::string text;
    engine::Vector3 offset;
    int runtimeOnly = 0;  // not listed: a copy starts from the default
    void Fields(engine::FieldVisitor& v) override {
        v("recorder", recorder);
        v("point", point);
        v("object", object);
        v("many", many);
        v("count", count);
        v("speed", speed);
        v("flag", flag);
        v("mask", mask);
        v("text", text);
        v("offset", offset);
    }
};

}  // namespace scenetest
