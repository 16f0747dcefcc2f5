// End to end: the pack-VIP bundle offer on the real boot. In the game every player is VIP, so the
// service is registered and starts nothing. For a player who is not VIP (a stand-in VIP service)
// on a manual clock, over the scripted store: completing the trigger package starts an offer, the
// classic map shows its countdown, buying the main package through the popup marks it bought and
// ends the offer, and a package's bought status outlives the offer's rows at the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/PackVipOfferTestSupport.h"
#include "economy/testsupport/ScriptedShop.h"
#include "economy/vip/PackVipOfferModel.h"
#include "economy/vip/PackVipOfferService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/dao/PackVipBundleOfferDao.h"
#include "persistence/sql/IDatabase.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/vip/UIPackVipOfferButton.h"
#include "screens/vip/UIPackVipOfferPopup.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using namespace Quintara;
using BootHarness::Click;
using BootHarness::QueryRow;
using BootHarness::WaitForOpen;
using ServiceLocator::GameServices;

// Boots the app twice on one data folder and follows a pack-VIP offer from trigger to purchase and
// into the next start. In the first boot the game's own service is questioned before anything is
// replaced. Then a remote record, a VIP service, a clock and a scripted store go in, and a new
// offer service built on them is registered over the game's. Findings travel two ways: from live
// objects such as the map button, and from the database file read with SQL. They are kept in
// locals of the test and checked once each boot has returned.
constexpr std::int64_t kNoon = 1773144000;  // 2026-03-10 12:00:00 UTC

// The game's remote configuration with the pack-VIP record the test gives.
class WithPackVipRecord : public KVKit::IRemoteConfig {
public:
    // The game's configuration is handed in and kept, so it goes on answering once this wrapper is
    // registered in its place.
    WithPackVipRecord(std::shared_ptr<KVKit::IRemoteConfig> game, std::string packVipRecord)
        : game_(std::move(game)), record_(std::move(packVipRecord)) {}
    // One key is answered from the test's record and the others go to the game's configuration, so
    // the rest of the game keeps its usual settings.
    std::string GetValue(const std::string& key) override {
        return key == "PackVipOfferRemoteConfig" ? record_ : game_->GetValue(key);
    }
    // Passes through for every key, the pack-VIP one included: the test's record is seen just by
    // readers that use GetValue.
    std::string GetRemoteValue(const std::string& key) override { return game_->GetRemoteValue(key); }

private:
    std::shared_ptr<KVKit::IRemoteConfig> game_;
    std::string record_;
};

// A loaded scene is not enough: the map object may be absent or still unbuilt, and the loading
// transition may still be up. The null check on the map has to come before IsBuilt.
bool MapReady() {
    const auto* map = Map::MapScenes::Find();
    return Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
}

}  // namespace

TEST(PackVipOfferBootTest, TheTriggerStartsAnOfferTheMapCountsItDownAndTheBoughtPackageOutlivesItsRows) {
    Engine::Testing::TempDir data;
    // Pictures go to the folder named by the environment variable, or to the temporary data folder
    // when it is unset.
    const char* shotFolder = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path shots = shotFolder ? fs::path(shotFolder) : data.Path();
    const fs::path database = data.Path() / "GamePersistence.db";
    // Each flag starts at the opposite of its expected value. A failed ASSERT inside the callback
    // leaves the callback alone, so the checks after the boot still run and must not pass on
    // untouched values.
    bool registeredInGame = false, activeInGame = true, startedInGame = true;
    std::string rowAfterTrigger, timerShown, timerLater, rowAfterBuy, boughtAfterBuy;
    bool buttonShown = false, popupOpened = false, thanked = false, boughtOnMap = false;

    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "packvip"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            // This has to be asked before the registrations below, which put the test's own
            // service in this one's place.
            auto game = GameServices::GetService<Economy::Vip::IPackVipOfferService>();
            registeredInGame = game != nullptr;
            ASSERT_TRUE(game);
            activeInGame = game->IsActive();
            startedInGame = game->CheckTrigger("Easy", nullptr, false);

            // A player who is not VIP, an offer record naming the classic campaign's packages.
            auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
            auto gameDatabase = GameServices::GetService<Persistence::IDatabase>();
            ASSERT_TRUE(classic && gameDatabase);
            // Gives null for an id without a provider. It serves twice: to fill the bundle and as
            // the configuration's lookup by id.
            auto pack = [&](const std::string& id) -> std::shared_ptr<const Content::PackageConfig> {
                auto provider = classic->GetPackageResourcesProvider(id);
                return provider ? provider->PackageConfig() : nullptr;
            };
            ASSERT_TRUE(pack("Animals") && pack("Hard"));
            // The product ids must be the ones in the offer record below, since the purchase is
            // delivered by product id.
            Economy::Testing::ScriptedShop shop(
                {{"kProductPackAnimals", Economy::KVProductType::KVNonConsumable, {}, "2,99 €"},
                 {"kProductBundleWild", Economy::KVProductType::KVNonConsumable, {}, "6,99 €"}});
            // The argument is evaluated before the registration takes effect, so the wrapper holds
            // the game's configuration and not itself. The record has one offer: trigger Easy,
            // main package Animals, bundle "wild", 24 hours long.
            GameServices::RegisterService<KVKit::IRemoteConfig>(std::make_shared<WithPackVipRecord>(
                GameServices::GetService<KVKit::IRemoteConfig>(),
                R"({"IsActive":true,"Offers":[)" +
                    Economy::Vip::Testing::OfferJson("Easy", "Animals", "kProductPackAnimals", "wild",
                                                     "kProductBundleWild", 24) +
                    "]}"));
            // The same object is registered and given to the service, so both ways of asking get
            // the same answer.
            auto notVip = std::make_shared<Economy::Vip::Testing::StandInVipService>(false);
            GameServices::RegisterService<Economy::Vip::IVipService>(notVip);
            // Time stands still unless the test moves it, which makes the expiry and both
            // countdown texts exact.
            auto clock = std::make_shared<Economy::Vip::Testing::ManualDeviceClock>();
            clock->now = kNoon;
            auto config = std::make_shared<Economy::Vip::PackVipOfferConfig>();
            // The id "wild" must match the bundle id in the offer record; it is also what the
            // stored row carries as BundleID.
            config->AllPackBundles = {Economy::Vip::Testing::Bundle("wild", Economy::CreditsNames::PackageFantasy,
                                                                    {pack("Animals"), pack("Hard")})};
            config->classicPackage = pack;
            Economy::Vip::PackVipOfferService::Dependencies deps;
            // The model writes to the game's own database, the file that the SQL checks read.
            deps.model = std::make_shared<Economy::Vip::PackVipOfferModel>(config, gameDatabase);
            deps.signalDispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
            deps.vipService = notVip;
            deps.clock = clock;
            deps.openOfferPopup = &Vip::UIPackVipOfferPopup::Open;
            auto service = std::make_shared<Economy::Vip::PackVipOfferService>(deps);
            // Registered before the map is opened, so that the map's offer button works with this
            // service.
            GameServices::RegisterService<Economy::Vip::IPackVipOfferService>(service);

            // The trigger package completed: the offer starts and its popup opens.
            ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, true));
            // The three columns are joined into one text, so that a single comparison covers
            // bundle, end time and state.
            const auto started = QueryRow(database,
                                          "SELECT BundleID || ' ' || ExpireDate || ' ' || State FROM "
                                          "PackVipBundleOfferDao WHERE TriggerPackId = 'Easy'");
            // A missing row becomes an empty text, which fails the later comparison instead of
            // reading past the end.
            rowAfterTrigger = started.empty() ? "" : started[0];
            auto* popup = WaitForOpen<Vip::UIPackVipOfferPopup>(runtime);
            popupOpened = popup != nullptr;
            ASSERT_TRUE(popup);
            popup->ClosePopup();
            // The popup's scene must be gone before the map is opened; the pointer is not used
            // again until it is assigned anew.
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPackVipOffer"); }, 120);

            // The classic map shows the offer's countdown.
            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(runtime.RunUntil(MapReady, 1800));
            auto* button = Engine::FindObjectOfType<Vip::UIPackVipOfferButton>();
            ASSERT_TRUE(button);
            Engine::Testing::StepFrames(runtime, 2);
            buttonShown = button->Visual->activeInHierarchy();
            timerShown = button->TimerText->text;
            // One hour of the 24 passes at once, so the text should go from "1d 00:00:00" to "0d
            // 23:00:00".
            clock->now += 3600;
            // Gives the label time to pick up the moved clock before it is read again.
            Engine::Testing::StepFrames(runtime, 70);
            timerLater = button->TimerText->text;
            BootHarness::Shoot(runtime, shots / "PackVipOfferMapButton_en.png");

            // Its button opens the popup; a tap on the main package's price buys it through the store.
            Click(runtime, ui, *button->SeeOfferButton->gameObject());
            popup = WaitForOpen<Vip::UIPackVipOfferPopup>(runtime);
            ASSERT_TRUE(popup);
            BootHarness::Shoot(runtime, shots / "PackVipOfferOverMap_en.png");
            Click(runtime, ui, *popup->BuyMainPackButton->gameObject());
            // The tap just asks for the purchase; the scripted store completes it here, and the
            // thank-you popup follows.
            shop.store->Deliver("kProductPackAnimals");
            thanked = WaitForOpen<Popups::PopupPurchaseSuccessGraphics>(runtime) != nullptr;
            const auto row = QueryRow(database, "SELECT State FROM PackVipBundleOfferDao WHERE TriggerPackId = 'Easy'");
            rowAfterBuy = row.empty() ? "" : row[0];
            const auto bought = QueryRow(database, "SELECT Bought FROM PackProgressDao WHERE Id = 'Animals'");
            boughtAfterBuy = bought.empty() ? "" : bought[0];
            // The row above shows what was stored, this what the running campaign holds; the two
            // could differ if the model were not updated.
            boughtOnMap = classic->GetPackageResourcesProvider("Animals")->PackProgressDao().Bought;

            // The offer's rows go; the package's own row stays.
            gameDatabase->ClearTable<Persistence::PackVipBundleOfferDao>();
        });
    EXPECT_TRUE(registeredInGame);
    EXPECT_FALSE(activeInGame) << "every player is VIP in the game";
    EXPECT_FALSE(startedInGame);
    // The start is noon on 10 March, and 24 hours or 86400 seconds later is noon on the 11th.
    EXPECT_EQ(rowAfterTrigger, "wild 2026-03-11 12:00:00 1") << "an Active row ending in 24 hours (UTC)";
    EXPECT_TRUE(popupOpened);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(timerShown, "1d 00:00:00");
    EXPECT_EQ(timerLater, "0d 23:00:00");
    EXPECT_TRUE(thanked);
    EXPECT_EQ(rowAfterBuy, "3") << "ended by the purchase";
    EXPECT_EQ(boughtAfterBuy, "1");
    EXPECT_TRUE(boughtOnMap) << "the campaign's model of the package knows it at once";

    // The next start, where every player is VIP: the package is still bought, no offer runs.
    bool stillBought = false, offerRuns = true;
    BootHarness::Boot(
        data.Path(),
        {.title = "packvip-again", .arrived = [] { return MapReady() || BootHarness::FirstLevelArrived(); }},
        [&](Engine::Runtime&, Engine::UiSystem&) {
            auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
            ASSERT_TRUE(classic);
            auto provider = classic->GetPackageResourcesProvider("Animals");
            ASSERT_TRUE(provider);
            // Comes from a campaign built afresh by this start, so it can be true just if the
            // purchase was stored.
            stillBought = provider->PackProgressDao().Bought;
            auto service = GameServices::GetService<Economy::Vip::IPackVipOfferService>();
            ASSERT_TRUE(service);
            offerRuns = service->HasOffer();
        });
    EXPECT_TRUE(stillBought);
    EXPECT_FALSE(offerRuns);
}
