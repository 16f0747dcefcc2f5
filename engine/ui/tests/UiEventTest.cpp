#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/UiEvent.h"

namespace {

TEST(UiEventTest, ListenersRunInOrderAndMayUnsubscribeWhileItRuns) {
    Engine::UiEvent<int> event;
    std::vector<std::string> calls;
    Engine::Subscription second;
    auto first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Unsubscribe();  // a later listener removed mid-run is not called
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    auto third = event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third 7"}));
    EXPECT_EQ(event.ListenerCount(), 2u);

    // A subscription ends with its token, and moving the token keeps it.
    calls.clear();
    {
        Engine::Subscription moved = std::move(third);
        EXPECT_FALSE(third.Active());
        event.Invoke(1);
    }
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "first 2"}));
}

TEST(UiEventTest, ASubscriptionMayOutliveItsEvent) {
    Engine::Subscription token;
    {
        auto event = std::make_unique<Engine::UiEvent<>>();
        token = event->Subscribe([] {});
    }
    token.Unsubscribe();  // must not touch the freed event
    EXPECT_FALSE(token.Active());
}

}  // namespace
