/*
 * Owns the objects of a scene and runs their life cycle: creation, cloning, waking, the phases of
 * a frame and removal. Components of non-asset objects are listed by Track; Awake and OnEnable
 * follow once the object is active in the hierarchy, while Start waits for StartPending. Destroy
 * just marks, and DestroyMarked removes near the end of RunFrame. Hooks may create, move or
 * destroy objects, so several loops go by index or by id and check the state again after a hook.
 * The flags awoken_, enableSent_, started_ and destroyed_ keep a hook from being repeated out of
 * turn.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/time/Time.h"

namespace engine {

namespace {
// The ids of an object's children: hooks called while walking them may re-parent or destroy some.
std::vector<ObjectId> ChildIds(const GameObject* go) {
    std::vector<ObjectId> ids;
    for (const Transform* t : go->GetTransform()->Children()) ids.push_back(t->GetGameObject()->Id());
    return ids;
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    if (active_ == this) active_ = nullptr;
    // False means that roots marked DontDestroyOnLoad go as well.
    Clear(false);
    // Extensions go after the objects, newest first.
    while (!extensions_.empty()) {
        // Leaves the phase lists before pop_back frees it, so that no list keeps a pointer to a
        // dead system.
        RemoveSystem(extensions_.back().second.get());
        extensions_.pop_back();
    }
}

// ---- creation ---------------------------------------------------------------

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    raw->scene_ = this;
    objects_.push_back(std::move(go));
    if (parent) raw->GetTransform()->SetParent(parent, false);
    return raw;
}

void Scene::Track(Component* c) {
    // The lists hold Refs, not owning pointers: an entry whose component has died is recognised as
    // empty and dropped by DropDead.
    components_.push_back(Ref<Component>(c));
    pendingStart_.push_back(Ref<Component>(c));
    // Once, not per frame; only behaviours with an Update of their own are visited each frame.
    if (Behaviour* b = c->AsBehaviour(); b && b->UpdatesEachFrame()) behaviours_.push_back(Ref<Behaviour>(b));
}

void Scene::OnComponentAdded(Component* c) {
    GameObject* go = c->GetGameObject();
    if (go->isAsset_) return;
    Track(c);
    if (go->ActiveInHierarchy()) {
        // Set before the call, so that a WakeTree started from inside Awake does not send Awake a
        // second time.
        c->awoken_ = true;
        c->Awake();
        // Everything is asked again, since Awake may have disabled the component, deactivated the
        // object or already caused the enable.
        if (c->enabled_ && !c->enableSent_ && go->ActiveInHierarchy()) SendEnable(c);
    }
}

void Scene::Join(GameObject* go, bool asAsset) {
    go->scene_ = this;
    go->isAsset_ = asAsset;
    if (asAsset) return;
    // Assets returned above, so their components enter no list and are neither started nor
    // updated.
    for (const auto& c : go->AddedComponents()) Track(c.get());
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objects, bool asAssets) {
    std::vector<GameObject*> roots;
    for (auto& go : objects) {
        Join(go.get(), asAssets);
        if (!go->GetTransform()->Parent()) roots.push_back(go.get());
    }
    // All objects are joined and owned by the scene before the first one wakes, so an Awake can
    // find the whole set through Roots().
    for (auto& go : objects) objects_.push_back(std::move(go));
    if (asAssets) return;
    for (GameObject* root : roots) {
        if (Object::IsAlive(root->Id())) WakeTree(root);
    }
}

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto go = std::make_unique<GameObject>(src.name_);
    GameObject* dst = go.get();
    dst->layer_ = src.layer_;
    dst->SetActive(src.activeSelf_);  // not in a scene yet: nothing is told
    Transform* t = dst->GetTransform();
    const Transform* st = src.GetTransform();
    t->SetLocalPosition(st->LocalPosition());
    t->SetLocalRotation(st->LocalRotation());
    t->SetLocalScale(st->LocalScale());
    if (parent) t->SetParent(parent, false);
    // Old id to new id, for the object here and its transform and components below. The field copy
    // receives this map to tell which references point inside the copied tree.
    map[src.Id()] = dst->Id();
    map[st->Id()] = t->Id();
    for (const auto& added : src.AddedComponents()) {
        const Component* sc = added.get();
        std::unique_ptr<Component> dc = sc->NewSame();
        dc->enabled_ = sc->enabled_;
        map[sc->Id()] = dc->Id();
        // Fields are copied later from these pairs: a component may refer to a child that has not
        // been cloned yet, so the map must be complete first.
        pairs.emplace_back(sc, dc.get());
        dst->AddComponent(std::move(dc));  // not in a scene yet: nothing wakes
    }
    objects_.push_back(std::move(go));  // owned now; becomes live below
    for (const Transform* child : st->Children()) CloneTree(*child->GetGameObject(), t, map, pairs);
    return dst;
}

namespace {
// Records where each listed field of a component lives.
struct FieldCollector final : FieldVisitor {
    std::vector<FieldInfo> fields;
    void Visit(const FieldInfo& info) override { fields.push_back(info); }
};

// Copies the fields recorded from the source into the same fields of the copy.
struct FieldCopier final : FieldVisitor {
    const std::vector<FieldInfo>& source;
    const CloneMap& map;
    size_t next = 0;
    FieldCopier(const std::vector<FieldInfo>& s, const CloneMap& m) : source(s), map(m) {}
    void Visit(const FieldInfo& info) override {
        // Fields are matched by their place in the visiting order: the third field of the copy
        // takes its value from source[2]. A changing order would pair unrelated fields.
        assert(next < source.size() && source[next].ops == info.ops && "Fields() must list the same fields every call");
        info.ops->copy(info.field, source[next].field, map);
        ++next;
    }
};
}  // namespace

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject* Scene::InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation, PrepareCopy prepare) {
    // CloneTree appends its objects from here on: with 10 objects before and a tree of 3, the
    // copies take indices 10 to 12.
    const size_t firstNew = objects_.size();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CloneTree(original, parent, map, pairs);
    if (position) root->GetTransform()->SetPositionAndRotation(*position, *rotation);  // before Awake sees it
    for (auto& [src, dst] : pairs) {
        FieldCollector collect;
        // Fields() is not callable on a const component, but the collector merely records where
        // the fields are.
        const_cast<Component*>(src)->Fields(collect);
        FieldCopier copy(collect.fields, map);
        dst->Fields(copy);
    }
    // Runs after the field copy, which would otherwise overwrite what it sets, and before Awake,
    // which can then see it.
    if (prepare.call) prepare.call(prepare.context, *root);
    // Become live: scene membership first, then wake the whole copy at once.
    for (size_t i = firstNew; i < objects_.size(); ++i) Join(objects_[i].get(), false);
    WakeTree(root);
    return root;
}

// ---- activation -------------------------------------------------------------

void Scene::SendEnable(Component* c) {
    // Set before the hook: an OnEnabledChanged arriving from inside OnEnable then does not enable
    // twice, and can send OnDisable if the component was switched off there.
    c->enableSent_ = true;
    c->OnEnable();
}

void Scene::SendDisable(Component* c) {
    c->enableSent_ = false;
    c->OnDisable();
}

void Scene::WakeTree(GameObject* go) {
    if (go->isAsset_ || !go->ActiveInHierarchy()) return;
    for (size_t i = 0; i < go->AddedComponents().size(); ++i) {  // an Awake may add components
        Component* c = go->AddedComponents()[i].get();
        if (c->destroyed_) continue;
        // Awake comes once in a component's life; a later activation skips it and sends just
        // OnEnable.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!go->ActiveInHierarchy()) return;  // Awake deactivated it
        if (c->enabled_ && !c->enableSent_) SendEnable(c);
    }
    for (ObjectId id : ChildIds(go)) {
        // A child destroyed by an earlier hook no longer resolves. An inactive child returns at
        // the top of its own call, so its branch waits until it is activated.
        if (auto* child = static_cast<GameObject*>(Object::Resolve(id))) WakeTree(child);
    }
}

void Scene::DisableTree(GameObject* go) {
    for (size_t i = 0; i < go->AddedComponents().size(); ++i) {  // an OnDisable may add components
        Component* c = go->AddedComponents()[i].get();
        // Tests enableSent_ rather than enabled_, so a component that got no OnEnable gets no
        // OnDisable. The coroutines below are stopped in either case.
        if (c->enableSent_) SendDisable(c);
        if (dynamic_cast<Behaviour*>(c)) coroutines_.StopAll(c->Id());  // inactive objects run no sequences
    }
    for (Transform* t : go->GetTransform()->Children()) DisableTree(t->GetGameObject());
}

void Scene::OnActiveChanged(GameObject* go) {
    if (go->isAsset_) return;
    if (go->ActiveInHierarchy()) {
        WakeTree(go);
    } else {
        DisableTree(go);
    }
}

void Scene::OnEnabledChanged(Component* c) {
    GameObject* go = c->GetGameObject();
    // A component not yet awake needs nothing here, because enabled_ is read again right after its
    // Awake.
    if (go->isAsset_ || !c->awoken_ || !go->ActiveInHierarchy()) return;
    if (c->enabled_ && !c->enableSent_) SendEnable(c);
    if (!c->enabled_ && c->enableSent_) SendDisable(c);
}

// ---- destruction ------------------------------------------------------------

void Scene::Destroy(GameObject* go) {
    // Destroying a parent and then its child queues one id, as the child is already marked by the
    // parent's walk.
    if (!go || go->destroyPending_) return;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (Transform* t : g->GetTransform()->Children()) stack.push_back(t->GetGameObject());
    }
    // Just the top id is queued; RemoveNow reaches the descendants itself.
    marked_.push_back(go->Id());
}

void Scene::Destroy(Component* c) {
    if (!c) return;
    // The transform cannot be taken from its object, so destroying it destroys the whole object.
    if (dynamic_cast<Transform*>(c)) {
        Destroy(c->GetGameObject());
        return;
    }
    if (c->removePending_) return;
    c->removePending_ = true;
    marked_.push_back(c->Id());
}

void Scene::TearDown(Component* c) {
    if (c->enableSent_) SendDisable(c);
    // A component that never woke gets no OnDestroy, and destroyed_ keeps the hook from running
    // twice.
    if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
    }
    // Comes last, so that a coroutine started by OnDisable or OnDestroy is stopped too.
    coroutines_.StopAll(c->Id());
}

void Scene::RemoveNow(GameObject* go) {
    // Children first, then this object's components in reverse order.
    for (ObjectId id : ChildIds(go)) {
        if (auto* child = static_cast<GameObject*>(Object::Resolve(id))) RemoveNow(child);
    }
    for (size_t i = go->AddedComponents().size(); i-- > 0;) TearDown(go->AddedComponents()[i].get());
    // Detaches from the parent before the memory goes, or the parent's child list would keep a
    // dangling pointer.
    go->GetTransform()->SetParent(nullptr, false);
    // Searched only now, since the hooks and the removal of children may have shifted the
    // positions in objects_.
    const auto it = std::find_if(objects_.begin(), objects_.end(), [go](const auto& p) { return p.get() == go; });
    if (it != objects_.end()) {
        // Taken out of the list before it is freed, so component destructors run while objects_
        // holds no half-destroyed entry.
        std::unique_ptr<GameObject> dying = std::move(*it);
        objects_.erase(it);
        dying.reset();
    }
}

void Scene::DestroyMarked() {
    if (marked_.empty()) return;  // nothing died: the lists hold no dead entries to drop
    while (!marked_.empty()) {
        // An OnDestroy may call Destroy, which appends to marked_. Such ids form the next batch
        // and are removed in this same call.
        const std::vector<ObjectId> batch = std::move(marked_);
        marked_.clear();
        for (ObjectId id : batch) {
            Object* o = Object::Resolve(id);
            // The object may already have gone together with its parent earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                RemoveNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->GetGameObject();
                TearDown(c);
                // Frees the component, so it must follow TearDown, whose hooks still need it.
                std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
            }
        }
    }
    DropDead();
}

void Scene::DropDead() {
    std::erase_if(components_, [](const Ref<Component>& r) { return !r.GetObject(); });
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r.GetObject(); });
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r.GetObject(); });
    coroutines_.DropDead();
}

void Scene::Clear(bool keepMarked) {
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
        // Just the flag of a root counts: a marked child goes with its unmarked root. Roots are
        // gathered first because RemoveNow erases from objects_.
        if (!go->GetTransform()->Parent() && !(keepMarked && go->keepOnLoad_)) roots.push_back(go.get());
    }
    for (GameObject* r : roots) {
        if (Object::IsAlive(r->Id())) RemoveNow(r);
    }
    DropDead();
}

// ---- queries ----------------------------------------------------------------

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    Roots(roots);
    return roots;
}

void Scene::Roots(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& go : objects_) {
        // Assets share objects_ with live objects; leaving them out here also hides them from
        // FindByPath.
        if (!go->isAsset_ && !go->GetTransform()->Parent()) out.push_back(go.get());
    }
}

GameObject* Scene::FindByPath(const std::string& path) const { return engine::FindByPath(Roots(), path); }

// ---- the frame --------------------------------------------------------------

void Scene::AddSystem(FramePhase phase, FrameSystem* system) { systems_[static_cast<int>(phase)].push_back(system); }

void Scene::RemoveSystem(FrameSystem* system) {
    for (auto& list : systems_) {
        if (runningSystems_ == 0) {
            std::erase(list, system);
        } else {  // a phase is walking the lists: leave a gap, closed when it is done
            // Erasing would shift the entries under the running index. If A in [A, B, C] removes
            // itself at index 0, B stays at index 1 and is not skipped.
            std::replace(list.begin(), list.end(), system, static_cast<FrameSystem*>(nullptr));
            systemGaps_ = true;
        }
    }
}

// Walks the live list by index, so that nothing is copied per frame: a system added during the phase
// runs from the next frame, one removed during it is skipped from then on.
void Scene::RunSystems(FramePhase phase) {
    const std::vector<FrameSystem*>& list = systems_[static_cast<int>(phase)];
    ++runningSystems_;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (FrameSystem* s = list[i]) s->RunPhase(*this, phase);
    }
    // A count, not a flag, because a system may itself run a phase; the gaps are closed when the
    // outermost walk ends.
    if (--runningSystems_ == 0 && systemGaps_) {
        for (auto& l : systems_) std::erase(l, nullptr);
        systemGaps_ = false;
    }
}

void Scene::StartPending() {
    bool progress = true;
    // Repeats while a pass started something, as a Start may enable a component that was put in
    // waiting earlier in that pass.
    while (progress && !pendingStart_.empty()) {
        progress = false;
        std::vector<Ref<Component>> waiting;
        // Index loop: a Start may instantiate, which appends to pendingStart_.
        for (size_t i = 0; i < pendingStart_.size(); ++i) {
            Component* c = pendingStart_[i].Get();
            if (!c || c->started_ || c->destroyed_) continue;
            GameObject* go = c->GetGameObject();
            // Dropped rather than kept waiting: an object marked for destruction does not get
            // Start.
            if (go->destroyPending_) continue;
            if (!c->awoken_ || !c->enabled_ || !go->ActiveInHierarchy()) {
                waiting.push_back(pendingStart_[i]);
                continue;
            }
            c->started_ = true;
            c->Start();
            progress = true;
        }
        // Loses nothing appended by a Start, because the loop reads the size afresh and has
        // visited those entries too.
        pendingStart_ = std::move(waiting);
    }
}

void Scene::UpdateBehaviours() {
    const size_t count = behaviours_.size();  // behaviours made during the pass update from the next frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        // A behaviour made in the Input phase is already in the list but not started, so its first
        // Update comes in the next frame at the earliest.
        if (!b || !b->started_ || !b->enabled_ || b->destroyed_) continue;
        if (b->GetGameObject()->ActiveInHierarchy()) b->Update();
    }
}

void Scene::RunFrame(float dt, bool render) {
    Scene* previous = active_;
    active_ = this;
    Time::Advance(dt);
    StartPending();
    RunSystems(FramePhase::Input);
    RunSystems(FramePhase::Physics);
    UpdateBehaviours();
    coroutines_.ResumeDue();
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::UIEvents);
    if (render) RunSystems(FramePhase::Render);
    // Objects destroyed during the frame are still present for Render and gone for EndOfFrame.
    // Those marked during EndOfFrame stay until the next DestroyMarked.
    DestroyMarked();
    RunSystems(FramePhase::EndOfFrame);
    // Gives a nested call's outer scene its place back; with no earlier scene, this one stays
    // active between frames.
    active_ = previous ? previous : this;
}

void Scene::RenderFrame() {
    Scene* previous = active_;
    active_ = this;
    // Draws without advancing time, starting components or removing marked objects.
    RunSystems(FramePhase::Render);
    active_ = previous ? previous : this;
}

void Destroy(GameObject* go) {
    // An object without a scene, such as one still being built, is left untouched.
    if (go && go->GetScene()) go->GetScene()->Destroy(go);
}

void Destroy(Component* c) {
    if (c && c->GetScene()) c->GetScene()->Destroy(c);
}

}  // namespace engine
