#pragma once
// Button: turns the UI's click on its element into an OnClick event, with the click sound.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerHandlers.h"

class Button : public engine::Behaviour, public engine::PointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    engine::Event<> OnClick;  // raised on every click
    void OnPointerClick() override;
};
