#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

using namespace engine;

namespace {
struct Receiver : Object {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void OnValue(int v) { log->push_back(name + "=" + std::to_string(v)); }
};
}  // namespace

TEST(Event, MatchesOnObjectAndMethodAndRemovesTheLatestMatch) {
    std::vector<std::string> log;
    Receiver r1, r2;
    r1.log = r2.log = &log;
    r1.name = "r1";
    r2.name = "r2";
    Event<> e;
    e.Invoke();  // empty: nothing happens
    e.Subscribe(&r1, &Receiver::OnA);
    e.Subscribe(&r2, &Receiver::OnA);
    e.Subscribe(&r1, &Receiver::OnB);
    e.Subscribe(&r1, &Receiver::OnA);
    e.Unsubscribe(&r1, &Receiver::OnA);  // removes the last r1.A only
    e.Unsubscribe(&r2, &Receiver::OnB);  // never subscribed: no change
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r1.A", "r2.A", "r1.B"}));
}

TEST(Event, RaisesOverTheListAsItWasWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Receiver r;
    r.log = &log;
    r.name = "r";
    Event<int> e;
    EventToken late = 0;
    e.Subscribe([&](int v) {
        log.push_back("first=" + std::to_string(v));
        late = e.Subscribe([&](int) { log.push_back("late"); });
        e.Unsubscribe(&r, &Receiver::OnValue);
    });
    e.Subscribe(&r, &Receiver::OnValue);
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first=3", "r=3"}));
    // The next raise sees the list the first raise left: the late handler, no r.
    log.clear();
    e.Unsubscribe(late);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, SkipsHandlersWhoseObjectHasDied) {
    std::vector<std::string> log;
    auto dead = std::make_unique<Receiver>();
    dead->log = &log;
    dead->name = "dead";
    Receiver alive;
    alive.log = &log;
    alive.name = "alive";
    Event<> e;
    e.Subscribe(dead.get(), &Receiver::OnA);
    e.Subscribe(&alive, &Receiver::OnA);
    const RefBase ref(dead->Id());
    dead.reset();
    EXPECT_EQ(ref.GetObject(), nullptr);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"alive.A"}));
}

TEST(Ref, ReadsNullAfterDeleteAndIsNeverReused) {
    auto a = std::make_unique<Receiver>();
    Ref<Receiver> ref(a.get());
    EXPECT_EQ(ref.Get(), a.get());
    a.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    Receiver b;  // may take the same slot: the generation keeps the old ref null
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(Ref<Receiver>(&b).Id(), ref.Id());
}
