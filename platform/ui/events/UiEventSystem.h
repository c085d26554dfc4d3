#pragma once
// UiEventSystem: delivers the primary pointer's down, up, click and move notifications
// to UI elements, at each frame's UI step (FramePhase::UIEvents).
//
// Make it once per scene with scene.Extension<UiEventSystem>(); it reads engine::Input,
// so the scene's input step must run too (scene.Extension<InputSystem>()).
//
// Each UI step raycasts the UI at the pointer position (UiRaycaster: topmost is what is
// drawn last) when the pointer went down, went up or moved since the last step. The
// element is the object of the topmost image hit. A notification goes to the first
// object, from the element up the hierarchy, that carries an active and enabled
// component implementing its handler interface (PointerHandlers.h), and there to every
// such component, in component order:
//   - down: on a press, bubbling from the element under the pointer;
//   - up: on the release of that press, bubbling from the element the press went down
//     on, wherever the release is;
//   - click: after the up, when the click handler found from the press element is the
//     same object as the one found from the element under the release;
//   - move: when the pointer's position changed since the last UI step (not in the step
//     it went down: a touch appears where it lands), bubbling from the element under it,
//     before that step's up or down.
// A press and a release inside one frame are a down, an up and a click on the element
// under the final position; a release and a new press inside one frame end the old press
// first. Non-interactable groups (CanvasGroup.h): a handler object for which
// IsInteractable() is false receives none of the four (checked when each is delivered),
// so an inert button neither clicks nor reports down or up. A pointer that is found
// released without a release event (Input::Reset) ends the press with an up and no click.
//
// Handlers run inside the UI step; what they destroy goes at the end of the frame, and
// elements they create take part from the next step. No allocation per frame once the
// candidate buffer has grown to the deepest stack of hits.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Scene.h"

namespace engine {

class Image;

class UiEventSystem final : public SceneExtension {
public:
    static constexpr size_t INITIAL_CANDIDATES = 64;  // images under one point before the buffer grows

    explicit UiEventSystem(Scene& scene);
    ~UiEventSystem() override;

    void RunPhase(Scene&, FramePhase) override;

    // The element under the pointer at the last raycast, or nullptr.
    GameObject* Hovered() const { return hovered_.Get(); }
    // The element the current press went down on, or nullptr when the pointer is up.
    GameObject* Pressed() const { return pressing_ ? pressed_.Get() : nullptr; }

private:
    GameObject* RaycastElement(const Vector2& point);
    void Press(GameObject* element);
    void Release(GameObject* element, bool canClick);
    void Move(GameObject* element);

    Scene& scene_;
    std::vector<Image*> candidates_;  // raycast buffer, reused every step
    Vector2 lastPosition_;            // pointer position at the last step, pixels
    bool pressing_ = false;           // a press is under way
    Ref<GameObject> pressed_;         // element the press went down on
    Ref<GameObject> upTarget_;        // up handler object found from it
    Ref<GameObject> clickTarget_;     // click handler object found from it
    Ref<GameObject> hovered_;         // element under the pointer at the last raycast
};

}  // namespace engine
