#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneWriter.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"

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
         "bad.json: /objects/0/position/0: 1e400 is beyond a double's range"},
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

namespace {
// A file holding one Ruled component on an object with a Recorder, its fields `fields` (the
// defaults keep every rule), and an object "Other" without a Recorder.
std::string RuledFile(const std::string& fields) {
    return R"({"objects": [ {"name": "R", "components": [ {"type": "Recorder"}, {"type": "Ruled", "fields": {)" +
           fields + R"(}} ]}, {"name": "Other"} ]})";
}
const std::string KEPT = R"("always": "#R", "pair": ["#R", "#R"], "recorded": "#R")";

// `text` written `times` times.
std::string Repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// `depth` objects, each the only child of the one before, as the text of one root object.
std::string Nested(size_t depth) {
    std::string open, close;
    for (size_t i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return open + "{}" + close;
}
}  // namespace

// The rules fields declare are kept by every component a load builds, checked once the whole
// load is built: a fault names the value that breaks one (or where it is missing) and the rule.
TEST(SceneFile, TheRulesOfFieldsHoldOnEveryBuiltComponent) {
    const std::string F = "bad.json: /objects/0/components/1/fields/";
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {RuledFile(R"("pair": ["#R", "#R"], "recorded": "#R")"),
         F + "always: Ruled.always must be set: a reference to a Recorder"},
        {RuledFile(R"("always": null, "pair": ["#R", "#R"], "recorded": "#R")"),
         F + "always: Ruled.always must be set: a reference to a Recorder"},
        {RuledFile(KEPT + R"(, "mode": 1)"),
         F + "whenLinked: Ruled.whenLinked must be set when mode is 1 (Linked): a reference to a Recorder"},
        {RuledFile(KEPT + R"(, "mode": 2)"), F + "mode: expected one of 0 (Plain), 1 (Linked)"},
        {RuledFile(R"("always": "#R", "pair": ["#R"], "recorded": "#R")"),
         F + "pair: Ruled.pair must hold at least 2 references to Recorder"},
        {RuledFile(R"("always": "#R", "pair": ["#R", null], "recorded": "#R")"),
         F + "pair/1: Ruled.pair must not hold null: each names a Recorder"},
        {RuledFile(R"("always": "#R", "pair": ["#R", "#R"], "recorded": "#Other")"),
         F + "recorded: Ruled.recorded must name an object that also has a Recorder"},
        {RuledFile(KEPT + R"(, "mass": 0)"), F + "mass: Ruled.mass must be greater than 0"},
        {RuledFile(KEPT + R"(, "mass": -1)"), F + "mass: Ruled.mass must be greater than 0"},
        {RuledFile(KEPT + R"(, "budget": 10)"), F + "budget: Ruled.budget must be between 0 and 9"},
        {RuledFile(KEPT + R"(, "size": [1, -1, 1])"), F + "size: Ruled.size must be 0 or more"},
        // Finite after narrowing to float: 1e39 is a double, not a float.
        {RuledFile(KEPT + R"(, "mass": 1e39)"), F + "mass: expected a number: 1e+39 is beyond a float's range"},
        {R"({"objects": [ {"position": [0, 1e39, 0]} ]})",
         "bad.json: /objects/0/position: expected an array of 3 numbers: 1e+39 is beyond a float's range"},
        // A key written twice is refused where the second one is, whatever either holds.
        {RuledFile(KEPT + R"(, "mass": -1, "mass": 2)"), F + "mass: duplicate key \"mass\""},
        {R"({"objects": [ {"name": "A", "name": "B"} ]})", "bad.json: /objects/0/name: duplicate key \"name\""},
        // A key with a line break in it stays on the error's one line.
        {R"({"objects": [ {"na\nme": "A"} ]})",
         "bad.json: /objects/0/na\\nme: unknown key \"na\\nme\" (an object has name, layer, active, position, "
         "rotation, scale, components, children, include, set)"},
        // An override that unsets a required reference is the fault of the override.
        {R"({"objects": [ {"include": "@prefabs/ruled.json", "set": {"Ruled": {"always": null}}} ]})",
         "bad.json: /objects/0/set/Ruled/always: Ruled.always must be set: a reference to a Recorder"},
        {R"({"objects": [ {"include": "@prefabs/ruled.json", "set": {"Ruled": {"mode": 1}}} ]})",
         "prefabs/ruled.json: /objects/0/components/1/fields/whenLinked: Ruled.whenLinked must be set when mode is 1 "
         "(Linked): a reference to a Recorder"},
        // Limits no real file reaches.
        {"{\"objects\": [" + Nested(70) + "]}", "bad.json: /objects/0" + Repeated("/children/0", 64) +
                                                    ": objects nested more than 64 deep (includes counted)"},
        {R"({"objects": [ {"components": [)" + Repeated(R"({"type": "Recorder"}, )", 64) +
             R"({"type": "Recorder"}]} ]})",
         "bad.json: /objects/0/components/64: more than 64 components on one object"},
        {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"text": )" + std::string(600, '[') +
             std::string(600, ']') + "}} ]} ]}",
         "bad.json: /objects/0/components/0/fields/text" + Repeated("/0", 506) +
             ": nested deeper than 512 arrays and objects"},
        // Children 5000 and 50000 deep: refused where the text passes 512 arrays and objects, before
        // anything is built (a builder or parser recursing once per level would overflow the stack).
        {"{\"objects\": [" + Nested(5000) + "]}",
         "bad.json: /objects/0" + Repeated("/children/0", 255) + ": nested deeper than 512 arrays and objects"},
        {"{\"objects\": [" + Nested(50000) + "]}",
         "bad.json: /objects/0" + Repeated("/children/0", 255) + ": nested deeper than 512 arrays and objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 300));
        Scene scene;
        SceneLoader loader(scene, DATA);
        std::string error;
        const size_t liveBefore = Object::LiveCount();
        EXPECT_FALSE(loader.LoadText(c.text, "bad.json", error));
        EXPECT_EQ(error, c.expect);
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_EQ(Object::LiveCount(), liveBefore);
    }
    // Every rule kept: it loads.
    Scene scene;
    SceneLoader loader(scene, DATA);
    std::string error;
    EXPECT_TRUE(loader.LoadText(RuledFile(KEPT + R"(, "mode": 1, "whenLinked": "#R", "budget": 9, "size": [0, 0, 0])"),
                                "good.json", error))
        << error;
}

// Only regular files are read, up to a size, and a load makes a bounded number of objects: a
// directory, a device, a FIFO, a huge file or an include bomb is one fault, at once.
TEST(SceneFile, FilesAndLoadsHaveLimits) {
    engine::testing::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    // 17 files, each including the next twice: 2^17 objects were it built.
    for (int i = 0; i < 17; ++i) {
        const std::string next = "@b" + std::to_string(i + 1) + ".json";
        write("b" + std::to_string(i) + ".json", i == 16 ? R"({"objects": [ {} ]})"
                                                         : R"({"objects": [ {"children": [ {"include": ")" + next +
                                                               R"("}, {"include": ")" + next + R"("} ]} ]})");
    }
    write("huge.json", R"({"objects": [], "physics": ")" + std::string(SceneLoader::MAX_FILE_BYTES, ' ') + "\"}");
    std::filesystem::create_directory(dir / "folder.json");
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    struct Case {
        std::string file;    // loaded as the main scene
        std::string text;    // or this text, as bad.json
        std::string expect;  // the whole error
    };
    const Case cases[] = {
        {dir / "b0.json", "", "b16.json: /objects/0: more than 10000 objects in one load (includes counted)"},
        {dir / "huge.json", "", dir / "huge.json: /: cannot read the file: it is larger than 4194304 bytes"},
        {dir / "folder.json", "", dir / "folder.json: /: cannot read the file: it is a directory"},
        {dir / "fifo.json", "", dir / "fifo.json: /: cannot read the file: it is not a regular file"},
        {"/dev/zero", "", "/dev/zero: /: cannot read the file: it is not a regular file"},
        {"", R"({"objects": [ {"include": "@folder.json"} ]})",
         "bad.json: /objects/0/include: cannot read folder.json: it is a directory"},
        {"", R"({"objects": [ {"include": "@zero.json"} ]})",
         "bad.json: /objects/0/include: cannot read zero.json: it is not a regular file"},
        {"", R"({"objects": [ {"include": "@fifo.json"} ]})",
         "bad.json: /objects/0/include: cannot read fifo.json: it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + c.text);
        Scene scene;
        SceneLoader loader(scene, dir.Path());
        std::string error;
        const size_t liveBefore = Object::LiveCount();
        EXPECT_FALSE(c.file.empty() ? loader.LoadText(c.text, "bad.json", error) : loader.LoadFile(c.file, error));
        EXPECT_EQ(error, c.expect);
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_EQ(Object::LiveCount(), liveBefore);
    }
}
