#pragma once
// Tweens: timed changes of a transform or a canvas group, played by the scene's
// TweenPlayer in the frame's tween step.
//
//   Tween::Rotate(*transform, {0, 90, 0}, 0.35f);        // shortest way
//   Tween::SequenceHandle s = Tween::NewSequence(scene);
//   s.Append(Tween::Move(*t, b, 2.0f)).Append(Tween::Move(*t, c, 1.0f)).SetLoops(-1);
//
// A tween plays from the moment it is made: its elapsed time starts at 0 and
// grows by the frame time in each tween step, the step of the frame that made
// it included. Its start value is taken at its first step (for a sequence's
// member: when the sequence reaches it, once; restart loops return to it).
// The default easing is out-quad. A tween ends when its time is over, when it
// is killed, or when its target dies. Handles are weak: a handle of an ended
// tween does nothing.

#include <cstdint>
#include <functional>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

class Scene;
class Transform;
class CanvasGroup;
class TweenPlayer;

enum class Ease { OutQuad, Linear, InQuad, InOutQuad };
enum class LoopType { Restart };

// Eased progress for linear progress t in [0, 1].
float EvaluateEase(Ease ease, float t);

namespace Tween {

// Weak handle to a playing tween or sequence.
class Handle {
public:
    Handle() = default;
    Handle(TweenPlayer* player, uint64_t id) : player_(player), id_(id) {}
    bool IsActive() const;
    void Kill();
    Handle& SetEase(Ease ease);
    // Called once when the tween completes (not when it is killed or its target dies).
    Handle& OnComplete(std::function<void()> done);
    uint64_t Id() const { return id_; }

protected:
    TweenPlayer* player_ = nullptr;  // the scene's player; valid while the scene lives
    uint64_t id_ = 0;
};

// Handle to a sequence: members play one after another.
class SequenceHandle : public Handle {
public:
    using Handle::Handle;
    // Moves `member` into this sequence, after the members appended before it.
    SequenceHandle& Append(Handle member);
    // Plays the sequence `loops` times in all; -1 without end. Restart: each loop starts from the first member's start.
    SequenceHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
};

// World position to `to` over `duration` seconds.
Handle Move(Transform& target, const Vector3& to, float duration);
// World y to `y`; x and z are left as they are each step.
Handle MoveY(Transform& target, float y, float duration);
// World rotation to the Euler angles `to` (degrees), by the shortest way.
Handle Rotate(Transform& target, const Vector3& to, float duration);
// World rotation to `to`, by the shortest way.
Handle RotateQuaternion(Transform& target, const Quaternion& to, float duration);
// Local scale to `to`.
Handle Scale(Transform& target, const Vector3& to, float duration);
// Canvas group opacity to `to`.
Handle Fade(CanvasGroup& target, float to, float duration);
// Canvas group opacity from `from` (not the value at the first step) to `to`.
Handle Fade(CanvasGroup& target, float from, float to, float duration);
// An empty sequence in `scene`.
SequenceHandle NewSequence(Scene& scene);

}  // namespace Tween
}  // namespace engine
