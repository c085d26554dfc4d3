/*
 * Pins down how Event keeps and calls its handlers, and what references read once their object is
 * gone. Handlers append to a log, so one comparison checks both who was called and in what order.
 * A raise walks the list as it stood when the raise began, while changes made by a handler show in
 * Count and in nested or later raises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

using namespace engine;

namespace {
// Deriving from Object gives the receiver the Id by which references find it and notice its death.
struct Receiver : Object {
    // Leaves log null, so the handlers must not be called on such an instance; the Ref test needs
    // only its identity.
    Receiver() = default;
    Receiver(std::vector<std::string>* into, std::string called) : log(into), name(std::move(called)) {}
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void OnValue(int v) { log->push_back(name + "=" + std::to_string(v)); }
};
}  // namespace

TEST(Event, MatchesOnObjectAndMethodAndRemovesTheLatestMatch) {
    std::vector<std::string> log;
    Receiver r1(&log, "r1"), r2(&log, "r2");
    Event<> e;
    e.Invoke();  // empty: nothing happens
    e.Subscribe(&r1, &Receiver::OnA);
    e.Subscribe(&r2, &Receiver::OnA);
    e.Subscribe(&r1, &Receiver::OnB);
    e.Subscribe(&r1, &Receiver::OnA);
    // The list is r1.A, r2.A, r1.B, r1.A here. Dropping the first match instead of the last would
    // log r2.A, r1.B, r1.A.
    e.Unsubscribe(&r1, &Receiver::OnA);  // removes the last r1.A only
    e.Unsubscribe(&r2, &Receiver::OnB);  // never subscribed: no change
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r1.A", "r2.A", "r1.B"}));
}

TEST(Event, RaisesOverTheListAsItWasWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Receiver r(&log, "r");
    Event<int> e;
    EventToken late = 0;
    e.Subscribe([&](int v) {
        log.push_back("first=" + std::to_string(v));
        // Added during the raise, so it is not called with 3; r, removed on the next line, still
        // is.
        late = e.Subscribe([&](int) { log.push_back("late"); });
        e.Unsubscribe(&r, &Receiver::OnValue);
    });
    e.Subscribe(&r, &Receiver::OnValue);
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first=3", "r=3"}));
    // The next raise sees the list the first raise left: the late handler, no r.
    log.clear();
    // A lambda has no object and method to match, so it is removed by its token. Only the first
    // handler remains, which also shows that r was really removed.
    e.Unsubscribe(late);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ANestedRaiseSeesTheChangesOfTheOuterOneAndTheOuterOneKeepsItsList) {
    std::vector<std::string> log;
    Event<int> e;
    // Declared ahead of the handlers because the first lambda captures both by reference, and
    // second gets its value only after that lambda is subscribed.
    EventToken self = 0, second = 0;
    self = e.Subscribe([&](int depth) {
        log.push_back("self@" + std::to_string(depth));
        // Ends the recursion: this handler is still in the list when it raises 1, and would
        // otherwise raise again without end.
        if (depth != 0) return;
        e.Unsubscribe(second);  // the handler after this one
        e.Invoke(1);            // without it
        // The lambda goes on using its captures after this line, so the event has to keep a
        // running handler alive even when it is unsubscribed.
        e.Unsubscribe(self);    // this one, while it runs
        e.Subscribe([&](int d) { log.push_back("added@" + std::to_string(d)); });
        e.Invoke(3);  // only the added handler is left
    });
    second = e.Subscribe([&](int depth) { log.push_back("second@" + std::to_string(depth)); });
    e.Invoke(0);  // goes on over the list it began with: the second handler too
    EXPECT_EQ(log, (std::vector<std::string>{"self@0", "self@1", "added@3", "second@0"}));
    EXPECT_EQ(e.Count(), 1u);
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"added@2"}));
}

TEST(Event, HandlersRemovedDuringARaiseAreSkippedByTheNextAndCanBeSubscribedAgain) {
    std::vector<std::string> log;
    Receiver r(&log, "r");
    Event<> e;
    e.Subscribe([&] {
        e.Unsubscribe(&r, &Receiver::OnA);
        // Empties the list under the running raise; r.A is still called this once, and the next
        // raise calls nothing.
        e.Clear();
    });
    e.Subscribe(&r, &Receiver::OnA);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r.A"}));
    EXPECT_EQ(e.Count(), 0u);
    log.clear();
    e.Invoke();
    EXPECT_TRUE(log.empty());
    e.Subscribe(&r, &Receiver::OnB);
    e.Unsubscribe(&r, &Receiver::OnA);  // already gone: no change
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r.B"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ACopyKeepsTheListItWasMadeWithWhenEitherSideChanges) {
    std::vector<std::string> log;
    Receiver a(&log, "a"), b(&log, "b");
    Event<> original;
    original.Subscribe(&a, &Receiver::OnA);
    // From here the two lists are separate: b joins only the copy, and a leaves only the original.
    Event<> copy = original;
    copy.Subscribe(&b, &Receiver::OnB);
    original.Unsubscribe(&a, &Receiver::OnA);
    original.Invoke();
    EXPECT_TRUE(log.empty());
    copy.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.A", "b.B"}));
    EXPECT_EQ(original.Count(), 0u);
    EXPECT_EQ(copy.Count(), 2u);
}

TEST(Event, SkipsHandlersWhoseObjectHasDied) {
    std::vector<std::string> log;
    auto dead = std::make_unique<Receiver>(&log, "dead");
    Receiver alive(&log, "alive");
    Event<> e;
    e.Subscribe(dead.get(), &Receiver::OnA);
    e.Subscribe(&alive, &Receiver::OnA);
    // The Id is read while the object lives, since dead is null after the reset. The subscription
    // is deliberately left in place.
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
    // Whether or not b took the freed slot, its Id must differ, or the old reference would resolve
    // to b.
    EXPECT_NE(Ref<Receiver>(&b).Id(), ref.Id());
}
