// The lifetime VIP offer's clock and row over a game database on disk, for a player who is not VIP
// unless a case says otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/shop/ShopProductIds.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/PackVipOfferTestSupport.h"
#include "economy/testsupport/ScriptedShop.h"
#include "economy/vip/VipLifetimeOffer.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/testsupport/StandInVipService.h"

namespace Quintara::Economy::Vip {
namespace {

constexpr std::int64_t kHour = 3600;
// Past the end of 32-bit Unix time (2038-01-19).
constexpr std::int64_t kAfter2038 = 2200000000;

// Offers made by the tests share one database, so building a second one stands for a new run of
// the app and reads the row that the first one stored.
class VipLifetimeOfferTest : public ::testing::Test {
protected:
    std::unique_ptr<VipLifetimeOffer> Make(VipLifetimeOfferRemoteConfig config) {
        VipLifetimeOffer::Dependencies deps;
        deps.vipService = vip;
        deps.database = database;
        deps.remoteConfig = config;
        deps.clock = clock;
        // Read on demand, so a test may change stars after the offer is built.
        deps.classicStars = [this] { return stars; };
        deps.listenToNewLevelCompleted = [this](std::function<void(bool)> handler) {
            return levelCompleted.SubscribeScoped(std::move(handler));
        };
        return std::make_unique<VipLifetimeOffer>(deps);
    }
    // Durations are given in hours while the clock counts seconds, so Config(2, 30) means due
    // after 7200 seconds and running for 108000. Ten stars are required unless a test says
    // otherwise.
    static VipLifetimeOfferRemoteConfig Config(int delayHours, int durationHours, int requiredStars = 10) {
        return {.discountPercentage = 40,
                .isEnabled = true,
                .offerDelayInHours = delayHours,
                .offerDurationInHours = durationHours,
                .requiredStars = requiredStars};
    }

    Engine::Testing::TempDir dir;
    std::shared_ptr<Persistence::SQLDatabase> database = std::make_shared<Persistence::SQLDatabase>(
        "GamePersistence", (dir.Path() / "GamePersistence.db").string(), Persistence::GameTables::All());
    std::shared_ptr<Economy::Vip::Testing::StandInVipService> vip =
        std::make_shared<Economy::Vip::Testing::StandInVipService>(false);
    std::shared_ptr<Economy::Vip::Testing::ManualDeviceClock> clock =
        std::make_shared<Economy::Vip::Testing::ManualDeviceClock>();
    KVKit::Event<bool> levelCompleted;
    int stars = 0;
};

// The start value 2200000000 is above 2147483647, the largest 32-bit signed number, so a timestamp
// cut to 32 bits on its way through the row would come back changed.
TEST_F(VipLifetimeOfferTest, TheOfferIsDueAfterItsDelayRunsItsHoursAndCountsPast2038) {
    clock->now = kAfter2038;
    auto offer = Make(Config(2, 30));
    stars = 10;
    // The event carrying false is ignored even though the 10 stars are already reached; the
    // timestamp is taken at the next event, which carries true.
    levelCompleted.Invoke(false);
    EXPECT_EQ(offer->offerDao.conditionsMetTimestamp, 0) << "a level of another campaign records nothing";
    levelCompleted.Invoke(true);
    EXPECT_EQ(offer->offerDao.conditionsMetTimestamp, kAfter2038);
    EXPECT_FALSE(offer->IsOfferTriggerable());
    clock->now += 2 * kHour;
    EXPECT_TRUE(offer->IsOfferTriggerable());
    offer->StartOffer();
    EXPECT_FALSE(offer->IsOfferTriggerable()) << "a started offer is never due again";
    EXPECT_TRUE(offer->IsOfferActive());
    EXPECT_EQ(offer->GetRemainingOfferTime(), 30 * kHour);

    // The row reads back whole in a new run.
    auto again = Make(Config(2, 30));
    // Both timestamps come from the database, so recording the conditions and starting the offer
    // have each saved the row.
    EXPECT_EQ(again->offerDao.conditionsMetTimestamp, kAfter2038);
    EXPECT_EQ(again->offerDao.offerStartedTimestamp, kAfter2038 + 2 * kHour);
    // Of 108000 seconds 107999 have passed, which leaves 1. One second more makes it 0, and an
    // offer with nothing left is not active.
    clock->now += 30 * kHour - 1;
    EXPECT_EQ(again->GetRemainingOfferTime(), 1);
    clock->now += 1;
    EXPECT_EQ(again->GetRemainingOfferTime(), 0);
    EXPECT_FALSE(again->IsOfferActive());
}

// The timestamps are placed around a fixed now, so a case fixes delay, elapsed time and result
// without events or waiting.
TEST_F(VipLifetimeOfferTest, TheClockRulesAtTheirEdges) {
    struct Case {
        const char* name;
        int delay, duration;
        std::int64_t sinceMet;                   // seconds from meeting the stars to now
        std::optional<std::int64_t> sinceStart;  // none: not started; negative: the clock set back
        bool due, active;
        std::int64_t remaining;
    };
    // The clock set back is the odd case: with now at 1000000 the start lies at 1003600 and the
    // end 5 hours later at 1021600, so 21600 seconds, or 6 hours, remain. The remaining time may
    // thus exceed the duration.
    const std::vector<Case> cases = {
        {"no delay: due as soon as the stars are reached", 0, 5, 0, std::nullopt, true, false, 0},
        {"no duration: over at once", 0, 0, 0, 0, false, false, 0},
        {"one second before the delay ends", 3, 5, 3 * kHour - 1, std::nullopt, false, false, 0},
        {"30 hours left", 0, 48, 0, 18 * kHour, false, true, 30 * kHour},
        {"the clock set back before the start", 0, 5, 0, -kHour, false, true, 6 * kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock->now = 1000000;
        auto offer = Make(Config(c.delay, c.duration));
        offer->offerDao.conditionsMetTimestamp = clock->now - c.sinceMet;
        if (c.sinceStart) offer->offerDao.offerStartedTimestamp = clock->now - *c.sinceStart;
        EXPECT_EQ(offer->IsOfferTriggerable(), c.due);
        EXPECT_EQ(offer->IsOfferActive(), c.active);
        if (c.sinceStart) {
            EXPECT_EQ(offer->GetRemainingOfferTime(), c.remaining);
        }
    }
}

TEST_F(VipLifetimeOfferTest, AVipPlayerOrASwitchedOffOfferIsNeverDueOrActive) {
    clock->now = 1000000;
    auto config = Config(0, 5);
    for (bool isVip : {true, false}) {
        vip->vip = isVip;
        config.isEnabled = isVip;  // VIP and switched on; not VIP and switched off
        auto offer = Make(config);
        offer->offerDao.conditionsMetTimestamp = clock->now;
        EXPECT_FALSE(offer->IsOfferTriggerable());
        offer->StartOffer();
        // The second pass shows that isEnabled does not cut short an offer already started:
        // switched off, it stays active. In the first pass being VIP makes it inactive although
        // StartOffer was called.
        EXPECT_EQ(offer->IsOfferActive(), !isVip) << "a started offer runs for a player who is not VIP";
    }
}

TEST_F(VipLifetimeOfferTest, TheDiscountedProductIsBoughtThroughTheStoreAndItsLostCreditsComeBack) {
    Economy::Testing::ScriptedShop shop({{ShopProductIds::VipLifetime,
                                          KVProductType::KVNonConsumable,
                                          {Economy::Testing::ScriptedShop::Credit(CreditsNames::VipLifetime, 1)}},
                                         {ShopProductIds::VipLifetimeOffer,
                                          KVProductType::KVNonConsumable,
                                          {Economy::Testing::ScriptedShop::Credit(CreditsNames::VipLifetimeOffer, 1)},
                                          "0,99 €"}});
    auto offer = Make(Config(0, 5));
    ASSERT_TRUE(offer->VipLifetimeOfferProduct());
    std::vector<std::string> answers;
    offer->Buy([&](bool ok, const std::string& id, const std::string&, IAPFailureReason) {
        answers.push_back((ok ? "ok " : "failed ") + id);
    });
    // Buy gets its answer from the store, so answers fills here and not at the Buy call.
    shop.store->Deliver(ShopProductIds::VipLifetimeOffer);
    EXPECT_EQ(answers, std::vector<std::string>{std::string("ok ") + ShopProductIds::VipLifetimeOffer});
    EXPECT_EQ(shop.credits->GetCreditValue(CreditsNames::VipLifetimeOffer), 1);

    // Bought before, its credit gone: the next model gives it back.
    shop.credits->SetCredits(CreditsNames::VipLifetimeOffer, 0, "Test");
    // Building the model is the whole test step: its constructor sees the purchase without its
    // credit and sets the credit back to 1.
    auto next = Make(Config(0, 5));
    EXPECT_EQ(shop.credits->GetCreditValue(CreditsNames::VipLifetimeOffer), 1);
}

TEST_F(VipLifetimeOfferTest, WithoutTheDiscountedProductNothingIsBought) {
    auto offer = Make(Config(0, 5));
    bool failed = false;
    // No shop is set up, so there is no product to buy and the callback runs with false before Buy
    // returns. Because failed starts as false, a callback that did not run would fail the test.
    offer->Buy([&](bool ok, const std::string&, const std::string&, IAPFailureReason) { failed = !ok; });
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace Quintara::Economy::Vip
