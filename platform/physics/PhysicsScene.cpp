#include "platform/physics/PhysicsScene.h"

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// Most fixed steps one frame runs; a longer frame lets physics fall behind instead of spiralling.
constexpr int MAX_STEPS_PER_FRAME = 8;
// Behaviours on one object that a report's side holds without growing its list (objects with more
// grow it once, when their collider registers).
constexpr size_t RECEIVERS_RESERVED = 16;

// A layer number 0..31 of an ignoreLayerPairs entry, or -1.
int LayerOf(const FieldReader& r) {
    const std::optional<int64_t> v = r.Integer();
    return v && *v >= 0 && *v <= 31 ? static_cast<int>(*v) : -1;
}

// The "physics" section of a scene file:
//   { "gravity": [0, -9.81, 0], "ignoreLayerPairs": [[10, 12]], "queriesHitTriggers": true }
bool ReadPhysicsSection(const FieldReader& section, Scene& scene) {
    if (!section.IsObject())
        return section.Fail("expected an object with gravity, ignoreLayerPairs, queriesHitTriggers");
    PhysicsWorld& world = scene.Extension<PhysicsScene>().World();
    return section.ForEachMember([&](const FieldReader& v) {
        const std::string& key = *v.Key();
        if (key == "gravity") {
            if (!v.IsArray() || v.Size() != 3 || !v.Element(0).IsNumber() || !v.Element(1).IsNumber() ||
                !v.Element(2).IsNumber())
                return v.Fail("expected an array of 3 numbers");
            world.SetGravity({static_cast<float>(v.Element(0).Number()), static_cast<float>(v.Element(1).Number()),
                              static_cast<float>(v.Element(2).Number())});
        } else if (key == "ignoreLayerPairs") {
            if (!v.IsArray()) return v.Fail("expected an array of [layer, layer] pairs");
            // Pairs are applied as they are read, so a failure leaves the earlier ones in force:
            // with [[10, 12], [3, 40]], layers 10 and 12 already ignore each other when 40 is
            // rejected.
            for (size_t i = 0; i < v.Size(); ++i) {
                const FieldReader pair = v.Element(i);
                const int a = pair.IsArray() && pair.Size() == 2 ? LayerOf(pair.Element(0)) : -1;
                const int b = pair.IsArray() && pair.Size() == 2 ? LayerOf(pair.Element(1)) : -1;
                if (a < 0 || b < 0) return v.Fail("each entry is [a, b] with layers 0..31");
                world.SetLayerCollision(a, b, false);
            }
        } else if (key == "queriesHitTriggers") {
            if (!v.IsBoolean()) return v.Fail("expected a boolean");
            world.SetQueriesHitTriggers(v.Boolean());
        } else {
            return section.Fail("unknown key \"" + key + "\" (gravity, ignoreLayerPairs, queriesHitTriggers)");
        }
        return true;
    });
}

// The initialiser's side effect is what counts: it registers the section during static
// initialisation, with no call from elsewhere.
const bool PHYSICS_SECTION_REGISTERED = [] {
    SceneLoader::RegisterSection("physics", ReadPhysicsSection);
    return true;
}();
}  // namespace

PhysicsScene::PhysicsScene(Scene& scene) : scene_(scene) {
    (void)PHYSICS_SECTION_REGISTERED;
    reports_.reserve(TRIGGER_EVENTS_RESERVED);
    receivers_.reserve(RECEIVERS_RESERVED);
    scene.AddSystem(FramePhase::Physics, this);
}

PhysicsScene::~PhysicsScene() { scene_.RemoveSystem(this); }

void PhysicsScene::Register(Collider* c) {
    receivers_.reserve(c->GetGameObject()->Components().size());  // a report's side: its object's behaviours
    colliders_.push_back(Ref<Collider>(c));
    mirrors_.push_back({c->GetTransform()->Position(), c->GetTransform()->Rotation(), c->GetGameObject()->Layer(),
                        dynamic_cast<CharacterController*>(c)});
}

void PhysicsScene::Unregister(Collider* c) {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // The same index leaves both lists; otherwise later mirrors would describe the wrong
        // colliders. An unknown collider is ignored.
        if (colliders_[i].Id() == c->Id()) {
            colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
            mirrors_.erase(mirrors_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

Collider* PhysicsScene::ColliderOf(uint64_t userId) { return dynamic_cast<Collider*>(Object::Resolve(userId)); }

void PhysicsScene::RunPhase(Scene&, FramePhase) {
    if (startAnew_) {
        startAnew_ = false;
        LeaveIfDestroyPending();
        world_.StartAnew();
        accumulator_ = 0.0;  // this frame is the new run's first, as a scene's first frame is
    }
    accumulator_ += Time::DeltaTime();
    int steps = 0;
    while (accumulator_ + 1e-7 >= Time::FIXED_DELTA_TIME) {
        accumulator_ -= Time::FIXED_DELTA_TIME;
        if (steps++ < MAX_STEPS_PER_FRAME) FixedStep();
    }
}

// Order matters: pushing first lets the step see the current transforms, and pulling before
// delivery lets trigger hooks read the poses the step produced.
void PhysicsScene::FixedStep() {
    PushPoses();
    world_.Step(Time::FIXED_DELTA_TIME);
    PullPoses();
    DeliverTriggers();
}

bool PhysicsScene::LeaveIfDestroyPending(size_t i) {
    Collider* c = colliders_[i].Get();
    if (!c->GetGameObject()->IsDestroyPending()) return false;
    // Marked between frames (a level rebuilt from outside the frame): it leaves the world before
    // this step rather than at the frame's end, so nothing of it meets what replaced it.
    if (world_.IsEnabled(c->Handle())) world_.SetEnabled(c->Handle(), false);
    return true;
}

void PhysicsScene::LeaveIfDestroyPending() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].Get();
        if (c && world_.IsValid(c->Handle())) LeaveIfDestroyPending(i);
    }
}

void PhysicsScene::PushPoses() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].Get();
        if (!c || !world_.IsValid(c->Handle())) continue;
        if (LeaveIfDestroyPending(i)) continue;
        Mirror& m = mirrors_[i];
        const int layer = c->GetGameObject()->Layer();
        if (layer != m.layer) {
            world_.SetLayer(c->Handle(), layer);
            m.layer = layer;
        }
        if (m.character) {
            m.character->SyncFromTransform();
            continue;
        }
        const Transform* t = c->GetTransform();
        const Vector3 p = t->Position();
        const Quaternion r = t->Rotation();
        const bool moved = !(p == m.position) || !(r == m.rotation);
        switch (world_.GetMotion(c->Handle())) {
            case Motion::Kinematic: world_.MoveKinematic(c->Handle(), p, r); break;
            case Motion::Static:
            case Motion::Dynamic:
                if (moved) world_.SetPose(c->Handle(), p, r);  // placed from outside: teleport
                break;
        }
        m.position = p;
        m.rotation = r;
    }
}

void PhysicsScene::PullPoses() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].Get();
        if (!c || mirrors_[i].character || !world_.IsValid(c->Handle())) continue;
        // Static and kinematic colliders take their pose from the transform, so writing back would
        // reverse the flow.
        if (world_.GetMotion(c->Handle()) != Motion::Dynamic) continue;
        Transform* t = c->GetTransform();
        t->SetPositionAndRotation(world_.GetPosition(c->Handle()), world_.GetRotation(c->Handle()));
        mirrors_[i].position = t->Position();  // as the transform reads it back, so the next push sees no move
        mirrors_[i].rotation = t->Rotation();
    }
}

void PhysicsScene::DeliverTriggers() {
    const std::span<const TriggerEvent> events = world_.TriggerEvents();
    if (events.empty()) return;
    // Copied, since hooks may change the world; both lists keep their storage from step to step.
    std::vector<TriggerEvent>& reports = reports_;
    reports.assign(events.begin(), events.end());
    std::vector<Behaviour*>& receivers = receivers_;
    for (const TriggerEvent& e : reports) {
        Collider* a = ColliderOf(e.triggerUserId);
        Collider* b = ColliderOf(e.otherUserId);
        if (!a || !b) continue;  // a side was destroyed: its pairs end without a report
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // A hook on the first side can destroy or disable either collider, so the pair is
            // checked again before the second side; break then ends the pair.
            if (!Object::IsAlive(self->Id()) || !Object::IsAlive(other->Id())) break;
            if (!self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) break;
            receivers.clear();
            // Gathered first, since a hook may add or remove components while the list is walked.
            // `self` alternates, so behaviours on both objects get the event, the trigger's first.
            for (const auto& component : self->GetGameObject()->Components()) {
                if (Behaviour* r = component->AsBehaviour()) receivers.push_back(r);
            }
            const Ref<Collider> otherRef(other);
            for (Behaviour* r : receivers) {
                if (!Object::IsAlive(r->Id()) || !r->IsActiveAndEnabled() || !otherRef.Get()) continue;
                switch (e.phase) {
                    case TriggerPhase::Enter: r->OnTriggerEnter(other); break;
                    case TriggerPhase::Stay: r->OnTriggerStay(other); break;
                    case TriggerPhase::Exit: r->OnTriggerExit(other); break;
                }
            }
        }
    }
}

}  // namespace engine
