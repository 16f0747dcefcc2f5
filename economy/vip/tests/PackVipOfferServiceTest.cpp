// The pack-VIP bundle offer over a game database on disk, the scripted store and a clock the test
// sets, for a player who is not VIP unless a case says otherwise.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "economy/testsupport/PackVipOfferTestSupport.h"
#include "economy/testsupport/ScriptedShop.h"
#include "economy/vip/IPackVipOfferPersistence.h"
#include "economy/vip/OfferTime.h"
#include "economy/vip/PackVipOfferModel.h"
#include "economy/vip/PackVipOfferService.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"
#include "startup/testsupport/StandInVipService.h"

namespace Quintara::Economy::Vip {
namespace {

using Economy::Testing::ScriptedShop;
using Persistence::PackProgressDao;
using Persistence::PackVipBundleOfferDao;
using State = Persistence::PackVipBundleOfferState;
using ServiceLocator::GameServices;
using Testing::Bundle;
using Testing::OfferJson;
using Testing::Package;

// Clock readings and offer ends are in seconds while OfferJson takes hours, so a 24 hour offer
// ends 24 * 3600 = 86400 seconds after it starts.
constexpr std::int64_t kHour = 3600;
// 2026-03-10 12:00:00 UTC.
constexpr std::int64_t kNoon = 1773144000;
constexpr const char* BirdsProduct = "kProductPackBirds";
constexpr const char* NatureProduct = "kProductBundleNature";
// The bundle config and the scripted store product must name this same credit: the purchase grants
// it, and IsPackBundleInCredits then finds it owned.
constexpr const char* NatureCredit = Economy::CreditsNames::PackageFantasy;

class PackVipOfferServiceTest : public ::testing::Test {
protected:
    // One test also calls this by hand before each of its cases. That works because the packages
    // and the remote record are assigned by key, so a repeat overwrites them rather than adding to
    // them.
    void SetUp() override {
        clock->now = kNoon;
        for (const auto& pack : {Package("Birds", 4), Package("Fish", 3), Package("Whales", 2)})
            classic[pack->Id] = pack;
        // Easy and Animals can start, for 24 and 48 hours. The other two are there to be refused:
        // Off carries a false flag, and Ghost names a bundle that Start does not configure.
        remote->values["PackVipOfferRemoteConfig"] =
            R"({"IsActive":true,"Offers":[)" + OfferJson("Easy", "Birds", BirdsProduct, "nature", NatureProduct, 24) +
            "," + OfferJson("Animals", "Whales", "kProductPackWhales", "sea", "kProductBundleSea", 48) + "," +
            OfferJson("Off", "Birds", BirdsProduct, "nature", NatureProduct, 24, false) + "," +
            OfferJson("Ghost", "Birds", BirdsProduct, "unknown", NatureProduct, 24) + "]}";
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
    }

    // A second call stands for an app restart: the model and the service are new, while the
    // database, clock, dispatcher and remote record carry over. What the new service knows of an
    // earlier offer therefore comes from the database.
    std::shared_ptr<PackVipOfferService> Start(bool vip = false) {
        auto config = std::make_shared<PackVipOfferConfig>();
        config->AllPackBundles = {Bundle("nature", NatureCredit, {classic["Birds"], classic["Fish"]}),
                                  Bundle("sea", "", {classic["Whales"]})};
        config->classicPackage = [this](const std::string& id) { return classic.count(id) ? classic[id] : nullptr; };
        PackVipOfferService::Dependencies deps;
        deps.model = std::make_shared<PackVipOfferModel>(config, database);
        deps.signalDispatcher = dispatcher;
        deps.vipService = std::make_shared<Economy::Vip::Testing::StandInVipService>(vip);
        deps.clock = clock;
        deps.showLoadingLocker = [this] { ++lockerShown; };
        deps.hideLoadingLocker = [this] { ++lockerHidden; };
        // No popup is drawn. The call is counted and its close callback kept, so opening the popup
        // does not by itself run onClose.
        deps.openOfferPopup = [this](std::shared_ptr<IPackVipOfferService>, std::function<void()> onClose) {
            ++popupsOpened;
            popupClose = std::move(onClose);
        };
        auto service = std::make_shared<PackVipOfferService>(deps);
        // Assigning to changes drops the subscription to the previous service, so offerChanges
        // goes on with the newest one. It is taken after construction, so anything announced while
        // constructing is not recorded.
        changes = service->OnOfferChange(
            [this](std::shared_ptr<const PackVipOffer> offer, const std::optional<PackVipBundleOfferDao>&) {
                offerChanges.push_back(offer ? offer->PackIdTrigger : "none");
            });
        return service;
    }

    // Each row's state by trigger package.
    std::map<std::string, State> Rows() {
        std::map<std::string, State> rows;
        for (const auto& row : database->GetTable<PackVipBundleOfferDao>()) rows[row.TriggerPackId] = row.State;
        return rows;
    }
    bool Bought(const std::string& packageId) {
        const auto row = database->GetObjectOrDefault<PackProgressDao>("Id", packageId);
        return row && row->Bought;
    }
    void MarkBought(const std::string& packageId) {
        PackProgressDao row;
        row.Id = packageId;
        row.Bought = true;
        database->InsertData(row);
    }

    // Declared before database because the database path is built from it. Members are destroyed
    // in reverse order, so the database goes before its directory does.
    Engine::Testing::TempDir dir;
    std::shared_ptr<Persistence::SQLDatabase> database = std::make_shared<Persistence::SQLDatabase>(
        "GamePersistence", (dir.Path() / "GamePersistence.db").string(), Persistence::GameTables::All());
    std::shared_ptr<Economy::Testing::TableRemoteConfig> remote =
        std::make_shared<Economy::Testing::TableRemoteConfig>();
    std::shared_ptr<GameSignals::SignalDispatcher> dispatcher = std::make_shared<GameSignals::SignalDispatcher>();
    std::shared_ptr<Testing::ManualDeviceClock> clock = std::make_shared<Testing::ManualDeviceClock>();
    std::map<std::string, std::shared_ptr<const Content::PackageConfig>> classic;
    int lockerShown = 0, lockerHidden = 0, popupsOpened = 0;
    std::function<void()> popupClose;
    std::vector<std::string> offerChanges;
    // Declared last so that it is destroyed first, while offerChanges, which its callback writes
    // to, still exists.
    Engine::Subscription changes;
};

TEST_F(PackVipOfferServiceTest, CompletingATriggerPackageStartsAnActiveOfferThatRunsItsHoursAndSurvivesARestart) {
    auto service = Start();
    ASSERT_TRUE(service->IsActive());
    bool closed = false, closedBeforeReturn = false;
    EXPECT_TRUE(service->CheckTrigger(
        "Easy", [&] { closed = true; }, false));
    closedBeforeReturn = closed;
    EXPECT_TRUE(closedBeforeReturn) << "without autoOpenOffer onClose runs at once";
    EXPECT_EQ(popupsOpened, 0);
    ASSERT_TRUE(service->HasOffer());
    EXPECT_EQ(service->CurrentPackVipOffer()->MainPackConfig(), classic["Birds"]);
    EXPECT_EQ(Rows(), (std::map<std::string, State>{{"Easy", State::Active}}));
    const auto row = database->GetObjectOrDefault<PackVipBundleOfferDao>("TriggerPackId", "Easy");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->BundleID, "nature");
    EXPECT_EQ(OfferTime::UnixSecondsOf(row->ExpireDate), kNoon + 24 * kHour) << "stored as UTC, read back the same";
    EXPECT_EQ(offerChanges, std::vector<std::string>{"Easy"});
    EXPECT_TRUE(service->IsPackageInOffer("Fish"));
    EXPECT_FALSE(service->IsPackageInOffer("Whales"));

    // A new start finds it running; at its last second it is still on, at its end it is over.
    clock->now = kNoon + 24 * kHour - 1;
    // The old service is replaced by one that has seen no trigger, so the offer it reports was
    // read back from the row and checked against the clock.
    service = Start();
    ASSERT_TRUE(service->HasOffer());
    EXPECT_EQ(service->CurrentPackVipOffer()->PackIdTrigger, "Easy");
    clock->now = kNoon + 24 * kHour;
    // Update does the expiring here: it finds the clock at the end, writes Expired to the row and
    // tells the listeners there is no offer.
    service->Update();
    EXPECT_FALSE(service->HasOffer());
    EXPECT_EQ(Rows().at("Easy"), State::Expired);
    EXPECT_EQ(offerChanges.back(), "none");

    // Its trigger completed again once it ended: a fresh offer under the same key, opened as a popup.
    EXPECT_TRUE(service->CheckTrigger(
        "Easy", [&] { closed = true; }, true));
    EXPECT_EQ(popupsOpened, 1);
    EXPECT_EQ(Rows().at("Easy"), State::Active);
}

// Every case begins with Easy running and then completes something that must be refused. A refusal
// returns false, calls no onClose, opens no popup and leaves Easy as the one active row.
TEST_F(PackVipOfferServiceTest, APackageThatStartsNothingLeavesTheRowsAndTheRunningOfferAsTheyAre) {
    struct Case {
        const char* name;
        bool vip;
        const char* completed;
        // Runs after Easy has started and before the service under test is built, so that service
        // sees the change from its start.
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"a VIP player", true, "Animals", nullptr},
        {"a package that triggers nothing", false, "Fish", nullptr},
        {"an inactive remote offer", false, "Off", nullptr},
        {"an offer naming an unknown bundle", false, "Ghost", nullptr},
        {"the trigger of the offer still running", false, "Easy", nullptr},
        {"a bundle holding a bought package", false, "Animals", [this] { MarkBought("Whales"); }},
        {"the feature switched off", false, "Animals",
         [this] {
             // IsActive is the first field of the record, so the first true found is the feature's
             // switch and not a flag of one offer.
             auto& record = remote->values["PackVipOfferRemoteConfig"];
             record.replace(record.find("true"), 4, "false");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so rows, bought packages and the remote record are reset by
        // hand. Otherwise Whales, bought in one case, would decide the outcome of the next.
        database->ClearTable<PackVipBundleOfferDao>();
        database->ClearTable<PackProgressDao>();
        remote->values.clear();
        SetUp();
        ASSERT_TRUE(Start()->CheckTrigger("Easy", nullptr, false));
        if (c.before) c.before();
        // A VIP service still finds the offer that a non-VIP one started: being VIP at the start
        // refuses new offers but does not end the running one. Ending it takes a
        // VipStatusChangedSignal.
        auto service = Start(c.vip);
        ASSERT_TRUE(service->HasOffer());
        bool closed = false;
        EXPECT_FALSE(service->CheckTrigger(
            c.completed, [&] { closed = true; }, true));
        EXPECT_FALSE(closed);
        EXPECT_EQ(popupsOpened, 0);
        EXPECT_TRUE(service->HasOffer()) << "the running offer stays current";
        EXPECT_EQ(service->CurrentPackVipOffer()->PackIdTrigger, "Easy");
        EXPECT_EQ(Rows(), (std::map<std::string, State>{{"Easy", State::Active}}));
    }
    // Without a remote record the feature is off.
    remote->values.clear();
    EXPECT_FALSE(Start()->IsActive());
}

TEST_F(PackVipOfferServiceTest, ANewerOfferEndsTheRunningOneAndAnOfferPastItsEndExpires) {
    auto service = Start();
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    ASSERT_TRUE(service->CheckTrigger("Animals", nullptr, false));
    EXPECT_EQ(Rows(), (std::map<std::string, State>{{"Easy", State::EndedByAnotherOffer}, {"Animals", State::Active}}));
    EXPECT_EQ(service->CurrentPackVipOffer()->PackIdTrigger, "Animals");

    // Past its end while the app was closed: the next start expires it.
    clock->now = kNoon + 48 * kHour + 5;
    // Animals ran 48 hours from noon and the clock is five seconds past that, so loading the row
    // expires it without a call to Update.
    service = Start();
    EXPECT_FALSE(service->HasOffer());
    EXPECT_EQ(Rows().at("Animals"), State::Expired);
    // A new offer meets a running row that is past its end: that row is expired, not ended.
    clock->now = kNoon;
    // With the clock back at noon Easy gets a new end at noon plus 24 hours, and its old
    // EndedByAnotherOffer state gives way to Active. At 25 hours it is one hour over, and no
    // Update has run, so starting Animals has to settle it.
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    clock->now = kNoon + 25 * kHour;
    ASSERT_TRUE(service->CheckTrigger("Animals", nullptr, false));
    EXPECT_EQ(Rows(), (std::map<std::string, State>{{"Easy", State::Expired}, {"Animals", State::Active}}));

    // Becoming VIP ends every running offer.
    dispatcher->Dispatch(GameSignals::VipStatusChangedSignal(true));
    // The service listens to the dispatcher it was given and has ended the offer by the time
    // Dispatch returns.
    EXPECT_FALSE(service->HasOffer());
    EXPECT_EQ(Rows().at("Animals"), State::EndedByVipIap);
}

TEST_F(PackVipOfferServiceTest, BuyingThroughTheStoreMarksThePackagesBoughtAndEndsTheOffer) {
    ScriptedShop shop(
        {{BirdsProduct, Economy::KVProductType::KVNonConsumable, {}, "2,99 €"},
         {NatureProduct, Economy::KVProductType::KVNonConsumable, {ScriptedShop::Credit(NatureCredit, 1)}}});
    auto service = Start();
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    std::vector<std::string> bought;
    auto mainBuys = service->OnOfferMainPackBuy([&](const std::string& id) { bought.push_back(id); });

    // A cancelled purchase changes nothing.
    std::vector<std::pair<bool, std::string>> answers;
    auto onMain = [&](bool ok, std::shared_ptr<const Content::PackageConfig> pack, Economy::IAPFailureReason) {
        answers.emplace_back(ok, pack ? pack->Id : "none");
    };
    // The call opens the purchase sheet and returns. onMain runs when the scripted store cancels
    // or delivers, which is why answers is read after those calls.
    service->BuyMainPack(onMain);
    EXPECT_EQ(shop.store->PurchaseSheets, std::vector<std::string>{BirdsProduct});
    shop.store->Cancel(BirdsProduct);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, "Birds"}}));
    EXPECT_TRUE(service->HasOffer());
    EXPECT_FALSE(Bought("Birds"));

    // Bought: the package has no progress row yet and gets one, bought.
    service->BuyMainPack(onMain);
    shop.store->Deliver(BirdsProduct);
    EXPECT_EQ(answers.back(), (std::pair<bool, std::string>{true, "Birds"}));
    EXPECT_TRUE(Bought("Birds"));
    EXPECT_FALSE(service->HasOffer());
    EXPECT_EQ(Rows().at("Easy"), State::EndedByPackIap);
    EXPECT_EQ(bought, std::vector<std::string>{"Birds"});
    // One showing and one hiding belong to the cancelled purchase and the same to the delivered
    // one, so a cancel releases the locker too.
    EXPECT_EQ(lockerShown, 2);
    EXPECT_EQ(lockerHidden, 2);

    // The bundle: every package of it, and its credit counts it owned.
    database->ClearTable<PackProgressDao>();
    database->ClearTable<PackVipBundleOfferDao>();
    service = Start();
    // This succeeds because the progress rows were cleared: with Birds still bought, the nature
    // bundle would not be offered.
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    std::vector<std::string> bundleIds;
    service->BuyPackBundle([&](bool ok, std::shared_ptr<const PackVipBundle> bundle, Economy::IAPFailureReason) {
        if (ok && bundle) bundleIds = bundle->PackIds();
    });
    shop.store->Deliver(NatureProduct);
    EXPECT_EQ(bundleIds, (std::vector<std::string>{"Birds", "Fish"}));
    EXPECT_TRUE(Bought("Birds") && Bought("Fish"));
    EXPECT_EQ(Rows().at("Easy"), State::EndedByPackIap);
    EXPECT_TRUE(service->IsPackBundleInCredits("Fish"));
    EXPECT_FALSE(service->IsPackBundleInCredits("Whales"));

    // The bought status is the package's own: it stays when the offer rows are gone, and the
    // bundle is not offered again.
    database->ClearTable<PackVipBundleOfferDao>();
    service = Start();
    EXPECT_TRUE(Bought("Birds") && Bought("Fish"));
    EXPECT_FALSE(service->CheckTrigger("Easy", nullptr, false));
}

// A purchase and the current offer can part ways while the store is working. This test checks that
// the answer goes to the offer that was on sale when BuyMainPack was called.
TEST_F(PackVipOfferServiceTest, TheAnswerSettlesTheOfferItSoldAndAProductTheShopLacksIsNeverBought) {
    ScriptedShop shop({{BirdsProduct, Economy::KVProductType::KVNonConsumable, {}}});
    auto service = Start();
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    std::string answered;
    service->BuyMainPack([&](bool ok, std::shared_ptr<const Content::PackageConfig> pack, Economy::IAPFailureReason) {
        answered = (ok ? "bought " : "failed ") + (pack ? pack->Id : std::string("none"));
    });
    // Another offer starts before the store answers.
    ASSERT_TRUE(service->CheckTrigger("Animals", nullptr, false));
    // Birds is delivered while Animals is current. Settling the purchase by the current offer
    // would mark Whales bought and end the wrong row.
    shop.store->Deliver(BirdsProduct);
    EXPECT_EQ(answered, "bought Birds");
    EXPECT_TRUE(Bought("Birds"));
    EXPECT_FALSE(Bought("Whales"));
    ASSERT_TRUE(service->HasOffer()) << "the newer offer keeps running";
    EXPECT_EQ(service->CurrentPackVipOffer()->PackIdTrigger, "Animals");
    // Easy keeps EndedByAnotherOffer: it had already ended when the purchase arrived, so the state
    // is not changed to EndedByPackIap.
    EXPECT_EQ(Rows(), (std::map<std::string, State>{{"Easy", State::EndedByAnotherOffer}, {"Animals", State::Active}}));

    // The sea offer's products are not in the shop: nothing starts, nobody is called back.
    bool called = false;
    shop.store->PurchaseSheets.clear();
    service->BuyMainPack(
        [&](bool, std::shared_ptr<const Content::PackageConfig>, Economy::IAPFailureReason) { called = true; });
    service->BuyPackBundle(
        [&](bool, std::shared_ptr<const PackVipBundle>, Economy::IAPFailureReason) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(shop.store->PurchaseSheets.empty());
    // The one showing comes from the Birds purchase; the two refused calls return without touching
    // the locker.
    EXPECT_EQ(lockerShown, 1);
}

TEST_F(PackVipOfferServiceTest, TwoOffersOfOneBundleReloadAsTheFirstInTheRecord) {
    remote->values["PackVipOfferRemoteConfig"] =
        R"({"IsActive":true,"Offers":[)" + OfferJson("Easy", "Birds", BirdsProduct, "nature", NatureProduct, 24) + "," +
        OfferJson("Animals", "Fish", "kProductPackFish", "nature", NatureProduct, 24) + "]}";
    ASSERT_TRUE(Start()->CheckTrigger("Animals", nullptr, false));
    auto service = Start();
    ASSERT_TRUE(service->HasOffer());
    // The reload does not go by the row's trigger: it yields Easy, listed first with this bundle,
    // while the row itself keeps Animals. Code that needs the trigger actually completed has to
    // read the row.
    EXPECT_EQ(service->CurrentPackVipOffer()->PackIdTrigger, "Easy");
    EXPECT_EQ(service->CurrentPackVipBundleOfferDao()->TriggerPackId, "Animals");
}

}  // namespace
}  // namespace Quintara::Economy::Vip
