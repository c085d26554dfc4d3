// Swipes drawn in screen pixels cut along the upright plane through the drawn line: with
// the main scene's camera as the game frames it, at the screen's centre, its edges and its
// corners, at several angles, through the real cutter and mesh splitter. The drawn line's
// plane is the one through the two world points its ends show on z = 0, standing along z.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "levels/SessionRun.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

using namespace levelstest;

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr float HALF_SWIPE = 110.0f;  // pixels from a place to each end of its swipe
constexpr float BLOCK = 0.6f;         // edge of each block, world units (the swipe starts outside it)
constexpr float MAX_DEGREES = 0.1f;   // between the cut face and the drawn line's plane
constexpr double FIRST_SWIPE = 0.5;   // game seconds
constexpr double SWIPE_EVERY = 0.3;

// Places on the screen, as fractions of its width and height from the bottom-left: the centre,
// the middle of each edge and the corners, a swipe's length in from the edge, clear of the
// heads-up screen's buttons at the top.
struct Place {
    const char* name;
    float fx, fy;
};
constexpr Place PLACES[] = {{"centre", 0.5f, 0.5f},         {"left edge", 0.11f, 0.5f}, {"right edge", 0.89f, 0.5f},
                            {"bottom edge", 0.5f, 0.07f},   {"top edge", 0.5f, 0.77f},  {"bottom left", 0.11f, 0.07f},
                            {"bottom right", 0.89f, 0.07f}, {"top left", 0.11f, 0.77f}, {"top right", 0.89f, 0.77f}};

// The point of the plane z = 0 under a pixel, through the camera.
engine::Vector3 OnPlane(const engine::Camera& camera, float x, float y) {
    const engine::Ray ray = camera.ScreenPointToRay({x, y, 0});
    return ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
}

// A level with the hero, the finish and one hanging block (a kinematic body until it is cut)
// centred on the world point of each place.
std::string LevelText(const std::vector<engine::Vector3>& centres) {
    std::string blocks;
    for (size_t i = 0; i < centres.size(); ++i) {
        const std::string name = "Block" + std::to_string(i);
        blocks += R"(, { "name": ")" + name + R"(", "layer": 10, "position": [)" + std::to_string(centres[i].x) + ", " +
                  std::to_string(centres[i].y) + R"(, 0], "components": [
              { "type": "MeshFilter", "fields": { "mesh": { "box": [)" +
                  std::to_string(BLOCK) + ", " + std::to_string(BLOCK) + R"(, 2] } } },
              { "type": "MeshRenderer", "fields": { "material": "wood" } }, { "type": "MeshCollider" },
              { "type": "Rigidbody", "fields": { "mass": 1, "isKinematic": true } }, { "type": "MeshSplitterComponent" },
              { "type": "SlicedObject", "fields": { "meshSplitter": "#Level/)" +
                  name + R"(", "rigidbody": "#Level/)" + name + R"(", "IsWhole": true } } ] })";
    }
    return R"({ "objects": [ { "name": "Level", "components": [ { "type": "Level", "fields": {
        "availableNumberOfCuts": )" +
           std::to_string(centres.size()) + R"(, "finishParticleEffects": "#Level/Finish/Celebration",
        "character": "#Level/Hero", "finishObject": "#Level/Finish", "checkTriggers": [] } } ],
      "children": [ { "include": "@prefabs/hero.json", "name": "Hero", "position": [-2.6, 0, 0] },
        { "include": "@prefabs/finish.json", "name": "Finish", "position": [2.6, 1, 0] },
        { "name": "Ground", "layer": 8, "position": [0, -6, 0], "components": [
            { "type": "MeshFilter", "fields": { "mesh": { "box": [24, 12, 3] } } },
            { "type": "MeshRenderer", "fields": { "material": "ground" } },
            { "type": "BoxCollider", "fields": { "size": [24, 12, 3] } } ] })" +
           blocks + "] } ] }";
}

// The world normals of the cut faces of the pieces of `name` (none before it is cut).
std::vector<engine::Vector3> CutFaceNormals(engine::Scene& scene, const std::string& name) {
    std::vector<engine::Vector3> out;
    for (engine::MeshFilter* f : scene.FindObjectsOfType<engine::MeshFilter>()) {
        const engine::Mesh* mesh = f->GetMesh();
        if (f->GetGameObject()->Name() != name || !mesh || mesh->cutFaceSubMesh < 0) continue;
        const engine::Transform& t = *f->GetTransform();
        const auto& tris = mesh->subMeshes[static_cast<size_t>(mesh->cutFaceSubMesh)];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const engine::Vector3 a = t.TransformPoint(mesh->positions[tris[i]]);
            const engine::Vector3 b = t.TransformPoint(mesh->positions[tris[i + 1]]);
            const engine::Vector3 c = t.TransformPoint(mesh->positions[tris[i + 2]]);
            const engine::Vector3 n = engine::Vector3::Cross(b - a, c - a);
            if (n.Magnitude() > 1e-6f) out.push_back(n.Normalized());
        }
    }
    return out;
}

}  // namespace

TEST(SwipePlane, ASwipeCutsAlongTheUprightPlaneThroughTheDrawnLineAnywhereOnTheScreen) {
    // Where the game's camera stands for a level of this shape (the blocks do not move it).
    std::vector<engine::Vector3> centres;
    {
        SessionRun probe;
        ASSERT_TRUE(probe.Start(CUTPATH_SOURCE_DIR "/assets/levels/01.json", "", "", {WIDTH, HEIGHT})) << probe.error;
        probe.RunUntil(0.05);
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        ASSERT_GT(engine::Vector3::Dot(camera->GetTransform()->Forward(), engine::Vector3::Forward()), 0.9999999f)
            << "the camera looks along +z";
        for (const Place& p : PLACES) centres.push_back(OnPlane(*camera, p.fx * WIDTH, p.fy * HEIGHT));
    }
    for (const float degrees : {0.0f, 20.0f, 45.0f, 90.0f, 115.0f, 160.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        SessionRun run;
        const std::string level = run.dir / "blocks.json";
        std::ofstream(level) << LevelText(centres);
        const float dx = HALF_SWIPE * std::cos(degrees * 3.14159265f / 180.0f);
        const float dy = HALF_SWIPE * std::sin(degrees * 3.14159265f / 180.0f);
        std::string script;
        for (size_t i = 0; i < std::size(PLACES); ++i) {
            const float x = PLACES[i].fx * WIDTH, y = PLACES[i].fy * HEIGHT;
            script += "{\"t\": " + std::to_string(FIRST_SWIPE + SWIPE_EVERY * static_cast<double>(i)) +
                      ", \"type\": \"swipe\", \"from\": [" + std::to_string(x - dx) + ", " + std::to_string(y - dy) +
                      "], \"to\": [" + std::to_string(x + dx) + ", " + std::to_string(y + dy) +
                      "], \"duration\": 0.1}\n";
        }
        ASSERT_TRUE(run.Start(level, "", script, {WIDTH, HEIGHT})) << run.error;
        for (size_t i = 0; i < std::size(PLACES); ++i) {
            SCOPED_TRACE(PLACES[i].name);
            const std::string name = "Block" + std::to_string(i);
            // The frame of the release: the pieces stand where the block stood, not yet moved by physics.
            std::vector<engine::Vector3> normals;
            while (normals.empty() && engine::Time::Now() < FIRST_SWIPE + SWIPE_EVERY * (static_cast<double>(i) + 1)) {
                run.session.RunFrame();
                normals = CutFaceNormals(run.session.GetScene(), name);
            }
            ASSERT_FALSE(normals.empty()) << "the swipe did not cut its block";
            const engine::Camera& camera = *engine::Camera::Main();
            const float x = PLACES[i].fx * WIDTH, y = PLACES[i].fy * HEIGHT;
            const engine::Vector3 a = OnPlane(camera, x - dx, y - dy), b = OnPlane(camera, x + dx, y + dy);
            const engine::Vector3 drawn = engine::Vector3::Cross(b - a, engine::Vector3::Forward()).Normalized();
            for (const engine::Vector3& n : normals) {
                const float off =
                    std::acos(std::min(1.0f, std::fabs(engine::Vector3::Dot(n, drawn)))) * 180.0f / 3.14159265f;
                EXPECT_LE(off, MAX_DEGREES)
                    << "cut face " << n.x << ", " << n.y << ", " << n.z << " against the drawn line's " << drawn.x
                    << ", " << drawn.y << ", " << drawn.z;
            }
        }
    }
}
