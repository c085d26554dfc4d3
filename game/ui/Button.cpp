#include "game/ui/Button.h"

ENGINE_REGISTER_COMPONENT(Button);
