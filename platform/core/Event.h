#pragma once
// Event<Args...>: an ordered list of handlers of one signature.
//
// Subscribe(obj, &T::Method) appends; Unsubscribe(obj, &T::Method) removes the
// most recent subscription with the same (object, method). Invoke() calls the
// handlers in subscription order over the list as it was when it began, so
// handlers may subscribe or unsubscribe freely; a handler whose object (an
// engine Object) has been destroyed is skipped. Lambdas and free functions
// subscribe through a token.
//
// Raising allocates nothing. A raise holds the list it began with by one shared
// reference; outside a raise the list is changed in place. An unsubscribe while
// a raise holds the list only marks the handler with the removal's number (the
// raises that began before it still call it, later ones skip it; the mark is
// dropped at the next change outside a raise), so a handler that unsubscribes
// during a raise allocates nothing either. A subscribe while a raise holds the
// list copies it for later raises (copy on write) and leaves the running one as
// it was. Copying an Event copies its list.

#include <cstring>
#include <functional>
#include <memory>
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

    Event() = default;
    Event(const Event& o) : handlers_(o.LiveCopy()), live_(o.live_) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            handlers_ = o.LiveCopy();
            live_ = o.live_;
        }
        return *this;
    }
    Event(Event&& o) noexcept
        : handlers_(std::move(o.handlers_)), live_(std::exchange(o.live_, 0)), removals_(o.removals_) {}
    Event& operator=(Event&& o) noexcept {
        handlers_ = std::move(o.handlers_);
        live_ = std::exchange(o.live_, 0);
        removals_ = o.removals_;
        return *this;
    }

    template <class T>
    void Subscribe(T* obj, void (T::*method)(Args...)) {
        Add({HandlerKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); }});
    }
    template <class T>
    void Unsubscribe(T* obj, void (T::*method)(Args...)) {
        Remove(HandlerKey::Of(obj, method));
    }
    // Subscribes a callable; the token removes it again.
    EventToken Subscribe(Callback fn) {
        HandlerKey k;
        k.token = NextEventToken();
        Add({k, std::move(fn)});
        return k.token;
    }
    void Unsubscribe(EventToken token) {
        HandlerKey k;
        k.token = token;
        Remove(k);
    }
    // Calls every handler of the list as it is now, in subscription order.
    void Invoke(Args... args) const {
        if (live_ == 0) return;
        // Keeps this list alive and its order unchanged to the end, whatever the handlers do to the event.
        const std::shared_ptr<const List> running = handlers_;
        const uint64_t began = removals_;
        for (const Handler& h : *running) {
            if (h.removedBy != 0 && h.removedBy <= began) continue;  // unsubscribed before this raise began
            if (h.key.ReceiverAlive()) h.fn(args...);
        }
    }
    size_t Count() const { return live_; }
    void Clear() {
        if (!handlers_) return;
        if (Raising()) {
            const uint64_t removal = ++removals_;
            for (Handler& h : *handlers_) {
                if (h.removedBy == 0) h.removedBy = removal;
            }
        } else {
            handlers_->clear();
        }
        live_ = 0;
    }

private:
    struct Handler {
        HandlerKey key;
        Callback fn;
        uint64_t removedBy = 0;  // number of the unsubscribe that removed it during a raise; 0 while subscribed
    };
    using List = std::vector<Handler>;

    // True while a raise holds the list (it is then never changed in place, only marked).
    bool Raising() const { return handlers_ && handlers_.use_count() > 1; }
    std::shared_ptr<List> LiveCopy() const {
        if (!handlers_) return nullptr;
        auto copy = std::make_shared<List>();
        copy->reserve(live_);
        for (const Handler& h : *handlers_) {
            if (h.removedBy == 0) copy->push_back({h.key, h.fn});
        }
        return copy;
    }
    // Outside a raise: forgets the handlers marked removed by raises that have ended.
    void DropMarked() {
        std::erase_if(*handlers_, [](const Handler& e) { return e.removedBy != 0; });
    }
    void Add(Handler h) {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (Raising()) {
            handlers_ = LiveCopy();
        } else {
            DropMarked();
        }
        handlers_->push_back(std::move(h));
        ++live_;
    }
    void Remove(const HandlerKey& k) {
        if (!handlers_) return;
        for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
            if (it->removedBy != 0 || !(it->key == k)) continue;
            if (Raising()) {
                it->removedBy = ++removals_;
            } else {
                handlers_->erase(std::next(it).base());
                DropMarked();
            }
            --live_;
            return;
        }
    }

    std::shared_ptr<List> handlers_;  // subscription order; null until the first subscribe
    size_t live_ = 0;                 // handlers subscribed (the list less those marked removed)
    uint64_t removals_ = 0;           // unsubscribes made during raises so far; numbers their marks
};

}  // namespace engine
