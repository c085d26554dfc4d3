/*
 * Turns pointer calls on one image into static events and lets bus records switch that image's
 * raycast flag. OnEnable fetches the image and subscribes, and OnDestroy uses the count in
 * busSubscriptions_ to undo each subscription.
 */
#include "framework/events/GameInput.h"

#include "framework/events/GlobalEvents.h"
#include "framework/events/NoopEvent.h"

namespace Tallowmere::Scripts::Utils {

ENGINE_REGISTER_COMPONENT(GameInput);

engine::Event<> GameInput::OnPointerDown = MakeEventWithNoopSubscriber();
engine::Event<> GameInput::OnPointerUp = MakeEventWithNoopSubscriber();
engine::Event<> GameInput::OnPointerMove = MakeEventWithNoopSubscriber();

void GameInput::PointerDown() { OnPointerDown.Invoke(); }
void GameInput::PointerUp() { OnPointerUp.Invoke(); }
void GameInput::PointerMove() { OnPointerMove.Invoke(); }

// The leading :: names the global record; inside this class the plain name means the method.
void GameInput::OnGameInputEnable(::OnGameInputEnable obj) {
    if (engine::Image* image = _image.Get()) image->SetRaycastTarget(obj.Flag);
}

void GameInput::OnEnable() {
    _image = GetComponent<engine::Image>();
    GlobalEvents<::OnGameInputEnable>::Happened.Subscribe(this, &GameInput::OnGameInputEnable);
    ++busSubscriptions_;
}

void GameInput::OnDestroy() {
    // One call removes one subscription, so after three enables the loop runs three times and
    // leaves the count at 0.
    for (; busSubscriptions_ > 0; --busSubscriptions_) {
        GlobalEvents<::OnGameInputEnable>::Happened.Unsubscribe(this, &GameInput::OnGameInputEnable);
    }
}

void GameInput::ResetForTests() {
    OnPointerDown = MakeEventWithNoopSubscriber();
    OnPointerUp = MakeEventWithNoopSubscriber();
    OnPointerMove = MakeEventWithNoopSubscriber();
}

}  // namespace Tallowmere::Scripts::Utils
