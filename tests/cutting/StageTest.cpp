/*
 * Loads small scenes written as JSON text through the shared fixture and checks camera framing,
 * sky rotation and a delayed end screen by what they leave in the scene. The framing tests build
 * their text with Framing, pass it to Load and read the outcome with CameraZ straight afterwards.
 * Screen size is process-wide, so a test that depends on a given size sets it before Load. A test
 * that loads twice clears the scene in between, so that lookups by path find the new camera and
 * probes.
 */
#include "cutting/CuttingScene.h"
#include "game/ui/CameraHeightHandler.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/SkyRotator.h"
#include "platform/services/DebugLog.h"

using namespace cuttingtest;

using Stage = CuttingScene;

namespace {
// Places the camera at (0, 1, cameraZ) and two small trigger boxes at x = -probeX and x = probeX
// in the plane z = 0. A negative cameraZ is therefore the distance to the probes: Framing(-2, 6)
// starts two units away with the probes six units to each side. The result is a comma-separated
// run of objects without enclosing brackets, the form in which the tests here pass objects to
// Load.
std::string Framing(float cameraZ, float probeX) {
    return R"(
      { "name": "Camera", "position": [0, 1, )" +
           std::to_string(cameraZ) + R"(], "components": [
          { "type": "Camera", "fields": { "isMain": true, "fieldOfView": 60 } },
          { "type": "CameraHeightHandler", "fields": { "camera": "#Camera", "leftPoint": "#Left", "rightPoint": "#Right" } } ] },
      { "name": "Left", "position": [)" +
           std::to_string(-probeX) + R"(, 1, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.5, 0.5, 0.5] } }, { "type": "CameraHeightPoint" } ] },
      { "name": "Right", "position": [)" +
           std::to_string(probeX) + R"(, 1, 0], "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [0.5, 0.5, 0.5] } }, { "type": "CameraHeightPoint" } ] })";
}
// Requires a root object named "Camera"; the lookup result is dereferenced unchecked.
float CameraZ(engine::Scene& s) { return s.FindByPath("Camera")->GetTransform()->Position().z; }
}  // namespace

TEST_F(Stage, FramingPullsTheCameraBackInStepsOfATenthUntilAProbeShows) {
    Load(Framing(-2.0f, 6.0f));
    const float z = CameraZ(scene);
    // Moving back lowers z, so the difference is positive: an end at z = -5 would count as 30
    // steps.
    const float steps = (-2.0f - z) / 0.1f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);  // whole steps
    // Zero steps would also pass the whole-number check, so this proves that the camera really
    // moved.
    EXPECT_GT(steps, 10);
    CameraHeightPoint* left = scene.FindByPath("Left")->GetComponent<CameraHeightPoint>();
    EXPECT_TRUE(left->CheckVisible());
    // CheckVisible answers for the camera's present position, with no frame run in between. Both
    // probes hidden one step nearer means that framing stopped at the first position that showed
    // one.
    scene.FindByPath("Camera")->GetTransform()->SetPosition({0, 1, z + 0.1f});  // one step less: not yet
    EXPECT_FALSE(left->CheckVisible());
    EXPECT_FALSE(scene.FindByPath("Right")->GetComponent<CameraHeightPoint>()->CheckVisible());
}

TEST_F(Stage, ANarrowerScreenEndsFurtherBackAndAProbeInViewDoesNotMoveIt) {
    Load(Framing(-2.0f, 6.0f));
    const float portrait = CameraZ(scene);
    scene.Clear(false);
    engine::Screen::SetSize(1920, 1080);
    Load(Framing(-2.0f, 6.0f));
    // Both values are negative, so the greater one is nearer the probes: the wide screen needs
    // less distance than the first load did.
    EXPECT_GT(CameraZ(scene), portrait);
    scene.Clear(false);
    // From 40 units away the probes at x = 6 are in view at once, so no step is taken and z can be
    // compared exactly.
    Load(Framing(-40.0f, 6.0f));
    EXPECT_EQ(CameraZ(scene), -40.0f);
}

TEST_F(Stage, ANewScreenSizeFramesAgainAsAStartAtThatSizeWould) {
    struct Size {
        int w, h;
    };
    // Taking the 60 degrees as the vertical angle, half the visible width at distance d is d *
    // tan(30°) * w / h: about 0.32d, 0.10d and 1.03d for the first three sizes. Probes at x = 6
    // thus need a distance of roughly 18, 62 and 6. The last entry returns to the first size,
    // coming from the wide one.
    const Size sizes[] = {{1080, 1920}, {300, 1800}, {1920, 1080}, {1080, 1920}};
    std::vector<float> started;  // camera z of a scene started at each size
    for (const Size& s : sizes) {
        engine::Screen::SetSize(s.w, s.h);
        Load(Framing(-2.0f, 6.0f));
        started.push_back(CameraZ(scene));
        scene.Clear(false);
    }
    engine::Screen::SetSize(sizes[0].w, sizes[0].h);
    Load(Framing(-2.0f, 6.0f));
    // The load above already covers index 0. Going from the narrow size to the wide one is the
    // telling case: from far back the probes are in view already, so stepping on from there would
    // never bring the camera closer. Matching started[2] needs a new search from the scene's own
    // z.
    for (size_t i = 1; i < std::size(sizes); ++i) {
        SCOPED_TRACE(std::to_string(sizes[i].w) + "x" + std::to_string(sizes[i].h));
        engine::Screen::SetSize(sizes[i].w, sizes[i].h);  // as the window does on a resize
        Frames(1);
        EXPECT_FLOAT_EQ(CameraZ(scene), started[i]);
    }
    EXPECT_LT(started[1], started[0]);  // the tall, narrow window stands further back
    EXPECT_GT(started[2], started[0]);  // the wide one closer
}

// Giving up leaves the camera where the scene put it, not a thousand units back with
// the level beyond the far plane.
TEST_F(Stage, FramingGivesUpWhenNoProbeCanComeIntoViewAndPutsTheCameraBack) {
    engine::Debug::ScopedCapture log;
    Load(Framing(-1.0f, 5000.0f));  // probes so far out that they come into view only beyond the far plane
    EXPECT_EQ(CameraZ(scene), -1.0f);
    // Asserted because the next line indexes the first entry; a count of one also shows that
    // giving up is reported once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("no probe came into view"), std::string::npos);
}

TEST_F(Stage, TheSkyAngleWrapsAt360Only) {
    Load(
        R"({ "name": "Sky", "components": [ { "type": "SkyRotator", "fields": { "material": "test.sky", "speed": 100 } } ] },
            { "name": "Back", "components": [ { "type": "SkyRotator", "fields": { "material": "test.sky2", "speed": -100 } } ] })",
        R"("materials": { "test.sky": {}, "test.sky2": {} })");
    SkyRotator* sky = scene.FindByPath("Sky")->GetComponent<SkyRotator>();
    const float first = sky->CurrentProgress();  // the first frame's step
    // Seven frames of 0.5 s at speed 100 add 350 degrees, so the sum passes 360 when the first
    // step was 10 or more.
    for (int i = 0; i < 7; ++i) scene.RunFrame(0.5f);
    EXPECT_NEAR(sky->CurrentProgress(), std::fmod(first + 350.0f, 360.0f), 1e-3);
    EXPECT_NEAR(engine::Material::Get("test.sky")->GetFloat("_Rotation"), sky->CurrentProgress(), 1e-6);
    // The same frames take this one down by 350; a wrap into 0 to 360 would make the value
    // positive.
    EXPECT_LT(scene.FindByPath("Back")->GetComponent<SkyRotator>()->CurrentProgress(), -300.0f);  // no wrap below 0
}

TEST_F(Stage, ADelayedScreenCannotBeClickedBeforeItShows) {
    Load(R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Done", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [1080, 1920] } },
            { "type": "CanvasGroup" },
            { "type": "CompleteScreen", "fields": { "canvasGroup": "#UI/Done", "showDuration": 0.5, "completeButton": "#UI/Done/Next" } } ],
          "children": [ { "name": "Next", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [0, -170], "sizeDelta": [400, 160] } },
            { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    CompleteScreen* screen = scene.FindObjectOfType<CompleteScreen>();
    screen->Enable(false);
    int clicks = 0;
    screen->CompleteButton()->OnClick.Subscribe([&] { ++clicks; });
    screen->Enable(true);
    // The button's centre lies 170 below the middle of a 1080x1920 screen: x = 540, y = 960 - 170
    // = 790. The same tap is sent twice, so the time passed against the 0.5 s showDuration is what
    // makes the second one count.
    Pointer(Tap(0.3, 540, 790), 0.4f);
    EXPECT_EQ(clicks, 0);  // pending: still hidden and inert
    Pointer(Tap(0.3, 540, 790), 0.4f);
    EXPECT_EQ(clicks, 1);
}
