/*
 * Registers the backdrop tag as a component; its behaviour is all inline.
 */
#include "game/ui/BackgroundUnit.h"

ENGINE_REGISTER_COMPONENT(BackgroundUnit);
