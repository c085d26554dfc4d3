/*
 * Passes a component's timed sequences to its scene's coroutine runner under the component's Id(),
 * which is also the key for stopping them.
 */
#include "platform/scene/Behaviour.h"

#include <cassert>

#include "platform/scene/Scene.h"

namespace engine {

void Behaviour::StartCoroutine(Coroutine sequence) {
    Scene* scene = GetScene();
    assert(scene && "StartCoroutine on a component outside a scene");
    if (scene) scene->Coroutines().Start(Id(), std::move(sequence));
}

void Behaviour::StopAllCoroutines() {
    if (Scene* scene = GetScene()) scene->Coroutines().StopAll(Id());
}

}  // namespace engine
