#pragma once
// LevelView: what the level tools see of the running level at one moment: its
// budget of cuts, the cuttable blocks as they stand now and the part of the
// plane z = 0 that the screen shows. All in world units, x and y of that plane.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Scene.h"

namespace cutpath {

// An axis-aligned rectangle of the plane z = 0.
struct WorldRect {
    engine::Vector2 min;
    engine::Vector2 max;

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    engine::Vector2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const engine::Vector2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct LevelView {
    int budget = 0;                 // the level's cuts
    std::vector<WorldRect> blocks;  // world bounds of every cuttable block (and piece) in play
    WorldRect screen;               // the plane's part that the main camera shows now
};

// Looks at the level the scene's level manager is running. False when none is running yet
// (or the scene has no camera).
bool LookAtLevel(const engine::Scene& scene, LevelView& view);

}  // namespace cutpath
