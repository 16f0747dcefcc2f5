/*
 * Exercises the credit store against an in-memory serializer, a hand-driven timer, a remote table
 * and recording analytics. The tests follow an amount from its start value (saved, remote or
 * configured) through add, subtract, set and exchange to the reports, events and saves it causes.
 * Unless a test sets up otherwise, coins start at 5, the no-ads right at 0 and gems at 1. One test
 * runs the framework's timer frame by frame instead, and another writes to a database file and
 * reads it back with a second store.
 */
#include "economy/credits/CreditManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/time/KVTimer.h"
#include "persistence/json/KVObjectSerializer.h"
#include "persistence/sql/LibraryDatabase.h"

namespace Quintara::Economy {
namespace {

using namespace Testing;
using CreditMap = ICredits::CreditMap;

// By name these sort as gems, no-ads, coins; the expected key list, the saved JSON and the map
// operations below follow that order.
constexpr const char* Coins = "kCreditSoftCurrency";
constexpr const char* NoAds = "kCreditNoAds";
constexpr const char* Gems = "kCreditGems";

// Searches the records kept so far, so a match may come from an earlier step of the test; the part
// may stand anywhere in the message.
bool Logged(KVKit::LogLevel level, const std::string& part) {
    for (const auto& record : KVKit::LogManagement::Records())
        if (record.Level == level && record.Message.find(part) != std::string::npos) return true;
    return false;
}

// Coins configured at 5, the no-ads right at 0, gems at 1.
std::vector<KVCreditConfig> Configured() {
    KVCreditConfig config;
    config.credits = {{Coins, 0, 5}, {NoAds, 1, 0}, {Gems, 0, 1}};
    return {config};
}

class CreditManagerTest : public LogFixture {
protected:
    // Only constructs, so that a test can act before Initialize or pass another serializer;
    // Started also initialises.
    std::shared_ptr<CreditManager> Make(Persistence::IKVObjectSerializer& store) {
        return std::make_shared<CreditManager>(store, &remote, timers, analytics, &Configured);
    }
    std::shared_ptr<CreditManager> Started() {
        auto manager = Make(serializer);
        manager->Initialize();
        return manager;
    }

    MemoryObjectSerializer serializer;
    ManualTimerFactory timers;
    // Handed over by address, so values put here before Initialize are there for the start to
    // read.
    TableRemoteConfig remote;
    std::shared_ptr<RecordingShopAnalytics> analytics = std::make_shared<RecordingShopAnalytics>();
};

// The cases step down the fallback: saved 3 beats remote 10, remote 10 beats configured 5, and
// remote text that cannot be used leaves 5. A remote record is taken whole or not at all: next to
// the amount "ten", the valid no-ads amount of 1 is dropped too and stays 0.
TEST_F(CreditManagerTest, ASavedAmountWinsOverTheRemoteDefaultWhichWinsOverTheConfiguredOne) {
    struct Case {
        const char* name;
        const char* remoteText;  // nullptr: no remote value
        const char* saved;       // nullptr: nothing saved
        double coins;
    };
    const Case cases[] = {
        {"all three", R"({"kCreditSoftCurrency":10})", R"({"kCreditSoftCurrency":3})", 3},
        {"nothing saved", R"({"kCreditSoftCurrency":10})", nullptr, 10},
        {"an empty remote text", "", nullptr, 5},
        {"a remote amount as quoted text", R"({"kCreditSoftCurrency":"12.5"})", nullptr, 12.5},
        {"a bad remote amount keeps the whole record out", R"({"kCreditNoAds":1,"kCreditSoftCurrency":"ten"})", nullptr,
         5},
        {"a negative remote amount", R"({"kCreditSoftCurrency":-4})", nullptr, 5},
        {"remote text that is not a map", "[1,2]", nullptr, 5},
        {"a saved map naming a credit no longer configured", nullptr, R"({"kCreditOld":7,"kCreditSoftCurrency":2})", 2},
    };
    for (const auto& c : cases) {
        // The cases share the fixture's serializer and remote table, so both are emptied;
        // otherwise an amount saved for one case would win in the next.
        serializer.stored.clear();
        remote.values.clear();
        if (c.remoteText) remote.values["DefaultCredits"] = c.remoteText;
        if (c.saved) serializer.stored["_KVCreditManager"] = c.saved;
        auto manager = Started();
        EXPECT_DOUBLE_EQ(manager->GetCreditValue(Coins), c.coins) << c.name;
        EXPECT_DOUBLE_EQ(manager->GetCreditValue(NoAds), 0) << c.name << ": the bad record adds nothing";
        EXPECT_EQ(manager->CreditKeys(), (std::vector<std::string>{Gems, NoAds, Coins})) << c.name;
        // Holds even for the case that saved kCreditOld at 7: a saved name that is not configured
        // is not taken over.
        EXPECT_THROW(manager->GetCreditValue("kCreditOld"), std::out_of_range) << c.name;
    }
    EXPECT_TRUE(analytics->reports.empty()) << "starting reports nothing";
    // Checked once after the loop, so it shows that at least one bad record was logged, not each
    // of them.
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "DefaultCredits")) << "a bad record is named";
}

TEST_F(CreditManagerTest, WithoutAnyConfiguredCreditItSaysSoAndRunsEmpty) {
    // An empty configuration is logged as an error rather than thrown: Initialize still returns,
    // and the key list stays empty.
    CreditManager manager(serializer, nullptr, timers, analytics, [] { return std::vector<KVCreditConfig>{}; });
    manager.Initialize();
    EXPECT_TRUE(manager.CreditKeys().empty());
    EXPECT_TRUE(
        Logged(KVKit::LogLevel::Error,
               "When using the Credit Manager must have at least one credit configuration at Resources/KVShop."));
}

// Exchanges over a store holding `held` coins and no no-ads right: both sides are checked first,
// so a refused exchange changes nothing and reports nothing.
TEST_F(CreditManagerTest, AnExchangeChangesBothSidesOnceOrNothing) {
    struct Case {
        const char* name;
        double held;
        CreditMap cost, reward;
        bool accepted;
        double coinsAfter, noAdsAfter;
    };
    // With 40 held, paying 30 and receiving 5 in the same credit gives 40 - 30 + 5 = 15 and still
    // counts as two legs. An empty cost is a valid side, unlike an entry of 0, which refuses the
    // whole exchange.
    const Case cases[] = {
        {"enough", 100, {{Coins, 30}}, {{NoAds, 1}}, true, 70, 1},
        {"exactly enough", 30, {{Coins, 30}}, {{NoAds, 1}}, true, 0, 1},
        {"a short balance", 29.5, {{Coins, 30}}, {{NoAds, 1}}, false, 29.5, 0},
        {"a zero cost", 100, {{Coins, 0}}, {{NoAds, 1}}, false, 100, 0},
        {"a zero reward", 100, {{Coins, 30}}, {{NoAds, 0}}, false, 100, 0},
        {"a negative cost", 100, {{Coins, -5}}, {{NoAds, 1}}, false, 100, 0},
        {"an undeclared reward", 100, {{Coins, 30}}, {{"kCreditUnknown", 1}}, false, 100, 0},
        {"an undeclared cost", 100, {{"kCreditUnknown", 1}}, {{NoAds, 1}}, false, 100, 0},
        {"nothing to pay", 100, {}, {{NoAds, 2}}, true, 100, 2},
        {"paid and received in one credit", 40, {{Coins, 30}}, {{Coins, 5}}, true, 15, 0},
    };
    for (const auto& c : cases) {
        auto manager = Started();
        manager->SetCredits(Coins, c.held, "setup");
        // Setting the held amount is itself reported, so the reports are cleared and the
        // subscription starts only afterwards; the counts then hold just the exchange's own legs.
        analytics->reports.clear();
        int events = 0;
        auto subscription = manager->CreditChangedEvent.SubscribeScoped([&](const std::string&) { ++events; });

        EXPECT_EQ(manager->ExchangeCredits(c.cost, c.reward, "trade"), c.accepted) << c.name;
        EXPECT_DOUBLE_EQ(manager->GetCreditValue(Coins), c.coinsAfter) << c.name;
        EXPECT_DOUBLE_EQ(manager->GetCreditValue(NoAds), c.noAdsAfter) << c.name;
        // One report and one event are due per map entry, so an empty cost with one reward gives 1
        // and a refused exchange gives 0.
        const size_t legs = c.accepted ? c.cost.size() + c.reward.size() : 0;
        ASSERT_EQ(analytics->reports.size(), legs) << c.name;
        EXPECT_EQ(events, static_cast<int>(legs)) << c.name;
        std::set<std::string> ids;
        for (const auto& report : analytics->reports) {
            ids.insert(report.TransactionId);
            EXPECT_EQ(report.Source, "trade") << c.name;
        }
        // At most one rather than exactly one, since a refused exchange leaves the set empty.
        EXPECT_LE(ids.size(), 1u) << c.name << ": one transaction id for every leg";
    }
}

// Coins stand at the configured 5. Taking 5.5 exceeds the balance and is an invalid operation,
// while an amount of 0, below 0 or NaN is out of range.
TEST_F(CreditManagerTest, AChangeThatCannotBeMadeFailsWithItsErrorAndChangesNothing) {
    auto manager = Started();
    analytics->reports.clear();
    EXPECT_THROW(manager->SubtractCredits(Coins, 5.5, "spend"), KVKit::InvalidOperationException);
    EXPECT_THROW(manager->SubtractCredits(Coins, 0, "spend"), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(manager->AddCredits(Coins, -1, "gift"), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(manager->AddCredits(Coins, std::numeric_limits<double>::quiet_NaN(), "gift"),
                 KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(manager->AddCredits("kCreditUnknown", 1, "gift"), std::out_of_range);
    EXPECT_THROW(manager->SetCredits(Coins, -1, "set"), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(manager->PlayerHasCredits(nullptr), std::exception);
    // Read after the refused calls above, so a partial change made by one of them would show here.
    EXPECT_DOUBLE_EQ(manager->GetCreditValue(Coins), 5);
    EXPECT_TRUE(analytics->reports.empty());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVCreditManager] : invalid credit being added (kCreditUnknown)"));

    // A map operation stops at its failing entry; the entries before it stay applied.
    EXPECT_THROW(manager->SubtractCredits(CreditMap{{Gems, 1}, {Coins, 9}}, "bundle"),
                 KVKit::InvalidOperationException);
    // Gems sort before coins, so 1 - 1 = 0 is applied before the 9 coins fail against a balance of
    // 5. Where all or nothing is needed, ExchangeCredits checks both sides first.
    EXPECT_DOUBLE_EQ(manager->GetCreditValue(Gems), 0);
    EXPECT_DOUBLE_EQ(manager->GetCreditValue(Coins), 5);

    manager->SubtractCredits(Coins, 5, "spend");
    EXPECT_DOUBLE_EQ(manager->GetCreditValue(Coins), 0) << "exactly the balance leaves 0";
}

TEST_F(CreditManagerTest, EveryChangeIsReportedWithTheAmountBeforeItAndItsSignedDelta) {
    auto manager = Started();
    manager->SetCredits(Coins, 50, "set");
    manager->SetCredits(Coins, 20, "set");
    manager->AddCredits(CreditMap{{Coins, 2}, {Gems, 3}}, "bundle");
    // Starting reports nothing, so index 0 is the change from 5 to 50 and index 1 the one from 50
    // to 20. Indices 2 and 3 are the two entries of the single map call, which is why they share a
    // transaction id.
    ASSERT_EQ(analytics->reports.size(), 4u);
    EXPECT_DOUBLE_EQ(analytics->reports[1].Current, 50);
    EXPECT_DOUBLE_EQ(analytics->reports[1].Delta, -30);
    EXPECT_EQ(analytics->reports[2].TransactionId, analytics->reports[3].TransactionId);
    EXPECT_NE(analytics->reports[1].TransactionId, analytics->reports[2].TransactionId);
    EXPECT_EQ(analytics->reports[2].Credit, Gems) << "in the map's (name) order";
    EXPECT_DOUBLE_EQ(analytics->reports[2].Current, 1);
    EXPECT_DOUBLE_EQ(analytics->reports[3].Current, 20);
}

TEST_F(CreditManagerTest, ItSavesOnThePausesAndTheTimerOnlyWhenSomethingChanged) {
    auto manager = Make(serializer);
    manager->ForcePersist();
    EXPECT_EQ(serializer.saves, 0) << "nothing before initialisation";
    manager->Initialize();
    manager->NotifyAppPause();
    manager->NotifyLostFocus();
    EXPECT_EQ(serializer.saves, 0) << "nothing unsaved";

    manager->AddCredits(Coins, 245, "gift");
    manager->AddCredits(Coins, 1, "gift");
    EXPECT_TRUE(manager->HasDirtyData());
    // Both additions wait for this one elapse: 5 + 245 + 1 = 251 goes out in a single save. The
    // whole map is written, with the untouched gems and no-ads right included.
    timers.Elapse();
    EXPECT_EQ(serializer.saves, 1);
    EXPECT_FALSE(manager->HasDirtyData()) << "the timer's save stops it";
    EXPECT_EQ(serializer.stored["_KVCreditManager"], R"({"kCreditGems":1,"kCreditNoAds":0,"kCreditSoftCurrency":251})");

    // Makes the store dirty again, so that losing focus now has something to save; the same call
    // left the count at 0 above.
    manager->SetCredits(Coins, 0, "set");
    manager->NotifyLostFocus();
    EXPECT_EQ(serializer.saves, 2);
    manager->ForcePersist();
    EXPECT_EQ(serializer.saves, 3) << "on demand even without a change";
    // Nothing changed since the forced save, yet shutting down writes once more, and the store
    // then lists no credits.
    manager->Shutdown();
    EXPECT_EQ(serializer.saves, 4);
    EXPECT_TRUE(manager->CreditKeys().empty());
}

// For the test that runs on KVTimer itself instead of the manual factory, with time advanced by
// frames.
class CreditManagerTimerTest : public FrameFixture {};

TEST_F(CreditManagerTimerTest, ABurstOfChangesIsSavedOnceTenSecondsAfterItsFirst) {
    MemoryObjectSerializer serializer;
    CreditManager store(serializer, nullptr, KVKit::KVTimer::Instance(), std::make_shared<RecordingShopAnalytics>(),
                        &Configured);
    store.Initialize();
    Frames(20, 0.1);  // 2 s
    store.AddCredits(Coins, 1, "a");
    Frames(30, 0.1);  // 5 s (3 s after the first change)
    store.AddCredits(Coins, 1, "b");
    Frames(40, 0.1);  // 9 s (7 s after it)
    store.AddCredits(Coins, 1, "c");
    // The clock now stands at 2 + 3 + 4 + 2.5 = 11.5 s. A timer restarted by each change would
    // count from 9 s and save at 19 s, so the save found 10 frames later, at 12.5 s, shows that
    // later changes do not push it back.
    Frames(25, 0.1);  // 9.5 s after the first change
    EXPECT_EQ(serializer.saves, 0);
    Frames(10, 0.1);
    EXPECT_EQ(serializer.saves, 1);
    // The one save carries all three additions: 5 + 3 = 8.
    EXPECT_EQ(serializer.stored["_KVCreditManager"], R"({"kCreditGems":1,"kCreditNoAds":0,"kCreditSoftCurrency":8})");
    // Another 20 s would fit two further periods if the timer kept repeating.
    Frames(200, 0.1);
    EXPECT_EQ(serializer.saves, 1) << "the stopped timer writes nothing more";
}

// Two stores, one after the other, over one framework database file.
TEST_F(CreditManagerTest, TheAmountsOutliveTheStoreInTheFrameworkDatabase) {
    Engine::Testing::TempDir dir;
    Persistence::LibraryDatabase::SetInstance(
        std::make_shared<Persistence::LibraryDatabase>((dir / "KVDatabase.db").string()));
    auto& database = Persistence::KVObjectSerializer::Instance();
    {
        // The inner scope lets go of the first store before the second is made, so the second can
        // learn the amounts only from the database.
        auto first = Make(database);
        first->Initialize();
        first->AddCredits(Coins, 245, "gift");
        // SetCredits takes an undeclared name, which AddCredits refuses with std::out_of_range.
        first->SetCredits("kCreditUndeclared", 4, "set");  // held and saved, dropped at the next start
        first->Shutdown();
    }
    auto second = Make(database);
    second->Initialize();
    // 5 configured + 245 added = 250; a start that missed the saved amounts would give 5.
    EXPECT_DOUBLE_EQ(second->GetCreditValue(Coins), 250);
    EXPECT_THROW(second->GetCreditValue("kCreditUndeclared"), std::out_of_range);
    EXPECT_TRUE(second->HasSavedValue(Coins));
    // The save replaces the stored map with the credits held now, which no longer include the
    // undeclared name.
    second->ForcePersist();
    EXPECT_FALSE(second->HasSavedValue("kCreditUndeclared")) << "gone from the next save";
    // The instance is global and its file lies in dir, so it is cleared before dir goes out of
    // scope at the end of the test.
    Persistence::LibraryDatabase::SetInstance(nullptr);
}

}  // namespace
}  // namespace Quintara::Economy
