// Holders as the game plays them: a level fixture, real physics, scripted swipes. A static holder
// keeps the piece that is inside its volume and nothing else; a movable holder keeps every piece
// of the block it carries and carries them all, unless the level lets its cut pieces fall free.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/actors/HoldingObject.h"
#include "game/cutting/SlicedObject.h"
#include "levels/SessionRun.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

using namespace levelstest;

namespace {
std::string Fixture(const std::string& name) { return std::string(CUTPATH_TEST_DATA_DIR) + "/" + name; }

std::vector<SlicedObject*> Pieces(SessionRun& run) { return run.session.GetScene().FindObjectsOfType<SlicedObject>(); }

float CentreX(SlicedObject* piece) { return piece->GetComponent<engine::Collider>()->GetBounds().center.x; }
float CentreY(SlicedObject* piece) { return piece->GetComponent<engine::Collider>()->GetBounds().center.y; }

std::string ParentName(SlicedObject* piece) {
    const engine::Transform* parent = piece->GetTransform()->Parent();
    return parent ? parent->GetGameObject()->Name() : "";
}

// The screen column under world x at height y, as the level's camera frames it (pixels, origin at
// the bottom left, as input scripts are): after the first frame the framing has settled.
float ColumnOf(float x, float y) { return engine::Camera::Main()->WorldToScreenPoint(engine::Vector3(x, y, 0.0f)).x; }
}  // namespace

// The plank is held at both ends by static clamps; cuts just inside each clamp (and further in)
// leave the ends in the clamps, and the middle piece, which no holder touches, drops across the pit
// and the hero walks over it. The swipes run straight down the screen, so that each cut is upright
// whatever the camera's angle.
TEST(Holders, TwoStaticClampsKeepTheEndsAndTheMiddlePieceDrops) {
    const std::string level = Fixture("two-clamps.json");
    for (const float inside : {0.1f, 0.4f, 0.7f}) {  // how far inside the clamps' inner faces (x = -2, 2)
        SCOPED_TRACE("cuts " + std::to_string(inside) + " inside the clamps");
        float left = 0, right = 0, top = 0, bottom = 0;
        {
            SessionRun probe;
            ASSERT_TRUE(probe.Start(level, "")) << probe.error;
            probe.RunUntil(0.1);
            left = ColumnOf(-2.0f + inside, 3.25f);
            right = ColumnOf(2.0f - inside, 3.25f);
            top = engine::Camera::Main()->WorldToScreenPoint({0.0f, 4.0f, 0.0f}).y;
            bottom = engine::Camera::Main()->WorldToScreenPoint({0.0f, 2.5f, 0.0f}).y;
        }
        char script[512];
        std::snprintf(
            script, sizeof script,
            "{\"t\": 0.5, \"type\": \"swipe\", \"from\": [%.1f, %.1f], \"to\": [%.1f, %.1f], \"duration\": 0.3}\n"
            "{\"t\": 1.5, \"type\": \"swipe\", \"from\": [%.1f, %.1f], \"to\": [%.1f, %.1f], \"duration\": 0.3}\n",
            left, top, left, bottom, right, top, right, bottom);
        SessionRun run;
        ASSERT_TRUE(run.Start(level, "", script)) << run.error;
        run.RunUntil(3.0);
        std::vector<SlicedObject*> pieces = Pieces(run);
        ASSERT_EQ(pieces.size(), 3u);
        for (SlicedObject* p : pieces) {
            const bool end = std::abs(CentreX(p)) > 1.5f;
            SCOPED_TRACE("piece at x " + std::to_string(CentreX(p)));
            EXPECT_EQ(p->GetComponent<engine::Rigidbody>()->IsKinematic(), end);
            if (end) {
                EXPECT_NEAR(CentreY(p), 3.25f, 0.02f);  // where it was, in its clamp
            } else {
                EXPECT_LT(CentreY(p), 0.6f);  // down across the pit
            }
        }
        run.RunUntil(12.0, "completed");
        EXPECT_EQ(run.Count("completed"), 1) << ::testing::PrintToString(run.events);
        EXPECT_EQ(run.Count("not_passed"), 0);
    }
}

// A trolley carries a crate by its top; a flat swipe cuts the crate below the trolley's volume.
// By default both pieces stay the trolley's children, the upper one locked in it, the lower one
// (free to fall) carried along the rail with it. With piecesFallFree the lower piece leaves the
// trolley as it starts and lies where it fell while the trolley moves on.
TEST(Holders, AMovableHolderCarriesEveryPieceOfItsBlockUnlessItsPiecesFallFree) {
    const std::string fixture = engine::testing::ReadFile(Fixture("trolley.json"));
    const std::string held = "\"holdingType\": 1,";
    ASSERT_NE(fixture.find(held), std::string::npos);
    const char* cut =
        R"({"t": 0.3, "type": "swipe", "space": "world", "from": [-2.6, 2.6], "to": [2.6, 2.6], "duration": 0.2})"
        "\n";
    for (const bool fallFree : {false, true}) {
        SCOPED_TRACE(fallFree ? "piecesFallFree" : "by default");
        SessionRun run;
        std::string text = fixture;
        if (fallFree) text.replace(text.find(held), held.size(), held + " \"piecesFallFree\": true,");
        const std::string level = run.dir / "trolley.json";
        engine::testing::WriteFile(level, text);
        ASSERT_TRUE(run.Start(level, "", cut)) << run.error;

        // Once the lower piece has landed (the trolley at the left end of the rail) and again on
        // the trolley's way back, 1.6 s later.
        struct Look {
            float trolley, upper, lower;
            std::string upperParent, lowerParent;
            bool upperKinematic, lowerKinematic;
        };
        std::vector<Look> looks;
        for (const double at : {1.9, 3.5}) {
            run.RunUntil(at);
            std::vector<SlicedObject*> pieces = Pieces(run);
            ASSERT_EQ(pieces.size(), 2u);
            SlicedObject* upper = CentreY(pieces[0]) > CentreY(pieces[1]) ? pieces[0] : pieces[1];
            SlicedObject* lower = upper == pieces[0] ? pieces[1] : pieces[0];
            const engine::GameObject* trolley =
                run.session.GetScene().FindObjectOfType<HoldingObject>()->GetGameObject();
            looks.push_back({trolley->GetTransform()->Position().x, CentreX(upper), CentreX(lower), ParentName(upper),
                             ParentName(lower), upper->GetComponent<engine::Rigidbody>()->IsKinematic(),
                             lower->GetComponent<engine::Rigidbody>()->IsKinematic()});
            EXPECT_LT(CentreY(lower), 0.6f);  // it fell to the ground
        }
        const float trolleyMoved = looks[1].trolley - looks[0].trolley;
        ASSERT_GT(trolleyMoved, 2.0f);
        for (const Look& l : looks) {
            EXPECT_EQ(l.upperParent, "Trolley");
            EXPECT_TRUE(l.upperKinematic);
            EXPECT_NEAR(l.upper, l.trolley, 0.05f);  // locked under the trolley
            EXPECT_FALSE(l.lowerKinematic);
            EXPECT_EQ(l.lowerParent, fallFree ? "Level" : "Trolley");
        }
        const float lowerMoved = looks[1].lower - looks[0].lower;
        if (fallFree) {
            EXPECT_NEAR(lowerMoved, 0.0f, 0.3f);  // lies where it fell
        } else {
            EXPECT_NEAR(lowerMoved, trolleyMoved, 0.3f);  // carried along with the trolley
        }
    }
}
