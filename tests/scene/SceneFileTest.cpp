#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/scene/SceneFile.h"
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

TEST(SceneFile, EveryFaultIsOneClearErrorAndNothingIsAdded) {
    struct Case {
        const char* text;
        const char* expect;  // part of the message after "bad.json: "
    };
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",} ]})", "/: not valid JSON at line 1, column 28"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"cuont": 1}} ]} ]})",
         "/objects/0/components/0/fields/cuont: Holder has no field \"cuont\""},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": "3"}} ]} ]})",
         "/objects/0/components/0/fields/count: expected an integer"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"many": ["#Nobody"]}} ]} ]})",
         "/objects/0/components/0/fields/many/0: no object at \"#Nobody\" in this file"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "fields": {"recorder": "#A"}} ]} ]})",
         "/objects/0/components/0/fields/recorder: the object named has no Recorder (\"#A\")"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"object": "@../secret.json"}} ]} ]})",
         "must not contain . or .. segments"},
        {R"({"objects": [ {"include": "@prefabs/missing.json"} ]})", "prefabs/missing.json: /: cannot read the file"},
        {R"({"objects": [ {"nmae": "A"} ]})", "/objects/0/nmae: unknown key \"nmae\""},
        {R"({"objects": [ {"layer": 40} ]})", "/objects/0/layer: expected a layer number 0..31"},
        {R"({"objcts": []})", "/objcts: unknown section \"objcts\""},
    };
    for (const Case& c : cases) {
        Scene scene;
        SceneLoader loader(scene, DATA);
        std::string error;
        const size_t liveBefore = Object::LiveCount();
        EXPECT_FALSE(loader.LoadText(c.text, "bad.json", error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_EQ(Object::LiveCount(), liveBefore);  // nothing half-built is left behind
    }
}
