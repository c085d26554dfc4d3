#pragma once
// Material: a shared surface description (colour, optional texture, the colour of
// cut faces, named float properties) that renderers read and game code tunes.
//
// Materials live in one process-wide library by name: Material::Get(name) makes
// the material on first use and returns the same one ever after, so every
// holder sees every change. Scene files describe them in a top-level section,
//
//   "materials": { "sky": { "color": "#88aaff", "texture": "sprites/sky.png",
//                           "innerColor": "#ffeecc", "floats": { "_Rotation": 0 } },
//                  "oak": { "color": "#e0a458", "innerColor": "#fbe3b5",
//                           "pattern": "wood", "patternScale": 1 } }
//
// A pattern is a surface the renderer paints procedurally over the colour (see
// SurfacePattern): it costs no texture memory and follows cut pieces, since the
// object-space patterns are painted in the coordinates of the mesh.
//
// and components hold them as fields written by name ("material": "sky").
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/NameHash.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Scene;

// Procedural surfaces. Object-space patterns (wood, planks, stone) move with their
// object and continue across the faces a cut makes; world-space ones (ground, brick,
// plaster, shingles, leaves, water) line up between neighbouring objects.
//   wood      grain along the block's longest side, end grain on its ends; bevelled edges
//   planks    boards with dark seams and a bevelled frame (crates)
//   stone     courses of dressed stones with mortar; bevelled edges
//   ground    grass on top and a grass lip over earth in strata that turns to rock with
//             depth (colour: the grass; innerColor: the earth)
//   brick     running-bond brick courses in mortar (innerColor: the mortar)
//   plaster   a rough wall finish
//   shingles  overlapping roof tiles in rows
//   leaves    clumps of foliage
//   water     streaks flowing down and ripples on top, moving with game time
//   metal     brushed metal with a bright rim light (spikes, clamps)
enum class SurfacePattern : int32_t {
    Plain = 0,
    Wood,
    Planks,
    Stone,
    Ground,
    Brick,
    Plaster,
    Shingles,
    Leaves,
    Water,
    Metal,
};

// The pattern of a scene name ("wood"); false for an unknown name.
bool SurfacePatternFromName(std::string_view name, SurfacePattern& out);

class Material {
public:
    // The library's material of this name, made (with defaults) on first use.
    // Never null; the library keeps it for the life of the process. `name` is not empty.
    static std::shared_ptr<Material> Get(std::string_view name);
    // True once a scene's "materials" section has described the material of this name.
    static bool IsDescribed(std::string_view name);
    // The names of the described materials, sorted, for messages ("ground, stone, trap").
    static std::string DescribedNames();
    // Stable id of a property name (FNV-1a, the animator's hash).
    static constexpr int32_t PropertyToID(std::string_view name) { return NameHash(name); }

    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    Color color;       // tint of the surface
    Sprite texture;    // picture under the asset folder; unset: plain colour
    Color innerColor;  // colour of the faces a cut makes
    SurfacePattern pattern = SurfacePattern::Plain;
    float patternScale = 1.0f;  // > 0; the pattern's features grow with it

    void SetFloat(int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    // The property's value, or 0 when it was never set.
    float GetFloat(int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasFloat(int32_t id) const;

private:
    friend bool ReadMaterialsSection(const FieldReader& section, Scene& scene);
    std::string name_;
    bool described_ = false;                         // set by a "materials" section
    std::vector<std::pair<int32_t, float>> floats_;  // (property id, value), in order of first set
};

// A material field is written as the material's name, or null for none. A name that no
// "materials" section describes is an error, found once the load's sections are read.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr const char* KIND = "a material name or null";
    static bool Read(std::shared_ptr<Material>& f, const FieldReader& r);
    static void Write(const std::shared_ptr<Material>& f, FieldWriter& w) {
        if (f)
            w.String(f->Name());
        else
            w.Null();
    }
    static void Copy(std::shared_ptr<Material>& d, const std::shared_ptr<Material>& s, const CloneMap&) { d = s; }
};

}  // namespace engine
