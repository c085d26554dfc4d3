/*
 * Advances a scene's tweens by the frame time in the Tweens phase. Step() walks the top-level
 * items, and PlayTo() sets each one to an absolute elapsed time, capturing the start value once
 * and then applying the eased mix; a sequence passes its time on to its members. Killed or
 * finished items are only flagged during the walk. Afterwards they are cleared and moved to a
 * spare pool, from which Add() takes them again under a new id.
 */
#include "platform/tween/TweenPlayer.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

namespace {
// Tweens made ready when the scene starts: more than a scene plays at once (a few objects turning
// together, a screen's fades).
constexpr size_t READY_TWEENS = 32;
}  // namespace

TweenPlayer::TweenPlayer(Scene& scene) : scene_(scene) {
    // Registers this object with the scene, so the destructor must take it out again.
    scene.AddSystem(FramePhase::Tweens, this);
    items_.reserve(READY_TWEENS);
    spare_.reserve(READY_TWEENS);
    dead_.reserve(READY_TWEENS);
    for (size_t i = 0; i < READY_TWEENS; ++i) spare_.push_back(std::make_unique<Item>());
}

TweenPlayer::~TweenPlayer() { scene_.RemoveSystem(this); }

void TweenPlayer::RunPhase(Scene&, FramePhase) { Step(Time::DeltaTime()); }

TweenPlayer::Item& TweenPlayer::Add() {
    std::unique_ptr<Item> item;
    if (spare_.empty()) {
        item = std::make_unique<Item>();
    } else {
        item = std::move(spare_.back());
        spare_.pop_back();
    }
    // Ids only grow and new items go to the back, which keeps `items_` sorted for the binary
    // search in Find(). A reused item gets a fresh id, so old handles do not reach it.
    item->id = nextId_++;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TweenPlayer::Capture(Item& item) {
    if (item.givenStart) return;
    switch (item.property) {
        case Property::None: break;
        case Property::Position: item.fromVector = static_cast<Transform*>(item.object)->Position(); break;
        case Property::PositionY: item.fromValue = static_cast<Transform*>(item.object)->Position().y; break;
        case Property::Rotation: item.fromRotation = static_cast<Transform*>(item.object)->Rotation(); break;
        case Property::LocalScale: item.fromVector = static_cast<Transform*>(item.object)->LocalScale(); break;
        case Property::Alpha: item.fromValue = static_cast<CanvasGroup*>(item.object)->Alpha(); break;
    }
}

// The casts rely on `property` matching the type of `object`, and on the caller having checked
// that the target is alive.
void TweenPlayer::Apply(const Item& item, float e) {
    switch (item.property) {
        case Property::None: break;
        case Property::Position:
            static_cast<Transform*>(item.object)->SetPosition(Vector3::Lerp(item.fromVector, item.toVector, e));
            break;
        case Property::PositionY: {
            auto* t = static_cast<Transform*>(item.object);
            Vector3 p = t->Position();
            p.y = Mathf::Lerp(item.fromValue, item.toValue, e);
            t->SetPosition(p);
            break;
        }
        case Property::Rotation:
            static_cast<Transform*>(item.object)
                ->SetRotation(Quaternion::SlerpUnclamped(item.fromRotation, item.toRotation, e));
            break;
        case Property::LocalScale:
            static_cast<Transform*>(item.object)->SetLocalScale(Vector3::Lerp(item.fromVector, item.toVector, e));
            break;
        case Property::Alpha:
            static_cast<CanvasGroup*>(item.object)->SetAlpha(Mathf::Lerp(item.fromValue, item.toValue, e));
            break;
    }
}

TweenPlayer::Item* TweenPlayer::Find(uint64_t id) const {
    // Items are in id order: binary search.
    const auto it =
        std::lower_bound(items_.begin(), items_.end(), id, [](const auto& p, uint64_t v) { return p->id < v; });
    return it != items_.end() && (*it)->id == id ? it->get() : nullptr;
}

size_t TweenPlayer::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p->inSequence; }));
}

bool TweenPlayer::TargetAlive(const Item& item) const {
    if (item.isSequence) {
        for (uint64_t m : item.members) {
            const Item* member = Find(m);
            // One lost target ends the whole sequence, not just that member.
            if (!member || !TargetAlive(*member)) return false;
        }
        return true;
    }
    return item.target.GetObject() != nullptr;
}

bool TweenPlayer::PlayTo(Item& item, float t) {
    if (item.isSequence) return PlaySequenceTo(item, t);
    if (!item.started) {
        item.started = true;
        Capture(item);
    }
    // Clamped so that overshoot lands on the end: at t = 0.40 of 0.35 seconds p is 1, and the
    // caller deals with the 0.05 left over. A zero duration skips the division.
    const float p = item.duration > 0.0f ? std::min(t / item.duration, 1.0f) : 1.0f;
    // The curve is bypassed at the end, so rounding in it cannot leave the target short.
    Apply(item, p >= 1.0f ? 1.0f : EvaluateEase(item.ease, p));
    return t >= item.duration;
}

bool TweenPlayer::PlaySequenceTo(Item& seq, float t) {
    // Members play back to back; each one reached plays to its part of t.
    float offset = 0.0f;
    for (uint64_t id : seq.members) {
        Item* m = Find(id);
        if (!m) continue;
        if (t < offset) break;
        // With members of 2 and 1 seconds and t = 2.5, the first gets 2.5 and holds its end, the
        // second gets 0.5 and is half through. Earlier members are applied again each time, so for
        // a shared property the later member wins.
        PlayTo(*m, t - offset);
        offset += m->duration;
    }
    return t >= seq.duration;
}

void TweenPlayer::Step(float dt) {
    const size_t count = items_.size();  // tweens made by callbacks below start next step
    for (size_t i = 0; i < count; ++i) {
        // Bound to the heap item, not to the vector slot, so it stays valid when a callback adds
        // tweens and `items_` reallocates.
        Item& item = *items_[i];
        if (item.inSequence || item.killed) continue;
        if (!TargetAlive(item)) {
            item.killed = true;
            continue;
        }
        if (item.isSequence && item.members.empty()) continue;  // nothing to play; stays until killed
        item.elapsed += dt;
        bool done = PlayTo(item, item.elapsed);
        // Restart loops: finish this pass, then play the rest of the time from the start.
        while (done && (item.loops < 0 || item.loopsDone + 1 < item.loops) && item.duration > 0.0f) {
            // For 3 seconds and 2 loops, elapsed 3.2 finishes pass one and plays 0.2 of pass two;
            // on reaching 3 again, loopsDone + 1 is 2 and the loop ends. The duration test above
            // keeps a zero-length tween from spinning here forever.
            ++item.loopsDone;
            item.elapsed -= item.duration;
            done = PlayTo(item, item.elapsed);
        }
        if (done && item.duration <= 0.0f && item.loops < 0) continue;  // a timeless endless loop just holds
        if (done) {
            // Set before the callback, so the tween's handle already reads as inactive inside it.
            item.killed = true;
            if (item.onComplete) item.onComplete();
        }
    }
    // Drop ended tweens together with their members (the id list keeps its storage between steps).
    std::vector<uint64_t>& dead = dead_;
    dead.clear();
    for (const auto& p : items_) {
        if (p->killed && !p->inSequence) {
            dead.push_back(p->id);
            dead.insert(dead.end(), p->members.begin(), p->members.end());
        }
    }
    if (dead.empty()) return;
    // Member ids may be lower or higher than their sequence's, and the binary search below needs
    // them in order.
    std::sort(dead.begin(), dead.end());
    // The ended items go back to the pool, cleared (a sequence's member list keeps its storage).
    size_t kept = 0;
    for (std::unique_ptr<Item>& p : items_) {
        if (!std::binary_search(dead.begin(), dead.end(), p->id)) {
            // Survivors slide down in their old order, which Find() depends on. Vacated slots are
            // null until the resize, so nothing may look up an id during this loop.
            items_[kept++] = std::move(p);
            continue;
        }
        // Taken out first, because resetting the item would release the list's storage.
        std::vector<uint64_t> members = std::move(p->members);
        members.clear();
        *p = Item{};
        p->members = std::move(members);
        spare_.push_back(std::move(p));
    }
    items_.resize(kept);
}

}  // namespace engine
