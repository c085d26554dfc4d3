/*
 * Reads and writes Settings directly, so the button keeps no copy of the state.
 */
#include "game/ui/VibroButton.h"

#include "game/flow/Settings.h"

ENGINE_REGISTER_COMPONENT(VibroButton);

bool VibroButton::IsOn() const { return Settings::VibrationEnabled(); }

void VibroButton::Flip() { Settings::SetVibrationEnabled(!Settings::VibrationEnabled()); }
