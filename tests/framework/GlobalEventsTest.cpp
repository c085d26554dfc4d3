// The global bus: channel creation and registration, (object, method) matching,
// raising over the list in effect, and never calling a destroyed receiver.

#include <algorithm>
#include <functional>
#include <memory>

#include "FrameworkTest.h"

using namespace frameworktest;

namespace {

// Record types of these tests only, so each case owns its channels.
struct PingRecord {
    int value = 0;
};
struct PongRecord {
    int value = 0;
};

using Log = std::vector<std::string>;

// A receiver that is an engine object, as components are.
struct Receiver : engine::Object {
    // Borrowed pointer to the case's log. The handlers dereference it without a check, so it must
    // be set before the receiver is subscribed and raised to.
    Log* log = nullptr;
    std::string name;
    // The entry joins the receiver's name, the method and the value: receiver "a" raised with 2
    // logs "a.ping2". Expected logs thus show who was called, in what order and with which record.
    void OnPing(PingRecord r) { log->push_back(name + ".ping" + std::to_string(r.value)); }
    void OnOther(PingRecord r) { log->push_back(name + ".other" + std::to_string(r.value)); }
    // Changes its own copy: the next handler must still see the raised value.
    void OnPingChanging(PingRecord r) {
        // The offset makes the change visible: a raise of 5 is logged as 105 here, while a later
        // handler must still log 5.
        r.value += 100;
        log->push_back(name + ".changed" + std::to_string(r.value));
    }
};

// Counts matching pointers instead of testing for presence, so a channel registered twice shows up
// as 2.
size_t RegistryEntries(const GlobalEvents<>* channel) {
    const auto& all = GlobalEventsMaitenance::Registered();
    return static_cast<size_t>(std::count(all.begin(), all.end(), channel));
}

template <class T>
size_t RegistryEntriesOf() {
    return RegistryEntries(GlobalEvents<T>::ChannelIfExists());
}

using Ping = GlobalEvents<PingRecord>;
using Pong = GlobalEvents<PongRecord>;

// Both test channels are reset before and after each test, because a channel is static and would
// otherwise carry handlers from one test into the next.
class GlobalEventsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Ping::ResetForTests();
        Pong::ResetForTests();
    }
    void TearDown() override {
        // Handlers still subscribed here may point to receivers and logs that were locals of the
        // test body and are gone by now. They are dropped before the base fixture is torn down.
        Ping::ResetForTests();
        Pong::ResetForTests();
        FrameworkTest::TearDown();
    }
};

}  // namespace

// Runs a table of scripts. Each script gets reset channels and two new receivers that share one
// log; afterwards the log and the number of registry entries for Ping are compared with the row.
TEST_F(GlobalEventsTest, EdgeCasesOfSubscribingUnsubscribingAndRaising) {
    struct Case {
        const char* name;
        std::function<void(Receiver& a, Receiver& b)> script;
        Log expectedLog;
        size_t pingRegistryEntries;  // entries of Ping's channel in the registry afterwards
    };
    const Case cases[] = {
        {"a raise without any subscription creates the channel, calls nothing, registers nothing",
         [](Receiver&, Receiver&) {
             // Creation and registration are separate steps: the channel exists after this raise,
             // yet the row expects 0 registry entries because nothing has subscribed.
             Ping::Call({1});
             EXPECT_TRUE(Ping::Exists());
         },
         {},
         0},
        {"an unsubscription first creates the channel and registers nothing",
         [](Receiver& a, Receiver&) {
             Ping::Happened.Unsubscribe(&a, &Receiver::OnPing);
             EXPECT_TRUE(Ping::Exists());
             Ping::Call({1});
         },
         {},
         0},
        {"the first subscription registers once; unsubscribe all and subscribe again: still one entry",
         [](Receiver& a, Receiver& b) {
             // The channel stays registered when its count falls to 0. The later subscription must
             // find it there, so the row expects 1 entry and not 2.
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Ping::Happened.Subscribe(&b, &Receiver::OnPing);
             Ping::Happened.Unsubscribe(&a, &Receiver::OnPing);
             Ping::Happened.Unsubscribe(&b, &Receiver::OnPing);
             EXPECT_EQ(Ping::Happened.Count(), 0u);
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Ping::Call({2});
         },
         {"a.ping2"},
         1},
        {"a handler subscribed twice is called twice; one unsubscription leaves one call",
         [](Receiver& a, Receiver&) {
             // Equal handlers are kept as separate entries. The raise of 1 logs twice, the
             // unsubscription takes away one entry, and the raise of 2 logs once.
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Ping::Call({1});
             Ping::Happened.Unsubscribe(&a, &Receiver::OnPing);
             Ping::Call({2});
         },
         {"a.ping1", "a.ping1", "a.ping2"},
         1},
        {"matching is on object and method: other methods and other objects stay",
         [](Receiver& a, Receiver& b) {
             // Three entries that differ in object or method. Removing (a, OnPing) leaves the
             // other two in subscription order, hence "a.other3" before "b.ping3".
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Ping::Happened.Subscribe(&a, &Receiver::OnOther);
             Ping::Happened.Subscribe(&b, &Receiver::OnPing);
             Ping::Happened.Unsubscribe(&a, &Receiver::OnPing);
             Ping::Call({3});
         },
         {"a.other3", "b.ping3"},
         1},
        {"unsubscribing a handler that was never subscribed changes nothing",
         [](Receiver& a, Receiver& b) {
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             // Two near misses: the subscribed method on another object, then another method on
             // the subscribed object. Neither may remove (a, OnPing).
             Ping::Happened.Unsubscribe(&b, &Receiver::OnPing);
             Ping::Happened.Unsubscribe(&a, &Receiver::OnOther);
             Ping::Call({4});
         },
         {"a.ping4"},
         1},
        {"an unsubscription during a raise changes the next raise, not the running one",
         [](Receiver& a, Receiver& b) {
             // Subscribed before b's handler, so it runs first and removes b while b is still
             // waiting in the same raise. The first raise must call b anyway; the second logs just
             // "remover", and its repeated unsubscription finds nothing to remove.
             Ping::Happened.Subscribe([&a, &b](PingRecord) {
                 a.log->push_back("remover");
                 Ping::Happened.Unsubscribe(&b, &Receiver::OnPing);
             });
             Ping::Happened.Subscribe(&b, &Receiver::OnPing);
             Ping::Call({1});
             Ping::Call({2});
         },
         {"remover", "b.ping1", "remover"},
         1},
        {"a subscription during a raise is not called in that raise",
         [](Receiver& a, Receiver&) {
             // The flag is shared through a pointer because the handler captures by value and runs
             // after being handed to the bus. It limits the nested subscription to the first
             // raise; without it each raise would add a.OnPing again.
             auto added = std::make_shared<bool>(false);
             Ping::Happened.Subscribe([&a, added](PingRecord) {
                 a.log->push_back("adder");
                 if (!*added) Ping::Happened.Subscribe(&a, &Receiver::OnPing);
                 *added = true;
             });
             Ping::Call({1});
             Ping::Call({2});
         },
         {"adder", "adder", "a.ping2"},
         1},
        {"every handler receives its own copy of the record",
         [](Receiver& a, Receiver& b) {
             // The changing handler is subscribed first on purpose. If the record were shared
             // between handlers, b would log 105 instead of 5.
             Ping::Happened.Subscribe(&a, &Receiver::OnPingChanging);
             Ping::Happened.Subscribe(&b, &Receiver::OnPing);
             Ping::Call({5});
         },
         {"a.changed105", "b.ping5"},
         1},
        {"channels are independent: raising one never reaches another's handlers",
         [](Receiver& a, Receiver&) {
             Ping::Happened.Subscribe(&a, &Receiver::OnPing);
             Pong::Call({1});
             EXPECT_EQ(RegistryEntriesOf<PongRecord>(), 0u);
         },
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the channels are reset here for each row.
        // Otherwise handlers bound to the previous row's receivers, already destroyed, would still
        // be subscribed.
        Ping::ResetForTests();
        Pong::ResetForTests();
        Log log;
        Receiver a, b;
        a.log = b.log = &log;
        a.name = "a";
        b.name = "b";
        c.script(a, b);
        EXPECT_EQ(log, c.expectedLog);
        EXPECT_EQ(RegistryEntriesOf<PingRecord>(), c.pingRegistryEntries);
    }
}

TEST_F(GlobalEventsTest, RegistryKeepsFirstSubscriptionOrderAcrossChannels) {
    Receiver r;
    Log log;
    r.log = &log;
    // The registry may already hold other channels, so the new entries are located relative to
    // this size.
    const size_t before = GlobalEventsMaitenance::Registered().size();
    // Pong subscribes first, Ping second, then Pong again. The repeat must neither add a third
    // entry nor move Pong behind Ping.
    Pong::Happened.Subscribe([](PongRecord) {});
    Ping::Happened.Subscribe(&r, &Receiver::OnPing);
    Pong::Happened.Subscribe([](PongRecord) {});
    const auto& all = GlobalEventsMaitenance::Registered();
    // Stops the test on failure, since the next lines index the two new entries and would read
    // past the end of a shorter registry.
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before], Pong::ChannelIfExists());
    EXPECT_EQ(all[before + 1], Ping::ChannelIfExists());
}

TEST_F(GlobalEventsTest, RealAdRecordChannelsAreIndependent) {
    int closed = 0;
    int shown = 0;
    GlobalEvents<events::OnAdsInterstitialClosed>::Happened.Subscribe(
        [&closed](events::OnAdsInterstitialClosed) { ++closed; });
    GlobalEvents<events::OnAdsInterstitialShow>::Happened.Subscribe(
        [&shown](events::OnAdsInterstitialShow) { ++shown; });
    // Just one of the two channels is raised. The counters, 1 and 0, show that the record type
    // alone selects the handlers.
    GlobalEvents<events::OnAdsInterstitialShow>::Call({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 0);
}

namespace {

// Subscribes when enabled and unsubscribes when disabled, with handlers built anew each time.
class EnableSubscriber : public engine::Behaviour {
    ENGINE_COMPONENT(EnableSubscriber)
public:
    int calls = 0;
    // No handle is kept: OnDisable names the same object and method again, and that pair is what
    // finds this entry.
    void OnEnable() override { Ping::Happened.Subscribe(this, &EnableSubscriber::OnPing); }
    void OnDisable() override { Ping::Happened.Unsubscribe(this, &EnableSubscriber::OnPing); }
    void OnPing(PingRecord) { ++calls; }
};

// Subscribes on wake and never unsubscribes: the bus alone must keep it from being called once dead.
class ForgetfulSubscriber : public engine::Behaviour {
    ENGINE_COMPONENT(ForgetfulSubscriber)
public:
    // Static, so the count can still be read after the component is destroyed. It also outlives a
    // test, which therefore has to zero it first.
    static inline int calls = 0;
    void Awake() override { Ping::Happened.Subscribe(this, &ForgetfulSubscriber::OnPing); }
    void OnPing(PingRecord) { ++calls; }
};

}  // namespace

TEST_F(GlobalEventsTest, ComponentSubscribedOnEnableEndsWithNoSubscriptionAfterDisable) {
    engine::Scene scene;
    auto* c = scene.CreateGameObject("Listener")->AddComponent<EnableSubscriber>();
    EXPECT_EQ(Ping::Happened.Count(), 1u);
    // Starting from one subscription, three off and on cycles must end with one. If disabling
    // failed to match, four would remain and the raise below would count 4 calls.
    for (int i = 0; i < 3; ++i) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    Ping::Call({});
    EXPECT_EQ(c->calls, 1);
    c->SetEnabled(false);
    EXPECT_EQ(Ping::Happened.Count(), 0u);
    Ping::Call({});
    EXPECT_EQ(c->calls, 1);
    // Deactivating the object disables the component the same way.
    c->SetEnabled(true);
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(Ping::Happened.Count(), 0u);
}

TEST_F(GlobalEventsTest, DestroyedSubscriberIsNeverCalledAndItsSubscriptionStays) {
    ForgetfulSubscriber::calls = 0;
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Forgetful");
    go->AddComponent<ForgetfulSubscriber>();
    Ping::Happened.Subscribe([](PingRecord) {});  // a live handler after the dead one
    // Shows that the subscription works while the object lives; without this the unchanged count
    // after the destruction would prove nothing.
    Ping::Call({});
    EXPECT_EQ(ForgetfulSubscriber::calls, 1);
    engine::Destroy(go);
    scene.RunFrame(FRAME);  // removed at the end of the frame
    Ping::Call({});
    EXPECT_EQ(ForgetfulSubscriber::calls, 1);
    EXPECT_EQ(Ping::Happened.Count(), 2u);  // the bus never drops subscriptions by itself
    // A new object of the same type may reuse the memory; only the new one is called.
    scene.CreateGameObject("Again")->AddComponent<ForgetfulSubscriber>();
    // Three subscriptions exist now: the dead one, the lambda and the new component's. The count
    // must go from 1 to 2; a 3 would mean the dead entry had been matched to the new object.
    Ping::Call({});
    EXPECT_EQ(ForgetfulSubscriber::calls, 2);
}
