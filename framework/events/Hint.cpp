/*
 * Ties an empty handler to the shared pointer-up event while the component is enabled.
 */
#include "framework/events/Hint.h"

#include "framework/events/GameInput.h"

namespace Tallowmere::Scripts::Utils {

ENGINE_REGISTER_COMPONENT(Hint);

void Hint::Fields(engine::FieldVisitor& v) {
    v("text", text);
    v("handImage", handImage);
    v("targetPoint", targetPoint);
}

// Balanced by the removal in OnDisable, so toggling the panel does not pile up subscriptions.
void Hint::OnEnable() { GameInput::OnPointerUp.Subscribe(this, &Hint::OnPointerUp); }

void Hint::OnDisable() { GameInput::OnPointerUp.Unsubscribe(this, &Hint::OnPointerUp); }

void Hint::OnPointerUp() {}

}  // namespace Tallowmere::Scripts::Utils
