/*
 * Checks the service locator's rules on a small clock interface: one service per type, null for an
 * absent type, and nothing left after Clear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "startup/services/GameServices.h"

namespace {

using Quintara::ServiceLocator::GameServices;

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct FixedClock : IClock {
    explicit FixedClock(int fixedNow) : now(fixedNow) {}
    int Now() const override { return now; }
    int now;
};

TEST(GameServicesTest, RegisterReplacesLookupOfAbsentIsNullAndClearForgets) {
    EXPECT_EQ(GameServices::GetService<IClock>(), nullptr);

    GameServices::RegisterService<IClock>(std::make_shared<FixedClock>(1));
    // The two clocks return 1 and 2, so the value read below tells which registration is kept.
    GameServices::RegisterService<IClock>(std::make_shared<FixedClock>(2));
    ASSERT_NE(GameServices::GetService<IClock>(), nullptr);
    EXPECT_EQ(GameServices::GetService<IClock>()->Now(), 2);
    // Stored under the interface, not under the concrete class.
    EXPECT_EQ(GameServices::GetService<FixedClock>(), nullptr);

    GameServices::Clear();
    EXPECT_EQ(GameServices::GetService<IClock>(), nullptr);
}

}  // namespace
