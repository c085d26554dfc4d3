#pragma once
// CameraHeightHandler: frames the play area when it starts: pulls the camera back
// along z in steps of 0.1 until the left or the right probe is in view. On a
// narrower screen the camera ends further back. When the screen changes size (a
// resized window, a turned phone) it frames again the same way, from where the
// camera stood at the start, so the play area fits the new shape. When no probe
// comes into view within MAX_STEPS, the camera goes back to where it started.
//
// With `levelManager` set, every level that loads is framed too: after the probes,
// the camera goes on back in the same steps until everything the level is about is
// on screen: the hero's path (his box standing and walking, turned any way, where he
// starts and where he arrives at the finish, with room above him there for the jump
// up to it), the finish with its flag, each door he passes through, and the princess
// in her cage or the enemy (in every pose each may take, the enemy toppled over in
// his defeat too), each box wholly inside the screen and overlapping none of the
// `headsUp` elements (the heads-up screen's buttons and labels). A level whose goals
// fit the probes' framing keeps it; one whose goals do not has the camera moved
// across to the middle of their span along x first, then back. The camera is never
// turned, so the screen's x and y stay parallel to the world's. Without
// `levelManager` only the probes frame.

#include <string_view>
#include <vector>

#include "game/flow/LevelManager.h"
#include "game/ui/CameraHeightPoint.h"
#include "platform/core/Geometry.h"
#include "platform/render/Camera.h"
#include "platform/render/RigModel.h"
#include "platform/ui/RectTransform.h"

class CameraHeightHandler : public engine::Behaviour {
    ENGINE_COMPONENT(CameraHeightHandler)
public:
    // Steps after which the pull-back gives up (a probe behind the camera never comes into view).
    static constexpr int MAX_STEPS = 10000;
    static constexpr float STEP = 0.1f;  // units along -z per step
    // The hero's rig states along his path (the names in his rig's table): standing and walking;
    // not the stuck, attack or celebration poses of a level's end.
    static constexpr std::string_view HERO_PATH_STATES[] = {"Idle", "Walk"};

    void Start() override;
    // Frames again when engine::Screen has another size than the last framing's.
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // True when every box of the loaded level's goals (as its load found them; none without
    // `levelManager` or before the first level) lies wholly on the screen, in front of the camera,
    // and clear of every active `headsUp` element, with the camera where it is now.
    bool GoalsInView() const;

private:
    // From startPosition, for the screen as it is now: the probes' pull-back, then the goals'.
    void Frame();
    // Moves the camera back in steps until `inView` holds; false, and the camera put back where
    // the call found it, when it does not within MAX_STEPS.
    template <class InView>
    bool PullBack(InView inView);
    void LevelManager_OnLevelLoaded();
    // Fills goalBoxes from the level that has just loaded.
    void FindGoals(const engine::GameObject& level);

    engine::Ref<engine::Camera> camera;
    engine::Ref<CameraHeightPoint> leftPoint;
    engine::Ref<CameraHeightPoint> rightPoint;
    engine::Ref<LevelManager> levelManager;                   // optional: frame each loaded level's goals
    std::vector<engine::Ref<engine::RectTransform>> headsUp;  // elements the goals must stay clear of

    engine::Vector3 startPosition;  // the camera's world position before the first framing
    int framedWidth = 0;            // engine::Screen size of the last framing, pixels
    int framedHeight = 0;
    std::vector<engine::Bounds> goalBoxes;     // world boxes, found at each level load
    std::vector<engine::RigPart> partScratch;  // posed parts while the goals are measured
};
