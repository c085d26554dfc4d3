/*
 * Links a component to its object and scene, giving null or false while it is attached to none,
 * and keeps the table of factories by type name.
 */
#include "platform/scene/Component.h"

#include <cassert>
#include <map>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

Scene* Component::GetScene() const { return gameObject_ ? gameObject_->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not reach the scene as a change.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->GetScene()) gameObject_->GetScene()->OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

namespace {
std::map<std::string, ComponentFactory, std::less<>>& Factories() {
    // Built on first use, because registrations run from static initialisers in other source
    // files, whose order is not fixed.
    static std::map<std::string, ComponentFactory, std::less<>> factories;
    return factories;
}
}  // namespace

bool ComponentRegistry::Register(const char* name, ComponentFactory factory) {
    // emplace keeps the first factory when the name is already present.
    const bool inserted = Factories().emplace(name, factory).second;
    assert(inserted && "component type registered twice");
    return inserted;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Factories().count(name) != 0; }

}  // namespace engine
