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

// Lets the field readers of plain values report into a reason text with a path.
class SectionReadContext final : public FieldReadContext {
public:
    explicit SectionReadContext(std::string& reason) : reason_(reason) {}
    void Fail(const std::string& reason) override {
        if (!reason_.empty()) return;  // the first fault is the one reported
        for (const std::string& p : path_) reason_ += p + "/";
        if (!reason_.empty()) reason_.back() = ':';
        reason_ += (reason_.empty() ? "" : " ") + reason;
    }
    void DeferReference(const std::string&, std::function<std::string(GameObject*)>) override {
        Fail("references are not allowed here");
    }
    void PushPath(const std::string& segment) override { path_.push_back(segment); }
    void PopPath() override { path_.pop_back(); }

private:
    std::string& reason_;
    std::vector<std::string> path_;
};

// Scoped path segment.
struct At {
    At(FieldReadContext& c, const std::string& s) : ctx(c) { ctx.PushPath(s); }
    ~At() { ctx.PopPath(); }
    FieldReadContext& ctx;
};

bool ReadFloats(const Json& j, Material& m, FieldReadContext& c) {
    if (!j.is_object()) {
        c.Fail("expected an object of property names and numbers");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        At at(c, it.key());
        float value = 0.0f;
        if (!FieldTraits<float>::Read(value, it.value(), c)) return false;
        m.SetFloat(it.key(), value);
    }
    return true;
}

bool ReadMaterial(const Json& j, Material& m, FieldReadContext& c) {
    if (!j.is_object()) {
        c.Fail("expected an object with \"color\", \"texture\", \"innerColor\", \"floats\"");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        At at(c, it.key());
        const std::string& key = it.key();
        bool ok = false;
        if (key == "color")
            ok = FieldTraits<Color>::Read(m.color, it.value(), c);
        else if (key == "innerColor")
            ok = FieldTraits<Color>::Read(m.innerColor, it.value(), c);
        else if (key == "texture")
            ok = FieldTraits<Sprite>::Read(m.texture, it.value(), c);
        else if (key == "floats")
            ok = ReadFloats(it.value(), m, c);
        else
            c.Fail("unknown key \"" + key + "\"");
        if (!ok) return false;
    }
    return true;
}

bool ReadMaterialsSection(const Json& section, Scene&, std::string& reason) {
    SectionReadContext ctx(reason);
    if (!section.is_object()) {
        ctx.Fail("expected an object of material names");
        return false;
    }
    std::vector<Material> staged;
    staged.reserve(section.size());
    for (auto it = section.begin(); it != section.end(); ++it) {
        At at(ctx, it.key());
        if (it.key().empty()) {
            ctx.Fail("a material needs a name");
            return false;
        }
        staged.emplace_back(it.key());
        if (!ReadMaterial(it.value(), staged.back(), ctx)) return false;
    }
    for (const Material& m : staged) *Material::Get(m.Name()) = m;
    return true;
}

const bool registered [[maybe_unused]] = (SceneLoader::RegisterSection("materials", ReadMaterialsSection), true);

}  // namespace

}  // namespace engine
