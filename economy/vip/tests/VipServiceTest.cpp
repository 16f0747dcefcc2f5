/*
 * Tests the VIP service over preferences in memory, a clock set by the test and recorded
 * analytics, without a real store. The fixture keeps credits in a map that the service reads and
 * writes through callbacks, so a test fills the map, builds a service and checks its answers and
 * what was reported. The status is sent while the service is built, so credits must be in place
 * before Make. The daily reward is followed over local midnights and restarts, and the last test
 * adds a scripted shop whose shared state it resets at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/store/KVProductConfig.h"
#include "economy/store/ProductSubscription.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "economy/testsupport/ScriptedStoreShop.h"
#include "economy/vip/DeviceClock.h"
#include "economy/vip/VipService.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Economy::Vip {
namespace {

using ServiceLocator::GameServices;

using MemoryPrefs = Quintara::Persistence::Testing::MemoryPlayerPrefs;

// The device clock, set by the test: now, and the local offset from UTC.
class ManualClock : public IDeviceClock {
public:
    std::int64_t now = 0;
    std::int64_t offset = 0;
    std::int64_t NowUnixSeconds() override { return now; }
    // Ignores the moment asked about, so the offset stays the same across midnight and daylight
    // saving plays no part.
    std::int64_t UtcOffsetSeconds(std::int64_t) override { return offset; }
};

// One object takes both roles, so a test finds properties and events in the same place. Properties
// are kept in order with repeats, which lets a test count how often they were set.
class Recorder : public KVKit::IUserPropertyManager, public KVKit::IAnalytics {
public:
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> events;
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name, const std::vector<KVKit::AnalyticsParameter>&) override {
        events.push_back(name);
    }
    // Searches from the newest entry back. An empty result stands for a property that was not set,
    // so a test clears properties first when it expects nothing.
    std::string Last(const std::string& name) const {
        for (auto it = properties.rbegin(); it != properties.rend(); ++it)
            if (it->first == name) return it->second;
        return "";
    }
};

constexpr std::int64_t kDay = 86400;
// 2026-03-10 00:00:00 UTC.
constexpr std::int64_t kMidnightUtc = 1773100800;

class VipServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryPrefs> prefs = std::make_shared<MemoryPrefs>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<Economy::Testing::SoftCurrencyTestCredit> coins =
        std::make_shared<Economy::Testing::SoftCurrencyTestCredit>();
    std::map<std::string, int> credits;
    std::vector<std::string> creditReasons;
    std::optional<std::int32_t> amount = 100;

    void SetUp() override { coins->Install(); }

    // Builds a service without a store reader or a remote user id, so subscriptions have no status
    // in the tests that use it. The callbacks capture the fixture, which lets a test change amount
    // or credits after the service is built.
    std::shared_ptr<VipService> Make() {
        VipService::Dependencies d;
        d.prefs = prefs;
        d.clock = clock;
        d.dailyRewardAmount = [this] { return amount; };
        d.getCredits = [this](const std::string& name) { return credits[name]; };
        d.setCredits = [this](const std::string& name, int value, const std::string& reason) {
            credits[name] = value;
            creditReasons.push_back(reason);
        };
        d.userProperties = recorder;
        d.analytics = recorder;
        return std::make_shared<VipService>(std::move(d));
    }
};

TEST_F(VipServiceTest, StatusFollowsTheCreditsWhileEveryPlayerIsVip) {
    struct Row {
        int lifetime, offer, subscription;
        bool lifetimeVip, activeSubscription;
        const char* startStatus;
    };
    // Ownership needs a positive credit, so -1 counts as not owned. A subscription credit makes
    // HasActiveSubscription true but leaves the reported status at NotVip, since a subscription's
    // status has to come from the store. Lifetime is reported where both are held.
    const Row rows[] = {
        {0, 0, 0, false, false, "NotVip"},  {1, 0, 0, true, false, "Lifetime"},
        {0, 1, 0, true, false, "Lifetime"}, {0, 0, 10, false, true, "NotVip"},  // no store answers for the subscription
        {1, 0, 10, true, true, "Lifetime"}, {-1, 0, 0, false, false, "NotVip"},
    };
    for (const auto& row : rows) {
        credits = {{VipService::CreditVIPLifetime, row.lifetime},
                   {VipService::CreditVIPLifetimeOffer, row.offer},
                   {VipService::CreditSubscription, row.subscription}};
        // Cleared before Make because building the service sends vip_status; Last then reads this
        // row's value and not the previous one.
        recorder->properties.clear();
        auto vip = Make();
        SCOPED_TRACE(std::to_string(row.lifetime) + "/" + std::to_string(row.offer) + "/" +
                     std::to_string(row.subscription));
        EXPECT_TRUE(vip->IsVip());
        EXPECT_EQ(vip->IsLifetimeVip(), row.lifetimeVip);
        EXPECT_EQ(vip->HasActiveSubscription(), row.activeSubscription);
        EXPECT_EQ(recorder->Last("vip_status"), row.startStatus);
        EXPECT_FALSE(vip->IsRemoteVip());
        EXPECT_EQ(vip->GetSubscriptionProduct(), nullptr) << "no store: no product to offer";
        EXPECT_FALSE(vip->HasTrial());
        EXPECT_EQ(vip->VipLifetime(), nullptr);
        EXPECT_EQ(vip->VipLifetimeOffer(), nullptr);
    }
}

// The day is the player's local one. At UTC+9 and 23:59 local the next midnight is 60 seconds away
// although it is 14:59 in UTC, and at UTC-3:30 a collection at noon waits 43200 seconds.
TEST_F(VipServiceTest, AFreshInstallCanCollectAndTheRewardReturnsAtTheNextLocalMidnight) {
    struct Row {
        const char* name;
        std::int64_t offset;        // local time's offset from UTC
        std::int64_t localSeconds;  // local time of day of the collection
        std::int64_t remaining;     // seconds to wait right after collecting
    };
    const Row rows[] = {
        {"UTC at 23:59", 0, 23 * 3600 + 59 * 60, 60},          {"UTC at 00:01", 0, 60, 23 * 3600 + 59 * 60},
        {"UTC+9 at 23:59", 9 * 3600, 23 * 3600 + 59 * 60, 60}, {"UTC-5 at 00:01", -5 * 3600, 60, 23 * 3600 + 59 * 60},
        {"UTC-3:30 at noon", -12600, 12 * 3600, 12 * 3600},    {"UTC+14 at 06:00", 14 * 3600, 6 * 3600, 18 * 3600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prefs->rows.clear();
        coins->Balance = 0;
        coins->Transactions.clear();
        clock->offset = row.offset;
        // The moment whose local time of day is localSeconds, on one local day.
        clock->now = kMidnightUtc - row.offset + row.localSeconds;
        auto vip = Make();
        ASSERT_TRUE(vip->IsDailyRewardAvailable()) << "nothing stored: available";
        vip->AwardDailyReward();
        EXPECT_EQ(coins->Balance, 100);
        ASSERT_EQ(coins->Transactions.size(), 1u);
        EXPECT_EQ(coins->Transactions.back().Reason, "VIP Daily Reward");
        EXPECT_EQ(vip->GetRemainingTimeForDailyReward().count(), row.remaining);
        EXPECT_FALSE(vip->IsDailyRewardAvailable());
        // The stored time is the start of the local day, not the moment of collecting. Adding one
        // day gives the next chance, so collecting late in the day does not push it back.
        EXPECT_EQ(vip->DailyReward().lastRewardTime(), clock->now - row.localSeconds) << "the local midnight";
        EXPECT_EQ(vip->DailyReward().GetNextMidnightTime(), clock->now - row.localSeconds + kDay);

        // The wait ends exactly at midnight: with 1 second left the reward is still locked, with 0
        // it is available.
        clock->now += row.remaining - 1;
        EXPECT_FALSE(vip->IsDailyRewardAvailable());
        clock->now += 1;
        EXPECT_TRUE(vip->IsDailyRewardAvailable());
        clock->now += 5 * kDay;
        EXPECT_EQ(vip->GetRemainingTimeForDailyReward().count(), 0) << "never below 0";
        // It was kept in the preferences: a new run reads the same day.
        clock->now -= 5 * kDay + 1;
        // The clock is back at one second before that midnight, and the new service knows of the
        // collection through the preferences.
        EXPECT_FALSE(Make()->IsDailyRewardAvailable());
    }
}

TEST_F(VipServiceTest, AClockSetBackWaitsLongerThanADay) {
    clock->now = kMidnightUtc + 3600;
    auto vip = Make();
    vip->AwardDailyReward();
    clock->now -= 3 * kDay;
    // The stored day starts at midnight M, so the next chance is M plus one day. The clock stands
    // at M plus 3600 minus three days, which leaves 4 * 86400 - 3600 = 342000 seconds. The wait is
    // not capped at one day.
    EXPECT_EQ(vip->GetRemainingTimeForDailyReward().count(), 4 * kDay - 3600);
}

TEST_F(VipServiceTest, ARewardOfNothingAwardsNothingAndLeavesTheDayToCollect) {
    for (std::optional<std::int32_t> none :
         {std::optional<std::int32_t>(0), std::optional<std::int32_t>(-5), std::optional<std::int32_t>()}) {
        amount = none;
        recorder->properties.clear();
        clock->now = kMidnightUtc + 3600;
        auto vip = Make();
        // A negative amount is passed on as it is; a missing one reads as 0. Refusing to pay is
        // left to AwardDailyReward.
        EXPECT_EQ(vip->GetDailyRewardAmount(), none.value_or(0));
        vip->AwardDailyReward();
        EXPECT_EQ(coins->Balance, 0);
        EXPECT_TRUE(vip->IsDailyRewardAvailable());
        EXPECT_FALSE(prefs->HasKey(VipDailyReward::VipDailyRewardLastTimeStampPersistence));
        // A missing amount is a failed start: the start-up status is then not sent.
        EXPECT_EQ(recorder->Last("vip_status"), none ? "NotVip" : "");
    }
}

TEST_F(VipServiceTest, PurchasesGrantTheSubscriptionCreditAndAnnounceTheVipStatus) {
    auto dispatcher = std::make_shared<GameSignals::SignalDispatcher>();
    GameServices::RegisterService<GameSignals::ISignalDispatcher>(dispatcher);
    std::vector<bool> heard;
    auto listening = dispatcher->AddScopedListener<GameSignals::VipStatusChangedSignal>(
        [&](const GameSignals::VipStatusChangedSignal* s) { heard.push_back(s && s->IsVip); });
    auto vip = Make();
    // The credit is granted even for an id the store does not know, since it does not depend on a
    // store record. The status event does need the record, so none is sent.
    vip->SubscriptionProductBought("an.unknown.subscription");
    EXPECT_EQ(credits[VipService::CreditSubscription], 10);
    EXPECT_EQ(creditReasons, std::vector<std::string>{"Subscription Bought"});
    EXPECT_TRUE(vip->HasActiveSubscription());
    EXPECT_TRUE(recorder->events.empty()) << "no store answer: no status event";
    vip->OnLifetimeProductBought();
    EXPECT_EQ(recorder->Last("vip_status"), "Lifetime");
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(VipServiceTest, SubscriptionStatusIsSentOnlyWhenItChanged) {
    struct Row {
        std::optional<bool> expired, subscribed, cancelled, trial;
        const char* status;
    };
    // The order of the checks decides. Expired true wins even over subscribed; then anything but
    // subscribed true gives no status; then cancelled beats trial, as in the fourth row. An
    // unknown expired, cancelled or trial flag is taken as false, and an unknown subscribed flag
    // is not taken as true.
    const Row rows[] = {
        {true, true, false, false, "Expired"},
        {false, std::nullopt, false, false, ""},
        {false, false, true, true, ""},
        {std::nullopt, true, true, true, "Canceled"},
        {false, true, std::nullopt, true, "Trial"},
        {false, true, false, std::nullopt, "Active"},
    };
    for (const auto& row : rows) {
        SubscriptionInfo info{"monthly", row.expired, row.subscribed, row.cancelled, row.trial, "2026/03/10", "t1"};
        EXPECT_EQ(VipService::GetSubscriptionAnalyticsStatus(info), row.status);
    }

    auto vip = Make();
    EXPECT_FALSE(vip->TryLogSubscriptionStatusAnalytics(std::nullopt));
    recorder->properties.clear();
    SubscriptionInfo active{"monthly", false, true, false, false, "2026/03/10", "t1"};
    EXPECT_TRUE(vip->TryLogSubscriptionStatusAnalytics(active));
    // The result tells that a status was known, not that an event was sent: the repeat returns
    // true and adds no event, because the status equals the one kept in the preferences.
    EXPECT_TRUE(vip->TryLogSubscriptionStatusAnalytics(active));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"subscription_status"});
    EXPECT_EQ(recorder->properties.size(), 4u) << "the properties are set both times";
    EXPECT_EQ(prefs->Get<std::string>(VipService::LastLoggedSubscriptionStatus, ""), "Active");
    active.isCancelled = true;
    EXPECT_TRUE(vip->TryLogSubscriptionStatusAnalytics(active));
    EXPECT_EQ(recorder->events.size(), 2u);
}

TEST_F(VipServiceTest, RegisteringPutsTheServiceUnderItsInterface) {
    VipService::Dependencies d;
    d.prefs = prefs;
    d.clock = clock;
    d.dailyRewardAmount = [] { return std::optional<std::int32_t>(7); };
    // Register builds the service from these few dependencies and puts it under IVipService. The
    // credit, analytics and store callbacks are left empty, so construction must cope without
    // them.
    auto entry = VipService::Register(std::move(d));
    EXPECT_EQ(entry.name, "IVipService");
    auto found = GameServices::GetService<IVipService>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetDailyRewardAmount(), 7);
}

class TextRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::map<std::string, std::string> values;
    std::string GetValue(const std::string& key) override { return values.count(key) ? values[key] : ""; }
    std::string GetRemoteValue(const std::string& key) override { return GetValue(key); }
};

TEST_F(VipServiceTest, RemoteVipNeedsTheExactGameUserIdInTheGiversList) {
    struct Row {
        const char* name;
        bool remoteConfig;
        const char* record;  // nullptr: no record
        const char* userId;
        bool remoteVip;
    };
    // Ids are compared exactly, letter case included. The empty id is refused even though the list
    // holds an empty entry, so a player without an id is not made VIP by the list.
    const Row rows[] = {
        {"listed", true, R"({"FirebaseUserIds":["abc","Player-7"]})", "Player-7", true},
        {"another letter case", true, R"({"FirebaseUserIds":["abc","Player-7"]})", "player-7", false},
        {"not listed", true, R"({"FirebaseUserIds":["abc"]})", "Player-7", false},
        {"no ids", true, R"({})", "Player-7", false},
        {"ids not a list", true, R"({"FirebaseUserIds":"Player-7"})", "Player-7", false},
        {"no record", true, nullptr, "Player-7", false},
        {"no user id", true, R"({"FirebaseUserIds":[""]})", "", false},
        {"no remote configuration", false, nullptr, "Player-7", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<TextRemoteConfig> remote;
        if (row.remoteConfig) {
            remote = std::make_shared<TextRemoteConfig>();
            if (row.record) remote->values["VipGiverRemoteConfig"] = row.record;
        }
        // For the last row this registers a null pointer, which takes the place of the
        // configuration left by the row before.
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
        VipService::Dependencies d;
        d.prefs = prefs;
        d.clock = clock;
        d.dailyRewardAmount = [] { return std::optional<std::int32_t>(1); };
        const std::string id = row.userId;
        d.gameUserId = [id] { return id; };
        VipService vip(std::move(d));
        // Building the service does not read the list; UpdateRemoteVipStatus does, so the answer
        // stays false until it runs.
        EXPECT_FALSE(vip.IsRemoteVip()) << "until asked";
        vip.UpdateRemoteVipStatus();
        EXPECT_EQ(vip.IsRemoteVip(), row.remoteVip);
        EXPECT_TRUE(vip.IsVip());
    }
}

TEST(VipRemoteAmount, TheDailyAmountIsAWholeNumberOrItsInvariantText) {
    struct Row {
        const char* json;
        std::optional<std::int32_t> amount;
    };
    // The whole text must be a decimal number, so a trailing space, a comma or a hexadecimal form
    // gives none. 99999999999 is above 2147483647, the largest value of the result type, and is
    // refused both as number and as text.
    const Row rows[] = {
        {"100", 100},    {"\"100\"", 100},        {"\"0\"", 0},        {"-5", -5},
        {"\"1,5\"", {}}, {"\"100 \"", {}},        {"\"\"", {}},        {"1.5", {}},
        {"null", {}},    {"\"99999999999\"", {}}, {"99999999999", {}}, {"\"0x10\"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VipService::WholeNumber(nlohmann::json::parse(row.json)), row.amount) << row.json;
}

// The subscription products come from the shop once set up: the trial one until it was bought
// once, then the monthly one, none for a lifetime VIP; the store's word on a bought subscription
// comes from its store record.
TEST_F(VipServiceTest, TheSubscriptionOfferedIsTheTrialUntilItWasBoughtAndTheStoreRecordTellsItsStatus) {
    using Platform::StoreProductType;
    Economy::Testing::ScriptedStoreShop shop;
    for (const char* id : {ShopProductIds::IosMonthlySubscription, ShopProductIds::IosMonthlySubscriptionWithTrial}) {
        shop.Sell(id, "4,99 €", StoreProductType::Subscription);
        // Sell appends to the configured products, so back() is the one just added. The kind has
        // to be changed before Start, which sets the shop up from the configuration.
        shop.config.products.back().productType = KVProductType::KVSubscription;
    }
    shop.Sell(ShopProductIds::DeprecatedIosYearlySubscription);  // sold as a consumable: no subscription
    shop.Sell(ShopProductIds::VipLifetime, "29,99 €", StoreProductType::NonConsumable);
    shop.Start();
    std::vector<std::string> readFor;
    VipService::Dependencies d;
    d.getCredits = [this](const std::string& name) { return credits[name]; };
    d.setCredits = [this](const std::string& name, int value, const std::string&) { credits[name] = value; };
    d.userProperties = recorder;
    d.analytics = recorder;
    d.prefs = prefs;
    d.clock = clock;
    d.dailyRewardAmount = [this] { return amount; };
    // Answers for any record with an unexpired, subscribed, uncancelled trial, which
    // GetSubscriptionAnalyticsStatus turns into Trial, and notes which record was asked for.
    d.readSubscriptionInfo = [&](const Platform::StoreProduct& record) -> std::optional<SubscriptionInfo> {
        readFor.push_back(record.Id);
        return SubscriptionInfo{record.Id, false, true, false, true, "2026/03/10", "t-42"};
    };
    VipService vip(d);
    EXPECT_FALSE(vip.HasTrial()) << "before the products are set up";
    EXPECT_EQ(vip.GetSubscriptionProduct(), nullptr);
    EXPECT_EQ(vip.VipLifetime(), nullptr);

    vip.InitializeSubscriptionProducts();
    vip.InitializeLifetimeProducts();
    ASSERT_TRUE(vip.VipLifetime());
    EXPECT_EQ(vip.VipLifetime()->Name, ShopProductIds::VipLifetime);
    // The shop and the service share this product object, so changing its PurchaseCount below
    // changes the service's answer.
    auto trial = shop.shop->GetProduct(ShopProductIds::IosMonthlySubscriptionWithTrial);
    ASSERT_TRUE(trial);
    struct Case {
        int trialPurchases, lifetime;
        bool hasTrial;
        const char* offered;  // null: none
    };
    // A lifetime credit stops the offer whatever the trial count. HasTrial ignores that credit:
    // with 0 trial purchases it stays true although nothing is offered.
    for (const auto& c : std::vector<Case>{{0, 0, true, ShopProductIds::IosMonthlySubscriptionWithTrial},
                                           {1, 0, false, ShopProductIds::IosMonthlySubscription},
                                           {0, 1, true, nullptr},
                                           {2, 1, false, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.trialPurchases) + " trial purchases, lifetime " + std::to_string(c.lifetime));
        trial->PurchaseCount = c.trialPurchases;
        credits[VipService::CreditVIPLifetime] = c.lifetime;
        EXPECT_EQ(vip.HasTrial(), c.hasTrial);
        const auto offered = vip.GetSubscriptionProduct();
        EXPECT_EQ(offered ? offered->Name : std::string("none"), c.offered ? c.offered : "none");
    }

    // Bought: the status from the trial's store record, sent once.
    credits[VipService::CreditVIPLifetime] = 0;
    recorder->events.clear();
    vip.SubscriptionProductBought(ShopProductIds::IosMonthlySubscriptionWithTrial);
    EXPECT_EQ(readFor, std::vector<std::string>{ShopProductIds::IosMonthlySubscriptionWithTrial});
    EXPECT_EQ(recorder->Last("vip_status"), "Trial");
    EXPECT_EQ(recorder->Last("vip_subscription_purchase_date"), "2026/03/10");
    EXPECT_EQ(recorder->events, std::vector<std::string>{"subscription_status"});
    EXPECT_EQ(credits[VipService::CreditSubscription], VipService::SubscriptionCredits);
    // A possible id sold as another kind is known as none: the purchase is logged without a status.
    recorder->events.clear();
    vip.SubscriptionProductBought(ShopProductIds::DeprecatedIosYearlySubscription);
    // The count is still 1, from the purchase before: this id yields no subscription product, so
    // no record is read.
    EXPECT_EQ(readFor.size(), 1u);
    EXPECT_TRUE(recorder->events.empty());
    // The shop state outlives this test's body. Left set up, it could reach later tests that
    // expect no store.
    KVShop::ResetForTesting();
}

}  // namespace
}  // namespace Quintara::Economy::Vip
