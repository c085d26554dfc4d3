/*
 * Keeps one process-wide map from names to shared Materials, and reads the scene fields that refer
 * to them. Get adds an entry the first time a name is asked for, so being in the map does not mean
 * being described; IsDescribed and DescribedNames go by a flag instead. Reading a field takes the
 * object at once through Get and leaves the check of its name to a deferred callback.
 */
#include "platform/render/Material.h"

#include <cassert>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace engine {

namespace {
// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}
}  // namespace

std::shared_ptr<Material> Material::Get(std::string_view name) {
    assert(!name.empty() && "a material needs a name");
    auto& library = Library();
    if (const auto it = library.find(name); it != library.end()) return it->second;
    auto material = std::make_shared<Material>(std::string(name));
    library.emplace(std::string(name), material);
    return material;
}

bool Material::IsDescribed(std::string_view name) {
    const auto it = Library().find(name);
    return it != Library().end() && it->second->described_;
}

std::string Material::DescribedNames() {
    std::string out;
    for (const auto& [name, m] : Library()) {
        // The map iterates in key order, so the list comes out sorted without a sort.
        if (m->described_) out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

void Material::SetFloat(int32_t id, float value) {
    for (auto& [key, v] : floats_) {
        if (key == id) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(id, value);
}

float Material::GetFloat(int32_t id) const {
    for (const auto& [key, v] : floats_)
        if (key == id) return v;
    return 0.0f;
}

// Tells a property set to 0 from one never set, which GetFloat cannot.
bool Material::HasFloat(int32_t id) const {
    for (const auto& entry : floats_)
        if (entry.first == id) return true;
    return false;
}

bool SurfacePatternFromName(std::string_view name, SurfacePattern& out) {
    static constexpr std::pair<std::string_view, SurfacePattern> NAMES[] = {
        {"plain", SurfacePattern::Plain},     {"wood", SurfacePattern::Wood},
        {"planks", SurfacePattern::Planks},   {"stone", SurfacePattern::Stone},
        {"ground", SurfacePattern::Ground},   {"brick", SurfacePattern::Brick},
        {"plaster", SurfacePattern::Plaster}, {"shingles", SurfacePattern::Shingles},
        {"leaves", SurfacePattern::Leaves},   {"water", SurfacePattern::Water},
        {"metal", SurfacePattern::Metal},
    };
    // For an unknown name `out` is left untouched.
    for (const auto& [n, p] : NAMES) {
        if (n == name) {
            out = p;
            return true;
        }
    }
    return false;
}

bool FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& f, const FieldReader& r) {
    if (r.IsNull()) {
        f.reset();
        return true;
    }
    if (!r.IsString() || r.String().empty()) return r.Fail(std::string("expected ") + KIND);
    const std::string name = r.String();
    // The lambda holds its own copy of the name because it runs after Read has returned. It must
    // ask IsDescribed, since the Get below creates the entry even for a misspelt name.
    r.DeferCheck([name]() -> std::string {
        if (Material::IsDescribed(name)) return {};
        const std::string known = Material::DescribedNames();
        return "unknown material \"" + name + "\" (" +
               (known.empty() ? "no \"materials\" section describes any" : "the materials: " + known) + ")";
    });
    f = Material::Get(name);
    return true;
}

}  // namespace engine
