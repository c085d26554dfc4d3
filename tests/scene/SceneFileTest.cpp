#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneWriter.h"
#include "platform/time/Time.h"

using namespace engine;
using scenetest::Holder;
using scenetest::Recorder;

namespace {
const std::string DATA = CUTPATH_TEST_DATA_DIR;
}

TEST(SceneFile, LoadsObjectsFieldsIncludesAndTemplates) {
    Time::Reset();
    Scene scene;
    SceneLoader loader(scene, DATA);
    std::string error;
    Recorder::Log().clear();
    ASSERT_TRUE(loader.LoadFile(DATA + "/main.json", error)) << error;
    ASSERT_EQ(loader.LoadedRoots().size(), 2u);
    GameObject* manager = scene.FindByPath("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_NEAR(manager->GetTransform()->Position().y, 2, 1e-6);
    EXPECT_NEAR(manager->GetTransform()->EulerAngles().y, 90, 1e-3);
    auto* h = manager->GetComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->mask, (1u << 10) | (1u << 15));
    EXPECT_EQ(h->offset, Vector3(1, 2, 3));
    // The include is a fresh copy with the overrides applied; its own references point into itself.
    GameObject* probe = scene.FindByPath("Manager/Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Layer(), 12);
    EXPECT_EQ(probe->GetComponent<Recorder>()->label, "probe2");
    EXPECT_EQ(probe->GetComponent<Holder>()->point.Get(), scene.FindByPath("Manager/Probe/Tip")->GetTransform());
    EXPECT_EQ(h->point.Get(), scene.FindByPath("Manager/Probe/Tip")->GetTransform());
    ASSERT_EQ(h->many.size(), 2u);
    EXPECT_EQ(h->many[0].Get(), probe->GetComponent<Recorder>());
    EXPECT_EQ(h->many[1].Get(), scene.FindByPath("Other")->GetComponent<Recorder>());
    // The template is an asset: not found, not awake, but instantiable.
    GameObject* tmpl = h->object.Get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->IsAsset());
    EXPECT_EQ(scene.FindByPath("Level"), nullptr);
    for (const std::string& line : Recorder::Log()) EXPECT_EQ(line.find("hero"), std::string::npos) << line;
    GameObject* level = scene.Instantiate(*tmpl);
    EXPECT_EQ(level->GetComponent<Holder>()->recorder.Get(),
              level->GetTransform()->Find("Hero")->GetGameObject()->GetComponent<Recorder>());
    // The same template loads once per loader.
    EXPECT_EQ(loader.LoadTemplate("@levels/one.json", error), tmpl);
}

TEST(SceneFile, AWrittenSceneLoadsBackTheSame) {
    Time::Reset();
    Scene scene;
    SceneLoader loader(scene, DATA);
    std::string error;
    ASSERT_TRUE(loader.LoadFile(DATA + "/main.json", error)) << error;
    const std::string text = WriteSceneText(loader.LoadedRoots(), &loader);
    // References by path inside the written trees and by template file; every listed field.
    EXPECT_NE(text.find(R"("point": "#Manager/Probe/Tip")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("many": [
              "#Manager/Probe",
              "#Other"
            ])"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("object": "@levels/one.json")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("mask": 33792)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("label": "probe2")"), std::string::npos) << text;

    Scene again;
    SceneLoader reloader(again, DATA);
    ASSERT_TRUE(reloader.LoadText(text, "written.json", error)) << error << "\n" << text;
    EXPECT_EQ(WriteSceneText(reloader.LoadedRoots(), &reloader), text);
    const auto* h = again.FindByPath("Manager")->GetComponent<Holder>();
    EXPECT_EQ(h->point.Get(), again.FindByPath("Manager/Probe/Tip")->GetTransform());
    EXPECT_EQ(h->object.Get(), reloader.Templates().at("@levels/one.json"));
    EXPECT_FALSE(again.FindByPath("Other")->ActiveSelf());
}

TEST(SceneFile, EveryFaultIsOneClearErrorAndNothingIsAdded) {
    struct Case {
        const char* text;
        const char* expect;  // the whole message
    };
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",} ]})", "bad.json: /: not valid JSON at line 1, column 28"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
         "bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"cuont": 1}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/cuont: Holder has no field \"cuont\" (its fields: recorder, point, "
         "object, many, count, speed, flag, mask, text, offset)"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": "3"}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/count: expected an integer that fits 32 bits"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"many": ["#Nobody"]}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/many/0: no object at \"#Nobody\" in this file"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "fields": {"recorder": "#A"}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/recorder: the object named has no Recorder (\"#A\")"},
        // A bad "@" path is the fault of the field that holds it.
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"object": "@../secret.json"}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/object: \"@../secret.json\" must not contain . or .. segments"},
        // A file that is not there is the fault of the place that names it; both are named.
        {R"({"objects": [ {"include": "@prefabs/missing.json"} ]})",
         "bad.json: /objects/0/include: cannot read prefabs/missing.json: No such file or directory"},
        {R"({"objects": [ {"nmae": "A"} ]})",
         "bad.json: /objects/0/nmae: unknown key \"nmae\" (an object has name, layer, active, position, rotation, "
         "scale, components, children, include, set)"},
        {R"({"objects": [ {"layer": 40} ]})", "bad.json: /objects/0/layer: expected a layer number 0..31"},
        {R"({"objcts": []})", "bad.json: /objcts: unknown section \"objcts\""},
        // Includes: a cycle, overrides without an include or aimed at nothing, one root per file, paths.
        {R"({"objects": [ {"include": "@cycle/a.json"} ]})",
         "cycle/b.json: /objects/0/children/0/include: \"@cycle/a.json\" refers back to itself (a cycle of files)"},
        {R"({"objects": [ {"name": "A", "set": {"Recorder": {"label": "x"}}} ]})",
         "bad.json: /objects/0/set: \"set\" goes with \"include\""},
        {R"({"objects": [ {"include": "@prefabs/probe.json", "set": {"Nope:Recorder": {"label": "x"}}} ]})",
         "bad.json: /objects/0/set/Nope:Recorder: no child \"Nope\" in the included object"},
        {R"({"objects": [ {"include": "@prefabs/probe.json", "set": {"Tip/Nope:Recorder": {}}} ]})",
         "bad.json: /objects/0/set/Tip~1Nope:Recorder: no child \"Tip/Nope\" in the included object"},
        {R"({"objects": [ {"include": "@prefabs/probe.json", "set": {"Tip:Recorder": {"label": "x"}}} ]})",
         "bad.json: /objects/0/set/Tip:Recorder: the included object has no Recorder at Tip"},
        {R"({"objects": [ {"include": "@prefabs/pair.json"} ]})",
         "prefabs/pair.json: /objects: a template or included file holds exactly one root object"},
        {R"({"objects": [ {"include": "@/etc/probe.json"} ]})",
         "bad.json: /objects/0/include: \"@/etc/probe.json\" must be a relative .json path inside the asset folder"},
        {R"({"objects": [ {"include": "prefabs/probe.json"} ]})",
         "bad.json: /objects/0/include: expected \"@dir/file.json\", got \"prefabs/probe.json\""},
        {R"({"objects": [ {"components": [ {"type": "Transform"} ]} ]})",
         "bad.json: /objects/0/components/0/type: Transform is built in: use position, rotation and scale on the "
         "object"},
        // Numbers: a double's range, whole numbers beyond 64 bits.
        {R"({"objects": [ {"position": [1e400, 0, 0]} ]})",
         "bad.json: /: not valid JSON: number overflow parsing '1e400'"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": 18446744073709551615}} ]} ]})",
         "bad.json: /objects/0/components/0/fields/count: expected an integer that fits 32 bits"},
    };
    for (const Case& c : cases) {
        Scene scene;
        SceneLoader loader(scene, DATA);
        std::string error;
        const size_t liveBefore = Object::LiveCount();
        EXPECT_FALSE(loader.LoadText(c.text, "bad.json", error)) << c.text;
        EXPECT_EQ(error, c.expect);
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_EQ(Object::LiveCount(), liveBefore);  // nothing half-built is left behind
    }
}

TEST(SceneFile, ATemplateNamedWithoutItsAtSignIsAnError) {
    Scene scene;
    SceneLoader loader(scene, DATA);
    std::string error;
    EXPECT_EQ(loader.LoadTemplate("levels/one.json", error), nullptr);
    EXPECT_EQ(error, "levels/one.json: /: expected \"@dir/file.json\", got \"levels/one.json\"");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}
