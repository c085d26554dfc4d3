// PhysicsWorld: trigger enter / stay / exit reports, from the contact manifolds of a step.

#include <algorithm>
#include <cstring>

#include "platform/physics/WorldInternal.h"

namespace engine {
namespace {

// Shapes overlap when any contact point of the pair has no gap. Manifolds also keep points
// a little apart (Bullet's contact threshold); those do not count.
bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    }
    return false;
}

TriggerEvent PairEvent(const PhysicsWorld::Impl& impl, TriggerPhase phase, const TriggerPair& pair) {
    const ColliderRecord& trigger = *impl.RecordAt(pair.trigger);
    const ColliderRecord& other = *impl.RecordAt(pair.occupant);
    return {phase, trigger.handle, other.handle, trigger.userId, other.userId};
}

}  // namespace

void PhysicsWorld::Impl::CollectTriggerEvents() {
    currentPairs.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const ColliderRecord* a = RecordOf(manifold.getBody0());
        const ColliderRecord* b = RecordOf(manifold.getBody1());
        if (!a->isTrigger && !b->isTrigger) continue;
        if (!Touching(manifold)) continue;
        // The trigger leads; of two triggers, the older.
        if (!a->isTrigger || (b->isTrigger && b->serial < a->serial)) std::swap(a, b);
        currentPairs.push_back({a->serial, b->serial, a->handle.index, b->handle.index});
    }
    std::sort(currentPairs.begin(), currentPairs.end());
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end()), currentPairs.end());

    events.assign(pendingExits.begin(), pendingExits.end());
    pendingExits.clear();
    auto report = [this](TriggerPhase phase, const TriggerPair& pair) {
        events.push_back(PairEvent(*this, phase, pair));
    };
    // Both lists are sorted: one merge gives enters, stays and exits in pair order.
    size_t p = 0, c = 0;
    while (p < previousPairs.size() || c < currentPairs.size()) {
        if (c == currentPairs.size() || (p < previousPairs.size() && previousPairs[p] < currentPairs[c])) {
            report(TriggerPhase::Exit, previousPairs[p++]);
        } else if (p == previousPairs.size() || currentPairs[c] < previousPairs[p]) {
            report(TriggerPhase::Enter, currentPairs[c++]);
        } else {
            report(TriggerPhase::Stay, currentPairs[c++]);
            ++p;
        }
    }
    previousPairs.swap(currentPairs);
}

void PhysicsWorld::Impl::NoteChanges() {
    const uintptr_t step = ++dispatcher.step;
    for (Slot& slot : slots) {
        ColliderRecord* record = slot.record.get();
        if (!record || !record->inWorld) continue;
        const btTransform& t = record->body->getWorldTransform();
        std::array<btScalar, 12> pose;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) pose[row * 3 + column] = t.getBasis()[row][column];
        }
        for (int axis = 0; axis < 3; ++axis) pose[9 + axis] = t.getOrigin()[axis];
        if (std::memcmp(pose.data(), record->seenPose.data(), sizeof pose) == 0 &&
            record->revision == record->seenRevision) {
            continue;
        }
        record->seenPose = pose;
        record->seenRevision = record->revision;
        record->changedAtStep = step;
    }
}

// A static trigger stays awake so that bodies entering it are seen, and Bullet then recomputes every
// pair it has, each step. Two kinds of trigger pair skip that costly shape test, their contacts from
// the last test being still true:
// - a fixed trigger and a body asleep in it (a sleeping body does not move, and a static collider
//   placed anew wakes every body it touches);
// - a pair neither of whose sides has moved or changed since the step of its last test (the test
//   would find the same contacts again, and a trigger pair's contacts only say whether it touches).
// A pair never tested yet (no algorithm) is always tested. The step of a pair's last test is kept in
// the pair's spare field, which Bullet's hashed pair cache zeroes when it makes the pair.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto& steps = static_cast<StepDispatcher&>(dispatcher);
    const auto testedAt = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    if (pair.m_algorithm) {
        const auto fixedTrigger = [](const btCollisionObject* o) {
            return o->isStaticObject() && !o->hasContactResponse() && !o->isKinematicObject();
        };
        const auto asleep = [](const btCollisionObject* o) { return o->getActivationState() == ISLAND_SLEEPING; };
        if ((fixedTrigger(a) && asleep(b)) || (fixedTrigger(b) && asleep(a))) return;
        const ColliderRecord& ra = *RecordOf(a);
        const ColliderRecord& rb = *RecordOf(b);
        if ((ra.isTrigger || rb.isTrigger) && testedAt != 0 && ra.changedAtStep <= testedAt &&
            rb.changedAtStep <= testedAt) {
            return;
        }
    }
    // Bullet's own step tests the pair exactly when the dispatcher says it needs it.
    if (dispatcher.needsCollision(a, b)) pair.m_internalInfo1 = reinterpret_cast<void*>(steps.step);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::Impl::ForgetTriggerPairs(const ColliderRecord& record) {
    const uint32_t index = record.handle.index;
    auto broken = [index](const TriggerPair& pair) { return pair.trigger == index || pair.occupant == index; };
    for (const TriggerPair& pair : previousPairs) {
        if (broken(pair)) pendingExits.push_back(PairEvent(*this, TriggerPhase::Exit, pair));
    }
    previousPairs.erase(std::remove_if(previousPairs.begin(), previousPairs.end(), broken), previousPairs.end());
}

}  // namespace engine
