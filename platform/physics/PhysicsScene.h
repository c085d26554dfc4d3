#pragma once
// PhysicsScene: the PhysicsWorld of one scene and its frame step.
//
// In the frame's physics step it runs as many fixed steps of Time::FIXED_DELTA_TIME
// as are due (frame times accumulate). Each step: push poses (static colliders
// whose transform moved are placed, kinematic bodies are driven to their
// transform, dynamic bodies whose transform was moved from outside are placed
// there), step the world, pull dynamic poses back into their transforms, then
// deliver the step's trigger reports to the behaviours on both objects. A collider
// whose object is marked for destruction takes no part in a step.

#include <memory>
#include <vector>

#include "platform/physics/World.h"
#include "platform/scene/Scene.h"

namespace engine {

class Collider;
class CharacterController;

class PhysicsScene final : public SceneExtension {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    PhysicsWorld& World() { return world_; }
    void RunPhase(Scene& scene, FramePhase phase) override;
    // One fixed step (tests may call it directly).
    void FixedStep();
    // Asks for a new start of the physics run at the next frame's physics step, before anything
    // of it: the colliders of objects marked for destruction leave, the world starts anew
    // (PhysicsWorld::StartAnew) and the fixed steps count from that frame, as in a scene's first
    // frame. Called when what the world held is replaced as a whole (a level rebuilt), so that the
    // new run depends only on what it holds and on the time since it began.
    void StartAnewAtNextStep() { startAnew_ = true; }

    // Colliders register while they are in the world.
    void Register(Collider* c);
    void Unregister(Collider* c);
    // The collider component behind a world user id, or nullptr when it is gone.
    static Collider* ColliderOf(uint64_t userId);

private:
    // Takes collider i (live, valid) out of the world if its object is marked for destruction.
    bool LeaveIfDestroyPending(size_t i);
    void LeaveIfDestroyPending();  // every such collider
    void PushPoses();
    void PullPoses();
    void DeliverTriggers();

    Scene& scene_;
    PhysicsWorld world_;
    double accumulator_ = 0.0;              // seconds of frame time not yet stepped
    bool startAnew_ = false;                // StartAnewAtNextStep asked, not yet done
    std::vector<Ref<Collider>> colliders_;  // registration order
    struct Mirror {
        Vector3 position;
        Quaternion rotation;
        int layer = -1;
        CharacterController* character = nullptr;  // the collider as a character mover's capsule, if it is one
    };
    std::vector<Mirror> mirrors_;        // last pose and layer given to / read from the world, per collider
    std::vector<TriggerEvent> reports_;  // this step's trigger reports while they are delivered
    std::vector<Behaviour*> receivers_;  // the behaviours of one side of a report
};

}  // namespace engine
