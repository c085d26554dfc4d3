/*
 * Steps physics scenes built from JSON and counts the events raised when bodies enter trigger
 * volumes. One test drops a ball through three stacked volumes, once per layer; the other moves a
 * kinematic body by its transform, through a volume and back. The scene is loaded first, then the
 * counters are subscribed to components the load created, and only then do frames run, so no entry
 * is missed.
 */
#include "blocks/SceneText.h"
#include "game/flow/FinishObject.h"
#include "game/flow/Trap.h"
#include "game/flow/Trigger.h"

using namespace blocks;

namespace {
// A falling ball on `layer` that passes through three volumes stacked below it.
std::string Scene(int layer) {
    // The ball falls along x = 0 from y = 6; the volumes span y 3.75 to 4.25, 1.75 to 2.25 and
    // 0.25 to 0.75. The static box reaches from x = 0.7 to 0.9, inside the check volume but clear
    // of the ball's radius of 0.2.
    return R"(
      { "name": "Ball", "layer": )" +
           std::to_string(layer) + R"(, "position": [0, 6, 0], "components": [
          { "type": "SphereCollider", "fields": { "radius": 0.2 } }, { "type": "Rigidbody" } ] },
      { "name": "Check", "position": [0, 4, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 0.5, 2] } },
          { "type": "Trigger", "fields": { "checkLayer": [12, 15] } } ] },
      { "name": "Trap", "position": [0, 2, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 0.5, 2] } },
          { "type": "Trigger", "fields": { "checkLayer": [12] } },
          { "type": "Trap", "fields": { "trigger": "#Trap" } } ] },
      { "name": "Finish", "position": [0, 0.5, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 0.5, 2] } },
          { "type": "FinishObject" } ] },
      { "name": "Static", "layer": 12, "position": [0.8, 4, 0], "components": [
          { "type": "BoxCollider", "fields": { "size": [0.2, 0.2, 0.2] } } ] })";
}
}  // namespace

using Triggers = SceneTest;

TEST_F(Triggers, EntriesAreReportedByLayerAsEachVolumeDecides) {
    struct Case {
        int layer;
        int checks, traps, finishes;
    };
    // Layer 12 (the hero) counts everywhere; 15 only for the check trigger; 3 nowhere.
    // The static box on layer 12 inside the check volume never counts: static against static.
    const Case cases[] = {{12, 1, 1, 1}, {15, 1, 0, 0}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        // The cases share one fixture, so the last case's ball and volumes must go before objects
        // with the same names are loaded.
        scene.Clear(false);
        engine::Time::Reset();
        Load(Scene(c.layer));
        int checks = 0, traps = 0, finishes = 0;
        Find("Check")->GetComponent<Trigger>()->OnEnter.Subscribe([&] { ++checks; });
        Find("Trap")->GetComponent<Trap>()->OnCharacterEnter.Subscribe([&] { ++traps; });
        Find("Finish")->GetComponent<FinishObject>()->OnFinished.Subscribe([&] { ++finishes; });
        Seconds(2.5f);
        // Gives the zero counts their meaning: without it, a ball that never arrived would pass as
        // layer 3.
        EXPECT_LT(Find("Ball")->GetTransform()->Position().y, 0.0f);  // it fell through all three
        EXPECT_EQ(checks, c.checks) << "layer " << c.layer;
        EXPECT_EQ(traps, c.traps) << "layer " << c.layer;
        EXPECT_EQ(finishes, c.finishes) << "layer " << c.layer;
    }
}

TEST_F(Triggers, AKinematicBodyMovedByItsTransformEntersAndLeaves) {
    // The mask can be a number as well as a list of layers: 4096 is 1 << 12, the layer of the
    // mover.
    Load(R"(
      { "name": "Mover", "layer": 12, "position": [-3, 0, 0], "components": [
          { "type": "BoxCollider", "fields": { "size": [0.5, 0.5, 0.5] } },
          { "type": "Rigidbody", "fields": { "isKinematic": true } } ] },
      { "name": "Check", "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true } },
          { "type": "Trigger", "fields": { "checkLayer": 4096 } } ] })");
    int enters = 0;
    Find("Check")->GetComponent<Trigger>()->OnEnter.Subscribe([&] { ++enters; });
    engine::Transform* t = Find("Mover")->GetTransform();
    // Sixty steps of 0.1 carry the body from x = -3 to about 3. A frame after each step lets
    // physics see it inside the volume, which a single jump of 6 units would not.
    for (int i = 0; i < 60; ++i) {
        t->SetPosition(t->Position() + engine::Vector3(0.1f, 0, 0));  // through the volume and out
        Frames(1);
    }
    // The body overlaps the volume for several frames, yet one pass counts once.
    EXPECT_EQ(enters, 1);
    for (int i = 0; i < 60; ++i) {
        t->SetPosition(t->Position() - engine::Vector3(0.1f, 0, 0));  // and back: a second entry
        Frames(1);
    }
    EXPECT_EQ(enters, 2);
}
