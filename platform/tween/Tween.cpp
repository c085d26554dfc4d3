/*
 * Builds tweens and edits them through weak handles. The factory functions take an item from the
 * scene's TweenPlayer, fill in its property and end value, and return the player with the item's
 * id. Handle methods look that id up again on each call and do nothing when it is gone. Nothing
 * moves here: playing, completion and removal happen in the player's step, so settings chained
 * right after creation apply from the first step.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Mathf.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

float EvaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        // The halves meet at 0.5 and mirror each other: t = 0.25 gives 0.125, t = 0.75 gives -1 +
        // 2.5 * 0.75 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutQuad: break;
    }
    return Mathf::EaseOutQuad(t);
}

namespace {
TweenPlayer& PlayerOf(Component& target) {
    Scene* scene = target.GetScene();
    assert(scene && "tweening an object outside a scene");
    return scene->Extension<TweenPlayer>();
}

// A tween of one property of `target`, its start taken at its first step; the caller sets the end value.
TweenPlayer::Item& Make(Component& target, TweenPlayer::Property property, float duration) {
    // The reference outlives growth of the player's list, since items are allocated one by one on
    // the heap.
    TweenPlayer::Item& item = PlayerOf(target).Add();
    item.target = RefBase(target.Id());
    item.object = &target;  // used only while the target is alive (the player checks before each step)
    item.property = property;
    // A negative duration becomes 0, which the player treats as finished, at the end value, on its
    // first step.
    item.duration = std::max(duration, 0.0f);
    return item;
}

Tween::Handle HandleOf(Component& target, const TweenPlayer::Item& item) {
    return Tween::Handle(&PlayerOf(target), item.id);
}
}  // namespace

namespace Tween {

bool Handle::IsActive() const {
    const TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr;
    // A killed item can still be found until the player's step removes it, so the flag is tested
    // too.
    return it && !it->killed;
}

void Handle::Kill() {
    // Only marks the item; a callback can therefore kill tweens without changing the list the
    // player is walking.
    if (TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr) it->killed = true;
}

Handle& Handle::SetEase(Ease ease) {
    if (TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr) it->ease = ease;
    return *this;
}

Handle& Handle::OnComplete(std::function<void()> done) {
    if (TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr) it->onComplete = std::move(done);
    return *this;
}

SequenceHandle& SequenceHandle::Append(Handle member) {
    TweenPlayer::Item* seq = player_ ? player_->Find(id_) : nullptr;
    TweenPlayer::Item* m = player_ ? player_->Find(member.Id()) : nullptr;
    // An ended tween, one that already belongs to a sequence, or the sequence itself is ignored.
    if (seq && m && !m->inSequence && m != seq) {
        m->inSequence = true;
        seq->members.push_back(m->id);
        // Durations add up as members arrive: 2.0 and then 1.0 make 3.0. The value is read once,
        // so a nested sequence must be filled before it is appended.
        seq->duration += m->duration;
    }
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int loops, LoopType) {
    // Counts passes in total, so 2 plays the members twice.
    if (TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr) it->loops = loops;
    return *this;
}

Handle Move(Transform& t, const Vector3& to, float duration) {
    TweenPlayer::Item& item = Make(t, TweenPlayer::Property::Position, duration);
    item.toVector = to;
    return HandleOf(t, item);
}

Handle MoveY(Transform& t, float y, float duration) {
    TweenPlayer::Item& item = Make(t, TweenPlayer::Property::PositionY, duration);
    item.toValue = y;
    return HandleOf(t, item);
}

Handle Rotate(Transform& t, const Vector3& to, float duration) {
    return RotateQuaternion(t, Quaternion::Euler(to), duration);
}

Handle RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
    TweenPlayer::Item& item = Make(t, TweenPlayer::Property::Rotation, duration);
    item.toRotation = to;
    return HandleOf(t, item);
}

Handle Scale(Transform& t, const Vector3& to, float duration) {
    TweenPlayer::Item& item = Make(t, TweenPlayer::Property::LocalScale, duration);
    item.toVector = to;
    return HandleOf(t, item);
}

Handle Fade(CanvasGroup& g, float to, float duration) {
    TweenPlayer::Item& item = Make(g, TweenPlayer::Property::Alpha, duration);
    item.toValue = to;
    return HandleOf(g, item);
}

Handle Fade(CanvasGroup& g, float from, float to, float duration) {
    TweenPlayer::Item& item = Make(g, TweenPlayer::Property::Alpha, duration);
    // Makes the player's Capture() keep `fromValue` instead of reading the group's current
    // opacity.
    item.givenStart = true;
    item.fromValue = from;
    item.toValue = to;
    return HandleOf(g, item);
}

SequenceHandle NewSequence(Scene& scene) {
    TweenPlayer& player = scene.Extension<TweenPlayer>();
    TweenPlayer::Item& item = player.Add();
    // A sequence has no target of its own; the player judges it by its members' targets.
    item.isSequence = true;
    item.ease = Ease::Linear;
    return SequenceHandle(&player, item.id);
}

}  // namespace Tween
}  // namespace engine
