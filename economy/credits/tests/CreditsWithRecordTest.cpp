#include "economy/credits/CreditsWithRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/LogCapture.h"

namespace Quintara::Economy {
namespace {

using namespace Testing;

// The coins a start after a kill reads: a new store over what the old one had saved.
int SavedCoins(MemoryObjectSerializer& saved) {
    ManualTimerFactory timers;
    CreditManager reborn(saved, nullptr, timers, std::make_shared<RecordingShopAnalytics>(), &EveryGameCredit);
    reborn.Initialize();
    return static_cast<int>(reborn.GetCreditValue(CreditsNames::SoftCurrency));
}

class CreditsWithRecordTest : public testing::Test {
protected:
    void SetUp() override {
        credit.Install();
        credit.Balance = 200;
        credit.store->ForcePersist();  // the balance as saved before the change
    }
    SoftCurrencyTestCredit credit;
};

// Each kind of coin change that goes with a durable record is saved at once, on the side of the
// record that never costs the player: earned coins are saved before the record that says they
// were paid, spent coins are taken after the record of what they bought. A change without a record
// waits for the store's timer.
TEST_F(CreditsWithRecordTest, ACoinChangeWithARecordIsSavedAtOnceAndOnThePlayersSideOfTheRecord) {
    enum class Kind { Earned, Spent, PlainAward, PlainSpend };
    struct Case {
        const char* change;
        Kind kind;
        const char* reason;
        int amount;
    };
    const Case cases[] = {
        {"a level's first completion", Kind::Earned, CreditsReasons::LevelFinished, 10},
        {"a finished package's chest", Kind::Earned, CreditsReasons::SpecialPackageReward, 150},
        {"a claimed news entry", Kind::Earned, CreditsReasons::NewsReward, 25},
        {"an event's claimed score", Kind::Earned, CreditsReasons::ErasedMinigameReward, 40},
        {"a season's end", Kind::Earned, CreditsReasons::SurpriseLevelEndSeason, 30},
        {"the VIP daily reward", Kind::Earned, CreditsReasons::VipDailyReward, 100},
        {"a package bought", Kind::Spent, CreditsReasons::PackagePurchase, 50},
        {"a daily level bought", Kind::Spent, CreditsReasons::LevelBought, 20},
        {"a rewarded video's coins", Kind::PlainAward, CreditsReasons::RewardedVideoWatched, 15},
        {"a powerup's price", Kind::PlainSpend, CreditsReasons::PowerupActivation, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        credit.Balance = 200;
        credit.store->ForcePersist();  // the balance as saved before the change
        int savedAtRecord = -1, heldAtRecord = -1;
        const auto record = [&] {
            savedAtRecord = SavedCoins(credit.serializer);
            heldAtRecord = SoftCurrencyLib::GetCurrentSoftCurrency();
            return true;
        };
        const bool earns = c.kind == Kind::Earned || c.kind == Kind::PlainAward;
        const int after = earns ? 200 + c.amount : 200 - c.amount;
        switch (c.kind) {
            case Kind::Earned:
                EXPECT_TRUE(SoftCurrencyRecords::AwardWithRecord(c.amount, c.reason, record));
                EXPECT_EQ(savedAtRecord, after) << "the record was written before its coins were saved";
                break;
            case Kind::Spent:
                EXPECT_TRUE(SoftCurrencyRecords::ConsumeWithRecord(c.amount, c.reason, record));
                EXPECT_EQ(savedAtRecord, 200) << "coins were spent before the record of what they bought";
                EXPECT_EQ(heldAtRecord, 200);
                break;
            case Kind::PlainAward:
                SoftCurrencyLib::AwardSoftCurrency(c.amount, c.reason);
                break;
            case Kind::PlainSpend:
                SoftCurrencyLib::ConsumeSoftCurrency(c.amount, c.reason);
                break;
        }
        EXPECT_EQ(credit.Balance, after);
        const bool plain = c.kind == Kind::PlainAward || c.kind == Kind::PlainSpend;
        // Killed now, the next start reads:
        EXPECT_EQ(SavedCoins(credit.serializer), plain ? 200 : after);
        EXPECT_EQ(credit.store->HasDirtyData(), plain) << "a batched save is still waiting";
        credit.timers.Elapse();
        EXPECT_EQ(SavedCoins(credit.serializer), after) << "after the store's delay";
    }
}

// A record that cannot be stored pays and costs nothing; a spend the balance does not cover never
// writes its record.
TEST_F(CreditsWithRecordTest, ARecordNotStoredLeavesTheCoinsAsTheyWereAndAShortBalanceWritesNoRecord) {
    Engine::Testing::LogCapture log;
    const auto refused = [] { return false; };
    EXPECT_FALSE(SoftCurrencyRecords::AwardWithRecord(150, CreditsReasons::SpecialPackageReward, refused));
    EXPECT_EQ(credit.Balance, 200);
    EXPECT_EQ(SavedCoins(credit.serializer), 200) << "the coins taken back are saved too";
    EXPECT_EQ(log.Count(Engine::LogType::Error, "could not be stored"), 1);

    EXPECT_FALSE(SoftCurrencyRecords::ConsumeWithRecord(50, CreditsReasons::PackagePurchase, refused));
    EXPECT_EQ(credit.Balance, 200);
    EXPECT_EQ(SavedCoins(credit.serializer), 200);

    bool asked = false;
    EXPECT_FALSE(SoftCurrencyRecords::ConsumeWithRecord(201, CreditsReasons::LevelBought, [&] {
        asked = true;
        return true;
    }));
    EXPECT_FALSE(asked) << "a record of something not paid for";
    EXPECT_EQ(credit.Balance, 200);

    // A record with no coins to go with it is still written.
    asked = false;
    EXPECT_TRUE(SoftCurrencyRecords::AwardWithRecord(0, CreditsReasons::LevelFinished, [&] {
        asked = true;
        return true;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(credit.Balance, 200);
}

}  // namespace
}  // namespace Quintara::Economy
