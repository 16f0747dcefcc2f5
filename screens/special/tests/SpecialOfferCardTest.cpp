#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "campaigns/MapSceneArguments.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "campaigns/special/SpecialCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "economy/testsupport/ScriptedStoreShop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/testsupport/Frames.h"
#include "persistence/dao/PackProgressDao.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/special/PopupSpecialPackageOfferArgs.h"
#include "screens/special/SpecialCampaignBlockOffer.h"
#include "screens/special/SpecialOfferScene.h"
#include "screens/special/SpecialPackageBoughtSignal.h"
#include "screens/special/SpecialPackageOfferLandingFlow.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using namespace Quintara::Special;
using Quintara::ServiceLocator::GameServices;
using Clock = SpecialCampaignPackageOffer::Clock;

Clock::time_point Local(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&parts));
}

// Winter's offer, from 20 December for 7 days, sold at 2,99 € and to VIP players at 1,99 €
// through the scripted store; the card as the special map places it.
class SpecialOfferCardTest : public CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "campaign-special";
        resources->config->CampaignPackageIds = {"Winter"};
        resources->packages["Winter"] = Package("Winter", {"levelId_w1", "levelId_w2"});
        remoteConfig->values["SpecialCampaignOffersRemoteConfig"] = R"({"RequiredStars": 0, "Offers": [
            {"IsEnabled": true, "PackageId": "Winter", "PackageProductId": "special_winter",
             "PackageProductIdVip": "special_vip_winter", "OfferStart": "2021-12-20", "OfferDuration": 7}]})";
        GameServices::RegisterService<IClassicCampaignProgression>(classic);
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
        credit.Install();
        shop.Sell("special_winter", "2,99 €").Sell("special_vip_winter", "1,99 €");
        campaign = std::make_shared<SpecialCampaignProgression>(resources);
        auto init = campaign->Init();
        ASSERT_TRUE(Await(init));
        GameServices::RegisterService<ISpecialCampaignProgression>(campaign);
        end = Local(2021, 12, 27);
        At(end - std::chrono::hours(24 * 2 + 3) - std::chrono::minutes(4) - std::chrono::seconds(5));
        SpecialOfferScene::RegisterTemplates();
        boughtSignals = dispatcher->AddScopedListener<SpecialPackageBoughtSignal>(
            [this](const SpecialPackageBoughtSignal* signal) { bought.push_back(signal->PackageId); });
    }
    void At(Clock::time_point at) {
        now = at;
        SpecialCampaignPackageOffer::SetNowForTesting([this] { return now; });
    }
    SpecialCampaignBlockOffer& Card(bool startShop = true) {
        if (startShop) shop.Start(credit.store);
        auto* card = Engine::Instantiate<SpecialCampaignBlockOffer>(SpecialOfferScene::OfferBlockTemplate);
        EXPECT_TRUE(card);
        card->SetOffer(campaign->GetPackageOffers().front());
        return *card;
    }
    static bool Shown(const Engine::Ref<Engine::Button>& button) {
        return button && button->gameObject()->activeSelf();
    }
    const RecordingSceneLoader::Load* LastLoad(const std::string& bundle) const {
        for (auto it = sceneLoader->loads.rbegin(); it != sceneLoader->loads.rend(); ++it)
            if (it->bundle == bundle) return &*it;
        return nullptr;
    }

    std::shared_ptr<FakeCampaignResourcesProvider> resources = std::make_shared<FakeCampaignResourcesProvider>();
    std::shared_ptr<ClassicCampaignStub> classic = std::make_shared<ClassicCampaignStub>();
    std::shared_ptr<Quintara::Economy::Vip::Testing::StandInVipService> vip =
        std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false);
    Quintara::Economy::Testing::SoftCurrencyTestCredit credit;
    Quintara::Economy::Testing::ScriptedStoreShop shop;
    std::shared_ptr<SpecialCampaignProgression> campaign;
    Clock::time_point now, end;
    std::vector<std::string> bought;
    Engine::Subscription boughtSignals;
};

TEST(SpecialOfferCountdown, FormatsDaysHoursMinutesAndSecondsOfWholeSeconds) {
    const std::string format = SpecialCampaignBlockOffer::DefaultTimerFormat;
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{2 * 86400 + 3 * 3600 + 4 * 60 + 5, "2d 03:04:05"}, Case{0, "0d 00:00:00"},
                          Case{-7, "0d 00:00:00"}, Case{86399, "0d 23:59:59"},
                          // Past what 32 bits hold: 70 years of seconds.
                          Case{std::int64_t{70} * 365 * 86400 + 61, "25550d 00:01:01"}})
        EXPECT_EQ(SpecialCampaignBlockOffer::FormatRemaining(format, c.seconds), c.text) << c.seconds;
    EXPECT_EQ(SpecialCampaignBlockOffer::FormatRemaining("{3}s {9} {1:000}", 3661), "1s {9} 001");
}

// A player who is not VIP sees the regular price and the way to VIP; a VIP player sees the VIP
// price on the buy button, the regular one beside it, and no way to VIP.
TEST_F(SpecialOfferCardTest, TheVipStatusChoosesThePricesAndTheBecomeVipButton) {
    for (const bool isVip : {false, true}) {
        vip->vip = isVip;
        auto& card = Card(!isVip);
        EXPECT_EQ(Shown(card.BecomeVipButton), !isVip) << isVip;
        EXPECT_EQ(card.PriceAsVip->gameObject()->activeSelf(), isVip) << isVip;
        EXPECT_EQ(card.PriceText->text, isVip ? "1,99 €" : "2,99 €");
        EXPECT_EQ(card.PriceAsVip->text, "2,99 €") << "the regular price beside the VIP one";
        EXPECT_EQ(card.PackDescriptionLocalize->SubstitutionValues(), std::vector<std::string>{"2"});
        Engine::Destroy(card.gameObject());
    }
}

// Without the products in the shop nothing is priced, and the buy button starts no purchase.
TEST_F(SpecialOfferCardTest, AnOfferWhoseProductsTheShopLacksIsNeverPricedOrBought) {
    auto& card = Card(false);
    EXPECT_EQ(card.PriceText->text, "");
    EXPECT_EQ(card.PriceAsVip->text, "");
    card.OnClickBuyPack();
    EXPECT_TRUE(shop.store->PurchaseSheets.empty());
    EXPECT_TRUE(sceneLoader->loads.empty()) << "no failure popup either: nothing was asked of the store";
}

// The countdown shows the time left at once and once a second; its last second shows 00:00:00
// and ends it, and the text stays after the offer ends.
TEST_F(SpecialOfferCardTest, TheCountdownRunsOnceASecondAndEndsAtItsLastSecond) {
    auto& card = Card();
    EXPECT_EQ(card.TimerText->text, "2d 03:04:05");
    EXPECT_TRUE(card.IsCountdownRunning());
    At(now + std::chrono::seconds(1));
    Engine::Testing::StepFrames(runtime, 61);
    EXPECT_EQ(card.TimerText->text, "2d 03:04:04");
    At(end - std::chrono::milliseconds(400));
    Engine::Testing::StepFrames(runtime, 61);
    EXPECT_EQ(card.TimerText->text, "0d 00:00:00");
    EXPECT_FALSE(card.IsCountdownRunning());
    At(end + std::chrono::hours(1));
    Engine::Testing::StepFrames(runtime, 61);
    EXPECT_EQ(card.TimerText->text, "0d 00:00:00");
}

// A greyed card turns both buttons off and greys its pictures, shows its disabled text instead of
// its content text, and takes no tap; made interactable again it looks as before.
TEST_F(SpecialOfferCardTest, AGreyedCardTurnsItsButtonsOffAndShowsItsDisabledText) {
    auto& card = Card();
    auto* buyImage = card.BuyButton->GetComponent<Engine::Image>();
    ASSERT_TRUE(buyImage);
    const auto colour = buyImage->color;
    card.SetInteractable(false);
    EXPECT_FALSE(card.BuyButton->interactable);
    EXPECT_FALSE(card.BecomeVipButton->interactable);
    EXPECT_FALSE(card.ContentText->activeSelf());
    EXPECT_TRUE(card.DisabledText->activeSelf());
    EXPECT_NE(buyImage->color, colour);
    EXPECT_NEAR(buyImage->color.r, buyImage->color.b, 1e-4) << "grey";
    card.OnClickBuyPack();
    card.OnClickBecomeVip();
    EXPECT_TRUE(shop.store->PurchaseSheets.empty());
    EXPECT_TRUE(sceneLoader->loads.empty());
    card.ToggleInteractable();
    EXPECT_TRUE(card.BuyButton->interactable);
    EXPECT_TRUE(card.ContentText->activeSelf());
    EXPECT_FALSE(card.DisabledText->activeSelf());
    EXPECT_EQ(buyImage->color, colour);
}

// A delivered purchase writes the package's row as bought, announces it, thanks
// with the package's level count and, when the thanks close, opens the map on the package.
TEST_F(SpecialOfferCardTest, ABoughtOfferOwnsThePackageAndReopensTheMapOnIt) {
    auto& card = Card();
    ASSERT_FALSE(PackRow("Winter") && PackRow("Winter")->Bought);
    card.BuyButton->onClick.Invoke();
    ASSERT_EQ(shop.store->PurchaseSheets, std::vector<std::string>{"special_winter"});
    shop.store->Deliver("special_winter");
    const auto row = PackRow("Winter");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->Bought);
    EXPECT_EQ(bought, std::vector<std::string>{"Winter"});
    const auto* thanks = LastLoad("popup-purchase-success");
    ASSERT_TRUE(thanks);
    auto args = std::dynamic_pointer_cast<Quintara::Popups::PopupPurchaseSuccessSceneArguments>(thanks->args);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->feedbackType, Quintara::Popups::PurchaseFeedbackMessageEnum::PackVipOffer);
    EXPECT_EQ(args->Arguments, std::vector<std::string>{"2"});
    ASSERT_TRUE(args->OnClose);
    args->OnClose();
    const auto* map = LastLoad("map-special");
    ASSERT_TRUE(map);
    auto mapArgs = std::dynamic_pointer_cast<MapSceneArguments>(map->args);
    ASSERT_TRUE(mapArgs && mapArgs->UnlockedPackVipIds);
    EXPECT_EQ(*mapArgs->UnlockedPackVipIds, std::vector<std::string>{"Winter"});
}

// A cancelled purchase opens the failure notice and owns nothing; a purchase delivered after the
// card is gone still owns the package.
TEST_F(SpecialOfferCardTest, AFailedPurchaseOwnsNothingAndALateDeliveryStillOwnsThePackage) {
    auto& card = Card();
    card.OnClickBuyPack();
    shop.store->Cancel("special_winter");
    EXPECT_TRUE(LastLoad("popup-action-fail"));
    EXPECT_FALSE(PackRow("Winter") && PackRow("Winter")->Bought);
    EXPECT_TRUE(bought.empty());

    card.OnClickBuyPack();
    Engine::Destroy(card.gameObject());
    Engine::Testing::StepFrames(runtime, 1);
    shop.store->Deliver("special_winter");
    const auto row = PackRow("Winter");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->Bought);
    EXPECT_FALSE(LastLoad("popup-purchase-success")) << "no thanks without the card";
}

// Become VIP opens the VIP popup over the screen and asks the card's holder to close.
TEST_F(SpecialOfferCardTest, BecomeVipOpensTheVipPopupAndAsksToClose) {
    auto& card = Card();
    int closeRequests = 0;
    auto request = card.OnRequestClose.SubscribeScoped([&] { ++closeRequests; });
    card.BecomeVipButton->onClick.Invoke();
    const auto* popup = LastLoad("popup-vip");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->scene, "PopupVip");
    EXPECT_EQ(popup->mode, Engine::LoadSceneMode::Additive);
    EXPECT_EQ(closeRequests, 1);
}

// The landing step opens the popup of the running offer once per run of the app, finishing when
// it closes; a second step, or one with nothing to offer, finishes at once.
TEST_F(SpecialOfferCardTest, TheLandingStepOffersTheRunningOfferOncePerRun) {
    int finished = 0;
    SpecialPackageOfferLandingFlow first;
    first.StartStep([&] { ++finished; });
    const auto* popup = LastLoad("popup-special-offer");
    ASSERT_TRUE(popup);
    auto args = std::dynamic_pointer_cast<PopupSpecialPackageOfferArgs>(popup->args);
    ASSERT_TRUE(args && args->Offer && args->OnClose);
    EXPECT_EQ(args->Offer->Config().PackageId, "Winter");
    EXPECT_EQ(finished, 0) << "the step waits for the popup";
    args->OnClose();
    EXPECT_EQ(finished, 1);

    SpecialPackageOfferLandingFlow second;
    second.StartStep([&] { ++finished; });
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(sceneLoader->loads.size(), 1u);

    SpecialPackageOfferLandingFlow::ResetForTesting();
    At(end + std::chrono::seconds(1));
    SpecialPackageOfferLandingFlow afterTheEnd;
    afterTheEnd.StartStep([&] { ++finished; });
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(sceneLoader->loads.size(), 1u) << "an ended offer is not offered";
}

}  // namespace
