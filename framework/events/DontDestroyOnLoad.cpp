/*
 * Lets the first object to wake survive scene changes, with _instance deciding which one stays.
 */
#include "framework/events/DontDestroyOnLoad.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Tallowmere::Scripts {

ENGINE_REGISTER_COMPONENT(DontDestroyOnLoad);

void DontDestroyOnLoad::Awake() {
    DontDestroyOnLoad* kept = _instance.Get();
    // The comparison with this keeps the kept instance from destroying itself.
    if (kept && kept != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    GetGameObject()->DontDestroyOnLoad();
}

}  // namespace Tallowmere::Scripts
