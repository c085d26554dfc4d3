#pragma once
// Event<Args...>: an ordered list of handlers of one signature.
//
// Subscribe(obj, &T::Method) appends; Unsubscribe(obj, &T::Method) removes the
// most recent subscription with the same (object, method). Invoke() calls the
// handlers in subscription order over a copy of the list taken when it begins,
// so handlers may subscribe or unsubscribe freely; a handler whose object (an
// engine Object) has been destroyed is skipped. Lambdas and free functions
// subscribe through a token.

#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

using EventToken = uint64_t;

// Identity of a handler: receiving object and method.
struct HandlerKey {
    const void* object = nullptr;     // receiving object (or null for token handlers)
    ObjectId owner = NULL_OBJECT_ID;  // engine id of the receiver, checked for liveness
    const std::type_info* type = nullptr;
    unsigned char method[16] = {};  // bytes of the member-function pointer
    EventToken token = 0;           // non-zero for token handlers

    bool operator==(const HandlerKey& o) const {
        return object == o.object && type == o.type && token == o.token &&
               std::memcmp(method, o.method, sizeof(method)) == 0;
    }

    template <class T, class M>
    static HandlerKey Of(T* obj, M method) {
        static_assert(sizeof(M) <= sizeof(HandlerKey::method), "member pointer too large");
        HandlerKey k;
        k.object = obj;
        k.type = &typeid(T);
        std::memcpy(k.method, &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, T>) k.owner = static_cast<const Object*>(obj)->Id();
        return k;
    }
    // True while the receiver may be called: no engine receiver, or one that is alive.
    bool ReceiverAlive() const { return owner == NULL_OBJECT_ID || Object::IsAlive(owner); }
};

EventToken NextEventToken();

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    template <class T>
    void Subscribe(T* obj, void (T::*method)(Args...)) {
        handlers_.push_back({HandlerKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); }});
    }
    template <class T>
    void Unsubscribe(T* obj, void (T::*method)(Args...)) {
        Remove(HandlerKey::Of(obj, method));
    }
    // Subscribes a callable; the token removes it again.
    EventToken Subscribe(Callback fn) {
        HandlerKey k;
        k.token = NextEventToken();
        handlers_.push_back({k, std::move(fn)});
        return k.token;
    }
    void Unsubscribe(EventToken token) {
        HandlerKey k;
        k.token = token;
        Remove(k);
    }
    // Calls every handler of the list as it is now, in subscription order.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            if (h.key.ReceiverAlive()) h.fn(args...);
        }
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Handler {
        HandlerKey key;
        Callback fn;
    };
    void Remove(const HandlerKey& k) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->key == k) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<Handler> handlers_;
};

}  // namespace engine
