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

// A tween of one value of type V on component C: start taken at first step, then lerped.
template <class C, class V>
Tween::Handle Make(C& target, float duration, std::function<V(C&)> get, std::function<void(C&, const V&)> set, V to,
                   std::function<V(const V&, const V&, float)> lerp) {
    auto item = std::make_unique<TweenPlayer::Item>();
    item->target = RefBase(target.Id());
    item->duration = std::max(duration, 0.0f);
    auto from = std::make_shared<V>();
    C* raw = &target;  // used only while the target is alive (the player checks before each step)
    item->capture = [from, raw, get] { *from = get(*raw); };
    item->apply = [from, raw, set, to, lerp](float e) { set(*raw, lerp(*from, to, e)); };
    TweenPlayer& player = PlayerOf(target);
    return Tween::Handle(&player, player.Add(std::move(item)));
}

Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); }
Quaternion LerpRotation(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}
float LerpFloat(const float& a, const float& b, float t) { return Mathf::Lerp(a, b, t); }
}  // namespace

namespace Tween {

bool Handle::IsActive() const {
    const TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr;
    return it && !it->killed;
}

void Handle::Kill() {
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
    if (seq && m && !m->inSequence && m != seq) {
        m->inSequence = true;
        seq->members.push_back(m->id);
        seq->duration += m->duration;
    }
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int loops, LoopType) {
    if (TweenPlayer::Item* it = player_ ? player_->Find(id_) : nullptr) it->loops = loops;
    return *this;
}

Handle Move(Transform& t, const Vector3& to, float duration) {
    return Make<Transform, Vector3>(
        t, duration, [](Transform& x) { return x.Position(); },
        [](Transform& x, const Vector3& v) { x.SetPosition(v); }, to, LerpVector);
}

Handle MoveY(Transform& t, float y, float duration) {
    return Make<Transform, float>(
        t, duration, [](Transform& x) { return x.Position().y; },
        [](Transform& x, const float& v) {
            Vector3 p = x.Position();
            p.y = v;
            x.SetPosition(p);
        },
        y, LerpFloat);
}

Handle Rotate(Transform& t, const Vector3& to, float duration) {
    return RotateQuaternion(t, Quaternion::Euler(to), duration);
}

Handle RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
    return Make<Transform, Quaternion>(
        t, duration, [](Transform& x) { return x.Rotation(); },
        [](Transform& x, const Quaternion& q) { x.SetRotation(q); }, to, LerpRotation);
}

Handle Scale(Transform& t, const Vector3& to, float duration) {
    return Make<Transform, Vector3>(
        t, duration, [](Transform& x) { return x.LocalScale(); },
        [](Transform& x, const Vector3& v) { x.SetLocalScale(v); }, to, LerpVector);
}

Handle Fade(CanvasGroup& g, float to, float duration) {
    return Make<CanvasGroup, float>(
        g, duration, [](CanvasGroup& x) { return x.Alpha(); }, [](CanvasGroup& x, const float& v) { x.SetAlpha(v); },
        to, LerpFloat);
}

Handle Fade(CanvasGroup& g, float from, float to, float duration) {
    return Make<CanvasGroup, float>(
        g, duration, [from](CanvasGroup&) { return from; }, [](CanvasGroup& x, const float& v) { x.SetAlpha(v); }, to,
        LerpFloat);
}

SequenceHandle NewSequence(Scene& scene) {
    auto item = std::make_unique<TweenPlayer::Item>();
    item->isSequence = true;
    item->ease = Ease::Linear;
    TweenPlayer& player = scene.Extension<TweenPlayer>();
    return SequenceHandle(&player, player.Add(std::move(item)));
}

}  // namespace Tween
}  // namespace engine
