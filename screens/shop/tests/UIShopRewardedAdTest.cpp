#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ads/IRewardedAdController.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/SceneManager.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/shop/UIShopRewardedAd.h"
#include "screens/testsupport/ShopTestSupport.h"

namespace {

using namespace ShopTesting;
using Quintara::Shop::UIShopRewardedAd;

// The shop's record as the built-in defaults carry it (quoted flags and numbers) reads its video
// offer as the plain record does; a fraction of a coin fails the record.
TEST(ShopRewardAdRecordTest, QuotedFlagsAndNumbersReadAsPlainOnes) {
    using Reader = KVKit::RemoteConfigRecordReader<Quintara::Economy::ShopRemoteConfig>;
    for (const char* offer : {R"({"IsActive":"true","CreditName":"c","CreditAmount":"50","VIPSCCreditsBonus":"25",
                                  "SessionRewardLimitAmount":"3"})",
                              R"({"IsActive":true,"CreditName":"c","CreditAmount":50,"VIPSCCreditsBonus":25,
                                  "SessionRewardLimitAmount":3})"}) {
        const auto record = Reader::Read(std::string(R"({"ShopRewardAdRemoteConfig":)") + offer + "}");
        ASSERT_TRUE(record) << offer;
        const auto& ad = record->ShopRewardAdRemoteConfig;
        EXPECT_TRUE(ad.IsActive);
        EXPECT_EQ(ad.CreditAmount, 50);
        EXPECT_EQ(ad.VIPSCCreditsBonus, 25);
        EXPECT_EQ(ad.SessionRewardLimitAmount, 3);
    }
    EXPECT_FALSE(Reader::Read(R"({"ShopRewardAdRemoteConfig":{"CreditAmount":"2.5"}})"));
}

// An ad network's controller as the test plays it: it has an ad once the test says so.
class ScriptedRewardedAdController : public Quintara::Economy::Ads::IRewardedAdController {
public:
    bool IsAvailable() const override { return loaded; }
    void RequestRewardedVideoAd() override { ++requests; }
    void ShowAd() override { ++shows; }
    void Dispose() override { ++disposals; }
    // The network has an ad ready.
    void Load() {
        loaded = true;
        OnAdRequestValid.Invoke();
    }
    bool loaded = false;
    int requests = 0, shows = 0, disposals = 0;
};

// The shop open with the video offer's record (credit, amount, VIP bonus, limit per run) and a
// controller factory that hands out scripted controllers.
class ShopRewardedAdTest : public ShopTest {
protected:
    void Offer(const std::string& creditName, int amount, int bonus, int limit, bool active = true) {
        remote->values["ShopRemoteConfig"] = R"({"AvailablePacks":[],"ShopRewardAdRemoteConfig":{"IsActive":)" +
                                             std::string(active ? "true" : "false") + R"(,"CreditName":")" +
                                             creditName + R"(","CreditAmount":)" + std::to_string(amount) +
                                             R"(,"VIPSCCreditsBonus":)" + std::to_string(bonus) +
                                             R"(,"SessionRewardLimitAmount":)" + std::to_string(limit) + "}}";
        UIShopRewardedAd::SetControllerFactory([this] {
            last = std::make_shared<ScriptedRewardedAdController>();
            return last;
        });
    }
    UIShopRewardedAd* Open() {
        shop = OpenShop();
        EXPECT_TRUE(shop);
        auto* offer = shop ? shop->gameObject()->GetComponentInChildren<UIShopRewardedAd>(true) : nullptr;
        EXPECT_TRUE(offer);
        return offer;
    }
    bool Shown(const UIShopRewardedAd& offer) const { return offer.rewardAdVisualParent->activeSelf(); }
    // Loads a controller, has its ad ready, and watches it to the end.
    void Watch(UIShopRewardedAd& offer) {
        offer.LoadRewardedAdController();
        ASSERT_TRUE(last);
        last->Load();
        offer.showAdButton->onClick.Invoke();
        last->OnAdSuccessfullyWatched.Invoke();
    }

    Quintara::Shop::ShopPopupGraphics* shop = nullptr;
    std::shared_ptr<ScriptedRewardedAdController> last;
};

// Hidden until a controller has an ad; watching pays the amount (with the VIP bonus for a VIP
// player) with one coin flight of it, then the offer hides for good and its controller goes.
TEST_F(ShopRewardedAdTest, AWatchedVideoPaysTheAmountWithTheVipBonusAndHidesTheOffer) {
    for (const bool isVip : {true, false}) {
        vip->vip = isVip;
        coins->flights.clear();
        credit->Balance = 300;
        Offer(Quintara::Economy::CreditsNames::SoftCurrency, 50, 25, 3);
        auto* offer = Open();
        ASSERT_TRUE(offer);
        EXPECT_FALSE(Shown(*offer)) << "no controller: hidden";
        offer->LoadRewardedAdController();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->requests, 1) << "an ad is asked for at once";
        EXPECT_FALSE(Shown(*offer));
        last->Load();
        EXPECT_TRUE(Shown(*offer));
        const int amount = isVip ? 75 : 50;
        EXPECT_EQ(offer->rewardAmountText->text, std::to_string(amount));
        offer->showAdButton->onClick.Invoke();
        EXPECT_EQ(last->shows, 1);
        EXPECT_FALSE(offer->showAdButton->interactable);
        auto watched = last;
        watched->OnAdSuccessfullyWatched.Invoke();
        EXPECT_EQ(credit->Balance, 300 + amount);
        EXPECT_EQ(coins->flights, std::vector<int>{amount});
        EXPECT_FALSE(Shown(*offer));
        EXPECT_EQ(watched->disposals, 1);
        EXPECT_FALSE(offer->Controller());
        shop->ClosePopup();
        ASSERT_TRUE(Gone("PopupShop"));
    }
    EXPECT_EQ(UIShopRewardedAd::CurrentRewardsCount(), 2);
}

// With a limit of 3 rewards a run, a fourth ad is never asked for nor shown; an inactive offer
// never asks for one.
TEST_F(ShopRewardedAdTest, TheOfferStopsAtItsLimitPerRunAndAnInactiveOneNeverAsksForAnAd) {
    Offer(Quintara::Economy::CreditsNames::SoftCurrency, 10, 0, 3);
    auto* offer = Open();
    ASSERT_TRUE(offer);
    for (int i = 0; i < 3; ++i) Watch(*offer);
    EXPECT_EQ(UIShopRewardedAd::CurrentRewardsCount(), 3);
    EXPECT_FALSE(UIShopRewardedAd::IsAvailable());
    offer->LoadRewardedAdController();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->requests, 0);
    last->Load();
    EXPECT_FALSE(Shown(*offer));
    shop->ClosePopup();
    ASSERT_TRUE(Gone("PopupShop"));

    UIShopRewardedAd::ResetForTesting();
    Offer(Quintara::Economy::CreditsNames::SoftCurrency, 10, 0, 3, false);
    offer = Open();
    ASSERT_TRUE(offer);
    offer->LoadRewardedAdController();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->requests, 0);
    last->Load();
    EXPECT_FALSE(Shown(*offer));
}

// A video closed early pays nothing, frees the button and opens the failure notice; a credit the
// credit store does not know pays nothing and is not counted, and the offer hides all the same.
TEST_F(ShopRewardedAdTest, AnUnfinishedVideoOrAnUnknownCreditPaysNothing) {
    Offer(Quintara::Economy::CreditsNames::SoftCurrency, 50, 0, 3);
    auto* offer = Open();
    ASSERT_TRUE(offer);
    offer->LoadRewardedAdController();
    last->Load();
    offer->showAdButton->onClick.Invoke();
    last->OnFailedToWatchAd.Invoke();
    EXPECT_TRUE(offer->showAdButton->interactable);
    EXPECT_TRUE(WaitForOpen<Quintara::Popups::FailedActionGraphics>());
    EXPECT_EQ(credit->Balance, 300);
    EXPECT_TRUE(Shown(*offer)) << "the ad can be tried again";

    Offer("kCreditNoSuchThing", 5, 0, 3);
    UIShopRewardedAd::LoadConfig();
    Watch(*offer);
    EXPECT_EQ(UIShopRewardedAd::CurrentRewardsCount(), 0);
    EXPECT_EQ(credit->Balance, 300);
    EXPECT_TRUE(coins->flights.empty());
    EXPECT_FALSE(Shown(*offer));

    Offer(Quintara::Economy::CreditsNames::NoAds, 1, 25, 3);
    UIShopRewardedAd::LoadConfig();
    Watch(*offer);
    EXPECT_EQ(credit->store->GetCreditValue(Quintara::Economy::CreditsNames::NoAds), 1) << "no VIP bonus on it";
    EXPECT_EQ(UIShopRewardedAd::CurrentRewardsCount(), 1);
}

}  // namespace
