/*
 * Checks a camera's geometry from several sides: its matrices, the rays it casts through pixels,
 * the way back from world to screen, its frustum planes, which camera counts as main, and the draw
 * offset. Most checks play one camera method against another or against plain trigonometry, so a
 * sign or axis error in one shows up as a mismatch. The screen size is shared global state that
 * the projection reads, so tests whose expected numbers rest on a certain size set it before
 * asking the camera. Cameras are built in the fixture's scene from a position and Euler angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderTestScene.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;  // degrees
};
// Unrotated at the origin, turned to look along +x, and turned every way.
const Pose POSES[] = {{{0, 0, 0}, {0, 0, 0}}, {{1, 2, 3}, {0, 90, 0}}, {{-4, 1, 2}, {30, -45, 10}}};

class CameraTest : public RenderTest {
protected:
    // Only the pose is set; field of view and clip planes keep the component's defaults, which
    // several expected numbers below rely on.
    Camera* Make(const Pose& pose, const char* name = "camera") {
        GameObject* go = scene.CreateGameObject(name);
        go->GetTransform()->SetPosition(pose.position);
        go->GetTransform()->SetEulerAngles(pose.euler);
        return go->AddComponent<Camera>();
    }
    // The tolerance holds for each component separately, not for the distance between the points.
    static void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
        EXPECT_NEAR(a.x, b.x, tol) << what;
        EXPECT_NEAR(a.y, b.y, tol) << what;
        EXPECT_NEAR(a.z, b.z, tol) << what;
    }
    // Where the ray meets the plane z = 0.
    static Vector3 OnPlaneZ0(const Ray& r) { return r.GetPoint(-r.origin.z / r.direction.z); }
};

}  // namespace

TEST_F(CameraTest, MatricesFollowTheGlConvention) {
    Camera* cam = Make(POSES[1]);  // at (1, 2, 3) looking along +x; its right is -z
    const Matrix4x4 view = cam->WorldToCameraMatrix();
    ExpectNear(view.MultiplyPoint3x4({1, 2, 3}), {0, 0, 0}, 1e-5f, "the camera is the eye's origin");
    ExpectNear(view.MultiplyPoint3x4({6, 2, 3}), {0, 0, -5}, 1e-5f, "forward is -z in eye space");
    // From the eye at (1, 2, 3) this point is one up and one towards -z, and -z is this camera's
    // right, hence (1, 1, 0).
    ExpectNear(view.MultiplyPoint3x4({1, 3, 2}), {1, 1, 0}, 1e-5f, "right is +x, up is +y");
    const Matrix4x4 proj = cam->ProjectionMatrix();
    // Eye space looks down -z, so the near plane lies at z = -nearClipPlane. The expected -1 and 1
    // are depths after the perspective divide.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -cam->nearClipPlane}).z, -1, 1e-4);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -cam->farClipPlane}).z, 1, 1e-3);
}

TEST_F(CameraTest, TheScreenCentreRayGoesAlongForwardFromTheNearPlane) {
    for (const Pose& pose : POSES) {
        Camera* cam = Make(pose);
        const Vector3 forward = cam->GetTransform()->Forward();
        const Ray ray = cam->ScreenPointToRay(
            {static_cast<float>(Screen::Width()) / 2.0f, static_cast<float>(Screen::Height()) / 2.0f, 0});
        ExpectNear(ray.direction, forward, 1e-5f, "direction");
        // The ray starts on the near plane, not at the eye, so its origin lies nearClipPlane ahead
        // of the camera.
        ExpectNear(ray.origin, pose.position + forward * cam->nearClipPlane, 1e-5f, "origin");
    }
}

TEST_F(CameraTest, WorldToScreenPointUndoesScreenPointToRay) {
    const int screens[][2] = {{1080, 1920}, {1920, 1080}, {800, 800}};
    const float spots[][2] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.1f, 0.8f}, {0.9f, 0.3f}};  // fractions of the screen
    for (const Pose& pose : POSES) {
        Camera* cam = Make(pose);
        cam->fieldOfView = 50.0f;
        const Vector3 forward = cam->GetTransform()->Forward();
        for (const auto& size : screens) {
            // The same camera is kept while the screen changes, so its aspect must follow the new
            // size without being set up again.
            Screen::SetSize(size[0], size[1]);
            const float w = static_cast<float>(size[0]), h = static_cast<float>(size[1]);
            // The vertical field of view spans the screen's height, the aspect its width.
            const float tanHalf = std::tan(25.0f * Mathf::DEG2RAD);
            // The middle of the top edge lies half of the 50 degree field away from forward, so
            // the cosine of the angle between them is cos(25).
            EXPECT_NEAR(Vector3::Dot(cam->ScreenPointToRay({w / 2, h, 0}).direction, forward),
                        std::cos(25.0f * Mathf::DEG2RAD), 1e-5);
            // Sideways the half angle's tangent is scaled by the aspect: for 1920x1080 it is 0.466
            // * 1.78 = 0.83, about 39.7 degrees; for 1080x1920 it is 0.26, about 14.7 degrees.
            EXPECT_NEAR(Vector3::Dot(cam->ScreenPointToRay({w, h / 2, 0}).direction, forward),
                        std::cos(std::atan(tanHalf * w / h)), 1e-5);
            for (const auto& spot : spots) {
                const Vector3 pixel{spot[0] * w, spot[1] * h, 0};
                const Ray ray = cam->ScreenPointToRay(pixel);
                for (float distance : {1.0f, 7.5f, 50.0f}) {
                    const Vector3 world = ray.GetPoint(distance);
                    const Vector3 back = cam->WorldToScreenPoint(world);
                    EXPECT_NEAR(back.x, pixel.x, 0.05) << size[0] << "x" << size[1] << " d " << distance;
                    EXPECT_NEAR(back.y, pixel.y, 0.05) << size[0] << "x" << size[1] << " d " << distance;
                    // The returned z is depth along forward measured from the eye. It differs from
                    // the distance along the ray, which starts at the near plane and may be
                    // slanted.
                    EXPECT_NEAR(back.z, Vector3::Dot(world - pose.position, forward), 1e-3);
                }
            }
        }
    }
    // Behind the camera the depth is negative.
    Camera* cam = Make(POSES[0]);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0.0f);
}

TEST_F(CameraTest, FrustumPlanesPointInwardsInTheirOrder) {
    Screen::SetSize(800, 800);
    Camera* cam = Make(POSES[1]);
    const Transform* t = cam->GetTransform();
    const FrustumPlanes planes = cam->CalculateFrustumPlanes();
    // A point on the view axis, 10 ahead, is inside all the planes, so a positive distance to each
    // proves that the normals point inwards.
    const Vector3 inside = t->Position() + t->Forward() * 10.0f;
    for (const Plane& p : planes) {
        EXPECT_NEAR(p.normal.Magnitude(), 1.0f, 1e-5);
        EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f);
    }
    // Gives the sign of a plane's normal along a camera axis, which ties each index to its side:
    // the left plane's inward normal leans right, the right plane's leans left.
    auto along = [&](FrustumSide side, const Vector3& axis) {
        return Vector3::Dot(planes[static_cast<size_t>(side)].normal, axis);
    };
    EXPECT_GT(along(FrustumSide::Left, t->Right()), 0.0f);
    EXPECT_LT(along(FrustumSide::Right, t->Right()), 0.0f);
    EXPECT_GT(along(FrustumSide::Down, t->Up()), 0.0f);
    EXPECT_LT(along(FrustumSide::Up, t->Up()), 0.0f);
    EXPECT_NEAR(along(FrustumSide::Near, t->Forward()), 1.0f, 1e-5);
    EXPECT_NEAR(along(FrustumSide::Far, t->Forward()), -1.0f, 1e-5);
    // The eye is behind the near plane, so its signed distance is negative there but positive from
    // the far plane.
    EXPECT_NEAR(planes[static_cast<size_t>(FrustumSide::Near)].GetDistanceToPoint(t->Position()), -cam->nearClipPlane,
                1e-4);
    EXPECT_NEAR(planes[static_cast<size_t>(FrustumSide::Far)].GetDistanceToPoint(t->Position()), cam->farClipPlane,
                0.5);
}

TEST_F(CameraTest, BoxesInsideOutsideAndStraddlingTheFrustum) {
    // Square screen, 60 degrees: at depth 10 the view reaches 10 * tan(30) = 5.77 to each side.
    Screen::SetSize(800, 800);
    struct Case {
        const char* name;
        Vector3 center;  // in the camera's frame: x right, y up, z forward
        float size;
        bool visible;
    };
    // The size is a full edge. For the box at x = 7, the centre is 7 * cos(30) - 10 * sin(30) =
    // 1.06 outside the right plane, while a cube of edge 1 reaches only 0.5 * (cos(30) + sin(30))
    // = 0.68 towards it, so it stays out.
    const Case cases[] = {
        {"in the middle", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -5}, 1, false},
        {"beyond the far plane", {0, 0, 1200}, 1, false},
        {"right of the view", {50, 0, 10}, 1, false},
        {"left of the view", {-50, 0, 10}, 1, false},
        {"above", {0, 50, 10}, 1, false},
        {"below", {0, -50, 10}, 1, false},
        {"just outside the right side", {7, 0, 10}, 1, false},
        {"straddling the right side", {5.77f, 0, 10}, 1, true},
        {"straddling the near plane", {0, 0, 0.3f}, 0.2f, true},
        {"around the camera", {0, 0, 0}, 4, true},
        {"straddling the far plane", {0, 0, 1000}, 2, true},
    };
    // Poses whose rotation keeps boxes axis-aligned, so the same box can be set in each frame.
    for (const Pose& pose : {POSES[0], POSES[1]}) {
        Camera* cam = Make(pose);
        const Transform* t = cam->GetTransform();
        const FrustumPlanes planes = cam->CalculateFrustumPlanes();
        for (const Case& c : cases) {
            // Carries the centre from the camera's frame into the world, so one table serves both
            // poses.
            const Vector3 world =
                t->Position() + t->Right() * c.center.x + t->Up() * c.center.y + t->Forward() * c.center.z;
            EXPECT_EQ(TestPlanesAABB(planes, Bounds(world, Vector3::One() * c.size)), c.visible) << c.name;
        }
    }
}

TEST_F(CameraTest, PullingTheCameraBackWidensTheStripOfPlaneZ0ItSees) {
    const int screens[][2] = {{1080, 1920}, {1920, 1080}};
    // The last width seen for each screen shape, portrait first; starting at zero, it also demands
    // a positive width on the first pass.
    float previous[2] = {0, 0};
    for (float back : {5.0f, 10.0f, 20.0f}) {
        for (int s = 0; s < 2; ++s) {
            Screen::SetSize(screens[s][0], screens[s][1]);
            Camera* cam = Make({{0, 0, -back}, {0, 0, 0}});
            const float h2 = static_cast<float>(Screen::Height()) / 2.0f;
            const float left = OnPlaneZ0(cam->ScreenPointToRay({0, h2, 0})).x;
            const float right = OnPlaneZ0(cam->ScreenPointToRay({static_cast<float>(Screen::Width()), h2, 0})).x;
            // Half the visible width at distance back. At 5, portrait gives 5 * 0.577 * 0.5625 =
            // 1.62 and landscape 5 * 0.577 * 1.78 = 5.13.
            const float half = back * std::tan(30.0f * Mathf::DEG2RAD) * cam->Aspect();
            EXPECT_NEAR(left, -half, 1e-3);
            EXPECT_NEAR(right, half, 1e-3);
            EXPECT_GT(right - left, previous[s]);
            previous[s] = right - left;
            // The frustum test agrees: a small box just inside the edge is seen, one just outside is not.
            const FrustumPlanes planes = cam->CalculateFrustumPlanes();
            // The cube must be smaller than the 3% margin used below: the narrowest margin is 0.03
            // * 1.62 = 0.049, against a half edge of 0.025.
            const Vector3 small = Vector3::One() * 0.05f;
            EXPECT_TRUE(TestPlanesAABB(planes, Bounds({half * 0.97f, 0, 0}, small)));
            EXPECT_FALSE(TestPlanesAABB(planes, Bounds({half * 1.03f, 0, 0}, small)));
            Destroy(cam->GetGameObject());
            scene.RunFrame(DT);
        }
        EXPECT_LT(previous[0], previous[1]);  // portrait sees a narrower strip than landscape
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraUnlessOneIsMarkedMain) {
    Camera* off = Make(POSES[0], "off");
    off->GetGameObject()->SetActive(false);
    Camera* disabled = Make(POSES[0], "disabled");
    disabled->SetEnabled(false);
    // The two cameras made earlier are inactive or disabled, so being first in the scene is not
    // enough to be chosen.
    Camera* first = Make(POSES[0], "first");
    Camera* second = Make(POSES[0], "second");
    EXPECT_EQ(Camera::Main(), first);
    off->isMain = true;  // an inactive camera is never chosen
    EXPECT_EQ(Camera::Main(), first);
    second->isMain = true;
    EXPECT_EQ(Camera::Main(), second);
    // Main looks in the active scene, so without one even a camera marked main is not found.
    Scene::SetActive(nullptr);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// A shake moves only the picture: the drawn view is shifted along the camera's own axes,
// while rays, screen points and the frustum stay with the camera.
TEST_F(CameraTest, TheDrawOffsetShiftsOnlyTheDrawnView) {
    // This pose is turned about all three axes, so an offset wrongly applied along the world's
    // axes would not pass.
    Camera* camera = Make(POSES[2]);
    const Vector3 point{1, 2, 12};
    const Ray before = camera->ScreenPointToRay({540, 960, 0});
    camera->SetDrawOffset({0.3f, -0.2f, 0.5f});
    const Transform* t = camera->GetTransform();
    // Drawn from the shifted eye: the camera's view of the point moved back by the offset.
    const Vector3 shifted = camera->WorldToCameraMatrix().MultiplyPoint3x4(
        point - (t->Right() * 0.3f + t->Up() * -0.2f + t->Forward() * 0.5f));
    // Shifting the eye by the offset looks the same as shifting the point by its opposite, so the
    // undisturbed view matrix supplies the expected value.
    ExpectNear(camera->DrawnWorldToCameraMatrix().MultiplyPoint3x4(point), shifted, 1e-4f, "drawn view");
    const Ray after = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(after.origin, before.origin, 1e-6f, "ray origin");
    ExpectNear(after.direction, before.direction, 1e-6f, "ray direction");
}
