#include <gtest/gtest.h>

#include "economy/KVShop.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/testsupport/ScriptedStoreShop.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/testsupport/RecordingAnalyticsSdks.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/shop/PopShopDailySceneArguments.h"
#include "screens/shop/ScProductRemoteConfig.h"
#include "screens/testsupport/ShopTestSupport.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace {

using namespace ShopTesting;
using Quintara::Shop::ScProductRemoteConfig;
using Quintara::Shop::ShopPopupGraphics;

// Covers the three outcomes of an amount: read as given, defaulted when missing, and refused by an
// exception rather than by an empty result.
TEST(ScProductRemoteConfigTest, APacksRecordReadsItsWholeCoinsAndRefusesOtherAmounts) {
    using PackReader = KVKit::RemoteConfigRecordReader<ScProductRemoteConfig>;
    const auto pack = PackReader::Read(R"({"SoftCurrencyReward":500,"SoftCurrencyRewardVipBonus":100})");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->SoftCurrencyReward, 500);
    EXPECT_EQ(pack->SoftCurrencyRewardVipBonus, 100);
    // An empty object is a valid record, so the optional holds a value and can be dereferenced at
    // once.
    EXPECT_EQ(PackReader::Read("{}")->SoftCurrencyReward, 0);
    EXPECT_THROW(PackReader::Read(R"({"SoftCurrencyReward":12.5})"), std::invalid_argument) << "whole coins only";
    // A whole number this time, so it is the lower bound that refuses it.
    EXPECT_THROW(PackReader::Read(R"({"SoftCurrencyRewardVipBonus":-1})"), std::invalid_argument);
}

// Without a store every pack the configuration lists is "not found": its cell is hidden and the
// shop says it has nothing for sale.
TEST_F(ShopTest, WithoutAStoreAVipPlayerSeesTheEmptyShopAndEveryListedPackIsReportedNotFound) {
    // The second pack is listed but has no coin record of its own; it must still be looked up and
    // reported like the first.
    remote->values["ShopRemoteConfig"] =
        R"({"AvailablePacks":["kProductSCPack1","kProductSCPack2"],"ShopTags":{"BestDealProductId":"kProductSCPack1"}})";
    remote->values["kProductSCPack1"] = R"({"SoftCurrencyReward":500,"SoftCurrencyRewardVipBonus":100})";
    Engine::Testing::LogCapture log;
    auto* shop = OpenShop(ShopPopupGraphics::NotEnoughSC);
    ASSERT_NE(shop, nullptr);
    // Counting exactly one message per listed pack also shows that the opening does not look a
    // product up twice.
    EXPECT_EQ(log.Count("ProductID = kProductSCPack1 not found."), 1);
    EXPECT_EQ(log.Count("ProductID = kProductSCPack2 not found."), 1);
    EXPECT_EQ(log.Count("ProductID = kProductSCPack3 not found."), 0) << "not listed: not looked up";
    EXPECT_EQ(log.Count("kProductRemoveAds"), 0) << "a VIP player has no ads to remove";
    for (const auto* cell : {&shop->scProduct1Cell, &shop->scProduct2Cell, &shop->scProduct3Cell, &shop->scProduct4Cell,
                             &shop->removeAdsCell, &shop->vipHolder})
        EXPECT_FALSE((*cell)->activeSelf());
    EXPECT_TRUE(shop->OfferedPacks().empty());
    EXPECT_TRUE(shop->IsEmpty());
    EXPECT_TRUE(shop->emptyState->activeSelf());
    // The one event of the opening, with its reason.
    std::vector<std::string> reasons;
    // Gathers the reason of each shopping_opened event, so the comparison with a one-element list
    // fails on a second event as well as on a wrong reason.
    for (const auto& e : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
        if (e.name == "shopping_opened") reasons.push_back(*e.parameters.at(0).Text());
    EXPECT_EQ(reasons, std::vector<std::string>{"NotEnoughSC"});

    shop->closeButton->onClick.Invoke();
    EXPECT_TRUE(Gone("PopupShop"));
    // Closing must give back what the popup took: a touch lock or back key lock left behind would
    // block the screen below.
    EXPECT_FALSE(touch->IsLocked());
    EXPECT_EQ(backKey->Locks(), 0);
}

// The VIP entry counts as content: the shop sells nothing here either, yet the empty state stays
// hidden as long as the entry shows.
TEST_F(ShopTest, APlayerWhoIsNotVipSeesTheVipEntryInsteadOfTheEmptyStateAndTheNoAdsProductIsLookedFor) {
    vip->vip = false;
    Engine::Testing::LogCapture log;
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(log.Count("ProductID = kProductRemoveAds not found."), 1);
    EXPECT_FALSE(shop->removeAdsCell->activeSelf());
    EXPECT_TRUE(shop->vipHolder->activeSelf());
    EXPECT_FALSE(shop->emptyState->activeSelf());
    // Its description types itself out, label by label.
    auto& first = *shop->vipDescriptionText.front();
    // Fewer visible characters than the label has means that the typing is still under way right
    // after the opening.
    EXPECT_LT(first.maxVisibleCharacters, static_cast<int>(first.CharacterCount()));
    // At 60 frames a second this is 4 seconds, enough for the first and the last label. A finished
    // label holds -1, not its character count.
    Frames(240);
    EXPECT_EQ(first.maxVisibleCharacters, -1);
    EXPECT_EQ(shop->vipDescriptionText.back()->maxVisibleCharacters, -1);
    // Becoming VIP while it is open hides the entry, and the shop has nothing left to show.
    vip->vip = true;
    // The service's flag was changed before the signal goes out, so both tell the same status
    // whichever of them the shop reads.
    dispatcher->Dispatch(Quintara::GameSignals::VipStatusChangedSignal(true));
    EXPECT_FALSE(shop->vipHolder->activeSelf());
    EXPECT_TRUE(shop->emptyState->activeSelf());
}

// Once the shop has products, the listed packs show their coins (with the VIP bonus for a VIP
// player), their tag and their store price; a sold pack the configuration does not list stays
// hidden. Buying one covers the screen until the store answers, 20 seconds at most.
TEST_F(ShopTest, WithProductsTheListedPacksShowCoinsTagsAndPricesAndABuyWaitsUnderTheLocker) {
    auto shopLibrary = std::make_shared<StandInShop>();
    for (const char* pack : {"kProductSCPack1", "kProductSCPack2", "kProductSCPack3", "kProductSCPack4"})
        shopLibrary->Sell(pack, std::string("$") + pack[std::string(pack).size() - 1] + ".99");
    shopLibrary->Install(shopLibrary);
    // The second pack carries both tags to show which one wins, and the fourth is sold but left
    // out of the list.
    remote->values["ShopRemoteConfig"] =
        R"({"AvailablePacks":["kProductSCPack1","kProductSCPack2","kProductSCPack3"],
            "ShopTags":{"BestDealProductId":"kProductSCPack2","MostPopularProductId":"kProductSCPack2"}})";
    remote->values["kProductSCPack1"] = R"({"SoftCurrencyReward":500,"SoftCurrencyRewardVipBonus":100})";
    remote->values["kProductSCPack2"] = R"({"SoftCurrencyReward":1200,"SoftCurrencyRewardVipBonus":300})";
    // Without a bonus field the bonus reads as 0, so even a VIP player gets just the 3000.
    remote->values["kProductSCPack3"] = R"({"SoftCurrencyReward":3000})";
    // The locker has to exist before the purchase, since the checks below ask whether it is shown.
    ASSERT_NE(Quintara::UI::LoadingLocker::Instantiate(), nullptr);
    Frames(1);
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    struct Pack {
        int reward;
        std::string price, tag;
    };
    std::vector<Pack> shown;
    for (const auto& p : shop->OfferedPacks()) shown.push_back({p.scReward, p.priceText, p.tagLocaleKey});
    ASSERT_EQ(shown.size(), 3u);
    // A VIP player gets 500 + 100 = 600 coins for the first pack and 1200 + 300 = 1500 for the
    // second.
    EXPECT_EQ(shown[0].reward, 600) << "the VIP bonus";
    EXPECT_EQ(shown[1].reward, 1500);
    EXPECT_EQ(shown[2].reward, 3000);
    EXPECT_EQ(shown[0].price, "$1.99");
    EXPECT_EQ(shown[1].tag, "ShopPopupBestDealLocaleKey") << "best deal wins over most popular";
    EXPECT_EQ(shown[2].tag, "");
    EXPECT_FALSE(shop->scProduct4Cell->activeSelf()) << "sold, but not listed";
    EXPECT_FALSE(shop->emptyState->activeSelf());
    auto* cell = shop->scProduct1Cell.Get();
    // Walks down the named children and gives null as soon as one is missing, so a renamed object
    // fails the assertion below instead of crashing the walk.
    auto text = [&](std::initializer_list<const char*> path) {
        Engine::GameObject* o = cell;
        for (const char* name : path) o = o ? o->FindChild(name) : nullptr;
        return o ? o->GetComponent<Engine::Text>() : nullptr;
    };
    ASSERT_NE(text({"ContentPackArea", "PriceLabelArea", "SCPackText", "SCPackValueText"}), nullptr);
    EXPECT_EQ(text({"ContentPackArea", "PriceLabelArea", "SCPackText", "SCPackValueText"})->text, "600");
    EXPECT_EQ(text({"ButtonArea", "SCPackPriceButton", "ButtonText"})->text, "$1.99");
    EXPECT_TRUE(
        cell->FindChild("ContentPackArea")->FindChild("PriceLabelArea")->FindChild("VIPExclusiveBG")->activeSelf());

    // Pressing the cell's own button, rather than calling the handler, also proves that the cell
    // is wired to its product.
    cell->FindChild("ButtonArea")->FindChild("SCPackPriceButton")->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(shopLibrary->purchases, std::vector<std::string>{"kProductSCPack1"});
    EXPECT_TRUE(Quintara::UI::LoadingLocker::IsShown()) << "while the store has not answered";
    // 19 seconds at 60 frames each are still inside the limit; the 2 seconds added below make 21
    // and pass it.
    Frames(19 * 60);
    EXPECT_TRUE(Quintara::UI::LoadingLocker::IsShown());
    Frames(2 * 60);
    EXPECT_FALSE(Quintara::UI::LoadingLocker::IsShown()) << "the 20 seconds are up";
    // The time limit only uncovers the screen: the store never answered, so no coins were added.
    EXPECT_EQ(credit->Balance, 300);
}

// Without a store the facade answers a purchase at once, failed: the locker that covered the
// screen is gone again, the failure notice opens, nothing is paid and the shop stays.
TEST_F(ShopTest, AFailedPackPurchaseLeavesNoLockerOpensTheNoticeAndPaysNothing) {
    ASSERT_NE(Quintara::UI::LoadingLocker::Instantiate(), nullptr);
    Frames(1);
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // The pack is handed over directly, so the test needs neither a configuration nor a visible
    // cell.
    shop->OnSCProductClick({600, "$1.99", false, "", "kProductSCPack1"});
    // Checked without stepping a frame, because the failed answer arrives within the click itself.
    EXPECT_FALSE(Quintara::UI::LoadingLocker::IsShown());
    EXPECT_NE(WaitForOpen<Quintara::Popups::FailedActionGraphics>(), nullptr);
    EXPECT_EQ(credit->Balance, 300);
    EXPECT_TRUE(shop->IsOpen()) << "the shop stays open";
    EXPECT_TRUE(coins->flights.empty());
}

// The facade pays a bought pack with the store's delivery; the popup thanks and flies the coins.
TEST_F(ShopTest, ABoughtPackIsThankedForAndTheShopClosesWithTheCoinFlightWhenTheThanksClose) {
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // Calls the handler for a finished purchase with no store delivery behind it. The balance can
    // therefore change only if the popup itself pays, which it must not do.
    shop->OnScTransactionFinished(true, "", {600, "$1.99", false, "", "kProductSCPack1"});
    EXPECT_EQ(credit->Balance, 300) << "not paid a second time";
    auto* thanks = WaitForOpen<Quintara::Popups::PopupPurchaseSuccessGraphics>();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->messageText->text, "600 coins have been added to your balance.");
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_TRUE(coins->flights.empty()) << "the coins fly only once the thanks close";
    // Closing the thanks sets off the rest: the shop closes too, and a single flight carries the
    // pack's 600 coins.
    thanks->ClosePopup();
    EXPECT_TRUE(Gone("PopupPurchaseSuccess"));
    EXPECT_TRUE(Gone("PopupShop"));
    EXPECT_EQ(coins->flights, std::vector<int>{600});
}

TEST_F(ShopTest, OpenedFromTheDailyCalendarItRunsTheCalendarsCloseActionWhenItCloses) {
    int closed = 0;
    auto args = std::make_shared<Quintara::Shop::PopShopDailySceneArguments>();
    args->OnClose = [&] { ++closed; };
    // Loaded through the scene loader instead of OpenShop, so that the arguments with the close
    // action can be passed along.
    loader->LoadScene("popup-shop", "PopupShop", Engine::LoadSceneMode::Additive, args);
    auto* shop = WaitForOpen<ShopPopupGraphics>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(closed, 0);
    shop->ClosePopup();
    EXPECT_TRUE(Gone("PopupShop"));
    // Exactly one run: neither the opening nor a second step of the closing may trigger it.
    EXPECT_EQ(closed, 1);
}

// Every successful store purchase of the shop is told to the marketing SDK from the product's
// store record; a failed one tells nothing.
TEST_F(ShopTest, ASuccessfulStorePurchaseIsRecordedWithTheMarketingSdkAndAFailedOneIsNot) {
    Quintara::Economy::Testing::ScriptedStoreShop store;
    store.Sell("kProductSCPack1").Sell("kProductRemoveAds", "3,99 €", Platform::StoreProductType::NonConsumable);
    store.Start();
    // Connects the scripted store's shop before the popup opens, so the purchases below are
    // answered by Cancel and Deliver.
    Quintara::Economy::QuintaraShop::Attach(*store.shop);
    auto marketing = std::make_shared<Platform::Testing::RecordingMarketingSdk>();
    Quintara::ServiceLocator::GameServices::RegisterService<Platform::IMarketingSdk>(marketing);
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const Quintara::Shop::ShopPopupGraphics::SCProductInfo pack{600, "1,99 €", false, "", "kProductSCPack1"};
    shop->OnSCProductClick(pack);
    // Ends the first purchase as failed. The same pack is then bought again and delivered, so the
    // two results differ only in the store's answer.
    store.store->Cancel("kProductSCPack1");
    ASSERT_NE(WaitForOpen<Quintara::Popups::FailedActionGraphics>(), nullptr);
    EXPECT_TRUE(marketing->calls.empty()) << "a failed purchase records nothing";
    shop->OnSCProductClick(pack);
    store.store->Deliver("kProductSCPack1");
    EXPECT_EQ(marketing->calls, std::vector<std::string>{"purchase kProductSCPack1"});
    auto* thanks = WaitForOpen<Quintara::Popups::PopupPurchaseSuccessGraphics>();
    ASSERT_NE(thanks, nullptr);
    // The shop closes along with the thanks, so the old pointer must not be used any more and a
    // new shop is opened for the next product.
    thanks->ClosePopup();
    ASSERT_TRUE(Gone("PopupShop"));
    shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // A product without coins takes the other click handler, which has to report its purchase as
    // well.
    shop->OnProductClick("kProductRemoveAds");
    store.store->Deliver("kProductRemoveAds");
    // The recorded calls are not cleared in between, so the list shows both purchases in order and
    // no extra entry for the cancelled one.
    EXPECT_EQ(marketing->calls, (std::vector<std::string>{"purchase kProductSCPack1", "purchase kProductRemoveAds"}));
    // Resets the facade's shared state at the end, as the scripted store is a local object and
    // later tests must not meet it.
    Quintara::Economy::KVShop::ResetForTesting();
}

}  // namespace
