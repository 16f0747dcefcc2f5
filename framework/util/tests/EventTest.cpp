#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/util/Event.h"

namespace {

using Calls = std::vector<std::string>;

// Token and scoped subscriptions side by side on one event.
struct EventFixture : ::testing::Test {
    KVKit::Event<int> event;
    Calls calls;
    KVKit::Event<int>::Handler Logger(std::string name) {
        return [this, name](int value) { calls.push_back(name + std::to_string(value)); };
    }
};

TEST_F(EventFixture, AScopedHandlerEndsWithItsHolderBesideTokenHandlers) {
    const int token = event.Subscribe(Logger("token"));
    {
        Engine::Subscription scoped = event.SubscribeScoped(Logger("scoped"));
        EXPECT_EQ(event.Count(), 2);
        event.Invoke(1);
    }
    event.Invoke(2);
    EXPECT_EQ(calls, (Calls{"token1", "scoped1", "token2"}));
    EXPECT_EQ(event.Count(), 1);

    // Ending the scoped one never touches a token handler, and the token still works.
    Engine::Subscription other = event.SubscribeScoped(Logger("other"));
    other.Unsubscribe();
    event.Unsubscribe(token);
    EXPECT_EQ(event.Count(), 0);
    EXPECT_FALSE(event.SubscribeScoped({}).Active()) << "an empty handler subscribes nothing";
}

TEST_F(EventFixture, AHandlerEndedDuringInvokeIsNotCalledLaterInIt) {
    Engine::Subscription second;
    Engine::Subscription first = event.SubscribeScoped([&](int value) {
        calls.push_back("first" + std::to_string(value));
        second.Unsubscribe();
        first.Unsubscribe();  // a handler may end itself while it runs
    });
    second = event.SubscribeScoped(Logger("second"));
    Engine::Subscription third = event.SubscribeScoped(Logger("third"));
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (Calls{"first1", "third1", "third2"}));
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventFixture, ASubscriptionMayOutliveItsEvent) {
    auto source = std::make_unique<KVKit::Event<>>();
    int invoked = 0;
    Engine::Subscription held = source->SubscribeScoped([&] { ++invoked; });
    source->Invoke();
    source.reset();
    held.Unsubscribe();  // must not touch the freed event
    EXPECT_EQ(invoked, 1);
}

TEST_F(EventFixture, AnOldSubscriptionNeverEndsAHandlerOfAnAssignedOverEvent) {
    // Assigning over an event (the framework's reset between tests) starts a list of its own,
    // whose tokens count afresh.
    Engine::Subscription dropped = event.SubscribeScoped(Logger("dropped"));
    event = {};
    EXPECT_EQ(event.Count(), 0);
    event.Subscribe(Logger("new"));
    dropped.Unsubscribe();
    event.Invoke(3);
    EXPECT_EQ(calls, (Calls{"new3"}));
}

}  // namespace
