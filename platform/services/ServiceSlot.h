#pragma once
// ServiceSlot<Service, Fallback>: the one process-wide place through which the game
// reaches a service of one kind (an outside SDK, a device). The app puts a service in
// at start-up and takes it out at shutdown; while the slot is empty it answers with a
// Fallback, a service that drops every call, so code and tests that never set one stay
// silent. Main thread only.

#include <memory>
#include <utility>

namespace engine {

template <class Service, class Fallback>
class ServiceSlot {
public:
    // The service in the slot, or the fallback while it is empty; never null.
    static Service& Get() {
        Service* service = Held().get();
        return service ? *service : FallbackService();
    }
    // Puts `service` in the slot (null empties it) and hands back the one it held.
    static std::unique_ptr<Service> Set(std::unique_ptr<Service> service) {
        std::swap(Held(), service);
        return service;
    }

private:
    static std::unique_ptr<Service>& Held() {
        static std::unique_ptr<Service> held;
        return held;
    }
    static Service& FallbackService() {
        static Fallback fallback;
        return fallback;
    }
};

}  // namespace engine
