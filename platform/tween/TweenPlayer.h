#pragma once
// TweenPlayer: the scene's set of playing tweens, advanced in the frame's tween step. Ended tweens go back
// to a pool that new ones are taken from, so starting a tween allocates nothing once the pool holds as
// many as have played at once.

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenPlayer final : public SceneExtension {
public:
    explicit TweenPlayer(Scene& scene);
    ~TweenPlayer() override;

    void RunPhase(Scene& scene, FramePhase phase) override;
    // Advances every playing tween by `dt` seconds.
    void Step(float dt);
    size_t PlayingCount() const;

    // What a tween changes on its target.
    enum class Property : uint8_t {
        None,        // a sequence
        Position,    // a transform's world position
        PositionY,   // a transform's world y
        Rotation,    // a transform's world rotation (by the shortest way)
        LocalScale,  // a transform's local scale
        Alpha,       // a canvas group's opacity
    };

    // One tween or sequence. Members of a sequence are stepped by it, not by the player.
    struct Item {
        uint64_t id = 0;
        RefBase target;               // the transform or canvas group changed
        Component* object = nullptr;  // the same, used only while `target` resolves
        Property property = Property::None;
        bool givenStart = false;  // the start value was given when made, not taken at the first step
        float duration = 0.0f;    // seconds
        float elapsed = 0.0f;     // seconds played
        Ease ease = Ease::OutQuad;
        bool started = false;  // start value taken
        bool killed = false;
        bool inSequence = false;  // owned by a sequence
        std::function<void()> onComplete;
        // Start and end values: vectors for positions and scales, rotations, plain numbers for y and opacity.
        Vector3 fromVector, toVector;
        Quaternion fromRotation, toRotation;
        float fromValue = 0.0f, toValue = 0.0f;
        // Sequence part: members in order and loop settings.
        std::vector<uint64_t> members;
        int loops = 1;  // -1 without end
        int loopsDone = 0;
        bool isSequence = false;
    };

    // A fresh item from the pool with its id set; it plays from the next step.
    Item& Add();
    Item* Find(uint64_t id) const;

private:
    // Plays `item` to time `t` (seconds into it); true when it has reached its end.
    bool PlayTo(Item& item, float t);
    bool PlaySequenceTo(Item& seq, float t);
    bool TargetAlive(const Item& item) const;
    // Takes the start value from the target, and sets the target's value at eased progress e.
    static void Capture(Item& item);
    static void Apply(const Item& item, float e);

    Scene& scene_;
    std::vector<std::unique_ptr<Item>> items_;  // creation order
    std::vector<std::unique_ptr<Item>> spare_;  // ended items, ready for reuse
    std::vector<uint64_t> dead_;                // ids of the tweens a step drops
    uint64_t nextId_ = 1;
};

}  // namespace engine
