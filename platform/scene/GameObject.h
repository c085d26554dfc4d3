#pragma once
// GameObject: a named node of the scene tree holding a Transform and components.
// Owned by its Scene; destroyed only through Destroy() at the end of a frame.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static constexpr const char* TYPE_NAME = "GameObject";

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Physics layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active. Kept up to date by SetActive and re-parenting,
    // so that asking costs nothing however deep the object sits.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating wakes components that never woke and enables them; deactivating disables them.
    void SetActive(bool active);
    // True for level templates and other assets: never awake, never found, never updated.
    bool IsAsset() const { return isAsset_; }
    // Marked by Destroy(); removed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    // Kept when the scene's content is replaced.
    void DontDestroyOnLoad() { keepOnLoad_ = true; }
    bool KeptOnLoad() const { return keepOnLoad_; }

    // Adds a component of type T; in a live scene it wakes (and enables) at once.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    // Every component, the Transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The components added to the object: all but its Transform, in order. A hook may add
    // more: loops that call hooks take the span afresh for every index.
    std::span<const std::unique_ptr<Component>> AddedComponents() const { return std::span(components_).subspan(1); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // First component of T on this object or its descendants, depth first;
    // inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // All components of T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    // Recomputes activeInHierarchy_ of this object and of the descendants whose value changes.
    void RefreshActiveInHierarchy();

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and every ancestor
    bool isAsset_ = false;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    Scene* scene_ = nullptr;          // owning scene; null while being built
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

// The object at "Root/Child/Grandchild" among `roots`: the first root of that name, then
// the first child of each name below it (Transform::FindPath); nullptr when there is none.
GameObject* FindByPath(std::span<GameObject* const> roots, std::string_view path);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
        const auto& kids = go->GetTransform()->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        go->GetComponents(out);
        const auto& kids = go->GetTransform()->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return out;
}

}  // namespace engine
