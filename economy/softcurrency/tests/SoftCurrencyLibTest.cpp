/*
 * Tests for the soft-currency functions, the package credit map, the configuration parser and the
 * starting grant. The fixture puts a real signal dispatcher and a test credit store behind the
 * static functions, then records each announced amount, so a test can compare balance,
 * transactions and signals after a call. The package, configuration and parser tests need no store
 * and use plain TEST. Some tests change process-wide state, such as the resource root and the
 * numeric locale, and put it back at their end.
 */
#include "economy/SoftCurrencyLib.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "economy/softcurrency/CurrencyTransactionSignal.h"
#include "economy/softcurrency/PackageCredits.h"
#include "economy/softcurrency/SoftCurrencyConfig.h"
#include "economy/softcurrency/StartingSoftCurrency.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/assets/Resources.h"
#include "framework/testsupport/LogFixture.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace Quintara::Economy {
namespace {

using namespace Testing;
using ServiceLocator::GameServices;

// Shared set-up for tests that spend or award coins. The signals vector collects amounts in the
// order they were announced, positive for awards and negative for spends.
class SoftCurrencyLibTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        // Registered before any test body runs, because the code under test is static and is given
        // no dispatcher by the test.
        GameServices::RegisterService<GameSignals::ISignalDispatcher>(dispatcher);
        listening = dispatcher->AddScopedListener<CurrencyTransactionSignal>(
            [this](const CurrencyTransactionSignal* s) { signals.push_back(s->Amount); });
        credit.Install();
    }
    std::shared_ptr<GameSignals::SignalDispatcher> dispatcher = std::make_shared<GameSignals::SignalDispatcher>();
    Engine::Subscription listening;
    std::vector<int> signals;
    SoftCurrencyTestCredit credit;
};

// With 99.9 held, the balance reads as 99, yet a price of 99.5 is covered because the comparison
// uses the unrounded value. A price of 100 is not covered, so the balance is not rounded up
// either.
TEST_F(SoftCurrencyLibTest, TheBalanceReadsTruncatedButComparesUnrounded) {
    credit.store->SetCredits(CreditsNames::SoftCurrency, 99.9, "set");
    EXPECT_EQ(SoftCurrencyLib::GetCurrentSoftCurrency(), 99);
    EXPECT_TRUE(SoftCurrencyLib::HasEnoughSoftCurrency(99.5));
    EXPECT_FALSE(SoftCurrencyLib::HasEnoughSoftCurrency(100));
}

TEST_F(SoftCurrencyLibTest, AwardsAndSpendsChangeTheStoreAndAnnounceTheirAmount) {
    // Awards of 0 and -3 are ignored: no signal follows, and the transaction count of 2 further
    // down shows that they left no transaction either.
    SoftCurrencyLib::AwardSoftCurrency(0, CreditsReasons::LevelFinished);
    SoftCurrencyLib::AwardSoftCurrency(-3, CreditsReasons::LevelFinished);
    EXPECT_TRUE(signals.empty());
    SoftCurrencyLib::AwardSoftCurrency(40, CreditsReasons::LevelFinished);
    SoftCurrencyLib::ConsumeSoftCurrency(40, CreditsReasons::PowerupActivation);
    EXPECT_EQ(SoftCurrencyLib::GetCurrentSoftCurrency(), 0);
    EXPECT_EQ(signals, (std::vector<int>{40, -40}));
    ASSERT_EQ(credit.Transactions.size(), 2u);
    EXPECT_EQ(credit.Transactions[1].Reason, "Powerup Activation");
    // The balance is 0 at this point, so spending 1 throws. The signal count stays at 2, which
    // shows that a failed spend is not announced.
    EXPECT_THROW(SoftCurrencyLib::ConsumeSoftCurrency(1, CreditsReasons::PowerupActivation), std::exception)
        << "the unchecked spend leaves the store's error to its caller";
    EXPECT_EQ(signals.size(), 2u);
}

// The checking spends: a spend the balance does not cover is refused, answered with the failure
// callback and never reaches the store.
TEST_F(SoftCurrencyLibTest, ACheckedSpendTheBalanceDoesNotCoverIsRefusedWithoutThrowing) {
    struct Case {
        const char* name;
        int held, price;
        bool spent;
        int after;
    };
    // The rows cover both sides of the limit: 30 held pays a price of 30, while 29 does not.
    // Prices of 0 and -5 are refused even with 10 held, so a negative price cannot add coins.
    const Case cases[] = {
        {"enough", 100, 30, true, 70},       {"exactly the balance", 30, 30, true, 0},
        {"short by one", 29, 30, false, 29}, {"nothing held", 0, 1, false, 0},
        {"a price of 0", 10, 0, false, 10},  {"a negative price", 10, -5, false, 10},
    };
    // Both checking functions run through the same table and must agree on balance, callbacks and
    // signals. The return value is compared for TryConsumeSoftCurrencyAndAct alone.
    for (bool logged : {false, true}) {
        for (const auto& c : cases) {
            // Balance and signals are reset for each row, so no row depends on the one before it.
            credit.Balance = c.held;
            signals.clear();
            int succeeded = 0, failed = 0;
            auto ok = [&] { ++succeeded; };
            auto ko = [&] { ++failed; };
            if (logged)
                SoftCurrencyLib::ConsumeSoftCurrencyAndAct(c.price, CreditsReasons::HealthPurchase, ok, ko);
            else
                EXPECT_EQ(
                    SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(c.price, CreditsReasons::HealthPurchase, ok, ko),
                    c.spent)
                    << c.name;
            EXPECT_EQ(credit.Balance, c.after) << c.name;
            EXPECT_EQ(succeeded, c.spent ? 1 : 0) << c.name;
            EXPECT_EQ(failed, c.spent ? 0 : 1) << c.name;
            // A paid price of 30 must announce exactly one amount, -30; a refused spend must
            // announce nothing.
            EXPECT_EQ(signals, c.spent ? std::vector<int>{-c.price} : std::vector<int>{}) << c.name;
        }
    }
    EXPECT_TRUE(console.Count("Insufficient soft currency") > 0);
    // Absent callbacks are not called.
    credit.Balance = 0;
    EXPECT_FALSE(SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(5, CreditsReasons::HealthPurchase, nullptr, nullptr));
}

TEST_F(SoftCurrencyLibTest, WithoutAStoreTheBalanceIsZeroAndNothingIsSpentOrLost) {
    // Takes away the store that SetUp installed.
    KVShop::SetCreditsForTesting(nullptr);
    EXPECT_EQ(SoftCurrencyLib::GetCurrentSoftCurrency(), 0);
    // Even a price of 0 is not covered without a store, although the balance reads as 0.
    EXPECT_FALSE(SoftCurrencyLib::HasEnoughSoftCurrency(0));
    bool failed = false;
    SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(1, "x", nullptr, [&] { failed = true; });
    EXPECT_TRUE(failed);
    SoftCurrencyLib::AwardSoftCurrency(5, "x");
    // The award could not be stored, so it must not be announced; the log line checked next is its
    // only trace.
    EXPECT_TRUE(signals.empty());
    EXPECT_TRUE(console.Count("an award of 5 is lost") > 0);
}

// "Princes" is the id as the map spells it, so the regular spelling "Princess" must find nothing,
// as must "movies" in lower case. The size check makes an added or removed package show up here.
TEST(PackageCreditsTest, PackageIdsAreExact) {
    EXPECT_EQ(PackageCredits::All().size(), 25u);
    EXPECT_EQ(PackageCredits::GetPackageCreditName("Princes"), "kCreditPackageVipPrincess");
    EXPECT_EQ(PackageCredits::GetPackageCreditName("Independence_Day"), "kCreditLevelPackJuly_4th");
    EXPECT_FALSE(PackageCredits::GetPackageCreditName("Princess"));
    EXPECT_FALSE(PackageCredits::GetPackageCreditName("movies"));
}

// The shipped credit configuration declares every credit the game names, so none of them fails.
TEST(CreditConfigurationTest, TheShippedConfigurationDeclaresEveryCreditOfTheGame) {
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    std::set<std::string> declared;
    for (const auto& config : CreditManager::LoadConfigAssets())
        for (const auto& c : config.credits) declared.insert(c.Name);
    for (const char* name : CreditsNames::All) EXPECT_TRUE(declared.count(name)) << name;
    // Checked apart from the array, so a package mapped to a name that the array lacks is still
    // caught.
    for (const auto& [package, name] : PackageCredits::All()) EXPECT_TRUE(declared.count(name)) << package;
    // The resource root is shared by the whole process, so it is reset for later tests.
    Engine::Resources::SetRoot({});
}

TEST(SoftCurrencyConfigTest, NumbersAreReadInTheInvariantCultureAndCheckedWhenTheRecordLoads) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // Where this locale is not installed, setlocale returns null and leaves the locale as it was,
    // so the cases still run.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma culture where one is installed
    struct Case {
        const char* text;
        bool valid;
        float perPixel;
        int initial;
    };
    // The first two rows show that quoted and plain numbers read alike. The third leaves out
    // AmountPerPixel and expects the struct's own 0.1. "0,5" must fail even under a comma locale.
    const Case cases[] = {
        {R"({"EndGameSource":{"MinimumAmount":"5","AmountPerPixel":"0.5"},"InitialValue":"250"})", true, 0.5f, 250},
        {R"({"EndGameSource":{"MinimumAmount":5,"AmountPerPixel":0.25},"InitialValue":250})", true, 0.25f, 250},
        {R"({"InitialValue":"0"})", true, 0.1f, 0},
        {R"({"EndGameSource":{"AmountPerPixel":"0,5"}})", false, 0, 0},
        {R"({"EndGameSource":{"AmountPerPixel":"half"}})", false, 0, 0},
        {R"({"EndGameSource":{"AmountPerPixel":"-0.5"}})", false, 0, 0},
        {R"({"EndGameSource":{"MinimumAmount":"5.5"}})", false, 0, 0},
        {R"({"InitialValue":"-1"})", false, 0, 0},
        {R"({"InitialValue":"1e99"})", false, 0, 0},
        {R"({"InitialValue":"nan"})", false, 0, 0},
        {R"({"EndGameRewarded":{"Multiplier":"x"}})", false, 0, 0},
        {R"({"EndGameSource":7})", false, 0, 0},
        {"not json", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto config = SoftCurrencyConfig::Parse(c.text, &error);
        ASSERT_EQ(config.has_value(), c.valid) << c.text << ": " << error;
        if (!config) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_FLOAT_EQ(config->EndGameSource.AmountPerPixelProxy(), c.perPixel) << c.text;
        EXPECT_EQ(config->InitialValue, c.initial) << c.text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Adds nothing to the fixture; it gives the starting-currency tests a suite name of their own.
class StartingSoftCurrencyTest : public SoftCurrencyLibTest {};

TEST_F(StartingSoftCurrencyTest, APlayerWithoutABalanceStartsWithTheInitialValueOnce) {
    auto remote = std::make_shared<TableRemoteConfig>();
    remote->values["SoftCurrencyRemoteConfig"] = R"({"InitialValue":"250"})";
    // Must be registered before Apply, which reads the configuration through the service locator.
    GameServices::RegisterService<KVKit::IRemoteConfig>(remote);

    EXPECT_TRUE(StartingSoftCurrency::Apply());
    EXPECT_EQ(credit.Balance, 250);
    EXPECT_TRUE(credit.store->HasSavedValue(CreditsNames::SoftCurrency)) << "saved at once";
    ASSERT_EQ(credit.Transactions.size(), 1u);
    EXPECT_EQ(credit.Transactions[0].Reason, "First Time Player");

    // Spent down to 0 and started again: a saved balance of 0 is a balance.
    SoftCurrencyLib::ConsumeSoftCurrency(250, CreditsReasons::PowerupActivation);
    // Shutdown and Initialize stand for a restart of the game, so the next Apply has to find the
    // balance in what was saved.
    credit.store->Shutdown();
    credit.store->Initialize();
    EXPECT_FALSE(StartingSoftCurrency::Apply());
    EXPECT_EQ(credit.Balance, 0);

    // A bad record: named, and the built-in default used.
    credit.serializer.stored.clear();
    remote->values["SoftCurrencyRemoteConfig"] = R"({"InitialValue":"lots"})";
    EXPECT_TRUE(StartingSoftCurrency::Apply());
    // "lots" is not a number, so Load falls back. The expected amount is the struct's 300, which
    // the built-in default text has to match if it sets one.
    EXPECT_EQ(credit.Balance, SoftCurrencyConfig{}.InitialValue);
    EXPECT_TRUE(console.Count("SoftCurrencyRemoteConfig") > 0);
}

TEST_F(StartingSoftCurrencyTest, WithoutAStartedStoreNothingIsSet) {
    KVShop::SetCreditsForTesting(nullptr);
    EXPECT_FALSE(StartingSoftCurrency::Apply());
    EXPECT_TRUE(console.Count("No started credit store") > 0);
}

}  // namespace
}  // namespace Quintara::Economy
