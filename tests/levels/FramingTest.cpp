// Everything a shipped level is about is on screen once the game has framed it, on phones of
// three shapes and in a landscape window: the hero where he starts, the finish with its flag,
// the doors he passes through, the princess in her cage and the enemy (in every pose each may
// take, facing any way: the enemy toppled over in his defeat too), each box wholly inside the screen and
// clear of the heads-up screen's buttons and labels. The boxes are projected through the
// engine's camera where the framing left it, in the game as the executable runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/Character.h"
#include "game/actors/Door.h"
#include "game/actors/Enemy.h"
#include "game/actors/Princess.h"
#include "game/flow/FinishObject.h"
#include "levels/SessionRun.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawnBounds.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace levelstest;
namespace fs = std::filesystem;

namespace {

struct Rect {
    float x0, y0, x1, y1;  // pixels from the bottom-left
};

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(CUTPATH_SOURCE_DIR "/assets/levels"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

Rect Projected(const engine::Camera& camera, const engine::Bounds& box, bool& inFront) {
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    inFront = true;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 p = camera.WorldToScreenPoint({(i & 1) ? box.Max().x : box.Min().x,
                                                             (i & 2) ? box.Max().y : box.Min().y,
                                                             (i & 4) ? box.Max().z : box.Min().z});
        inFront = inFront && p.z > camera.nearClipPlane;
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    }
    return r;
}

Rect OnScreen(const engine::RectTransform& element) {
    const auto c = element.WorldCorners();
    Rect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const engine::Vector3& p : c) r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return r;
}

bool Overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The level's goals by name with their world boxes, measured as the level stands at its start.
std::vector<std::pair<std::string, engine::Bounds>> Goals(const engine::GameObject& level) {
    std::vector<std::pair<std::string, engine::Bounds>> out;
    std::vector<engine::RigPart> scratch;
    auto add = [&](const char* what, const engine::Component* c, engine::RigPoses poses) {
        engine::Bounds box;
        EXPECT_TRUE(engine::DrawnBounds(*c->GetGameObject(), poses, box, scratch)) << what << " draws nothing";
        out.emplace_back(what, box);
    };
    for (const Character* c : level.GetComponentsInChildren<Character>()) add("the hero", c, engine::RigPoses::Current);
    for (const FinishObject* c : level.GetComponentsInChildren<FinishObject>()) add("the finish", c, engine::RigPoses::Current);
    for (const Door* c : level.GetComponentsInChildren<Door>()) add("a door", c, engine::RigPoses::Current);
    for (const Princess* c : level.GetComponentsInChildren<Princess>()) add("the princess", c, engine::RigPoses::Reach);
    for (const Enemy* c : level.GetComponentsInChildren<Enemy>()) add("the enemy", c, engine::RigPoses::Reach);
    return out;
}

const char* const HEADS_UP[] = {"UI/GameScreen/LevelBadge", "UI/GameScreen/CutsBadge", "UI/GameScreen/Restart",
                                "UI/Vibration", "UI/SoundToggle"};

}  // namespace

TEST(Framing, EveryGoalOfEveryShippedLevelIsOnScreenClearOfTheHeadsUpScreen) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {540, 960}, {390, 844}, {1920, 1080}};
    for (const std::string& name : ShippedLevels()) {
        for (const auto& [width, height] : screens) {
            SCOPED_TRACE("level " + name + " at " + std::to_string(width) + "x" + std::to_string(height));
            SessionRun run;
            ASSERT_TRUE(run.Start(CUTPATH_SOURCE_DIR "/assets/levels/" + name + ".json", "", "", {width, height}))
                << run.error;
            run.RunUntil(0.05);
            const engine::Camera& camera = *engine::Camera::Main();
            EXPECT_GT(engine::Vector3::Dot(camera.GetTransform()->Forward(), engine::Vector3::Forward()), 0.9999999f);
            EXPECT_GT(engine::Vector3::Dot(camera.GetTransform()->Up(), engine::Vector3::Up()), 0.9999999f);
            std::vector<std::pair<std::string, Rect>> headsUp;
            for (const char* path : HEADS_UP) {
                const engine::GameObject* go = run.session.GetScene().FindByPath(path);
                ASSERT_NE(go, nullptr) << path;
                headsUp.emplace_back(path, OnScreen(*go->GetComponent<engine::RectTransform>()));
            }
            const Level* level = run.session.GetScene().FindObjectOfType<LevelManager>()->CurrentLevel();
            ASSERT_NE(level, nullptr);
            const auto goals = Goals(*level->GetGameObject());
            EXPECT_GE(goals.size(), 2u) << "the hero and the finish at least";
            for (const auto& [what, box] : goals) {
                bool inFront = false;
                const Rect r = Projected(camera, box, inFront);
                EXPECT_TRUE(inFront) << what;
                EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height)
                    << what << " at x " << r.x0 << ".." << r.x1 << ", y " << r.y0 << ".." << r.y1;
                for (const auto& [element, rect] : headsUp) EXPECT_FALSE(Overlap(r, rect)) << element << " covers " << what;
            }
        }
    }
}
