/*
 * Loads scene JSON into the live test scene and checks what comes of it: the material library, the
 * fields of the components made, or an error message and a scene left empty. Inline texts go
 * through the fixture's Load, while one test reads scene.json from the test data directory.
 * Materials are reached by name through Material::Get rather than through the scene, so a pointer
 * taken after one load can be checked again after the next. Each test uses material names of its
 * own, so no check rests on what another test left under a name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderTestScene.h"
#include "TestRigs.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneFile.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// A component with a material field, as a sky or block renderer holds one.
class MaterialHolder : public Component {
    ENGINE_COMPONENT(MaterialHolder)
public:
    std::shared_ptr<Material> material;
    // The string is the key looked for under "fields" in the scene text. The refused case with
    // "material": 3 relies on it, as its expected path ends in /fields/material.
    void Fields(FieldVisitor& v) override { v("material", material); }
};
// Lets scene text create the component by "type": "MaterialHolder". Without it a load would stop
// at the type and never reach the material field.
ENGINE_REGISTER_COMPONENT(MaterialHolder);

// Serves both as the loader's directory and as the start of the path to scene.json.
const std::string DATA = CUTPATH_TEST_DATA_DIR;

class RenderSceneFileTest : public RenderTest {
protected:
    // A fresh loader for each call, always into the fixture's scene. "test.json" is no file on
    // disk, just the name that begins the error messages, which the expected texts below repeat.
    bool Load(const std::string& text, std::string& error) {
        SceneLoader loader(scene, DATA);
        return loader.LoadText(text, "test.json", error);
    }
};

}  // namespace

TEST(MaterialLibrary, GivesOneSharedMaterialPerNameWithFloatsByIdOrName) {
    const std::shared_ptr<Material> a = Material::Get("lib.a");
    // A std::string built on the spot finds the material made from the literal, so names are
    // matched by their characters and not by address.
    EXPECT_EQ(Material::Get(std::string("lib.a")), a);
    EXPECT_NE(Material::Get("lib.b"), a);
    EXPECT_EQ(a->Name(), "lib.a");
    const int32_t rotation = Material::PropertyToID("_Rotation");
    // An unset float reads as 0, so GetFloat alone can't tell "never set" from "set to 0";
    // HasFloat does.
    EXPECT_FALSE(a->HasFloat(rotation));
    EXPECT_EQ(a->GetFloat(rotation), 0.0f);
    a->SetFloat(rotation, 30.0f);
    a->SetFloat("_Rotation", 45.0f);  // the same property by name
    // A second property, set after the first, shows that each keeps its own value: 45 and 1 are
    // both still there at the end.
    a->SetFloat("_Other", 1.0f);
    EXPECT_TRUE(a->HasFloat(rotation));
    EXPECT_EQ(Material::Get("lib.a")->GetFloat("_Rotation"), 45.0f);
    EXPECT_EQ(a->GetFloat(Material::PropertyToID("_Other")), 1.0f);
}

TEST_F(RenderSceneFileTest, LoadsEveryRenderComponentAndTheMaterialsSection) {
    SceneLoader loader(scene, DATA);
    std::string error;
    ASSERT_TRUE(loader.LoadFile(DATA + "/scene.json", error)) << error;

    const std::shared_ptr<Material> sky = Material::Get("test.sky");
    // Colours are compared exactly, so the expected channels are written as the same byte / 255
    // division: 0x88 is 136 / 255, about 0.533.
    EXPECT_EQ(sky->color, (Color{0x88 / 255.0f, 0xaa / 255.0f, 1, 1}));
    EXPECT_EQ(sky->texture.path, "sprites/sky.png");
    EXPECT_EQ(sky->GetFloat("_Rotation"), 12.5f);
    EXPECT_EQ(Material::Get("test.block")->innerColor, (Color{1, 0xee / 255.0f, 0xcc / 255.0f, 1}));
    GameObject* holder = scene.FindByPath("Sky");
    EXPECT_EQ(holder->GetComponent<MaterialHolder>()->material, sky);  // the field names the library's material
    GameObject* copy = scene.Instantiate(*holder);
    EXPECT_EQ(copy->GetComponent<MaterialHolder>()->material, sky);  // a copy shares it

    Camera* main = Camera::Main();
    // An assert, because the pointer is dereferenced on the next lines.
    ASSERT_EQ(main, scene.FindByPath("Camera")->GetComponent<Camera>());  // isMain beats the first camera
    EXPECT_EQ(main->fieldOfView, 50.0f);
    EXPECT_EQ(main->nearClipPlane, 0.5f);
    EXPECT_EQ(main->farClipPlane, 200.0f);

    GameObject* walker = scene.FindByPath("Walker");
    // Compares addresses: the animator must refer to the registered definition itself, not to an
    // equal copy.
    EXPECT_EQ(&walker->GetComponent<Animator>()->Rig(), &rendertest::WalkerRig());  // by its registered name
    const ParticleSystem* ps = walker->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->looping);
    EXPECT_EQ(ps->duration, 2.0f);
    // 0x80 / 255 is about 0.502; a plain 0.5 would fail this exact comparison.
    EXPECT_EQ(ps->startColor.a, 0x80 / 255.0f);
    EXPECT_EQ(ps->maxParticles, 16);
    EXPECT_EQ(ps->randomSeed, 7u);
    EXPECT_TRUE(ps->IsPlaying());  // played on awake, with its burst
    // The test has run no frame since loading, so the three particles come from the start of play
    // and not from emission over time.
    EXPECT_EQ(ps->Particles().size(), 3u);
}

TEST_F(RenderSceneFileTest, AMaterialEntryDescribesTheWholeMaterial) {
    std::string error;
    ASSERT_TRUE(
        Load(R"({"materials": {"test.reload": {"color": "#ff0000", "floats": {"_A": 1}}}, "objects": []})", error))
        << error;
    const std::shared_ptr<Material> m = Material::Get("test.reload");
    EXPECT_EQ(m->color, (Color{1, 0, 0, 1}));
    // The second text gives only a texture. The red and the float _A of the first load must
    // therefore fall back to the defaults, not be merged with the new entry.
    ASSERT_TRUE(Load(R"({"materials": {"test.reload": {"texture": "sprites/wall.png"}}, "objects": []})", error))
        << error;
    EXPECT_EQ(Material::Get("test.reload"), m);  // the same material, described anew
    EXPECT_EQ(m->color, Color{});
    EXPECT_FALSE(m->HasFloat(Material::PropertyToID("_A")));
    EXPECT_EQ(m->texture.path, "sprites/wall.png");
}

TEST_F(RenderSceneFileTest, AMaterialNamesItsPatternAndItsScale) {
    std::string error;
    ASSERT_TRUE(Load(R"({"materials": {"test.oak": {"color": "#e0a458", "pattern": "wood", "patternScale": 2},
                                       "test.plain": {"color": "#ffffff"}}, "objects": []})",
                     error))
        << error;
    EXPECT_EQ(Material::Get("test.oak")->pattern, SurfacePattern::Wood);
    EXPECT_EQ(Material::Get("test.oak")->patternScale, 2.0f);
    // This entry gives neither pattern key, so it shows the defaults: Plain at scale 1.
    EXPECT_EQ(Material::Get("test.plain")->pattern, SurfacePattern::Plain);
    EXPECT_EQ(Material::Get("test.plain")->patternScale, 1.0f);
    for (const char* name :
         {"plain", "wood", "planks", "stone", "ground", "brick", "plaster", "shingles", "leaves", "water", "metal"}) {
        // Only the return value is checked: each name must be known, but which pattern it gives is
        // not compared here.
        SurfacePattern p{};
        EXPECT_TRUE(SurfacePatternFromName(name, p)) << name;
    }
}

TEST_F(RenderSceneFileTest, EveryFaultIsOneErrorAndChangesNoMaterial) {
    struct Case {
        const char* text;
        const char* expect;  // part of the message
    };
    // In the first case the good entry stands beside a bad one. Its green must not show up
    // afterwards, so a loader may not apply entries one by one as it reads them.
    const Case cases[] = {
        {R"({"materials": {"test.a.ok": {"color": "#00ff00"}, "test.b.bad": {"color": "blue"}}, "objects": []})",
         "test.json: /materials: test.b.bad/color: expected a colour"},
        {R"({"materials": {"test.a.ok": {"colour": "#00ff00"}}, "objects": []})",
         "/materials: test.a.ok/colour: unknown key \"colour\""},
        {R"({"materials": {"test.a.ok": {"floats": {"_Rotation": "fast"}}}, "objects": []})",
         "/materials: test.a.ok/floats/_Rotation: expected a number"},
        {R"({"materials": ["test.a.ok"], "objects": []})", "/materials: expected an object of material names"},
        {R"({"materials": {"test.a.ok": {"pattern": "marble"}}, "objects": []})",
         "/materials: test.a.ok/pattern: expected a pattern: plain, wood,"},
        {R"({"materials": {"test.a.ok": {"pattern": "wood", "patternScale": 0}}, "objects": []})",
         "/materials: test.a.ok/patternScale: expected a pattern scale above 0"},
        {R"({"objects": [{"components": [{"type": "MaterialHolder", "fields": {"material": 3}}]}]})",
         "/objects/0/components/0/fields/material: expected a material name or null"},
        {R"({"objects": [{"components": [{"type": "Animator", "fields": {"rig": "dragon"}}]}]})",
         "/objects/0/components/0/fields/rig: expected a rig name: \"none\", \"test.statue\" or \"test.walker\""},
        {R"({"objects": [{"components": [{"type": "Animator", "fields": {"rig": 1}}]}]})",
         "/objects/0/components/0/fields/rig: expected a rig name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.text, error)) << c.text;
        // A search for a part, since most of the expected texts leave out the file name and the
        // pattern one stops partway through the list of names.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.text;
        // "test.a.ok" appears only in texts that are refused, so it must still have the default
        // colour after each of them.
        EXPECT_EQ(Material::Get("test.a.ok")->color, Color{}) << c.text;
    }
}

// A camera's projection and a particle cycle need sane numbers: out of range they are refused at
// load, each with one line naming the value and the rule (far beyond near is a rule between two fields).
TEST_F(RenderSceneFileTest, CameraAndParticleRangesAreKeptAtLoad) {
    // Serves the particle cases too: there as well the faulty component is the first one of the
    // first object.
    const std::string CAMERA = "test.json: /objects/0/components/0/fields/";
    auto camera = [](const std::string& fields) {
        return R"({"objects": [{"components": [{"type": "Camera", "fields": {)" + fields + "}}]}]}";
    };
    // The fields follow a comma after "looping", so an empty string would give broken JSON.
    auto particles = [](const std::string& fields) {
        return R"({"objects": [{"components": [{"type": "ParticleSystem", "fields": {"looping": true, )" + fields +
               "}}]}]}";
    };
    struct Case {
        std::string text;
        std::string expect;  // the whole message
    };
    // The bounds themselves are tried as well as values past them: a field of view of 0 or 180 and
    // a far plane equal to the near one are refused. A bad pair of planes is reported at
    // farClipPlane, even where the text sets only the near one. 1e-45 is still above zero as a
    // float, so a mere "greater than 0" rule for the duration would let it through.
    const Case cases[] = {
        {camera(R"("nearClipPlane": 0)"), CAMERA + "nearClipPlane: Camera.nearClipPlane must be greater than 0"},
        {camera(R"("nearClipPlane": -0.5)"), CAMERA + "nearClipPlane: Camera.nearClipPlane must be greater than 0"},
        {camera(R"("nearClipPlane": 2, "farClipPlane": 2)"),
         CAMERA + "farClipPlane: Camera.farClipPlane must be greater than Camera.nearClipPlane (2)"},
        {camera(R"("nearClipPlane": 2, "farClipPlane": 1)"),
         CAMERA + "farClipPlane: Camera.farClipPlane must be greater than Camera.nearClipPlane (2)"},
        // The near plane moved past the default far one (1000).
        {camera(R"("nearClipPlane": 5000)"),
         CAMERA + "farClipPlane: Camera.farClipPlane must be greater than Camera.nearClipPlane (5000)"},
        {camera(R"("fieldOfView": 0)"), CAMERA + "fieldOfView: Camera.fieldOfView must be greater than 0 and less than 180"},
        {camera(R"("fieldOfView": -30)"),
         CAMERA + "fieldOfView: Camera.fieldOfView must be greater than 0 and less than 180"},
        {camera(R"("fieldOfView": 180)"),
         CAMERA + "fieldOfView: Camera.fieldOfView must be greater than 0 and less than 180"},
        {camera(R"("fieldOfView": 1e30)"),
         CAMERA + "fieldOfView: Camera.fieldOfView must be greater than 0 and less than 180"},
        {particles(R"("duration": 1e-10)"), CAMERA + "duration: ParticleSystem.duration must be 0.01 or more"},
        {particles(R"("duration": 1e-45)"), CAMERA + "duration: ParticleSystem.duration must be 0.01 or more"},
        {particles(R"("duration": 0)"), CAMERA + "duration: ParticleSystem.duration must be 0.01 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Load(c.text, error));
        // Equality, not a search: a second fault reported along with the first would fail here.
        EXPECT_EQ(error, c.expect);
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
    // At the edges of the ranges, it loads.
    std::string error;
    EXPECT_TRUE(Load(camera(R"("fieldOfView": 179.9, "nearClipPlane": 0.001, "farClipPlane": 0.002)"), error)) << error;
    // The lowest duration allowed is itself accepted. As a float, 0.01 is slightly less than the
    // double 0.01, so a limit compared in double precision would refuse it.
    EXPECT_TRUE(Load(particles(R"("duration": 0.01)"), error)) << error;
}
