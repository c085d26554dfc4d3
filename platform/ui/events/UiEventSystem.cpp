/*
 * Turns pointer state into handler calls. RunPhase raycasts at most once per step and hands that
 * one element to Move, Release and Press in turn. Press stores the up and click targets, and
 * Release takes them, possibly many frames later. FindHandler ignores interactability, which
 * Deliver tests afterwards, so a non-interactable handler object swallows a notification instead
 * of passing it to a parent.
 */
#include "platform/ui/events/UiEventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `element` up the hierarchy that handles Handler, or nullptr.
template <class Handler>
GameObject* FindHandler(GameObject* element) {
    for (Transform* t = element ? element->GetTransform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<Handler>(*t->GetGameObject())) return t->GetGameObject();
    }
    return nullptr;
}

// Calls `notify` on every active and enabled Handler of `target`, when it is interactable.
// By index: a handler may add components to its own object.
template <class Handler>
void Deliver(GameObject* target, void (Handler::*notify)()) {
    // Interactability is tested once, before the loop; each component's enabled state is tested
    // just before its own call.
    if (!target || !IsInteractable(target)) return;
    for (size_t i = 0; i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        auto* handler = dynamic_cast<Handler*>(c);
        if (handler && c->IsActiveAndEnabled()) (handler->*notify)();
    }
}

}  // namespace

UiEventSystem::UiEventSystem(Scene& scene) : scene_(scene) {
    candidates_.reserve(INITIAL_CANDIDATES);
    // Starting from the current position keeps the first step from reporting a move.
    lastPosition_ = Input::Pointer().position;
    scene.AddSystem(FramePhase::UIEvents, this);
}

UiEventSystem::~UiEventSystem() { scene_.RemoveSystem(this); }

GameObject* UiEventSystem::RaycastElement(const Vector2& point) {
    if (CanvasSystem* canvases = scene_.FindExtension<CanvasSystem>()) canvases->RefreshAll();
    Image* top = UiRaycaster::RaycastTopmost(scene_, point, candidates_);
    GameObject* element = top ? top->GetGameObject() : nullptr;
    hovered_ = element;
    return element;
}

void UiEventSystem::RunPhase(Scene&, FramePhase) {
    const PointerState& pointer = Input::Pointer();
    const bool moved = !(pointer.position == lastPosition_);
    const bool endsPress = pressing_ && (pointer.released || !pointer.held);
    lastPosition_ = pointer.position;
    // A still pointer costs no raycast, so hovered_ keeps its last element even if the UI changes
    // beneath it.
    if (!pointer.pressed && !endsPress && !moved) return;

    GameObject* element = RaycastElement(pointer.position);
    if (moved && !pointer.pressed) Move(element);
    if (endsPress) Release(element, pointer.released);
    if (pointer.pressed) {
        Press(element);
        // Already up again: the press must end in this step, with its click.
        if (!pointer.held) Release(element, true);
    }
}

void UiEventSystem::Press(GameObject* element) {
    pressing_ = true;
    pressed_ = element;
    // Both targets are fixed before the down handlers run, so what those change cannot redirect
    // the up.
    upTarget_ = FindHandler<PointerUpHandler>(element);
    clickTarget_ = FindHandler<PointerClickHandler>(element);
    Deliver<PointerDownHandler>(FindHandler<PointerDownHandler>(element), &PointerDownHandler::OnPointerDown);
}

void UiEventSystem::Release(GameObject* element, bool canClick) {
    pressing_ = false;
    // Taken out before the members are cleared, so handlers already see no press under way.
    GameObject* up = upTarget_.Get();
    GameObject* click = clickTarget_.Get();
    pressed_.Reset();
    upTarget_.Reset();
    clickTarget_.Reset();
    Deliver<PointerUpHandler>(up, &PointerUpHandler::OnPointerUp);
    // Searched again after the up, so an up handler that disables the click handler cancels the
    // click. Pressing a button's icon and releasing on its label still clicks, as both lead to the
    // button.
    if (canClick && click && click == FindHandler<PointerClickHandler>(element)) {
        Deliver<PointerClickHandler>(click, &PointerClickHandler::OnPointerClick);
    }
}

void UiEventSystem::Move(GameObject* element) {
    Deliver<PointerMoveHandler>(FindHandler<PointerMoveHandler>(element), &PointerMoveHandler::OnPointerMove);
}

}  // namespace engine
