#pragma once
// Interfaces a component implements to receive the UI's pointer notifications
// for the UI element on its object. The UI delivers them in the frame's UI step
// to the topmost element that accepts the hit, or to the nearest object above it
// that handles the notification; inert (non-interactable) handlers get none.
// The exact rules are in platform/ui/events/UiEventSystem.h.

namespace engine {

// A press and a release on the same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

// The primary pointer went down on the element.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

// The primary pointer was released after going down on the element.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp() = 0;
};

// The pointer moved over the element.
class PointerMoveHandler {
public:
    virtual ~PointerMoveHandler() = default;
    virtual void OnPointerMove() = 0;
};

}  // namespace engine
