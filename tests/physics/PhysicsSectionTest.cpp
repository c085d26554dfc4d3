// The "physics" section of a scene file: the world settings it sets, and one
// clear error for each fault.

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneFile.h"

using namespace engine;

TEST(PhysicsSection, SetsGravityLayerPairsAndTriggerQueries) {
    Scene scene;
    SceneLoader loader(scene, ".");
    std::string error;
    ASSERT_TRUE(loader.LoadText(R"({"physics": {"gravity": [0, -20, 1], "ignoreLayerPairs": [[10, 12]],
                                     "queriesHitTriggers": false}, "objects": []})",
                                "physics.json", error))
        << error;
    const PhysicsWorld& world = scene.Extension<PhysicsScene>().World();
    // Three different components, so a swapped or dropped axis shows up.
    EXPECT_EQ(world.Gravity(), Vector3(0, -20, 1));
    EXPECT_FALSE(world.GetLayerCollision(10, 12));
    // Layer 11 shares layer 10 with the ignored pair, which shows that only the listed pair was
    // turned off.
    EXPECT_TRUE(world.GetLayerCollision(10, 11));
    EXPECT_FALSE(world.QueriesHitTriggers());
}

TEST(PhysicsSection, EveryFaultIsOneErrorNamingTheKey) {
    struct Case {
        const char* section;
        const char* expect;  // the whole message
    };
    // Each section holds a single fault. Layer 32 is one past the highest allowed, and the
    // misspelt key must be reported rather than silently ignored.
    const Case cases[] = {
        {R"([])", "physics.json: /physics: expected an object with gravity, ignoreLayerPairs, queriesHitTriggers"},
        {R"({"gravity": [0, "down", 0]})", "physics.json: /physics: gravity: expected an array of 3 numbers"},
        {R"({"ignoreLayerPairs": 3})",
         "physics.json: /physics: ignoreLayerPairs: expected an array of [layer, layer] pairs"},
        {R"({"ignoreLayerPairs": [[1, 32]]})",
         "physics.json: /physics: ignoreLayerPairs: each entry is [a, b] with layers 0..31"},
        {R"({"ignoreLayerPairs": [[1]]})",
         "physics.json: /physics: ignoreLayerPairs: each entry is [a, b] with layers 0..31"},
        {R"({"queriesHitTriggers": 1})", "physics.json: /physics: queriesHitTriggers: expected a boolean"},
        {R"({"gravty": [0, -9.81, 0]})",
         "physics.json: /physics: unknown key \"gravty\" (gravity, ignoreLayerPairs, queriesHitTriggers)"},
    };
    for (const Case& c : cases) {
        Scene scene;
        SceneLoader loader(scene, ".");
        std::string error;
        // The section text is pasted into an otherwise valid scene that has one object, so a
        // failed load can only come from the section, and the object count below has something to
        // detect.
        EXPECT_FALSE(loader.LoadText(std::string(R"({"physics": )") + c.section + R"(, "objects": [{"name": "A"}]})",
                                     "physics.json", error))
            << c.section;
        EXPECT_EQ(error, c.expect);
        // A fault in the section must leave the scene empty, with object "A" not created.
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}
