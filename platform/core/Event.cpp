/*
 * Hands out process-wide increasing tokens from 1, as 0 marks handlers without one.
 */
#include "platform/core/Event.h"

namespace engine {

EventToken NextEventToken() {
    static EventToken next = 0;
    return ++next;
}

}  // namespace engine
