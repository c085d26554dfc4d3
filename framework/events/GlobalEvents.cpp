/*
 * Maintains the channel registry, adding each channel once and dropping those being reset.
 */
#include "framework/events/GlobalEvents.h"

#include <algorithm>

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<>* eventSystem) {
    assert(eventSystem && "registering no channel");
    // A channel emptied by unsubscribing registers again on its next subscription, hence the
    // search.
    if (std::find(globalEvents.begin(), globalEvents.end(), eventSystem) == globalEvents.end()) {
        globalEvents.push_back(eventSystem);
    }
}

void GlobalEventsMaitenance::ForgetForTests(GlobalEvents<>* eventSystem) { std::erase(globalEvents, eventSystem); }
