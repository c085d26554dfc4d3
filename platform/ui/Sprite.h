#pragma once
// Sprite: a picture asset named by its path under the asset folder ("sprites/hand.png").
// The renderer loads the picture on first use; game code only passes sprites around.

#include <string>

#include "platform/scene/Fields.h"

namespace engine {

struct Sprite {
    std::string path;  // relative to the asset folder; empty: no picture
    bool operator==(const Sprite& o) const { return path == o.path; }
    bool IsSet() const { return !path.empty(); }
};

template <>
struct FieldTraits<Sprite> : ValueFieldTraits<Sprite> {
    static constexpr const char* KIND = "a sprite path (\"sprites/name.png\") or null";
    static bool Read(Sprite& f, const FieldReader& r) {
        if (r.IsNull()) {
            f.path.clear();
            return true;
        }
        if (!r.IsString()) return r.Fail(std::string("expected ") + KIND);
        f.path = r.String();
        return true;
    }
    static void Write(const Sprite& f, FieldWriter& w) {
        if (f.path.empty())
            w.Null();
        else
            w.String(f.path);
    }
};

}  // namespace engine
