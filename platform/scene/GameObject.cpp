/*
 * Keeps each object's component list, with the transform at index 0, and caches whether the object
 * and its ancestors are all active. SetActive changes the object's own flag, refreshes that cache
 * down the tree and then tells the scene, which sends the hooks. An object without a scene changes
 * silently. The free functions look up components, holders and paths without changing the tree.
 */
#include "platform/scene/GameObject.h"

#include <cassert>

#include "platform/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, the transform last, so component destructors may still read it.
    while (components_.size() > 1) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    layer_ = layer;
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        const Transform* parent = go->transform_->Parent();
        // Reads the parent's cached value, so a parent must be refreshed before its children; the
        // stack pushes children after their parent is written.
        const bool active = go->activeSelf_ && (!parent || parent->GetGameObject()->activeInHierarchy_);
        if (go != this && active == go->activeInHierarchy_) continue;  // its subtree is unchanged too
        go->activeInHierarchy_ = active;
        for (Transform* child : go->transform_->Children()) stack.push_back(child->GetGameObject());
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the own flag can change while the effective state stays false; the
    // scene is then not told.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (scene_ && was != ActiveInHierarchy()) scene_->OnActiveChanged(this);
}

Object* FindComponentOf(const GameObject* go, bool (*match)(Object*)) {
    for (const auto& c : go->Components()) {
        if (match(c.get())) return c.get();
    }
    return nullptr;
}

bool FindOnOrAbove(const GameObject* go, bool (*match)(Object*)) {
    for (const Transform* t = go->GetTransform(); t; t = t->Parent()) {
        if (FindComponentOf(t->GetGameObject(), match)) return true;
    }
    return false;
}

GameObject* FindByPath(std::span<GameObject* const> roots, std::string_view path) {
    const size_t slash = path.find('/');
    // For "Root/A/B" slash is 4, giving "Root" here and "A/B" below; without a slash, npos takes
    // the whole path.
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->Name() != rootName) continue;
        const Transform* t =
            root->GetTransform()->FindPath(slash == std::string_view::npos ? "" : path.substr(slash + 1));
        return t ? t->GetGameObject() : nullptr;
    }
    return nullptr;
}

Object* TransformOf(const GameObject* go) { return go->GetTransform(); }

const GameObject* HolderOf(const Object* o) {
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return go;
    const auto* c = dynamic_cast<const Component*>(o);
    return c ? c->GetGameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    assert(c && !c->gameObject_);
    Component* raw = c.get();
    // The owner is set before the scene is told, because OnComponentAdded reads it and may run
    // Awake at once.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace engine
