// The scene-file section "materials": describes library materials by name.
//
// Each entry describes its material completely: keys left out take their
// defaults. The whole section is checked before any material changes, so a
// section that fails leaves the library as it was.

#include <string>
#include <utility>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {

// An entry that cannot be read as a float makes the callback return false before SetFloat runs, so
// that property is never stored.
bool ReadFloats(const FieldReader& r, Material& m) {
    if (!r.IsObject()) return r.Fail("expected an object of property names and numbers");
    return r.ForEachMember([&](const FieldReader& entry) {
        float value = 0.0f;
        if (!FieldTraits<float>::Read(value, entry)) return false;
        m.SetFloat(*entry.Key(), value);
        return true;
    });
}

bool ReadPattern(const FieldReader& r, Material& m) {
    // String() is reached only once the value is known to be a string, and the lookup writes its
    // result straight into the material.
    if (!r.IsString() || !SurfacePatternFromName(r.String(), m.pattern))
        return r.Fail(
            "expected a pattern: plain, wood, planks, stone, ground, brick, plaster, shingles, leaves, water or metal");
    return true;
}

bool ReadPatternScale(const FieldReader& r, Material& m) {
    if (!FieldTraits<float>::Read(m.patternScale, r)) return false;
    // Written as a negated comparison so that NaN is rejected too; a plain `<= 0` test would let
    // it through.
    if (!(m.patternScale > 0.0f)) return r.Fail("expected a pattern scale above 0");
    return true;
}

// Picks a reader by key. An unknown key is an error rather than being skipped, so a misspelt name
// cannot silently leave a default in place.
bool ReadMaterial(const FieldReader& r, Material& m) {
    if (!r.IsObject())
        return r.Fail(
            "expected an object with \"color\", \"texture\", \"innerColor\", \"pattern\", \"patternScale\", "
            "\"floats\"");
    return r.ForEachMember([&](const FieldReader& entry) {
        const std::string& key = *entry.Key();
        if (key == "color") return FieldTraits<Color>::Read(m.color, entry);
        if (key == "innerColor") return FieldTraits<Color>::Read(m.innerColor, entry);
        if (key == "texture") return FieldTraits<Sprite>::Read(m.texture, entry);
        if (key == "floats") return ReadFloats(entry, m);
        if (key == "pattern") return ReadPattern(entry, m);
        if (key == "patternScale") return ReadPatternScale(entry, m);
        return entry.Fail("unknown key \"" + key + "\"");
    });
}

}  // namespace

bool ReadMaterialsSection(const FieldReader& section, Scene&) {
    if (!section.IsObject()) return section.Fail("expected an object of material names");
    std::vector<Material> staged;
    staged.reserve(section.Size());
    const bool ok = section.ForEachMember([&](const FieldReader& entry) {
        if (entry.Key()->empty()) return entry.Fail("a material needs a name");
        // The name goes in at construction because the loop below finds the library material by
        // it.
        staged.emplace_back(*entry.Key());
        return ReadMaterial(entry, staged.back());
    });
    if (!ok) return false;
    // Assigning through the pointer changes the library's object in place, so whoever already
    // holds that material sees the new values. If a name occurs twice, the later entry wins.
    for (Material& m : staged) {
        // Set on the staged copy first, so the assignment carries the flag along.
        m.described_ = true;
        *Material::Get(m.Name()) = m;
    }
    return true;
}

namespace {
// The comma expression runs the registration during static initialisation and yields true; the
// variable exists only to trigger that call.
const bool registered [[maybe_unused]] = (SceneLoader::RegisterSection("materials", ReadMaterialsSection), true);

}  // namespace

}  // namespace engine
