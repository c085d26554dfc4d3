#pragma once
// DontDestroyOnLoad: keeps the first scene object carrying it alive across
// scene changes and removes later copies.
//
// On wake: if the kept instance still exists, this component's object (with
// everything on it) is marked for destruction at the end of the frame and
// nothing else happens; otherwise this one becomes the kept instance and its
// object is marked to survive scene changes. Once the kept object is gone, the
// next instance to wake becomes the kept one.

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts {

class DontDestroyOnLoad : public engine::Behaviour {
    ENGINE_COMPONENT(DontDestroyOnLoad)
public:
    void Awake() override;

    // The kept instance, or null (none woke yet, or it was destroyed).
    static DontDestroyOnLoad* Instance() { return _instance.Get(); }

private:
    static inline engine::Ref<DontDestroyOnLoad> _instance;  // weak: reads null once the kept one dies
};

}  // namespace Tallowmere::Scripts
