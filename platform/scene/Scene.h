#pragma once
// Scene: owns every GameObject of the running game and drives the frame.
//
// The frame, in this order (RunFrame):
//   1. Start of components that have not started, repeated until none is left
//      (a component made inside a Start starts in the same pass, after it).
//   2. Input systems.
//   3. Physics systems (fixed steps; trigger reports).
//   4. Update of every enabled behaviour, in creation order.
//   5. Timed sequences that fall due, in start order.
//   6. Tween systems.
//   7. UI event systems.
//   8. Render systems.
//   9. End of frame: destroy what was marked, children first; then the systems
//      that close the frame (the game's saving).
// Changing the tree while it is walked is deferred, not refused: objects made
// during a step join the next pass that concerns them.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Coroutine.h"

namespace engine {

// The frame steps that engine modules plug into.
enum class FramePhase { Input, Physics, Tweens, UIEvents, Render, EndOfFrame, COUNT };

// A module's work in one step of the frame. Not owned by the scene.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(Scene& scene, FramePhase phase) = 0;
};

// Per-scene state of an engine module (tween player, physics world, UI input).
// Made on first use by Scene::Extension<T>(), owned by the scene, destroyed after
// the scene's objects, so components may still reach it from OnDisable/OnDestroy.
class SceneExtension : public FrameSystem {
public:
    void RunPhase(Scene&, FramePhase) override {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs; components reach it through their object.
    static Scene* Active() { return active_; }
    static void SetActive(Scene* scene) { active_ = scene; }

    // A new live object at the root (or under `parent`); it wakes when components are added.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Copies `original` and its subtree under `parent` (local pose of the original kept),
    // remapping references inside the copy to the copy. The copy wakes inside this call
    // when active; its components start in the next start step.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Same, then places the copy's root at a world pose.
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Same as the first, with `prepare(copy)` called once the copy's fields are set and before it wakes:
    // a caller that replaces part of the copy (a split piece's mesh, say) does so before any of its
    // components builds anything from the original's.
    template <class Prepare>
    GameObject* InstantiateWith(const GameObject& original, Transform* parent, Prepare&& prepare) {
        auto call = [](void* f, GameObject& copy) { (*static_cast<std::remove_reference_t<Prepare>*>(f))(copy); };
        return InstantiateImpl(original, parent, nullptr, nullptr, {call, &prepare});
    }
    // Marks for removal at the end of the frame (with its subtree). Repeats do nothing.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Removes every object not kept on load, at once (between runs, not during a frame).
    void Clear(bool keepMarked = true);

    // Takes ownership of a tree built outside the scene (scene files); wakes it when live.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, bool asAssets);

    // Root objects that are live (not assets), in creation order.
    std::vector<GameObject*> Roots() const;
    // The same into `out` (cleared first, its capacity reused): for walks made every frame.
    void Roots(std::vector<GameObject*>& out) const;
    // First active component of T in the scene, depth first over the roots.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* root : Roots()) {
            if (T* t = root->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* root : Roots()) {
            std::vector<T*> part = root->GetComponentsInChildren<T>();
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // Live object by path "Root/Child/Grandchild", or nullptr.
    GameObject* FindByPath(const std::string& path) const;

    // Plugs a module into a frame step; systems of one phase run in the order added.
    void AddSystem(FramePhase phase, FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // Runs one frame of `dt` seconds (advances Time first). Without `render` the render
    // step is left out: a frame of several game steps draws only its last.
    void RunFrame(float dt, bool render = true);
    // The render step alone, of the scene as the last frame left it (a display frame in
    // which no game step was due).
    void RenderFrame();
    // Step 1 alone: starts whatever has not started (also used by tools after loading).
    void StartPending();

    CoroutineScheduler& Coroutines() { return coroutines_; }

    // The scene's one T (a SceneExtension constructible from Scene&), made on first use.
    // T's constructor plugs itself into the frame phases it needs with AddSystem.
    template <class T>
    T& Extension() {
        for (auto& [type, ext] : extensions_) {
            if (*type == typeid(T)) return static_cast<T&>(*ext);
        }
        auto ext = std::make_unique<T>(*this);
        T& ref = *ext;
        extensions_.emplace_back(&typeid(T), std::move(ext));
        return ref;
    }
    // The scene's T if one was made, else nullptr.
    template <class T>
    T* FindExtension() const {
        for (auto& [type, ext] : extensions_) {
            if (*type == typeid(T)) return static_cast<T*>(ext.get());
        }
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size(); }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Component* c);

private:
    // Makes a staged or copied object the scene's; a live one's components join the lists.
    void Join(GameObject* go, bool asAsset);
    // Puts a live component on the update and start lists (the one place that does).
    void Track(Component* c);
    // A component's last calls: OnDisable if it was enabled, OnDestroy once if it woke; its sequences end.
    void TearDown(Component* c);
    // Drops list entries of components that are gone.
    void DropDead();
    void WakeTree(GameObject* go);
    void DisableTree(GameObject* go);
    void SendEnable(Component* c);
    void SendDisable(Component* c);
    void RunSystems(FramePhase phase);
    void UpdateBehaviours();
    void DestroyMarked();
    void RemoveNow(GameObject* go);
    struct PrepareCopy {
        void (*call)(void* context, GameObject& copy);  // null: nothing to prepare
        void* context;
    };
    GameObject* InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation, PrepareCopy prepare = {});
    GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    static inline Scene* active_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object, creation order
    std::vector<Ref<Component>> components_;            // creation order, for Start and Update
    std::vector<Ref<Component>> pendingStart_;          // waiting for Start, creation order
    std::vector<Ref<Behaviour>> behaviours_;            // those among components_ with an Update of their own
    std::vector<ObjectId> marked_;                      // Destroy() since the last end of frame
    std::vector<FrameSystem*> systems_[static_cast<int>(FramePhase::COUNT)];  // null: removed mid-phase
    int runningSystems_ = 0;   // phases walking systems_ right now (they may nest)
    bool systemGaps_ = false;  // a system was removed while they did
    CoroutineScheduler coroutines_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<SceneExtension>>> extensions_;  // made on demand
};

// Marks an object (or a single component) for removal at the end of the frame.
void Destroy(GameObject* go);
void Destroy(Component* c);

}  // namespace engine
