#pragma once
// WorldSwipe: one straight swipe given in world units on the plane z = 0, as the
// level tools plan, play and write them: an input-script line with "space": "world".

#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace cutpath {

struct WorldSwipe {
    double t = 0.0;         // game time of the press, seconds
    double duration = 0.2;  // seconds from the press to the release
    engine::Vector2 from;   // world x, y where the finger goes down
    engine::Vector2 to;     // world x, y where it comes up

    double End() const { return t + duration; }
    // The same swipe with times and points rounded as ScriptLine writes them.
    WorldSwipe Rounded() const;
};

// {"t": 0.5, "type": "swipe", "space": "world", "from": [0, 3.2], "to": [0, 1], "duration": 0.3}
// Times to the millisecond, points to the thousandth of a unit.
std::string ScriptLine(const WorldSwipe& swipe);
// The lines of the swipes, after `comment` (each of its lines written as a "# " line).
std::string ScriptText(const std::vector<WorldSwipe>& swipes, const std::string& comment = "");

}  // namespace cutpath
