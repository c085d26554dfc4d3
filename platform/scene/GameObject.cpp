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

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        if (!t->GetGameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    if (scene_ && was != ActiveInHierarchy()) scene_->OnActiveChanged(this);
}

Object* FindComponentOf(const GameObject* go, bool (*match)(Object*)) {
    for (const auto& c : go->Components()) {
        if (match(c.get())) return c.get();
    }
    return nullptr;
}

GameObject* FindByPath(std::span<GameObject* const> roots, std::string_view path) {
    const size_t slash = path.find('/');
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

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    assert(c && !c->gameObject_);
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace engine
