#pragma once
// The framework's static events start with one subscriber that does nothing,
// so that raising them never finds an empty list.

#include "platform/core/Event.h"

namespace Tallowmere::Scripts {

inline engine::Event<> MakeEventWithNoopSubscriber() {
    engine::Event<> event;
    event.Subscribe([] {});
    return event;
}

}  // namespace Tallowmere::Scripts
