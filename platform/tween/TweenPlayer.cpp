#include "platform/tween/TweenPlayer.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

TweenPlayer::TweenPlayer(Scene& scene) : scene_(scene) { scene.AddSystem(FramePhase::Tweens, this); }

TweenPlayer::~TweenPlayer() { scene_.RemoveSystem(this); }

void TweenPlayer::RunPhase(Scene&, FramePhase) { Step(Time::DeltaTime()); }

uint64_t TweenPlayer::Add(std::unique_ptr<Item> item) {
    item->id = nextId_++;
    const uint64_t id = item->id;
    items_.push_back(std::move(item));
    return id;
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
        item.capture();
    }
    const float p = item.duration > 0.0f ? std::min(t / item.duration, 1.0f) : 1.0f;
    item.apply(p >= 1.0f ? 1.0f : EvaluateEase(item.ease, p));
    return t >= item.duration;
}

bool TweenPlayer::PlaySequenceTo(Item& seq, float t) {
    // Members play back to back; each one reached plays to its part of t.
    float offset = 0.0f;
    for (uint64_t id : seq.members) {
        Item* m = Find(id);
        if (!m) continue;
        if (t < offset) break;
        PlayTo(*m, t - offset);
        offset += m->duration;
    }
    return t >= seq.duration;
}

void TweenPlayer::Step(float dt) {
    const size_t count = items_.size();  // tweens made by callbacks below start next step
    for (size_t i = 0; i < count; ++i) {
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
            ++item.loopsDone;
            item.elapsed -= item.duration;
            done = PlayTo(item, item.elapsed);
        }
        if (done && item.duration <= 0.0f && item.loops < 0) continue;  // a timeless endless loop just holds
        if (done) {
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
    std::sort(dead.begin(), dead.end());
    std::erase_if(items_, [&](const auto& p) { return std::binary_search(dead.begin(), dead.end(), p->id); });
}

}  // namespace engine
