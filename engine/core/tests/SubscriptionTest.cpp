/*
 * Pins down when a Subscription runs its cancel function: at Unsubscribe, at the end of its
 * holder's scope or when another is assigned over it, but not when it is moved from. Two tests
 * journal the cancels through Source, so both their number and their order are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace {

using Engine::Subscription;

// Hands out subscriptions whose cancel writes "end <name>" into a journal.
struct Source {
    std::vector<std::string> ended;
    // The cancel captures this, so a Source must outlive its subscriptions; the tests declare it
    // first, which destroys it last.
    Subscription Make(std::string name) {
        return Subscription([this, name = std::move(name)] { ended.push_back("end " + name); });
    }
};

TEST(SubscriptionTest, EndsExactlyOnceWithItsHolder) {
    Source source;
    {
        Subscription a = source.Make("a");
        Subscription b = source.Make("b");
        EXPECT_TRUE(a.Active());
        b.Unsubscribe();
        b.Unsubscribe();  // a second call does nothing
        EXPECT_FALSE(b.Active());
        EXPECT_EQ(source.ended, (std::vector<std::string>{"end b"}));
    }
    // Leaving the scope adds only "end a", since b was already ended by hand.
    EXPECT_EQ(source.ended, (std::vector<std::string>{"end b", "end a"}));
}

TEST(SubscriptionTest, MovingHandsTheRegistrationOverAndAssigningEndsTheOldOne) {
    Source source;
    Subscription held = source.Make("first");
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.Active());
    EXPECT_TRUE(moved.Active());
    EXPECT_TRUE(source.ended.empty()) << "a move must not end the registration";

    moved = source.Make("second");  // the registration it held ends now
    EXPECT_EQ(source.ended, (std::vector<std::string>{"end first"}));
    moved = Subscription();
    EXPECT_EQ(source.ended, (std::vector<std::string>{"end first", "end second"}));
    EXPECT_FALSE(moved.Active());

    Subscription self = source.Make("self");
    Subscription& alias = self;
    self = std::move(alias);  // self-assignment keeps it
    EXPECT_TRUE(self.Active());
    // Still the two endings from above, so the self-move cancelled nothing.
    EXPECT_EQ(source.ended.size(), 2u);
}

TEST(SubscriptionTest, ACancelThatReachesBackToItsSubscriptionRunsOnce) {
    // Ending a registration can end its holder's others, this one included.
    int cancels = 0;
    // Declared empty first, so that the lambda can refer to the variable it is then assigned to.
    Subscription subscription;
    subscription = Subscription([&] {
        ++cancels;
        // Runs while the outer Unsubscribe is still in progress; a cancel still registered at this
        // point would be counted twice.
        subscription.Unsubscribe();
    });
    subscription.Unsubscribe();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(subscription.Active());
}

}  // namespace
