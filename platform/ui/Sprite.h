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
    static bool Read(Sprite& f, const Json& j, FieldReadContext& c) {
        if (j.is_null()) {
            f.path.clear();
            return true;
        }
        if (!j.is_string()) {
            c.Fail(std::string("expected ") + KIND);
            return false;
        }
        f.path = j.get<std::string>();
        return true;
    }
    static Json Write(const Sprite& f, FieldWriteContext&) { return f.path.empty() ? Json() : Json(f.path); }
};

}  // namespace engine
