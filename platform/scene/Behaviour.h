#pragma once
// Behaviour: a component with per-frame work, trigger hooks and timed sequences.

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() final { return this; }
    // Once per frame, in creation order, while enabled and active and after Start.
    virtual void Update() {}
    // Trigger volumes: `other` is the other side's collider; valid for the call only.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Runs `sequence` now up to its first wait; it then continues in the frames'
    // coroutine step. It ends with this component.
    void StartCoroutine(Coroutine sequence);
    // Ends every sequence of this component (also the one calling it, at its next wait).
    void StopAllCoroutines();
};

}  // namespace engine
