// The lifetime offer of an engagement message, headless over the shop test's scene loader and
// popups: a stand-in engagement client raises the message's callbacks, a stand-in shop keeps the
// purchase's completion for the test to answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/senders/ISwrveClient.h"
#include "analytics/senders/SwrveClient.h"
#include "analytics/senders/SwrveEventsController.h"
#include "analytics/senders/SwrveListeners.h"
#include "economy/shop/ShopProductIds.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVSettings.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/engagement/VipLifetimeOfferSwrveEventListener.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/testsupport/ShopTestSupport.h"

namespace {

using namespace ShopTesting;
using Quintara::Analytics::SwrveEventsController;
using Quintara::Economy::IAPFailureReason;
using Quintara::Economy::ShopProductIds;
using Quintara::Engagement::VipLifetimeOfferSwrveEventListener;
using Quintara::Popups::FailedActionGraphics;
using Quintara::Popups::PopupPurchaseSuccessGraphics;
using Quintara::UI::LoadingLocker;

const std::string Offer = std::string("swrve://custom?iap=") + ShopProductIds::VipLifetimeOffer;

// The engagement client's two listeners, raised by the test as the SDK would.
class StandInClient : public Quintara::Analytics::ISwrveClient {
public:
    // Both overrides return the address of a member, so the listener under test subscribes to the
    // same objects the tests raise events on.
    Quintara::Analytics::SwrveCustomButtonListener* CustomButtonListener() override { return &buttons; }
    Quintara::Analytics::SwrveInAppMessageListener* InAppMessageListener() override { return &messages; }
    bool IsInitialized() override { return true; }
    void StartEventsListeners() override {}
    Quintara::Analytics::SwrveCustomButtonListener buttons;
    Quintara::Analytics::SwrveInAppMessageListener messages;
};

// Keeps each purchase's completion, so the test answers it.
class AnsweringShop : public StandInShop {
public:
    // Records the product's name and returns without answering, which leaves the loading locker
    // up. One completion is kept, so a second purchase would replace an unanswered first.
    void BuyWithIAP(const Quintara::Economy::KVProduct& product,
                    Quintara::Economy::IAPPurchaseCompleted callback) override {
        purchases.push_back(product.Name);
        completion = std::move(callback);
    }
    Quintara::Economy::IAPPurchaseCompleted completion;
};

// Counts the grants without changing vip, so the player's status stays what the test set.
class RecordingVip : public StandInVipService {
public:
    void OnLifetimeProductBought() override { ++lifetimeBought; }
    int lifetimeBought = 0;
};

class OfferTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vipService);
        // Both products are on sale, so when the other one is not bought it is the listener's
        // filter that stopped it, not a product the shop lacks.
        shop->Sell(ShopProductIds::VipLifetimeOffer, "$4.99");
        shop->Sell(ShopProductIds::VipLifetime, "$9.99");
        shop->Install(shop);
        // The tests read LoadingLocker::IsShown, so a locker has to exist before the listener can
        // raise it.
        ASSERT_NE(LoadingLocker::Instantiate(), nullptr);
        Frames(1);
        // The client is set before registering because OnRegister subscribes through it; the other
        // way round, no message would be heard.
        listener->swrveClient = &client;
        controller.Register(listener);
    }
    void ShowMessage() {
        client.messages.OnShow("message-format");
        Frames(1);
    }
    // A popup may take some frames to open, so its absence is only believed after 30 frames, half
    // a second at the 60 frames a second these tests count with.
    template <class T>
    bool NoneOpens() {
        Frames(30);
        return Engine::FindObjectsOfType<T>(true).empty();
    }

    // Members are destroyed in reverse order, so the controller and the listener go before the
    // client whose events they subscribed to.
    StandInClient client;
    std::shared_ptr<AnsweringShop> shop = std::make_shared<AnsweringShop>();
    std::shared_ptr<RecordingVip> vipService = std::make_shared<RecordingVip>();
    std::shared_ptr<VipLifetimeOfferSwrveEventListener> listener =
        std::make_shared<VipLifetimeOfferSwrveEventListener>();
    SwrveEventsController controller;
};

// One tapped button: the raw action string, whether the player is VIP, and what must follow. The
// name becomes part of the test's name.
struct ActionCase {
    const char* name;
    std::string action;
    bool vip;
    enum { Nothing, FailedPopup, Purchase } outcome;
};

class OfferActionTest : public OfferTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(OfferActionTest, OnlyTheOffersIapActionReachesTheStoreAndOnlyForAPlayerWhoIsNotVip) {
    const auto& row = GetParam();
    vipService->vip = row.vip;
    ShowMessage();
    client.buttons.OnAction(row.action);
    switch (row.outcome) {
        case ActionCase::Nothing:
            // The product filter runs before the VIP check, so a foreign action opens no failure
            // popup for a VIP player either.
            EXPECT_TRUE(shop->purchases.empty());
            EXPECT_FALSE(LoadingLocker::IsShown());
            EXPECT_TRUE(NoneOpens<FailedActionGraphics>());
            break;
        case ActionCase::FailedPopup:
            EXPECT_TRUE(shop->purchases.empty()) << "a VIP player is not sold the offer";
            EXPECT_FALSE(LoadingLocker::IsShown());
            EXPECT_NE(WaitForOpen<FailedActionGraphics>(), nullptr);
            break;
        case ActionCase::Purchase:
            EXPECT_EQ(shop->purchases, std::vector<std::string>{ShopProductIds::VipLifetimeOffer});
            EXPECT_TRUE(LoadingLocker::IsShown()) << "while the store has not answered";
            // 19 * 60 frames are 19 seconds, just short of the listener's PurchaseTimeOut of 20,
            // so the locker must still be up. The next 120 frames make 21 seconds, past the limit.
            Frames(19 * 60);
            EXPECT_TRUE(LoadingLocker::IsShown());
            Frames(2 * 60);
            EXPECT_FALSE(LoadingLocker::IsShown()) << "the 20 seconds are up";
            break;
    }
}

// The offer, another product and a non-iap action each run for both kinds of player. The last row
// drops the custom-action prefix and must be ignored. GoogleTest needs these names unique and free
// of spaces, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Actions, OfferActionTest,
    ::testing::Values(ActionCase{"OfferNotVip", Offer, false, ActionCase::Purchase},
                      ActionCase{"OfferVip", Offer, true, ActionCase::FailedPopup},
                      ActionCase{"OtherProductNotVip", std::string("swrve://custom?iap=") + ShopProductIds::VipLifetime,
                                 false, ActionCase::Nothing},
                      ActionCase{"OtherProductVip", std::string("swrve://custom?iap=") + ShopProductIds::VipLifetime,
                                 true, ActionCase::Nothing},
                      ActionCase{"NotIapNotVip", std::string("swrve://custom?shop=") + ShopProductIds::VipLifetimeOffer,
                                 false, ActionCase::Nothing},
                      ActionCase{"NotIapVip", std::string("swrve://custom?shop=") + ShopProductIds::VipLifetimeOffer,
                                 true, ActionCase::Nothing},
                      ActionCase{"NoPrefixNotVip", std::string("iap=") + ShopProductIds::VipLifetimeOffer, false,
                                 ActionCase::Nothing}),
    [](const ::testing::TestParamInfo<ActionCase>& row) { return std::string(row.param.name); });

TEST_F(OfferTest, ABoughtOfferMakesThePlayerLifetimeVipAndIsThankedForAndAFailedOneIsReported) {
    // Failure comes first on purpose: the grant count must be 0 after it and 1 after the success.
    // In the other order the failed round would find the earlier grant.
    for (const bool succeeded : {false, true}) {
        SCOPED_TRACE(succeeded ? "bought" : "failed");
        vipService->vip = false;
        ShowMessage();
        client.buttons.OnAction(Offer);
        ASSERT_TRUE(shop->completion);
        ASSERT_TRUE(LoadingLocker::IsShown());
        // Taking the completion out leaves the shop's copy empty, so the assertion in the second
        // round proves that a new purchase was started.
        auto completion = std::exchange(shop->completion, nullptr);
        completion(succeeded, ShopProductIds::VipLifetimeOffer, succeeded ? "receipt" : "",
                   succeeded ? IAPFailureReason::Unknown : IAPFailureReason::PaymentDeclined);
        EXPECT_FALSE(LoadingLocker::IsShown());
        if (!succeeded) {
            EXPECT_EQ(vipService->lifetimeBought, 0);
            auto* notice = WaitForOpen<FailedActionGraphics>();
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(NoneOpens<PopupPurchaseSuccessGraphics>());
            // The failure notice is closed and given 60 frames to go, so it is out of the way when
            // the second round waits for its own popup.
            notice->ClosePopup();
            Frames(60);
        } else {
            EXPECT_EQ(vipService->lifetimeBought, 1);
            auto* thanks = WaitForOpen<PopupPurchaseSuccessGraphics>();
            ASSERT_NE(thanks, nullptr);
            EXPECT_FALSE(thanks->messageText->text.empty());
        }
        // Ends the round as the client would: the lock and the action subscription go, and the
        // next ShowMessage sets them up afresh.
        client.messages.OnDismiss("message-format");
    }
}

// The player may close the message while the store is busy: the answer still counts.
TEST_F(OfferTest, APurchaseAnsweredAfterTheListenerIsGoneStillReachesTheVipService) {
    vipService->vip = false;
    ShowMessage();
    client.buttons.OnAction(Offer);
    ASSERT_TRUE(shop->completion);
    // Dispose deregisters the listener and the reset drops the fixture's own reference, all before
    // the store answers. The completion must therefore work without the listener, including hiding
    // the locker it raised.
    controller.Dispose();
    listener.reset();
    shop->completion(true, ShopProductIds::VipLifetimeOffer, "receipt", IAPFailureReason::Unknown);
    EXPECT_FALSE(LoadingLocker::IsShown());
    EXPECT_EQ(vipService->lifetimeBought, 1);
    EXPECT_NE(WaitForOpen<PopupPurchaseSuccessGraphics>(), nullptr);
}

TEST_F(OfferTest, AShownMessageLocksTouchAndIsHeardUntilItIsDismissed) {
    vipService->vip = false;
    // The action subscription is made on show, not on registration, so an action raised this early
    // has no hearer.
    client.buttons.OnAction(Offer);
    EXPECT_TRUE(shop->purchases.empty()) << "no message shown: its buttons are not heard";
    EXPECT_FALSE(listener->overlayLockCanvas);

    ShowMessage();
    auto* overlay = listener->overlayLockCanvas.Get();
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, std::numeric_limits<short>::max()) << "over every screen";
    EXPECT_TRUE(overlay->activeInHierarchy());
    // No dismissal lies between the two shows. Comparing the pointers catches a second canvas that
    // would replace the first.
    ShowMessage();
    EXPECT_EQ(listener->overlayLockCanvas.Get(), overlay) << "a second show keeps the one lock";

    client.messages.OnDismiss("message-format");
    Frames(1);
    EXPECT_FALSE(listener->overlayLockCanvas);
    client.buttons.OnAction(Offer);
    EXPECT_TRUE(shop->purchases.empty()) << "dismissed: its buttons are not heard";

    ShowMessage();
    ASSERT_TRUE(listener->overlayLockCanvas) << "the next message locks again";
    client.buttons.OnAction(Offer);
    // Two shows before the dismissal and one after it must leave one live subscription. Had they
    // piled up, this single tap would have recorded several purchases.
    EXPECT_EQ(shop->purchases.size(), 1u) << "heard once, though shown three times";
}

TEST_F(OfferTest, ADeregisteredListenerHearsNothingAndLeavesNoLockBehind) {
    vipService->vip = false;
    ShowMessage();
    ASSERT_TRUE(listener->overlayLockCanvas);
    controller.Dispose();
    Frames(1);
    EXPECT_FALSE(listener->overlayLockCanvas) << "nobody would hear the dismissal";
    client.buttons.OnAction(Offer);
    // Raising a show as well as an action checks that the message subscriptions ended too; one
    // left over would put up a new lock.
    client.messages.OnShow("message-format");
    Frames(1);
    EXPECT_TRUE(shop->purchases.empty());
    EXPECT_FALSE(listener->overlayLockCanvas);
}

// The game's wiring adds the listener's factory; a started engagement client registers it and
// hands it its messages.
TEST_F(OfferTest, AStartedEngagementClientRegistersTheOfferListener) {
    // RegisteredEvents is shared by all controllers, so the fixture's listener has to leave first
    // for the count of one below to mean the factory's listener.
    controller.Dispose();
    Engine::Testing::TempDir resources, settings;
    std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/resources/BuildConfig.json");
    // Starts from the test assets' configuration and changes the app id alone, so the other
    // settings stay as other tests see them.
    auto buildConfig = nlohmann::json::parse(in);
    buildConfig["swrveAppId"] = "31337";
    std::ofstream(resources / "BuildConfig.json") << buildConfig.dump();
    Engine::Resources::SetRoot(resources.Path());
    // Drops the configuration read before, so the file just written is the one that counts.
    KVKit::BuildConfig::ResetCache();
    // The variable is removed so that the key comes from the settings file written next, whatever
    // environment the test runs in.
    unsetenv("QUINTARA_SWRVE_APP_KEY");
    std::ofstream(settings / "settings.json") << R"({"QUINTARA_SWRVE_APP_KEY":"key"})";
    KVKit::KVSettings::SetSettingsFile(settings / "settings.json");
    KVKit::KVSettings::Reload();

    // The factory is added before StartEventsListeners, which is where the listener gets made and
    // registered.
    Quintara::Analytics::SwrveClient::AddListenerFactory(&VipLifetimeOfferSwrveEventListener::Create);
    auto* started = Engine::GameObject::Create("SwrveClient")->AddComponent<Quintara::Analytics::SwrveClient>();
    ASSERT_NE(started->InAppMessageListener(), nullptr) << "the client started";
    started->StartEventsListeners();
    ASSERT_EQ(SwrveEventsController::RegisteredEvents().size(), 1u);
    auto registered = std::dynamic_pointer_cast<VipLifetimeOfferSwrveEventListener>(
        SwrveEventsController::RegisteredEvents().begin()->second);
    ASSERT_NE(registered, nullptr);
    // The client must have handed itself to the listener, as the fixture does by hand in the other
    // tests.
    EXPECT_EQ(registered->swrveClient, started);

    started->InAppMessageListener()->OnShow("message-format");
    EXPECT_TRUE(registered->overlayLockCanvas);
    vipService->vip = false;
    started->CustomButtonListener()->OnAction(Offer);
    EXPECT_EQ(shop->purchases, std::vector<std::string>{ShopProductIds::VipLifetimeOffer});
    shop->completion(false, ShopProductIds::VipLifetimeOffer, "", IAPFailureReason::UserCancelled);
    // Disposing the client has to deregister the listener, since no dismissal is raised here and
    // the lock would otherwise stay.
    started->Dispose();
    Frames(1);
    EXPECT_FALSE(registered->overlayLockCanvas) << "the client's end takes the lock away";
}

}  // namespace
