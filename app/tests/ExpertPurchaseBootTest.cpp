// End to end: the expert purchase popup on the classic map, on the real boot with an expert
// campaign registered by the test (this edition has none) that stays locked until it is bought.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "campaigns/ExpertCampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/map/MapScenes.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::WaitForOpen;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Economy::CreditsNames;
using Quintara::ServiceLocator::GameServices;

// The game's assets with the expert campaign's record: sold for 500 coins, not by stars (30).
fs::path AssetsWithExpertPrice(const fs::path& folder) {
    // The copy is made because the JSON rewrite below changes a file in place; working in the
    // given folder leaves the shared test assets as they were for the other tests.
    fs::copy(QUINTARA_TEST_ASSETS, folder, fs::copy_options::recursive);
    const fs::path file = folder / "resources/KVRemoteConfig/RemoteConfigDefaults.json";
    std::ifstream in(file);
    auto defaults = nlohmann::json::parse(in);
    // Closed before the same path is opened again for writing further down. The parsed document
    // already holds everything, so nothing more is read from the stream.
    in.close();
    // Assigning through the key replaces the whole record if one exists and adds it if not; all
    // other defaults are written back with their values unchanged. The popup checks in the test
    // expect the 500 and 30 set here.
    defaults["ExpertRemoteConfig"] = {{"FeatureEnabled", true},
                                      {"CanUnlockWithStars", false},
                                      {"SoftCurrencyPriceToUnlock", 500},
                                      {"StarsToUnlock", 30}};
    // The stream is a temporary, so it flushes and closes at the end of this statement and the
    // file is complete before the folder is handed to the boot.
    std::ofstream(file) << defaults.dump(2);
    return folder;
}

// The expert campaign as a game that sells it would hold it: locked until bought. Buying is the
// real campaign's (the credit, full access and the unlock event).
class LockedExpertCampaign : public Quintara::Campaign::ExpertCampaignProgression {
public:
    LockedExpertCampaign() : ExpertCampaignProgression(nullptr) {}
    // Both answers come from the flag alone, not from the base class, so the lock can open only
    // through OnFullAccessBought.
    bool IsUnlocked() const override { return bought; }
    bool HasFullExpertAccess() const override { return bought; }
    // The base class runs first, while both overrides still answer false; the flag flips only
    // after it returns.
    void OnFullAccessBought() override {
        ExpertCampaignProgression::OnFullAccessBought();
        bought = true;
        ++purchases;
    }
    bool bought = false;
    // A count rather than a flag, so that a second call for the same purchase would show up as 2.
    int purchases = 0;
};

// Totals what the recorder holds so far and skips records of other kinds with the same name. For
// an event that may also occur earlier, compare with a count taken beforehand.
int Events(const AnalyticsRecorder& recorder, const std::string& name) {
    int count = 0;
    for (const auto& r : recorder.Records())
        if (r.kind == AnalyticsRecorder::Kind::Event && r.name == name) ++count;
    return count;
}

TEST(BootTest, TheExpertPurchasePopupSellsTheCampaignOnceForCoinsAndSendsTooPoorAPlayerToTheShop) {
    Engine::Testing::TempDir data, assets, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    // Shared between the start-up hook, which captures its own copy, and the test body, which
    // reads the records while the game runs.
    auto recorder = std::make_shared<AnalyticsRecorder>();
    BootHarness::BootOptions options{.assets = AssetsWithExpertPrice(assets.Path()), .title = "expert"};
    options.before = [recorder] { Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder); };
    BootHarness::Boot<Engine::SdlRenderer>(data.Path(), options, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto credits = Quintara::Economy::KVShop::Credits();
        ASSERT_TRUE(classic && credits);
        // The test keeps the concrete type so that it can read the purchase count after
        // registering the object under its interface.
        auto expert = std::make_shared<LockedExpertCampaign>();
        GameServices::RegisterService<Quintara::Campaign::IExpertCampaignProgression>(expert);
        // 100 coins short of the price of 500, which leads the first tap on purchase to the shop.
        credits->SetCredits(CreditsNames::SoftCurrency, 400, "test");
        // The map is entered after the service and the coins are set, so the button looked up
        // below belongs to a map opened with both in place.
        classic->GoToCampaignScene(nullptr);
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, BootHarness::MapArrived, 1200, Engine::Testing::kFrame,
                                                      std::chrono::microseconds(500)));
        // Baseline taken once the map has arrived, so switches logged on the way there do not
        // count as the one the purchase causes.
        const int switchesBefore = Events(*recorder, "game_mode_changed");
        auto* button = FindObject("ExpertCampaign");
        ASSERT_TRUE(button && button->activeInHierarchy()) << "the locked expert campaign's button";

        // Too few coins: the shop opens over the popup, nothing is spent or bought.
        Click(runtime, ui, *button);
        auto* popup = WaitForOpen<Quintara::Map::ExpertPurchasePopup>(runtime);
        ASSERT_TRUE(popup) << "the tap on the locked expert button opens the purchase popup";
        EXPECT_EQ(popup->priceText->text, "500");
        EXPECT_FALSE(popup->offerDescriptionEnoughStars->activeSelf());
        ASSERT_TRUE(popup->offerDescriptionNotEnoughStars->activeSelf());
        // The string is read from the text component on the same object, and only the number is
        // searched for, so the wording around it may change.
        const auto* description = popup->offerDescriptionNotEnoughStarsText->gameObject()->GetComponent<Engine::Text>();
        ASSERT_TRUE(description);
        EXPECT_NE(description->text.find("30"), std::string::npos) << description->text;
        for (const auto& file : BootHarness::ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                 return out / ("expert-purchase-" + language + ".png");
             }))
            EXPECT_TRUE(fs::exists(file));
        Click(runtime, ui, *popup->purchaseButton->gameObject());
        auto* shop = WaitForOpen<Quintara::Shop::ShopPopupGraphics>(runtime);
        ASSERT_TRUE(shop) << "too few coins open the shop";
        // Coins, access credit and campaign callback are checked separately, since a failed
        // purchase must leave all three untouched.
        EXPECT_EQ(credits->GetCreditValue(CreditsNames::SoftCurrency), 400);
        EXPECT_EQ(credits->GetCreditValue(CreditsNames::FullExpertAccess), 0);
        EXPECT_EQ(expert->purchases, 0);
        // The popup has to survive under the shop, because the same pointer is clicked again for
        // the second attempt.
        EXPECT_TRUE(popup->IsOpen());
        shop->ClosePopup();
        // Closing takes some frames; the next click waits until the shop's scene is gone and no
        // longer lies over the purchase button.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [] { return !Engine::SceneManager::IsSceneLoaded("PopupShop"); }, 240));

        // 1000 coins at a price of 500: bought once, thanks, then the switch to the expert map.
        credits->SetCredits(CreditsNames::SoftCurrency, 1000, "test");
        Click(runtime, ui, *popup->purchaseButton->gameObject());
        auto* thanks = WaitForOpen<Quintara::Popups::PopupPurchaseSuccessGraphics>(runtime);
        ASSERT_TRUE(thanks);
        // SetCredits replaced the 400 rather than adding to it: 1000 - 500 leaves 500, where a sum
        // would have left 900.
        EXPECT_EQ(credits->GetCreditValue(CreditsNames::SoftCurrency), 500);
        EXPECT_EQ(credits->GetCreditValue(CreditsNames::FullExpertAccess), 1);
        EXPECT_EQ(expert->purchases, 1);
        EXPECT_EQ(Events(*recorder, "expert_mode_unlocked"), 1);
        EXPECT_EQ(Events(*recorder, "game_mode_changed"), switchesBefore) << "the switch waits for the thanks to close";
        thanks->ClosePopup();
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                // Both scenes must be gone, as closing the thanks also has to take down the
                // purchase popup beneath it.
                return !Engine::SceneManager::IsSceneLoaded("PopupPurchaseSuccess") &&
                       !Engine::SceneManager::IsSceneLoaded("PopupExpertPurchase");
            },
            600));
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [&] { return Events(*recorder, "game_mode_changed") > switchesBefore; }, 600))
            << "closing the thanks closes the popup and switches to the expert campaign";
        // Checked a second time because the popup's closing and the campaign switch have run since
        // the first check, and neither may grant or report the purchase again.
        EXPECT_EQ(expert->purchases, 1) << "the purchase is recorded once";
        EXPECT_EQ(credits->GetCreditValue(CreditsNames::FullExpertAccess), 1);
        EXPECT_EQ(Events(*recorder, "expert_mode_unlocked"), 1);
    });
}

}  // namespace
