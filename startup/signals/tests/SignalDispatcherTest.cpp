/*
 * Runs short scripts against a real SignalDispatcher and compares the order in which listeners ran
 * with an expected list. Each script gets a new Bus, whose listeners append to a shared string log
 * as they run, so skipped, repeated and misplaced calls all show up as a difference in that log.
 * The tables cover listeners registered by token and listeners held through subscriptions,
 * including ones that remove, add, throw or clear while a dispatch is running. Separate tests
 * check that empty listeners are refused and that a subscription can outlive its dispatcher.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup/signals/SignalDispatcher.h"

namespace {

using namespace Quintara::GameSignals;

// N tells signals apart in the log and lets a listener act on one particular dispatch, which is
// what stops the nested cases from recursing.
struct Ping : Signal {
    explicit Ping(int n = 0) : N(n) {}
    int N;
};
struct DerivedPing : Ping {};
struct Pong : Signal {};

// A dispatcher, a log of listener calls and a few listener identities.
struct Bus {
    // SignalDispatcher cannot be copied, so Bus cannot be either. The listeners below capture this
    // and rely on the Bus staying where it is.
    SignalDispatcher dispatcher;
    std::vector<std::string> log;
    SignalListenerToken a = SignalListenerToken::New();
    SignalListenerToken b = SignalListenerToken::New();
    SignalListenerToken c = SignalListenerToken::New();
    SignalListenerToken d = SignalListenerToken::New();

    // Registers a Ping listener that logs "name<N>" (or "name:null") and then runs extra.
    void OnPing(SignalListenerToken token, std::string name, std::function<void(const Ping*)> extra = {}) {
        dispatcher.AddListener<Ping>(token, [this, name, extra](const Ping* s) {
            // Logging comes before extra, so a listener's own entry precedes whatever a nested
            // dispatch inside extra adds.
            log.push_back(s ? name + std::to_string(s->N) : name + ":null");
            // extra gets the same pointer, which is null after a type-only dispatch. Callbacks
            // that read s->N are therefore used only with real signals.
            if (extra) extra(s);
        });
    }
    // The same listener, registered for as long as the returned subscription is held.
    Engine::Subscription ScopedPing(std::string name, std::function<void(const Ping*)> extra = {}) {
        return dispatcher.AddScopedListener<Ping>([this, name, extra](const Ping* s) {
            log.push_back(s ? name + std::to_string(s->N) : name + ":null");
            if (extra) extra(s);
        });
    }
};

// expected is the whole log in order, not a subset, so a listener that must stay silent is checked
// by its absence.
struct DispatchCase {
    const char* name;
    std::function<void(Bus&)> run;
    std::vector<std::string> expected;
};

TEST(SignalDispatcherTest, DeliveryRules) {
    const std::vector<DispatchCase> cases = {
        {"only listeners of the exact run-time type are called",
         [](Bus& bus) {
             bus.dispatcher.AddListener<Signal>(bus.a, [&](const Signal*) { bus.log.push_back("base"); });
             bus.OnPing(bus.b, "ping");
             bus.dispatcher.AddListener<DerivedPing>(bus.c, [&](const DerivedPing*) { bus.log.push_back("derived"); });
             bus.dispatcher.Dispatch(DerivedPing{});
             bus.dispatcher.Dispatch(Pong{});  // no listener: dropped
             // The reference keeps the temporary alive, and typeid on it yields Ping rather than
             // Signal. The result is "ping7", with no "base".
             const Signal& asBase = Ping(7);
             bus.dispatcher.Dispatch(asBase);
         },
         {"derived", "ping7"}},
        {"registering a token twice for one type counts once; one removal removes it",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A");
             // The token already has a Ping entry, so AddListener returns early and this wrapper
             // is dropped. The first listener stays in place.
             bus.OnPing(bus.a, "second");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.RemoveListener<Ping>(bus.a);
             bus.dispatcher.Dispatch(Ping(2));
             if (bus.dispatcher.HasEntry(typeid(Ping))) bus.log.push_back("entry left");
         },
         {"A1"}},
        {"one token under two types: removing one keeps the other",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A");
             bus.dispatcher.AddListener<Pong>(bus.a, [&](const Pong*) { bus.log.push_back("A:pong"); });
             bus.dispatcher.RemoveListener<Ping>(bus.a);
             // No registration is found for token b, so the call returns before touching the Pong
             // list, where A is still registered.
             bus.dispatcher.RemoveListener<Pong>(bus.b);  // never registered: nothing happens
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Pong{});
         },
         {"A:pong"}},
        {"a listener removed during a dispatch is not called later in it",
         [](Bus& bus) {
             // Slot 1 of [A, B, C] is emptied but the list keeps its length while the type is
             // locked. The loop passes over the null and reaches C at index 2. The list shrinks to
             // [A, C] when the dispatch ends, and the second removal finds nothing.
             bus.OnPing(bus.a, "A", [&](const Ping*) { bus.dispatcher.RemoveListener<Ping>(bus.b); });
             bus.OnPing(bus.b, "B");
             bus.OnPing(bus.c, "C");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Ping(2));
         },
         {"A1", "C1", "A2", "C2"}},
        {"a listener removing itself keeps the others in order",
         [](Bus& bus) {
             // The dispatch holds its own reference to the running registration, so this callback
             // and its captures survive their own removal.
             bus.OnPing(bus.a, "A", [&](const Ping*) { bus.dispatcher.RemoveListener<Ping>(bus.a); });
             bus.OnPing(bus.b, "B");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Ping(2));
         },
         {"A1", "B1", "B2"}},
        {"a listener added during a dispatch of its type is called in that dispatch",
         [](Bus& bus) {
             // D is appended at index 2 while index 0 is running. The size is read again on each
             // step, so the loop goes on to D after B.
             bus.OnPing(bus.a, "A", [&](const Ping*) { bus.OnPing(bus.d, "D"); });
             bus.OnPing(bus.b, "B");
             bus.dispatcher.Dispatch(Ping(1));
         },
         {"A1", "B1", "D1"}},
        {"a nested dispatch reaches every listener before the outer one goes on",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A", [&](const Ping* s) {
                 if (s->N == 1) bus.dispatcher.Dispatch(Ping(2));
             });
             // The nested delivery removes an earlier listener: the outer one must not skip B.
             bus.OnPing(bus.b, "B", [&](const Ping* s) {
                 // Two dispatches are running here, and the inner one's end lowers the count only
                 // to 1, so slot 0 stays as a null. Compacting to [B, C] at that point would put C
                 // at index 1, where the outer loop resumes, and B1 would be lost.
                 if (s->N == 2) bus.dispatcher.RemoveListener<Ping>(bus.a);
             });
             bus.OnPing(bus.c, "C");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Ping(3));
         },
         {"A1", "A2", "B2", "C2", "B1", "C1", "B3", "C3"}},
        {"a throwing listener ends the dispatch without leaving its type locked",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A");
             bus.OnPing(bus.b, "B", [&](const Ping* s) {
                 // The exception leaves through the dispatch scope, whose destructor releases the
                 // lock. C is not reached for this signal.
                 if (s->N == 1) throw std::runtime_error("listener failed");
             });
             bus.OnPing(bus.c, "C");
             try {
                 bus.dispatcher.Dispatch(Ping(1));
             } catch (const std::runtime_error&) {
                 bus.log.push_back("threw");
             }
             bus.dispatcher.Dispatch(Ping(2));
             for (auto token : {bus.a, bus.b, bus.c}) bus.dispatcher.RemoveListener<Ping>(token);
             // Unlocked: removing the last listener drops the type's entry at once.
             bus.log.push_back(bus.dispatcher.HasEntry(typeid(Ping)) ? "entry left" : "no entry");
         },
         {"A1", "B1", "threw", "A2", "B2", "C2", "no entry"}},
        {"the type-only dispatch hands listeners an absent signal",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A");
             bus.dispatcher.Dispatch<Ping>();
         },
         {"A:null"}},
        {"Clear forgets every listener, also in a running dispatch; tokens can register again",
         [](Bus& bus) {
             bus.OnPing(bus.a, "A", [&](const Ping* s) {
                 // Clear changes the generation, so the outer loop stops before B. The later
                 // Ping(2) finds no entry for the type and logs nothing.
                 if (s->N == 1) bus.dispatcher.Clear();
             });
             bus.OnPing(bus.b, "B");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Ping(2));
             bus.OnPing(bus.b, "B");
             bus.dispatcher.Dispatch(Ping(3));
         },
         {"A1", "B3"}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bus bus;
        c.run(bus);
        EXPECT_EQ(bus.log, c.expected);
    }
}

}  // namespace

namespace {

TEST(SignalDispatcherTest, AnEmptyListenerIsRefused) {
    Quintara::GameSignals::SignalDispatcher dispatcher;
    // The braces make an empty std::function, which is rejected before anything is stored.
    EXPECT_THROW(dispatcher.AddListener<Ping>(Quintara::GameSignals::SignalListenerToken::New(), {}),
                 KVKit::ArgumentNullException);
    dispatcher.Dispatch(Ping(1));  // nothing registered, nothing called
}

}  // namespace

namespace {

TEST(SignalDispatcherTest, ScopedListenerRules) {
    const std::vector<DispatchCase> cases = {
        {"a scoped listener ends with its holder and leaves the token listeners alone",
         [](Bus& bus) {
             bus.OnPing(bus.a, "token");
             {
                 Engine::Subscription scoped = bus.ScopedPing("scoped");
                 bus.dispatcher.Dispatch(Ping(1));
             }
             bus.dispatcher.Dispatch(Ping(2));
             // With the token listener gone too, the entry disappears only if the scoped
             // listener's slot was really removed when its block ended.
             bus.dispatcher.RemoveListener<Ping>(bus.a);
             if (bus.dispatcher.HasEntry(typeid(Ping))) bus.log.push_back("entry left");
         },
         {"token1", "scoped1", "token2"}},
        {"each scoped listener has a token of its own, so two of one type both run",
         [](Bus& bus) {
             Engine::Subscription first = bus.ScopedPing("first");
             Engine::Subscription second = bus.ScopedPing("second");
             bus.dispatcher.Dispatch(Ping(1));
             first.Unsubscribe();
             bus.dispatcher.Dispatch(Ping(2));
         },
         {"first1", "second1", "second2"}},
        {"a subscription ended during a dispatch is not called later in it",
         [](Bus& bus) {
             // Both subscriptions are declared before the callback that captures them by
             // reference, then assigned once their listeners exist.
             Engine::Subscription later;
             Engine::Subscription self;
             self = bus.ScopedPing("self", [&](const Ping*) {
                 later.Unsubscribe();
                 self.Unsubscribe();  // ends itself while it runs
             });
             later = bus.ScopedPing("later");
             Engine::Subscription last = bus.ScopedPing("last");
             bus.dispatcher.Dispatch(Ping(1));
             bus.dispatcher.Dispatch(Ping(2));
         },
         {"self1", "last1", "last2"}},
        {"after Dispose, ending a subscription does nothing and new listeners run",
         [](Bus& bus) {
             Engine::Subscription old = bus.ScopedPing("old");
             bus.dispatcher.Dispose();
             Engine::Subscription fresh = bus.ScopedPing("fresh");
             // The dispatcher is still alive, so the removal does reach it, but Clear has
             // forgotten the old token. The fresh listener has a different token and is
             // unaffected.
             old.Unsubscribe();
             bus.dispatcher.Dispatch(Ping(1));
         },
         {"fresh1"}},
        {"Clear frees listeners whose captures end other subscriptions to the dispatcher",
         [](Bus& bus) {
             // The Pong listener, registered first, holds a Ping subscription made after it, so
             // Clear frees the Ping registration before the holder ends it.
             auto holder = std::make_shared<Engine::Subscription>();
             bus.dispatcher.AddListener<Pong>(bus.a, [holder](const Pong*) {});
             *holder = bus.ScopedPing("held");
             // The Pong listener's capture is now the sole owner, so the Ping subscription ends
             // exactly when that listener is freed.
             holder.reset();
             bus.dispatcher.Clear();  // freeing the Pong listener ends the Ping subscription inside Clear
             Engine::Subscription after = bus.ScopedPing("after");
             bus.dispatcher.Dispatch(Ping(1));
         },
         {"after1"}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bus bus;
        // Subscriptions local to a case end when run returns, while bus still exists.
        c.run(bus);
        EXPECT_EQ(bus.log, c.expected);
    }
}

TEST(SignalDispatcherTest, AScopedSubscriptionMayOutliveItsDispatcher) {
    int calls = 0;
    // Held on the heap so that it can be destroyed before the subscription declared after it.
    auto dispatcher = std::make_unique<SignalDispatcher>();
    Engine::Subscription held = dispatcher->AddScopedListener<Ping>([&](const Ping*) { ++calls; });
    // A listener holding a subscription to the same dispatcher is freed while it is destroyed.
    auto captured =
        std::make_shared<Engine::Subscription>(dispatcher->AddScopedListener<Pong>([&](const Pong*) { ++calls; }));
    dispatcher->AddListener<Ping>(SignalListenerToken::New(), [captured](const Ping*) {});
    dispatcher->Dispatch(Ping(1));
    captured.reset();
    // The destructor calls Clear while the maps and the alive flag still exist. The captured Pong
    // subscription therefore still reaches the dispatcher as it ends, and finds nothing to remove.
    dispatcher.reset();
    held.Unsubscribe();  // must not touch the freed dispatcher
    // The one call comes from the held Ping listener. No Pong is sent, and the capturing Ping
    // listener counts nothing.
    EXPECT_EQ(calls, 1);
    // The exception comes from AddListener, before a subscription is built. The cast to void
    // discards the nodiscard result.
    EXPECT_THROW((void)SignalDispatcher().AddScopedListener<Ping>({}), KVKit::ArgumentNullException);
}

}  // namespace
