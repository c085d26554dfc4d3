#pragma once
// Component: a piece of behaviour or data attached to one GameObject.
//
// Lifecycle, as a component sees it (the scene drives it, see Scene.h):
//   Awake      once, when its object first becomes active in a live scene
//              (for Instantiate, inside that call)
//   OnEnable   after Awake, and whenever it becomes enabled and active again
//   Start      once, before its first Update, in the frame's start step;
//              never inside the Instantiate that made it
//   Update     every frame while enabled and active (Behaviour only; a type
//              without an Update of its own is not visited)
//   OnDisable  when disabled, deactivated or before destruction
//   OnDestroy  once, when the object is removed at the end of the frame
// A component is owned by its GameObject; keep Ref<T> handles, never raw
// pointers, across calls.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Behaviour;

namespace detail {
// True when T has an Update declared below Behaviour (its own or an intermediate base's).
template <class T>
constexpr bool DeclaresUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
}  // namespace detail

// Declares the type name and the factory a component type needs; put it first in the class body.
#define ENGINE_COMPONENT(Type)                                                                         \
public:                                                                                                \
    static constexpr const char* TYPE_NAME = #Type;                                                    \
    const char* TypeName() const override { return TYPE_NAME; }                                        \
    std::unique_ptr<::engine::Component> NewSame() const override { return std::make_unique<Type>(); } \
    bool UpdatesEachFrame() const override { return ::engine::detail::DeclaresUpdate<Type>(); }        \
                                                                                                       \
private:

// Registers a component type by name for scene files; put it in the type's .cpp file.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT(Type)                                            \
    static const bool ENGINE_CONCAT(engineRegistered, __LINE__) [[maybe_unused]] = \
        ::engine::ComponentRegistry::Register(Type::TYPE_NAME,                     \
                                              [] { return std::unique_ptr<::engine::Component>(new Type()); })

class Behaviour;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    Scene* GetScene() const;

    // The type name used in scene files.
    virtual const char* TypeName() const = 0;
    // A fresh, unconfigured component of the same type (for Instantiate).
    virtual std::unique_ptr<Component> NewSame() const = 0;
    // Lists the scene fields of this component (see Fields.h). Derived types call their base's first.
    virtual void Fields(FieldVisitor&) {}
    // This component as a Behaviour, or nullptr: a virtual call where hot paths would otherwise cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    // Whether its type has an Update of its own to call each frame (ENGINE_COMPONENT answers for the type).
    virtual bool UpdatesEachFrame() const { return true; }

    // Whether the component takes part (Update, enable hooks); its object must be active too.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // First component of type T on the same object, or nullptr.
    template <class T>
    T* GetComponent() const {
        return gameObject_ ? ResolveReferenceTarget<T>(gameObject_) : nullptr;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;  // owner; set when attached
    bool enabled_ = true;
    bool awoken_ = false;         // Awake has run
    bool enableSent_ = false;     // OnEnable was the last of OnEnable/OnDisable delivered
    bool started_ = false;        // Start has run
    bool removePending_ = false;  // Destroy(component) was called
    bool destroyed_ = false;      // OnDestroy has run
};

using ComponentFactory = std::unique_ptr<Component> (*)();

// Component types by scene-file name.
class ComponentRegistry {
public:
    // Registers once per name; a second registration of a name is a programming error.
    static bool Register(const char* name, ComponentFactory factory);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
};

}  // namespace engine
