/*
 * Builds the JSON text of a small test level and runs it in a scene. The chained LevelBuilder
 * calls either overwrite a single setting or append a finished object string to a shared child
 * list, and Json() joins both under one root named Level, whose component refers to its children
 * by path. LevelTest::Play turns that text into a template, instantiates it and counts the events
 * the level raises. Object names and the paths that point at them must therefore agree across the
 * builder calls.
 */
#include "hero/LevelBuilder.h"

#include <sstream>

#include "platform/physics/PhysicsScene.h"

namespace herotest {

namespace {
// Default stream formatting keeps six significant digits and drops trailing zeros, so 2.0f is
// written as 2 and 3.2f as 3.2.
std::string F(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string Vec(float x, float y, float z) { return "[" + F(x) + ", " + F(y) + ", " + F(z) + "]"; }
// The extra text is spliced in right after the BoxCollider entry of the component array, so it
// must start with a comma. The centre lies at z 0 with depth 3, which spans z -1.5 to 1.5.
std::string Box(const std::string& name, int layer, float cx, float cy, float sx, float sy, bool trigger,
                const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": )" + Vec(cx, cy, 0) +
           R"(, "components": [ { "type": "BoxCollider", "fields": { "isTrigger": )" + (trigger ? "true" : "false") +
           R"(, "size": )" + Vec(sx, sy, 3) + " } }" + extra + " ] }";
}
}  // namespace

LevelBuilder& LevelBuilder::Budget(int cuts) {
    budget_ = cuts;
    return *this;
}
LevelBuilder& LevelBuilder::Goal(int t) {
    goal_ = t;
    return *this;
}
LevelBuilder& LevelBuilder::Hero(float x, float y) {
    heroX_ = x;
    heroY_ = y;
    return *this;
}
LevelBuilder& LevelBuilder::HeroFields(const std::string& members) {
    // Replaces the members of an earlier call; nothing is merged.
    heroFields_ = members;
    return *this;
}
LevelBuilder& LevelBuilder::Finish(float x, float y) {
    finishX_ = x;
    finishY_ = y;
    return *this;
}
LevelBuilder& LevelBuilder::Check(float x, float width) {
    // The size is read before the push, so triggers become Check0, Check1 and so on. The path goes
    // to checks_ for the level's trigger list and the object to children_; both need the same
    // name.
    const std::string name = "Check" + std::to_string(checks_.size());
    checks_.push_back("\"#Level/" + name + "\"");
    children_.push_back(
        Box(name, 2, x, 1.0f, width, 2.0f, true, R"(, { "type": "Trigger", "fields": { "checkLayer": [12] } })"));
    return *this;
}
LevelBuilder& LevelBuilder::Ground(float x0, float x1, float top) {
    // Slabs are 1 thick, so the centre sits half a unit below the top: Ground(-3, 2) is centred at
    // (-0.5, -0.5), is 5 wide and reaches down to y -1. Walls and traps draw on the same counter,
    // so a number reflects the call order among all three kinds.
    children_.push_back(Box("Ground" + std::to_string(counter_++), 8, (x0 + x1) / 2, top - 0.5f, x1 - x0, 1.0f, false));
    return *this;
}
LevelBuilder& LevelBuilder::Wall(float x0, float x1, float bottom, float top) {
    children_.push_back(
        Box("Wall" + std::to_string(counter_++), 8, (x0 + x1) / 2, (bottom + top) / 2, x1 - x0, top - bottom, false));
    return *this;
}
LevelBuilder& LevelBuilder::Trap(float x0, float x1, float top) {
    // Kept in a local because the Trap component must refer to its own object; the counter may
    // advance only once for both uses.
    const std::string name = "Trap" + std::to_string(counter_++);
    children_.push_back(Box(
        name, 9, (x0 + x1) / 2, top - 0.5f, x1 - x0, 1.0f, true,
        R"(, { "type": "Trigger", "fields": { "checkLayer": [12] } }, { "type": "Trap", "fields": { "trigger": "#Level/)" +
            name + R"(" } })"));
    return *this;
}
// The components refer back to the block through its name, so that name must be unique among the
// level's children.
LevelBuilder& LevelBuilder::Block(const std::string& name, float x, float y, float sx, float sy, bool kinematic,
                                  bool whole, float mass) {
    children_.push_back(
        R"({ "name": ")" + name + R"(", "layer": 10, "position": )" + Vec(x, y, 0) + R"(, "components": [
        { "type": "MeshFilter", "fields": { "mesh": { "box": )" +
        Vec(sx, sy, 2) + R"( } } },
        { "type": "MeshCollider" },
        { "type": "Rigidbody", "fields": { "mass": )" +
        F(mass) + R"(, "isKinematic": )" + (kinematic ? "true" : "false") + R"( } },
        { "type": "MeshSplitterComponent" },
        { "type": "SlicedObject", "fields": { "meshSplitter": "#Level/)" +
        name + R"(", "rigidbody": "#Level/)" + name + R"(", "IsWhole": )" + (whole ? "true" : "false") + " } } ] }");
    return *this;
}
// All names below the door are fixed, so the paths fit one door per level. Door(11, 15) puts its
// points at (11, 0, 0), (11.1, 0, 1), (15, 0, 1) and (15, 0, 0).
LevelBuilder& LevelBuilder::Door(float x0, float x1, float y) {
    children_.push_back(R"({ "name": "Door", "components": [ { "type": "Door", "fields": {
        "firstDoorRotatedObject": "#Level/Door/FirstLeaf", "secondDoorRotatedObject": "#Level/Door/SecondLeaf",
        "firstDoorPoint": "#Level/Door/FirstDoorPoint", "firstEndPoint": "#Level/Door/FirstEndPoint",
        "transferPoint": "#Level/Door/TransferPoint", "secondEndPoint": "#Level/Door/SecondEndPoint" } } ],
      "children": [
        { "name": "FirstLeaf", "position": )" +
                        Vec(x0, y + 1, 1) + R"( },
        { "name": "SecondLeaf", "position": )" +
                        Vec(x1, y + 1, 1) + R"( },
        { "name": "FirstDoorPoint", "position": )" +
                        Vec(x0, y, 0) + R"( },
        { "name": "FirstEndPoint", "position": )" +
                        Vec(x0 + 0.1f, y, 1) + R"( },
        { "name": "TransferPoint", "position": )" +
                        Vec(x1, y, 1) + R"( },
        { "name": "SecondEndPoint", "position": )" +
                        Vec(x1, y, 0) + " } ] }");
    return *this;
}
LevelBuilder& LevelBuilder::EnemyAt(float x) {
    // Without this flag Json() writes null for the level's enemy, even if the object is there.
    hasEnemy_ = true;
    children_.push_back(R"({ "include": "@prefabs/enemy.json", "name": "Enemy", "position": )" + Vec(x, 0, 0) + " }");
    return *this;
}
LevelBuilder& LevelBuilder::PrincessAt(float x) {
    hasPrincess_ = true;
    children_.push_back(R"({ "include": "@prefabs/princess.json", "name": "Princess", "position": )" + Vec(x, 0, 0) +
                        " }");
    return *this;
}

LevelBuilder& LevelBuilder::Extra(const std::string& objectJson) {
    // Inserted verbatim, so it must be one complete object without a trailing comma; Json() adds
    // the separator.
    children_.push_back(objectJson);
    return *this;
}

std::string LevelBuilder::Json() const {
    std::string checks;
    // The separator goes before every entry but the first, and no checks at all gives an empty
    // array.
    for (size_t i = 0; i < checks_.size(); ++i) checks += (i ? ", " : "") + checks_[i];
    // Hero, Finish and Celebration are always written first, so each further child can simply be
    // preceded by a comma. The override block is left out when no hero fields were given.
    std::string kids = R"({ "include": "@prefabs/hero.json", "name": "Hero", "position": )" + Vec(heroX_, heroY_, 0) +
                       (heroFields_.empty() ? "" : R"(, "set": { "Character": { )" + heroFields_ + " } }") + " }";
    // Raised by 1 because the volume is 2 high: finishY_ is its bottom edge. Finish(5) covers x
    // 4.7 to 5.3 and y 0 to 2.
    kids += ",\n" + Box("Finish", 2, finishX_, finishY_ + 1.0f, 0.6f, 2.0f, true, R"(, { "type": "FinishObject" })");
    kids += R"(,
      { "name": "Celebration", "components": [ { "type": "ParticleSystem", "fields": {
          "duration": 2, "looping": false, "burstCount": 60, "emissionRate": 0, "playOnAwake": false } } ] })";
    for (const std::string& c : children_) kids += ",\n" + c;
    return R"({ "objects": [ { "name": "Level", "components": [ { "type": "Level", "fields": {
        "availableNumberOfCuts": )" +
           std::to_string(budget_) + R"(, "levelCompletionType": )" + std::to_string(goal_) +
           R"(, "character": "#Level/Hero", "finishObject": "#Level/Finish", "finishParticleEffects": "#Level/Celebration",
        "enemy": )" +
           (hasEnemy_ ? std::string("\"#Level/Enemy\"") : "null") + R"(, "princess": )" +
           (hasPrincess_ ? std::string("\"#Level/Princess\"") : "null") + R"(, "checkTriggers": [)" + checks +
           R"(] } } ],
      "children": [ )" +
           kids + " ] } ] }";
}

void LevelTest::Play(const LevelBuilder& builder) {
    engine::GameObject* tmpl = LoadTemplateText(builder.Json(), "level.json");
    ASSERT_NE(tmpl, nullptr);
    level = scene.Instantiate(*tmpl)->GetComponent<Level>();
    // Subscribing before the first frame lets events raised during that frame count too. Both
    // handlers keep counting, but only the first one to run sets firstOutcome.
    level->OnLevelCompleted.Subscribe([this] {
        ++completed;
        if (firstOutcome.empty()) firstOutcome = "completed";
    });
    level->OnLevelLosing.Subscribe([this] {
        ++losing;
        if (firstOutcome.empty()) firstOutcome = "losing";
    });
    level->OnFirstCutIsMade.Subscribe([this] { ++firstCut; });
    Frames(1);
}

void LevelTest::PlayAfresh(const LevelBuilder& builder) {
    // The fixture's members outlive the scene, so counts and outcome are cleared by hand, and
    // before Play, whose first frame may already raise events.
    TearDown();
    SetUp();
    completed = losing = firstCut = 0;
    firstOutcome.clear();
    Play(builder);
}

engine::GameObject* LevelTest::Find(const std::string& path) const {
    // The path is relative to the level root, as in "Princess/Cage", and a path that leads nowhere
    // gives null. Play must have set level first.
    engine::Transform* t = level->GetTransform()->FindPath(path);
    return t ? t->GetGameObject() : nullptr;
}

// Looked up anew on each call, so it follows the current level after PlayAfresh; a pointer kept
// from before does not.
Character* LevelTest::Hero() const { return Find("Hero")->GetComponent<Character>(); }

}  // namespace herotest
