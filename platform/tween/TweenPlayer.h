#pragma once
// TweenPlayer: the scene's set of playing tweens, advanced in the frame's tween step.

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

    // One tween or sequence. Members of a sequence are stepped by it, not by the player.
    struct Item {
        uint64_t id = 0;
        RefBase target;         // the transform or canvas group changed
        float duration = 0.0f;  // seconds
        float elapsed = 0.0f;   // seconds played
        Ease ease = Ease::OutQuad;
        bool started = false;  // start value taken
        bool killed = false;
        bool inSequence = false;  // owned by a sequence
        std::function<void()> onComplete;
        // Applies the tween at eased progress e (0..1, may overshoot for other easings).
        std::function<void(float e)> apply;
        // Takes the start value from the target.
        std::function<void()> capture;
        // Sequence part: members in order and loop settings.
        std::vector<uint64_t> members;
        int loops = 1;  // -1 without end
        int loopsDone = 0;
        bool isSequence = false;
    };

    uint64_t Add(std::unique_ptr<Item> item);
    Item* Find(uint64_t id) const;

private:
    // Plays `item` to time `t` (seconds into it); true when it has reached its end.
    bool PlayTo(Item& item, float t);
    bool PlaySequenceTo(Item& seq, float t);
    bool TargetAlive(const Item& item) const;

    Scene& scene_;
    std::vector<std::unique_ptr<Item>> items_;  // creation order
    std::vector<uint64_t> dead_;                // ids of the tweens a step drops
    uint64_t nextId_ = 1;
};

}  // namespace engine
