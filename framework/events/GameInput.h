#pragma once
// GameInput: relays the pointer notifications of one UI image as three
// process-wide events, and lets the bus record OnGameInputEnable switch whether
// that image catches pointer hits at all.
//
// The scene binds the image's pointer-down, -up and -move notifications to
// PointerDown, PointerUp and PointerMove. The three events are static: every
// GameInput raises the same ones. Each starts with one subscriber that does
// nothing, so raising never finds an empty list.
//
// On every enable the component fetches the image on its own object and adds
// one more subscription of its bus handler (there is no matching unsubscription
// on disable; repeated handlers set the same flag). When the component is
// destroyed it removes all of them, so the bus never calls a destroyed GameInput.
// Without an image on its object the handler does nothing (the record is
// ignored); a later enable fetches the image again.

#include "framework/events/GameEventRecords.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

namespace Tallowmere::Scripts::Utils {

// Receives the UI's pointer notifications for the image and hands them to
// Relay*(): GameInput's own static events carry the notification names.
class GameInputPointerBridge : public engine::PointerDownHandler,
                               public engine::PointerUpHandler,
                               public engine::PointerMoveHandler {
public:
    void OnPointerDown() final { RelayDown(); }
    void OnPointerUp() final { RelayUp(); }
    void OnPointerMove() final { RelayMove(); }

protected:
    virtual void RelayDown() = 0;
    virtual void RelayUp() = 0;
    virtual void RelayMove() = 0;
};

class GameInput : public engine::Behaviour, public GameInputPointerBridge {
    ENGINE_COMPONENT(GameInput)
public:
    static engine::Event<> OnPointerDown;  // a pointer went down on the image
    static engine::Event<> OnPointerUp;    // a pointer was released
    static engine::Event<> OnPointerMove;  // a pointer moved

    // Bound by the scene to the image's notifications; each raises its event.
    void PointerDown();
    void PointerUp();
    void PointerMove();

    // Bus handler: the image receives pointer hits exactly when obj.Flag is set.
    void OnGameInputEnable(::OnGameInputEnable obj);

    void OnEnable() override;
    void OnDestroy() override;

    // The image found at the latest enable, or null.
    engine::Image* GetImage() const { return _image.Get(); }

    // Test isolation only: the three events back to their one no-op subscriber.
    static void ResetForTests();

protected:
    // The image's pointer notifications, bound to the three operations.
    void RelayDown() override { PointerDown(); }
    void RelayUp() override { PointerUp(); }
    void RelayMove() override { PointerMove(); }

private:
    engine::Ref<engine::Image> _image;  // image on the same object; fetched when enabled
    int busSubscriptions_ = 0;          // subscriptions added by enables, removed on destroy
};

}  // namespace Tallowmere::Scripts::Utils
