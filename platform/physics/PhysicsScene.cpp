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

// The "physics" section of a scene file:
//   { "gravity": [0, -9.81, 0], "ignoreLayerPairs": [[10, 12]], "queriesHitTriggers": true }
bool ReadPhysicsSection(const Json& j, Scene& scene, std::string& reason) {
    if (!j.is_object()) {
        reason = "expected an object with gravity, ignoreLayerPairs, queriesHitTriggers";
        return false;
    }
    PhysicsWorld& world = scene.Extension<PhysicsScene>().World();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json& v = it.value();
        if (it.key() == "gravity") {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
                reason = "gravity: expected an array of 3 numbers";
                return false;
            }
            world.SetGravity({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        } else if (it.key() == "ignoreLayerPairs") {
            if (!v.is_array()) {
                reason = "ignoreLayerPairs: expected an array of [layer, layer] pairs";
                return false;
            }
            for (const Json& pair : v) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                    !pair[1].is_number_integer() || pair[0].get<int>() < 0 || pair[0].get<int>() > 31 ||
                    pair[1].get<int>() < 0 || pair[1].get<int>() > 31) {
                    reason = "ignoreLayerPairs: each entry is [a, b] with layers 0..31";
                    return false;
                }
                world.SetLayerCollision(pair[0].get<int>(), pair[1].get<int>(), false);
            }
        } else if (it.key() == "queriesHitTriggers") {
            if (!v.is_boolean()) {
                reason = "queriesHitTriggers: expected a boolean";
                return false;
            }
            world.SetQueriesHitTriggers(v.get<bool>());
        } else {
            reason = "unknown key \"" + it.key() + "\" (gravity, ignoreLayerPairs, queriesHitTriggers)";
            return false;
        }
    }
    return true;
}

const bool PHYSICS_SECTION_REGISTERED = [] {
    SceneLoader::RegisterSection("physics", ReadPhysicsSection);
    return true;
}();
}  // namespace

PhysicsScene::PhysicsScene(Scene& scene) : scene_(scene) {
    (void)PHYSICS_SECTION_REGISTERED;
    scene.AddSystem(FramePhase::Physics, this);
}

PhysicsScene::~PhysicsScene() { scene_.RemoveSystem(this); }

void PhysicsScene::Register(Collider* c) {
    colliders_.push_back(Ref<Collider>(c));
    mirrors_.push_back({c->GetTransform()->Position(), c->GetTransform()->Rotation(), c->GetGameObject()->Layer()});
}

void PhysicsScene::Unregister(Collider* c) {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i].Id() == c->Id()) {
            colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
            mirrors_.erase(mirrors_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

Collider* PhysicsScene::ColliderOf(uint64_t userId) { return dynamic_cast<Collider*>(Object::Resolve(userId)); }

void PhysicsScene::RunPhase(Scene&, FramePhase) {
    accumulator_ += Time::DeltaTime();
    int steps = 0;
    while (accumulator_ + 1e-7 >= Time::FIXED_DELTA_TIME) {
        accumulator_ -= Time::FIXED_DELTA_TIME;
        if (steps++ < MAX_STEPS_PER_FRAME) FixedStep();
    }
}

void PhysicsScene::FixedStep() {
    PushPoses();
    world_.Step(Time::FIXED_DELTA_TIME);
    PullPoses();
    DeliverTriggers();
}

void PhysicsScene::PushPoses() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].Get();
        if (!c || !world_.IsValid(c->Handle())) continue;
        if (c->GetGameObject()->IsDestroyPending()) {
            // Marked between frames (a level rebuilt from outside the frame): it leaves the
            // world before this step rather than at the frame's end, so nothing of it meets
            // what replaced it.
            if (world_.IsEnabled(c->Handle())) world_.SetEnabled(c->Handle(), false);
            continue;
        }
        Mirror& m = mirrors_[i];
        const int layer = c->GetGameObject()->Layer();
        if (layer != m.layer) {
            world_.SetLayer(c->Handle(), layer);
            m.layer = layer;
        }
        if (auto* cc = dynamic_cast<CharacterController*>(c)) {
            cc->SyncFromTransform();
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
        if (!c || !world_.IsValid(c->Handle()) || world_.GetMotion(c->Handle()) != Motion::Dynamic) continue;
        if (dynamic_cast<CharacterController*>(c)) continue;
        Transform* t = c->GetTransform();
        t->SetPositionAndRotation(world_.GetPosition(c->Handle()), world_.GetRotation(c->Handle()));
        mirrors_[i].position = t->Position();  // as the transform reads it back, so the next push sees no move
        mirrors_[i].rotation = t->Rotation();
    }
}

void PhysicsScene::DeliverTriggers() {
    const std::span<const TriggerEvent> events = world_.TriggerEvents();
    if (events.empty()) return;
    const std::vector<TriggerEvent> reports(events.begin(), events.end());  // hooks may change the world
    std::vector<Behaviour*> receivers;
    for (const TriggerEvent& e : reports) {
        Collider* a = ColliderOf(e.triggerUserId);
        Collider* b = ColliderOf(e.otherUserId);
        if (!a || !b) continue;  // a side was destroyed: its pairs end without a report
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            if (!Object::IsAlive(self->Id()) || !Object::IsAlive(other->Id())) break;
            if (!self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) break;
            receivers.clear();
            self->GetGameObject()->GetComponents(receivers);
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
