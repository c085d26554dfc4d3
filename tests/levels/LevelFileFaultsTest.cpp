// What a level designer can get wrong in the shipped files, one edit per case, played as
// `cutpath run` plays them: each fault is one line naming the file, the JSON path and the
// reason, and a file that loads runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "app/GameSession.h"
#include "game/flow/LevelManager.h"
#include "platform/services/DebugLog.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string ASSETS = CUTPATH_SOURCE_DIR "/assets";

std::string ReadAsset(const std::string& relative) { return engine::testing::ReadFile(ASSETS + "/" + relative); }

// One run of the game on the given files: load error, or the level's outcome.
struct GameRun {
    engine::testing::TempDir dir;
    engine::Debug::ScopedCapture quiet;
    std::string error;
    bool completed = false;

    // Loads `scene` (empty: the shipped main scene) with `level` and `input` (empty: none)
    // and plays up to `seconds` of game time. False with the load error.
    bool Play(const std::string& scene, const std::string& level, const std::string& input, double seconds) {
        cutpath::RunOptions o;
        o.scene = scene;
        o.level = level;
        o.input = input;
        o.dataDir = dir / "data";
        cutpath::GameSession session;
        if (!session.Open(o, error) || !session.LoadScene(error)) return false;
        LevelManager* manager = session.GetScene().FindObjectOfType<LevelManager>();
        manager->OnLevelCompleted.Subscribe([this] { completed = true; });
        while (engine::Time::Now() < seconds && !completed) session.RunFrame();
        return true;
    }
    // A copy of a shipped file with the text `from` (which must be there) replaced by `to`.
    std::string Edited(const std::string& relative, const std::string& from, const std::string& to) {
        std::string text = ReadAsset(relative);
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << relative << " lacks: " << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        const std::string path = dir / fs::path(relative).filename().string();
        std::ofstream(path) << text;
        return path;
    }
};

struct EditCase {
    const char* file;    // a shipped file, relative to the asset folder
    const char* from;    // text in it ...
    const char* to;      // ... replaced by this
    const char* expect;  // the whole error ("..." at its end: its beginning); {file} stands for the edited copy
};

std::string Expand(std::string text, const std::string& file) {
    const size_t at = text.find("{file}");
    if (at != std::string::npos) text.replace(at, 6, file);
    return text;
}

}  // namespace

TEST(LevelFileFaults, EachIsOneLineNamingTheFileThePlaceAndTheReason) {
    const EditCase cases[] = {
        // References the level must set: its goal's actor, every check trigger.
        {"levels/09.json", ",\n            \"princess\": \"#Level/Princess\"", "",
         "{file}: /objects/0/components/0/fields/princess: Level.princess must be set when levelCompletionType is 1 "
         "(RescuePrincess): a reference to a Princess"},
        {"levels/10.json", ",\n            \"enemy\": \"#Level/Enemy\"", "",
         "{file}: /objects/0/components/0/fields/enemy: Level.enemy must be set when levelCompletionType is 2 "
         "(KillEnemy): a reference to an Enemy"},
        {"levels/01.json", "[\"#Level/PitCheck\"]", "[\"#Level/PitCheck\", null]",
         "{file}: /objects/0/components/0/fields/checkTriggers/1: Level.checkTriggers must not hold null: each names "
         "a Trigger"},
        {"levels/01.json", "\"character\": \"#Level/Hero\",", "",
         "{file}: /objects/0/components/0/fields/character: Level.character must be set: a reference to a Character"},
        // References of the level's actors and blocks.
        {"levels/01.json", "\"rigidbody\": \"#Level/Block\", ", "",
         "{file}: /objects/0/children/5/components/5/fields/rigidbody: SlicedObject.rigidbody must be set: a "
         "reference to a Rigidbody"},
        {"levels/07.json", "\"transferPoint\": \"#Level/Door/TransferPoint\",", "",
         "{file}: /objects/0/children/7/components/0/fields/transferPoint: Door.transferPoint must be set: a "
         "reference to a Transform"},
        {"levels/05.json", "{\"type\": \"Trap\", \"fields\": {\"trigger\": \"#Level/PitSpikes\"}}",
         "{\"type\": \"Trap\"}",
         "{file}: /objects/0/children/5/components/2/fields/trigger: Trap.trigger must be set: a reference to a "
         "Trigger"},
        {"levels/01.json", "\"name\": \"Hero\",", "\"name\": \"Hero\", \"set\": {\"Character\": {\"animator\": null}},",
         "{file}: /objects/0/children/0/set/Character/animator: Character.animator must be set: a reference to an "
         "Animator"},
        // Values out of their field's range.
        {"levels/01.json", "\"availableNumberOfCuts\": 1", "\"availableNumberOfCuts\": 18446744073709551615",
         "{file}: /objects/0/components/0/fields/availableNumberOfCuts: expected an integer that fits 32 bits"},
        {"levels/01.json", "\"availableNumberOfCuts\": 1", "\"availableNumberOfCuts\": -1",
         "{file}: /objects/0/components/0/fields/availableNumberOfCuts: Level.availableNumberOfCuts must be 0 or "
         "more"},
        {"levels/01.json", "\"levelCompletionType\": 0", "\"levelCompletionType\": 3",
         "{file}: /objects/0/components/0/fields/levelCompletionType: expected one of 0 (ReachFinishLine), 1 "
         "(RescuePrincess), 2 (KillEnemy)"},
        {"levels/01.json", "\"backgroundType\": 0", "\"backgroundType\": 4",
         "{file}: /objects/0/components/0/fields/backgroundType: expected one of 0 (Cottage), 1 (Forest), 2 (Wall), "
         "3 (Waterfall)"},
        {"levels/01.json", "\"mass\": 2.0", "\"mass\": 0",
         "{file}: /objects/0/children/5/components/3/fields/mass: Rigidbody.mass must be greater than 0"},
        {"levels/01.json", "\"mass\": 2.0", "\"mass\": -2",
         "{file}: /objects/0/children/5/components/3/fields/mass: Rigidbody.mass must be greater than 0"},
        {"levels/01.json", "\"name\": \"Hero\",",
         "\"name\": \"Hero\", \"set\": {\"CharacterController\": {\"skinWidth\": 0}},",
         "{file}: /objects/0/children/0/set/CharacterController/skinWidth: CharacterController.skinWidth must be "
         "greater than 0"},
        {"levels/01.json", "\"name\": \"Hero\",",
         "\"name\": \"Hero\", \"set\": {\"CharacterController\": {\"radius\": 0}},",
         "{file}: /objects/0/children/0/set/CharacterController/radius: CharacterController.radius must be greater "
         "than 0"},
        {"levels/01.json", "\"name\": \"Hero\",", "\"name\": \"Hero\", \"scale\": [1e39, 1, 1],",
         "{file}: /objects/0/children/0/scale: expected an array of 3 numbers: 1e+39 is beyond a float's range"},
        {"levels/01.json", "\"availableNumberOfCuts\": 1", "\"availableNumberOfCuts\": 1e400",
         "{file}: /objects/0/components/0/fields/availableNumberOfCuts: 1e400 is beyond a double's range"},
        // References a cut would break: a door's points and leaves may not ride on a cuttable block, a
        // block's references name its own object (each piece's copy then names the piece's own).
        {"levels/07.json", "\"firstDoorPoint\": \"#Level/Door/FirstDoorPoint\"", "\"firstDoorPoint\": \"#Level/Plank\"",
         "{file}: /objects/0/children/7/components/0/fields/firstDoorPoint: Door.firstDoorPoint must not name a "
         "SlicedObject or an object under one: a cut destroys what it names"},
        {"levels/07.json", "\"secondDoorRotatedObject\": \"#Level/Door/SecondLeaf\"",
         "\"secondDoorRotatedObject\": \"#Level/Plank\"",
         "{file}: /objects/0/children/7/components/0/fields/secondDoorRotatedObject: Door.secondDoorRotatedObject must "
         "not name a SlicedObject or an object under one: a cut destroys what it names"},
        {"levels/01.json", "\"rigidbody\": \"#Level/Block\"", "\"rigidbody\": \"#Level/Hero\"",
         "{file}: /objects/0/children/5/components/5/fields/rigidbody: SlicedObject.rigidbody must name its own "
         "object or one under it: a cut copies the object with what it names"},
        {"levels/10.json", "{\"meshSplitter\": \"#Level/Plank\"", "{\"meshSplitter\": \"#Level/Block\"",
         "{file}: /objects/0/children/11/components/5/fields/meshSplitter: SlicedObject.meshSplitter must name its "
         "own object or one under it: a cut copies the object with what it names"},
        // The camera's projection and a particle cycle.
        {"scenes/main.json", "\"nearClipPlane\": 0.3", "\"nearClipPlane\": 0",
         "{file}: /objects/1/components/0/fields/nearClipPlane: Camera.nearClipPlane must be greater than 0"},
        {"scenes/main.json", "\"farClipPlane\": 200", "\"farClipPlane\": 0.3",
         "{file}: /objects/1/components/0/fields/farClipPlane: Camera.farClipPlane must be greater than "
         "Camera.nearClipPlane (0.3)"},
        {"scenes/main.json", "\"fieldOfView\": 40", "\"fieldOfView\": 180",
         "{file}: /objects/1/components/0/fields/fieldOfView: Camera.fieldOfView must be greater than 0 and less than "
         "180"},
        {"scenes/main.json", "\"duration\": 1,\n            \"looping\": false",
         "\"duration\": 1e-10,\n            \"looping\": true",
         "{file}: /objects/3/components/1/fields/duration: ParticleSystem.duration must be 0.01 or more"},
        // Names that mean nothing.
        {"levels/01.json", "{\"material\": \"wood\"}", "{\"material\": \"wod\"}",
         "{file}: /objects/0/children/5/components/1/fields/material: unknown material \"wod\" (the materials: "
         "cottage.beam, ..."},
        {"levels/01.json", "\"levelCompletionType\": 0,", "\"levelCompletionType\": 0, \"levelCompletionType\": 2,",
         "{file}: /objects/0/components/0/fields/levelCompletionType: duplicate key \"levelCompletionType\""},
        // A file named that is not there: the place naming it, and the file.
        {"levels/01.json", "@prefabs/hero.json", "@prefabs/heroo.json",
         "{file}: /objects/0/children/0/include: cannot read prefabs/heroo.json: No such file or directory"},
        {"scenes/main.json", "\"@levels/01.json\"", "\"@levels/missing.json\"",
         "{file}: /objects/0/children/0/components/0/fields/levels/0: cannot read levels/missing.json: No such file "
         "or directory"},
        // An "@" path that leaves the asset folder: the field holding it.
        {"scenes/main.json", "\"@levels/01.json\"", "\"@../levels/01.json\"",
         "{file}: /objects/0/children/0/components/0/fields/levels/0: \"@../levels/01.json\" must not contain . or .. "
         "segments"},
        // The main scene's own wiring.
        {"scenes/main.json", "\"levelManager\": \"#Game/LevelManager\",", "",
         "{file}: /objects/0/components/0/fields/levelManager: MainController.levelManager must be set: a reference "
         "to a LevelManager"},
        {"scenes/main.json", "\"camera\": \"#Camera\", \"leftPoint\"", "\"leftPoint\"",
         "{file}: /objects/1/components/1/fields/camera: CameraHeightHandler.camera must be set: a reference to a "
         "Camera"},
        {"scenes/main.json", "\"canvasGroup\": \"#UI/LosingScreen\",", "",
         "{file}: /objects/10/children/6/components/2/fields/canvasGroup: LosingScreen.canvasGroup must be set: a "
         "reference to a CanvasGroup"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        GameRun run;
        const std::string file = run.Edited(c.file, c.from, c.to);
        const bool scene = std::string(c.file).rfind("scenes/", 0) == 0;
        EXPECT_FALSE(run.Play(scene ? file : "", scene ? "" : file, "", 1.0));
        const std::string expect = Expand(c.expect, file);
        if (expect.size() > 3 && expect.compare(expect.size() - 3, 3, "...") == 0)  // the rest follows the assets
            EXPECT_EQ(run.error.substr(0, expect.size() - 3), expect.substr(0, expect.size() - 3));
        else
            EXPECT_EQ(run.error, expect);
    }
}

// Regular files only: a directory, a device or a FIFO named for --scene, --level or --input is
// one line, at once (a FIFO would block a read, /dev/zero never ends).
TEST(LevelFileFaults, OnlyRegularFilesAreRead) {
    engine::testing::TempDir dir;
    const std::string fifo = dir / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string level = ASSETS + "/levels/01.json";
    struct FileCase {
        std::string scene, level, input;
        std::string expect;
    };
    const FileCase cases[] = {
        {"/dev/zero", "", "", "/dev/zero: /: cannot read the file: it is not a regular file"},
        {"", "/dev/zero", "", "/dev/zero: /: cannot read the file: it is not a regular file"},
        {"", level, "/dev/zero", "/dev/zero: cannot open: it is not a regular file"},
        {fifo, "", "", fifo + ": /: cannot read the file: it is not a regular file"},
        {"", fifo, "", fifo + ": /: cannot read the file: it is not a regular file"},
        {"", level, fifo, fifo + ": cannot open: it is not a regular file"},
        {dir.Path(), "", "", dir.Path() + ": /: cannot read the file: it is a directory"},
        {"", dir.Path(), "", dir.Path() + ": /: cannot read the file: it is a directory"},
        {"", level, dir.Path(), dir.Path() + ": cannot open: it is a directory"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.scene + " " + c.level + " " + c.input);
        GameRun run;
        EXPECT_FALSE(run.Play(c.scene, c.level, c.input, 1.0));
        EXPECT_EQ(run.error, c.expect);
    }
}

// A check trigger riding on a block is destroyed with the block when it is cut; the level's
// first check-trigger entry afterwards passes it by, and the level is won as before.
TEST(LevelFileFaults, ACheckTriggerCutAwayWithItsBlockIsPassedBy) {
    GameRun run;
    std::string level = run.Edited("levels/01.json", "\"IsWhole\": true}\n            }\n          ]",
                                   "\"IsWhole\": true}\n            }\n          ],\n"
                                   R"(          "children": [ { "name": "Rider", "layer": 2, "components": [
              { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.5, 0.5, 0.5] } },
              { "type": "Trigger", "fields": { "checkLayer": [12] } } ] } ])");
    std::string text = engine::testing::ReadFile(level);
    const std::string from = "[\"#Level/PitCheck\"]";
    text.replace(text.find(from), from.size(), "[\"#Level/Block/Rider\", \"#Level/PitCheck\"]");
    std::ofstream(level) << text;
    ASSERT_TRUE(run.Play("", level, ASSETS + "/levels/01.solution.jsonl", 20.0)) << run.error;
    EXPECT_TRUE(run.completed);
}

// Odd values that are no fault of the file load, and the level runs: a hero or a block scaled to
// nothing, a feather-light block its first push flings away, pieces falling through a pit without
// a floor and on for the rest of the run.
TEST(LevelFileFaults, OddButValidLevelsRunWithoutACrash) {
    const EditCase cases[] = {
        {"levels/01.json", "\"name\": \"Hero\",", "\"name\": \"Hero\", \"scale\": [0, 0, 0],", ""},
        {"levels/01.json", "\"name\": \"Block\",", "\"name\": \"Block\", \"scale\": [0, -1, 0],", ""},
        {"levels/01.json", "\"mass\": 2.0", "\"mass\": 1e-6", ""},
        {"levels/01.json",
         ",\n            {\"type\": \"BoxCollider\", \"fields\": {\"size\": [2.2, 11.0, 3.0]}}\n          ]\n        "
         "},",
         "\n          ]\n        },", ""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.to);
        GameRun run;
        const std::string level = run.Edited(c.file, c.from, c.to);
        EXPECT_TRUE(run.Play("", level, ASSETS + "/levels/01.solution.jsonl", 9.0)) << run.error;
    }
}

// The rules hold for every shipped file: the main scene loads, and so does each level it names
// ("@levels/..."), run alone as a designer runs it, whatever levels the scene lists.
TEST(LevelFileFaults, TheMainSceneAndEveryLevelItListsKeepTheRules) {
    GameRun scene;
    EXPECT_TRUE(scene.Play("", "", "", 0.5)) << scene.error;
    const std::string text = ReadAsset("scenes/main.json");
    static const std::regex LEVEL(R"re("@(levels/[^"]+\.json)")re");
    std::set<std::string> levels;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), LEVEL); it != std::sregex_iterator(); ++it)
        levels.insert((*it)[1]);
    EXPECT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        GameRun run;
        EXPECT_TRUE(run.Play("", ASSETS + "/" + level, "", 0.5)) << run.error;
    }
}
