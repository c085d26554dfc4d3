#include "blocks/SceneText.h"

using namespace blocks;

namespace {
std::string Path(const std::string& waypoints, float speed) {
    return R"({ "name": "Platform", "components": [
        { "type": "BoxCollider", "fields": { "size": [1, 0.2, 1] } },
        { "type": "Rigidbody", "fields": { "isKinematic": true } },
        { "type": "WaypointMoveController", "fields": { "target": "#Platform", "speedMultyply": )" +
           std::to_string(speed) + R"(, "waypoints": [)" + waypoints + R"(] } } ] },
      { "name": "A", "position": [0, 1, 0] }, { "name": "B", "position": [4, 1, 0] }, { "name": "C", "position": [4, 3, 0] })";
}
}  // namespace

using Waypoints = SceneTest;

TEST_F(Waypoints, OneWaypointPlacesTheTargetAndNothingMoves) {
    Load(Path(R"("#A")", 1.0f));
    Seconds(2.0f);
    EXPECT_EQ(Find("Platform")->GetTransform()->Position(), engine::Vector3(0, 1, 0));
}

TEST_F(Waypoints, TwoWaypointsLoopFromAToBAndJumpBack) {
    Load(Path(R"("#A", "#B")", 2.0f));  // 4 units at 2 per second: 2 s a loop
    Seconds(1.0f);
    const float x1 = Find("Platform")->GetTransform()->Position().x;
    EXPECT_GT(x1, 2.0f);  // out-quad: past the middle at half time
    EXPECT_LT(x1, 4.0f);
    Seconds(1.05f);  // just after the loop restarted
    EXPECT_LT(Find("Platform")->GetTransform()->Position().x, 0.5f);
    EXPECT_EQ(Find("Platform")->GetTransform()->Position().y, 1.0f);
}

TEST_F(Waypoints, LegsTakeTimeByLengthAndAZeroLengthLegTakesNone) {
    Load(Path(R"("#A", "#B", "#B", "#C")", 2.0f));  // legs of 2 s, 0 s, 1 s
    Seconds(2.5f);
    const engine::Vector3 p = Find("Platform")->GetTransform()->Position();
    EXPECT_NEAR(p.x, 4.0f, 1e-4);
    EXPECT_GT(p.y, 2.0f);  // half way up the last leg (eased)
    Seconds(0.55f);
    EXPECT_LT(Find("Platform")->GetTransform()->Position().x, 1.0f);  // 3 s a loop: back near A
}
