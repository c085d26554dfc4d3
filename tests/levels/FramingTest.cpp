// Everything a shipped level is about is on screen once the game has framed it, on phones of
// three shapes and in a landscape window: the hero where he starts, the finish with its flag,
// the doors he passes through, the princess in her cage and the enemy (in every pose each may
// take, facing any way: the enemy toppled over in his defeat too), each box wholly inside the screen and
// clear of the heads-up screen's buttons and labels. The boxes are projected through the
// engine's camera where the framing left it, in the game as the executable runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/Character.h"
#include "game/actors/Door.h"
#include "game/actors/Enemy.h"
#include "game/actors/Princess.h"
#include "game/flow/FinishObject.h"
#include "game/ui/CameraHeightHandler.h"
#include "levels/SessionRun.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawnBounds.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/ShippedLevels.h"

using namespace levelstest;
namespace fs = std::filesystem;

using engine::testing::ShippedLevels;

namespace {

struct Rect {
    float x0, y0, x1, y1;  // pixels from the bottom-left
};

Rect Projected(const engine::Camera& camera, const engine::Bounds& box, bool& inFront) {
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    inFront = true;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 p =
            camera.WorldToScreenPoint({(i & 1) ? box.Max().x : box.Min().x, (i & 2) ? box.Max().y : box.Min().y,
                                       (i & 4) ? box.Max().z : box.Min().z});
        inFront = inFront && p.z > camera.nearClipPlane;
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    }
    return r;
}

Rect OnScreen(const engine::RectTransform& element) {
    const engine::Rect r = element.WorldBounds();
    return {r.min.x, r.min.y, r.Max().x, r.Max().y};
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
    for (const FinishObject* c : level.GetComponentsInChildren<FinishObject>())
        add("the finish", c, engine::RigPoses::Current);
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
                for (const auto& [element, rect] : headsUp)
                    EXPECT_FALSE(Overlap(r, rect)) << element << " covers " << what;
            }
        }
    }
}

namespace {
// A goal-0 level: the hero at x = -2.6 and a finish at `finishX` whose drawn part is a box
// `flagWidth` wide (a plain flag, in place of the prefab's).
std::string FinishLevel(float finishX, float flagWidth) {
    return R"({ "objects": [ { "name": "Level", "components": [ { "type": "Level", "fields": {
        "availableNumberOfCuts": 1, "finishParticleEffects": "#Level/Finish/Celebration",
        "character": "#Level/Hero", "finishObject": "#Level/Finish", "checkTriggers": [] } } ],
      "children": [ { "include": "@prefabs/hero.json", "name": "Hero", "position": [-2.6, 0, 0] },
        { "name": "Finish", "layer": 2, "position": [)" +
           std::to_string(finishX) + R"(, 1, 0], "components": [
            { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.6, 2, 3] } }, { "type": "FinishObject" } ],
          "children": [ { "name": "Flag", "components": [
              { "type": "MeshFilter", "fields": { "mesh": { "box": [)" +
           std::to_string(flagWidth) +
           R"(, 2, 0.1] } } }, { "type": "MeshRenderer", "fields": { "material": "flag" } } ] },
            { "name": "Celebration", "components": [ { "type": "ParticleSystem", "fields": { "playOnAwake": false } } ] } ] },
        { "name": "Ground", "layer": 8, "position": [0, -6, 0], "components": [
            { "type": "MeshFilter", "fields": { "mesh": { "box": [24, 12, 3] } } },
            { "type": "BoxCollider", "fields": { "size": [24, 12, 3] } } ] } ] } ] })";
}

engine::Vector3 FramedCamera(SessionRun& run, const std::string& levelText) {
    const std::string level = run.dir / "level.json";
    std::ofstream(level) << levelText;
    EXPECT_TRUE(run.Start(level, "", "", {1080, 1920})) << run.error;
    run.RunUntil(0.05);
    return engine::Camera::Main()->GetTransform()->Position();
}
}  // namespace

// The probes' framing is kept when the goals fit it; a finish past it has the camera stand
// across from the middle of the goals and go back just far enough; a goal that no framing can
// show (wider than the view at the last step) leaves the probes' framing, said in one line.
TEST(Framing, GoalsPastTheProbesMoveTheCameraAcrossAndBackOnlyAsFarAsTheyNeed) {
    engine::Vector3 probes;
    {
        SessionRun fitting;
        probes = FramedCamera(fitting, FinishLevel(2.6f, 0.5f));
        EXPECT_FLOAT_EQ(probes.x, 0.0f);
        EXPECT_EQ(fitting.DebugLines("CameraHeightHandler"), 0u);
    }
    {
        SessionRun far;
        const engine::Vector3 moved = FramedCamera(far, FinishLevel(6.0f, 0.5f));
        EXPECT_NEAR(moved.x, 0.5f * (6.25f + -3.0f), 0.1f);  // the middle of the hero's and the flag's span
        EXPECT_LT(moved.z, probes.z);
        const engine::Camera& camera = *engine::Camera::Main();
        EXPECT_LE(camera.WorldToScreenPoint({6.25f, 1.0f, 0.0f}).x, 1080.0f);  // the flag's right edge on screen
        CameraHeightHandler* handler = far.session.GetScene().FindObjectOfType<CameraHeightHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_TRUE(handler->GoalsInView());
        camera.GetTransform()->SetPosition(moved + engine::Vector3(0.0f, 0.0f, CameraHeightHandler::STEP));
        EXPECT_FALSE(handler->GoalsInView()) << "one step less is not yet";
    }
    {
        SessionRun impossible;
        const engine::Vector3 kept = FramedCamera(impossible, FinishLevel(2.6f, 5000.0f));
        EXPECT_FLOAT_EQ(kept.x, probes.x);
        EXPECT_FLOAT_EQ(kept.z, probes.z);
        EXPECT_EQ(impossible.DebugLines("CameraHeightHandler: the level's goals did not come into view"), 1u);
    }
}

// The hero's whole path: played with its solution, every shipped level keeps him on screen
// and clear of the heads-up screen until he has won (looked at every tenth of a second).
TEST(Framing, TheHeroStaysOnScreenAllAlongTheSolutionOfEveryShippedLevel) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {390, 844}};
    for (const std::string& name : ShippedLevels()) {
        for (const auto& [width, height] : screens) {
            SCOPED_TRACE("level " + name + " at " + std::to_string(width) + "x" + std::to_string(height));
            SessionRun run;
            ASSERT_TRUE(run.Start(CUTPATH_SOURCE_DIR "/assets/levels/" + name + ".json",
                                  CUTPATH_SOURCE_DIR "/assets/levels/" + name + ".solution.jsonl", "", {width, height}))
                << run.error;
            run.RunUntil(0.05);
            std::vector<Rect> headsUp;
            for (const char* path : HEADS_UP)
                headsUp.push_back(
                    OnScreen(*run.session.GetScene().FindByPath(path)->GetComponent<engine::RectTransform>()));
            std::vector<engine::RigPart> scratch;
            int looks = 0, off = 0;
            for (double t = 0.1; t < 20.0 && run.Count("completed") == 0; t += 0.1) {
                run.RunUntil(t, "completed");
                const Character* hero = run.session.GetScene().FindObjectOfType<Character>();
                engine::Bounds box;
                if (!hero || !engine::DrawnBounds(*hero->GetGameObject(), engine::RigPoses::Current, box, scratch))
                    continue;
                bool inFront = false;
                const Rect r = Projected(*engine::Camera::Main(), box, inFront);
                ++looks;
                bool bad = !(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height);
                for (const Rect& h : headsUp) bad = bad || Overlap(r, h);
                if (bad && off++ == 0)
                    ADD_FAILURE() << "at " << t << " s the hero is at x " << r.x0 << ".." << r.x1 << ", y " << r.y0
                                  << ".." << r.y1;
            }
            EXPECT_EQ(run.Count("completed"), 1);
            EXPECT_GT(looks, 10);
            EXPECT_EQ(off, 0) << "looks off screen or under the heads-up screen out of " << looks;
        }
    }
}

