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

enum class Mode : int32_t { Plain = 0, Linked = 1 };

}  // namespace scenetest

template <>
struct engine::EnumNames<scenetest::Mode> {
    static constexpr const char* NAMES[] = {"Plain", "Linked"};
};

namespace scenetest {

// Declares a rule of every kind on its fields: references the scene must set (always, at least
// two of them, while `mode` is Linked, on an object with a Recorder), ranges of values.
class Ruled : public engine::Behaviour {
    ENGINE_COMPONENT(Ruled)
public:
    Mode mode = Mode::Plain;
    engine::Ref<Recorder> always;
    engine::Ref<Recorder> whenLinked;
    std::vector<engine::Ref<Recorder>> pair;
    engine::Ref<engine::Transform> recorded;
    float mass = 1.0f;
    int budget = 0;
    engine::Vector3 size{1, 1, 1};
    void Fields(engine::FieldVisitor& v) override {
        v("mode", mode);
        v("always", always, engine::Required());
        v("whenLinked", whenLinked, engine::RequiredWhen("mode", mode, Mode::Linked));
        v("pair", pair, engine::Required(2));
        v("recorded", recorded, engine::RequiredWith<Recorder>());
        v("mass", mass, engine::Positive());
        v("budget", budget, engine::InRange(0, 9));
        v("size", size, engine::AtLeast(0));
    }
};

}  // namespace scenetest
