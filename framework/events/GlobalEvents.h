#pragma once
// The global event bus: one process-wide channel per event record type.
//
//   GlobalEvents<OnAdsInterstitialClosed>::Happened.Subscribe(this, &MyAds::OnAdsInterstitialClosed);
//   GlobalEvents<OnAdsInterstitialShow>::Call(OnAdsInterstitialShow{});
//
// The record type alone selects the channel. A handler takes the record by
// value, so every handler receives its own copy. Handlers match on (object,
// method): unsubscribing with a handler built anew from the same object and
// method removes the most recent matching subscription; unsubscribing one that
// was never subscribed changes nothing. The same handler may be subscribed
// more than once and is then called once per subscription.
//
// A raise works on the list in effect when it begins: handlers that subscribe
// or unsubscribe during the raise change the next raise, not the running one.
// A handler whose receiver (an engine Object, e.g. a component) has been
// destroyed stays in the list - the bus never drops subscriptions by itself -
// but is never called again; owners still unsubscribe in their disable or
// destroy hooks so that the lists stay short.
//
// Registry: a channel enters GlobalEventsMaitenance's list with its first
// subscription (when its handler list was empty), once. A raise or an
// unsubscription on a channel that never had a subscriber creates the channel
// but does not register it. Channels and the registry live until the process
// ends (never freed, so hooks running during static destruction stay safe).
//
// Main thread only; nothing is locked.

#include <cassert>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Event.h"

// Primary template; GlobalEvents<> (GlobalEvents<void>) is the common base of
// every channel and GlobalEvents<T> the channel of record type T.
template <class T = void>
class GlobalEvents;

// Common base of all channels: no state, no operations; lets channels of
// different record types sit in one list.
template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;

protected:
    GlobalEvents() = default;
};

// Registry of every channel that has ever gained a first subscriber.
class GlobalEventsMaitenance {
public:
    GlobalEventsMaitenance() = delete;

    // Appends the channel unless the list already holds it.
    static void RegisterNewEventSystem(GlobalEvents<>* eventSystem);
    // The registered channels, each once, in registration order. Nothing in the
    // game reads it; tests and tools do.
    static const std::vector<GlobalEvents<>*>& Registered() { return globalEvents; }

private:
    template <class T>
    friend class GlobalEvents;
    // Test isolation only: forgets a channel that is being reset.
    static void ForgetForTests(GlobalEvents<>* eventSystem);

    static inline std::vector<GlobalEvents<>*> globalEvents;  // not owned; channels are never freed
};

// The channel of event record type T.
template <class T>
class GlobalEvents final : public GlobalEvents<> {
public:
    using HandlerList = engine::Event<T>;  // handlers taking a T

    // Subscribe and unsubscribe here. Stateless: every call goes to the channel
    // (created on first use), so Happened may be used before anything else.
    struct HappenedEvent {
        // Appends `method` of `obj`; registers the channel when its list was empty.
        template <class U>
        void Subscribe(U* obj, void (U::*method)(T)) const {
            GlobalEvents& channel = EventSystemInstance();
            channel.RegisterIfFirst();
            channel.m_eventBackingDelegate.Subscribe(obj, method);
        }
        // Removes the most recent subscription of (obj, method), if any.
        template <class U>
        void Unsubscribe(U* obj, void (U::*method)(T)) const {
            EventSystemInstance().m_eventBackingDelegate.Unsubscribe(obj, method);
        }
        // Appends a free callable; the returned token removes it again.
        engine::EventToken Subscribe(std::function<void(T)> fn) const {
            GlobalEvents& channel = EventSystemInstance();
            channel.RegisterIfFirst();
            return channel.m_eventBackingDelegate.Subscribe(std::move(fn));
        }
        void Unsubscribe(engine::EventToken token) const {
            EventSystemInstance().m_eventBackingDelegate.Unsubscribe(token);
        }
        // Number of subscriptions, dead receivers included (they are skipped, not dropped).
        size_t Count() const { return EventSystemInstance().m_eventBackingDelegate.Count(); }
    };
    static constexpr HappenedEvent Happened{};

    // Raises `eventData` on this channel: every handler in subscription order,
    // each with its own copy. Nothing happens when there is no subscriber.
    static void Call(T eventData) { EventSystemInstance().SafeCall(eventData); }

    // Whether the channel exists yet (it is created by its first subscribe,
    // unsubscribe or raise). For tests and tools.
    static bool Exists() { return s_eventSystemInstance != nullptr; }
    // The channel as the registry lists it, or null while it does not exist
    // (does not create it). For tests and tools.
    static const GlobalEvents<>* ChannelIfExists() { return s_eventSystemInstance; }

    // Test isolation only: the channel goes back to absent - not registered,
    // no subscriptions. Never call it in game code.
    static void ResetForTests() {
        if (!s_eventSystemInstance) return;
        GlobalEventsMaitenance::ForgetForTests(s_eventSystemInstance);
        delete s_eventSystemInstance;
        s_eventSystemInstance = nullptr;
    }

private:
    GlobalEvents() = default;

    // The only instance, created on first access and kept until the process ends.
    static GlobalEvents& EventSystemInstance() {
        if (!s_eventSystemInstance) s_eventSystemInstance = new GlobalEvents();
        return *s_eventSystemInstance;
    }
    void RegisterIfFirst() {
        if (m_eventBackingDelegate.Count() == 0) GlobalEventsMaitenance::RegisterNewEventSystem(this);
    }
    void SafeCall(const T& eventData) const {
        if (m_eventBackingDelegate.Count() == 0) return;
        m_eventBackingDelegate.Invoke(eventData);  // over the list as the raise found it; dead receivers skipped
    }

    static inline GlobalEvents* s_eventSystemInstance = nullptr;  // absent until first needed
    HandlerList m_eventBackingDelegate;                           // the subscriptions, in subscription order
};
