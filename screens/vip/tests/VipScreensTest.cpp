// The VIP popups and the pack-VIP offer's screens, drawn off screen on the manual clock for a
// player who is not VIP, over the scripted store. The pictures go to QUINTARA_SCREENSHOT_DIR when
// that is set, else to the test's temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/shop/ShopProductIds.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/PackVipOfferTestSupport.h"
#include "economy/testsupport/ScriptedShop.h"
#include "economy/vip/IPackVipOfferPersistence.h"
#include "economy/vip/PackVipOfferModel.h"
#include "economy/vip/PackVipOfferService.h"
#include "economy/vip/VipLifetimeOffer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/SQLDatabase.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "screens/testsupport/ShopTestSupport.h"
#include "screens/vip/Typewriter.h"
#include "screens/vip/UIPackVipOfferButton.h"
#include "screens/vip/UIPackVipOfferPopup.h"
#include "screens/vip/VipLifetimeOfferGraphics.h"
#include "screens/vip/VipOfferPopupGraphics.h"
#include "screens/vip/VipPopupGraphics.h"
#include "screens/vip/VipScenes.h"

namespace {

using namespace Quintara;
using Economy::ShopProductIds;
using Economy::Testing::ScriptedShop;
using Persistence::PackVipBundleOfferDao;
using State = Persistence::PackVipBundleOfferState;
using ServiceLocator::GameServices;
using Localization = OstrelLocalization::UI::Localization;
using PixelTesting::Shows;
using Style = Art::UiStyle;

// The device clock and the stored timestamps count in seconds, so 30 * kHour is 108000.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kNoon = 1773144000;  // 2026-03-10 12:00:00 UTC

// A player who is not VIP, with the lifetime product and offer the test gives.
class NotVip : public Economy::Vip::Testing::StandInVipService {
public:
    NotVip() : StandInVipService(false) {}
    std::shared_ptr<const Economy::KVProduct> VipLifetime() const override { return lifetime; }
    // Both overrides read the public fields at the time of the call, so a test can set a product
    // or an offer after the service was registered. Left alone they are null, which stands for a
    // store without the lifetime product and for no running offer.
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const override { return offer; }
    std::shared_ptr<const Economy::KVProduct> lifetime;
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> offer;
};

// Runs the real popups on a software-driven runtime with two separate times: Frames and RunUntil
// advance the engine, while the device clock moves only when a test assigns it. A test can
// therefore wait for a scene to load without using up an offer's remaining seconds.
class VipScreensTest : public ShopTesting::ShopTestOn<Engine::SdlRenderer> {
protected:
    // The base set-up comes first. The VIP service and the scenes then have to be in place before
    // a test opens its first popup.
    void SetUp() override {
        ShopTestOn::SetUp();
        out = PopupScreenshotTesting::ShotFolder(temp.Path());
        Vip::VipScenes::RegisterScenes();
        GameServices::RegisterService<Economy::Vip::IVipService>(notVip);
        clock->now = kNoon;
    }
    // Used both to draw the picture and to compute the expected dimmed colour, so the two cannot
    // disagree.
    static constexpr Engine::Color kBehind{0.92f, 0.94f, 0.98f, 1};
    Engine::PixelBuffer Shoot(Engine::Behaviour& popup, const std::string& file) {
        // Lets changes made just before the call reach the layout before the canvas is drawn.
        Frames(2);
        return PopupScreenshotTesting::DrawAndSave(renderer, *popup.GetComponent<Engine::Canvas>(), kBehind,
                                                   out / (file + ".png"));
    }
    // A popup drawn on its white card over the dimmed screen.
    static void ExpectCard(const Engine::PixelBuffer& frame) {
        // An ASSERT inside a helper leaves the helper and not the calling test; here it skips the
        // pixel checks, whose coordinates hold for a frame 540 wide.
        ASSERT_EQ(frame.width, 540);
        EXPECT_TRUE(Shows(frame, 10, 10, PixelTesting::Over(Style::Overlay, kBehind))) << "the dim";
        EXPECT_TRUE(Shows(frame, 60, 300, Style::Board)) << "the card";
    }
    // Returns as soon as the component exists, which can be before it has finished setting up; the
    // VIP popup's tests therefore wait for IsSetUp as well. When the limit passes first, the
    // result is null, so callers assert on it.
    template <class T>
    T* WaitForBehaviour() {
        T* found = nullptr;
        runtime.RunUntil(
            [&] {
                found = Engine::FindObjectOfType<T>();
                return found != nullptr;
            },
            120, ShopTesting::kFrame);
        return found;
    }

    // One shared object: the service registry, the lifetime offer and the pack offer service all
    // hold it, so a field set in a test is seen by each of them.
    std::shared_ptr<NotVip> notVip = std::make_shared<NotVip>();
    std::shared_ptr<Economy::Vip::Testing::ManualDeviceClock> clock =
        std::make_shared<Economy::Vip::Testing::ManualDeviceClock>();
    std::filesystem::path out;
};

// Follows one offer through its life: shown with time left, counted down on the map's button, and
// running out while the popup is open.
TEST_F(VipScreensTest, TheLifetimeOfferShowsItsPriceBesideTheFullPriceAndClosesWhenItRunsOut) {
    ScriptedShop shop({{ShopProductIds::VipLifetime, Economy::KVProductType::KVNonConsumable, {}, "9,99 €"},
                       {ShopProductIds::VipLifetimeOffer, Economy::KVProductType::KVNonConsumable, {}, "5,99 €"}});
    // Has to come before the offer is built, because the offer's dependencies take this product.
    notVip->lifetime = shop.shop->GetProduct(ShopProductIds::VipLifetime);
    // No delay and no required stars, so nothing but the time decides whether the offer runs. The
    // 40 percent fits the scripted prices: 60 percent of 9.99 is 5.99.
    auto offer = std::make_shared<Economy::Vip::VipLifetimeOffer>(Economy::Vip::VipLifetimeOffer::Dependencies{
        .vipService = notVip,
        .vipLifetimeProduct = notVip->lifetime,
        .remoteConfig = Economy::Vip::VipLifetimeOfferRemoteConfig{.discountPercentage = 40,
                                                                   .isEnabled = true,
                                                                   .offerDelayInHours = 0,
                                                                   .offerDurationInHours = 48,
                                                                   .requiredStars = 0},
        .clock = clock});
    offer->offerDao.offerStartedTimestamp = kNoon - 18 * kHour;  // 30 hours left
    notVip->offer = offer;

    // The language is set before the popup opens, so its texts are built in that language. The
    // prices come from the store and stay the same in both rounds.
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        Vip::VipLifetimeOfferGraphics::OpenPopup(nullptr);
        auto* popup = WaitForOpen<Vip::VipLifetimeOfferGraphics>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->PriceText->text, "5,99 €") << "the offer's price on the buy button";
        EXPECT_EQ(popup->FullPriceText->text, "9,99 €") << "the full price beside it";
        EXPECT_EQ(popup->TimerText->text, "06:00:00") << "30 hours: the hours wrap after a day";
        // Compares the first line with its line break and leaves out the second, which changes
        // with the language.
        EXPECT_EQ(popup->DiscountText->text.substr(0, 4), "40%\n");
        const auto frame = Shoot(*popup, std::string("VipLifetimeOffer_") + language);
        ExpectCard(frame);
        EXPECT_TRUE(Shows(frame, 215, 340, Style::Primary)) << "the orange discount badge";
        EXPECT_TRUE(Shows(frame, 140, 565, Style::Gold)) << "the gold buy button";
        popup->ClosePopup();
        // Waits for the old popup to disappear. Otherwise the next round's search could find it
        // instead of the new one.
        ASSERT_TRUE(Gone("PopupVipLifetimeOffer"));
    }

    // The map's button counts the same; at the end it shows 00:00:00 and stops there.
    auto* hudRoot = Engine::GameObject::Create("HudRoot");
    hudRoot->AddComponent<Engine::Canvas>();
    auto* label = Engine::GameObject::Create("Timer", hudRoot)->AddComponent<Engine::Text>();
    // Any object can host the component; here it is added directly, with a bare label for its
    // timer and no button.
    auto* hud = hudRoot->AddComponent<Vip::VipOfferLifetimeHudButton>();
    hud->TimerText = Engine::Ref<Engine::Text>(label);
    Frames(2);
    EXPECT_EQ(label->text, "06:00:00");
    // This is the exact end: the offer began 18 hours before noon and lasts 48.
    clock->now = kNoon + 30 * kHour;
    // Moving the clock changes nothing on screen by itself. The countdown has to get frames in
    // which to tick and read the new time.
    Frames(70);
    EXPECT_EQ(label->text, "00:00:00");
    clock->now = kNoon;  // a clock set back does not start it again
    Frames(70);
    EXPECT_EQ(label->text, "00:00:00");
    // Removed so that this countdown does not run on beside the popup's in the next part.
    Engine::Destroy(hudRoot);
    clock->now = kNoon;

    // Open at its last second: the next tick shows 00:00:00 and the popup closes itself.
    bool closed = false;
    // One second before the end the offer still runs, so the popup can open.
    clock->now = kNoon + 30 * kHour - 1;
    Vip::VipLifetimeOfferGraphics::OpenPopup([&] { closed = true; });
    auto* popup = WaitForOpen<Vip::VipLifetimeOfferGraphics>();
    ASSERT_TRUE(popup);
    // Opening took many frames, but the device clock stood still, so exactly one second is still
    // left.
    EXPECT_EQ(popup->TimerText->text, "00:00:01");
    clock->now += 1;
    Frames(70);
    EXPECT_TRUE(Gone("PopupVipLifetimeOffer"));
    EXPECT_TRUE(closed);
}

// First a store without products, where the popup must open but sell nothing, then one with the
// lifetime product, where a press has to lead to the thanks.
TEST_F(VipScreensTest, TheVipPopupPricesTheProductsItHasAndTheBackKeyClosesIt) {
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        Vip::VipPopupGraphics::OpenPopup();
        auto* popup = WaitForBehaviour<Vip::VipPopupGraphics>();
        ASSERT_TRUE(popup);
        // Finding the component is not enough: the prices checked below are there once it reports
        // that it is set up.
        runtime.RunUntil([&] { return popup->IsSetUp(); }, 10, ShopTesting::kFrame);
        Frames(120);  // the perks typed out
        // This edition has no store products: neither is priced nor bought.
        EXPECT_EQ(popup->subscriptionPriceText->text, Localization::Get("PopupVipUnavailableLocaleKey").value_or("?"));
        EXPECT_FALSE(popup->lifetimeOfferButton->interactable);
        // Calls the handler directly, as the disabled button would not. It has to return quietly
        // without a product and leave the popup open for the picture.
        popup->OnLifetimeProductClicked();
        const auto frame = Shoot(*popup, std::string("VipPopup_") + language);
        ExpectCard(frame);
        EXPECT_TRUE(Shows(frame, 270, 195, Style::Gold)) << "the crown";
        // Nothing to buy: the monthly (orange) and lifetime (gold) buttons are drawn faded.
        EXPECT_GT(PixelTesting::PixelAt(frame, 110, 545).b, 140) << "the monthly button faded";
        // The blue test alone would also pass on an empty white card, since white has much blue.
        // Together the two checks demand something drawn that is paler than the full orange.
        EXPECT_FALSE(Shows(frame, 110, 545, Style::Board)) << "the monthly button";
        EXPECT_GT(PixelTesting::PixelAt(frame, 110, 655).b, 140) << "the lifetime button faded";
        EXPECT_FALSE(Shows(frame, 110, 655, Style::Board)) << "the lifetime button";
        ui.Input().InjectBackKey();
        ASSERT_TRUE(Gone("PopupVip"));
    }

    Localization::SetCurrentLanguage("en");
    ScriptedShop shop({{ShopProductIds::VipLifetime, Economy::KVProductType::KVNonConsumable, {}, "9,99 €"}});
    // Set before opening, because the popup reads the product while it sets itself up.
    notVip->lifetime = shop.shop->GetProduct(ShopProductIds::VipLifetime);
    Vip::VipPopupGraphics::OpenPopup();
    auto* popup = WaitForBehaviour<Vip::VipPopupGraphics>();
    ASSERT_TRUE(popup);
    runtime.RunUntil([&] { return popup->IsSetUp(); }, 10, ShopTesting::kFrame);
    EXPECT_EQ(popup->lifetimePriceText->text, "9,99 €");
    popup->lifetimeOfferButton->onClick.Invoke();
    // The press has to open exactly one store sheet. Nothing is bought until the store delivers,
    // which the next step does.
    EXPECT_EQ(shop.store->PurchaseSheets, std::vector<std::string>{ShopProductIds::VipLifetime});
    shop.store->Deliver(ShopProductIds::VipLifetime);
    EXPECT_TRUE(WaitForOpen<Popups::PopupPurchaseSuccessGraphics>()) << "thanked";
}

TEST_F(VipScreensTest, ATwentyCharacterTextAtATenthOfASecondIsTypedOutInTwentySteps) {
    auto* root = Engine::GameObject::Create("TypewriterRoot");
    root->AddComponent<Engine::Canvas>();
    auto* text = root->AddComponent<Engine::Text>();
    text->text = "Twenty characters!!!";
    // Spaces and punctuation count too: 6 and 1 and 10 and 3. The steps below rest on this number.
    ASSERT_EQ(text->CharacterCount(), 20u);
    auto* host = root->AddComponent<Vip::VipOfferLifetimeHudButton>();  // any behaviour hosts it
    host->StartRoutine(Vip::Typewriter(Engine::Ref<Engine::Text>(text), 0.1f));
    Frames(1);
    // The text must not flash up in full before the typing starts.
    EXPECT_LE(text->maxVisibleCharacters, 1);
    runtime.RunUntil([&] { return text->maxVisibleCharacters == 19; }, 200, ShopTesting::kFrame);
    const double at19 = Engine::Time::time;
    runtime.RunUntil([&] { return text->maxVisibleCharacters < 0; }, 200, ShopTesting::kFrame);
    // Measured from the moment 19 characters show: 0.1 seconds to the 20th and 0.1 more until the
    // limit is lifted. The tolerance covers the frame in which each change is noticed.
    EXPECT_NEAR(Engine::Time::time - at19, 0.2, 0.05) << "the 20th step, then the whole text";
    // A limit of -1 means that the whole text is visible.
    EXPECT_EQ(text->maxVisibleCharacters, -1);
}

// Opens the theme that shows every perk in both languages, follows its button to the VIP popup,
// and then tries the one type that has no scene.
TEST_F(VipScreensTest, TheThemedOfferPopupsOpenByTypeAndTheAllDailiesTypeOpensNothing) {
    using Type = Vip::VipOfferPopupGraphics::VipOfferType;
    bool backCalled = false;
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        auto args = std::make_shared<Vip::VipOfferPopupSceneArgs>();
        // Captures a local by reference, which is sound because each popup is gone before the test
        // ends.
        args->BackCallback = [&] { backCalled = true; };
        Vip::VipOfferPopupGraphics::OpenPopup(Type::ShowAllPerks, args);
        auto* popup = WaitForOpen<Vip::VipOfferPopupGraphics>();
        ASSERT_TRUE(popup);
        // Gives the description time to appear in full before the picture is taken.
        Frames(240);
        EXPECT_FALSE(popup->bottomButtonsWithTrial->activeSelf()) << "no trial: the authored row stays";
        // Called directly, since the trial row is hidden. Without a product it must neither fail
        // nor close the popup.
        popup->BuyTrial();  // nothing to buy
        const auto frame = Shoot(*popup, std::string("VipOfferFull_") + language);
        ExpectCard(frame);
        EXPECT_TRUE(Shows(frame, 270, 295, Style::Gold)) << "the crown";
        EXPECT_TRUE(Shows(frame, 140, 669, Style::Gold)) << "the button to the VIP popup";
        // The first VIP button is the one in the row without a trial, which is the row on screen.
        popup->vipButtons[0]->onClick.Invoke();
        EXPECT_TRUE(WaitForBehaviour<Vip::VipPopupGraphics>()) << "its VIP button opens the VIP popup";
        // The VIP popup was opened over the offer, so two popups are open at once. Both are closed
        // and waited for, so that the next language starts from an empty screen.
        Engine::FindObjectOfType<Vip::VipPopupGraphics>()->ClosePopup();
        popup->ClosePopup();
        ASSERT_TRUE(Gone("PopupVipOfferFull"));
        ASSERT_TRUE(Gone("PopupVip"));
    }
    EXPECT_TRUE(backCalled);
    Vip::VipOfferPopupGraphics::OpenPopup(Type::UnlockAllDailies, nullptr);
    // A few frames, so that a popup opened by mistake would have a chance to show up before the
    // check.
    Frames(5);
    EXPECT_EQ(Engine::FindObjectOfType<Vip::VipOfferPopupGraphics>(), nullptr);
}

// Adds a real offer service over a real database file in the temporary folder, so the tests can
// check what is stored as well as what is shown.
class PackVipScreensTest : public VipScreensTest {
protected:
    void SetUp() override {
        VipScreensTest::SetUp();
        // The level counts 12, 9 and 6 add up to the 27 that the bundle's text has to show.
        for (const auto& pack : {Economy::Vip::Testing::Package("Birds", 12), Economy::Vip::Testing::Package("Fish", 9),
                                 Economy::Vip::Testing::Package("Frogs", 6)})
            classic[pack->Id] = pack;
        // One offer: finishing "Easy" offers the package "Birds" or the bundle "nature" for 30
        // hours. The bundle id and the package id have to match the ones configured below.
        remote->values["PackVipOfferRemoteConfig"] =
            R"({"IsActive":true,"Offers":[)" +
            Economy::Vip::Testing::OfferJson("Easy", "Birds", "kProductPackBirds", "nature", "kProductBundleNature",
                                             30) +
            "]}";
        auto config = std::make_shared<Economy::Vip::PackVipOfferConfig>();
        config->AllPackBundles = {Economy::Vip::Testing::Bundle("nature", Economy::CreditsNames::PackageFantasy,
                                                                {classic["Birds"], classic["Fish"], classic["Frogs"]})};
        // Checks with count first, because indexing the map with an unknown id would insert an
        // empty entry.
        config->classicPackage = [this](const std::string& id) { return classic.count(id) ? classic[id] : nullptr; };
        // Put together by hand and not through VipScenes, because the tests need the manual clock
        // and a configuration that holds a bundle. The loading locker's hooks are left out.
        Economy::Vip::PackVipOfferService::Dependencies deps;
        deps.model = std::make_shared<Economy::Vip::PackVipOfferModel>(config, database);
        deps.signalDispatcher = dispatcher;
        deps.vipService = notVip;
        deps.clock = clock;
        deps.openOfferPopup = &Vip::UIPackVipOfferPopup::Open;
        service = std::make_shared<Economy::Vip::PackVipOfferService>(deps);
        // The package's own texts come with its bundle; here they are given.
        Localization::AddLocalizationStrings(R"({"en":{"ContentLobbyBirdsTitleLocaleKey":"Birds"},
                                                 "de":{"ContentLobbyBirdsTitleLocaleKey":"Vögel"}})");
        // Makes the service available through its interface. The button under test is given no
        // service, so it has to find it this way.
        GameServices::RegisterService<Economy::Vip::IPackVipOfferService>(service);
    }

    std::map<std::string, std::shared_ptr<const Content::PackageConfig>> classic;
    // Uses the temporary folder of the base fixture, which is already constructed when this member
    // is initialised.
    std::shared_ptr<Persistence::SQLDatabase> database = std::make_shared<Persistence::SQLDatabase>(
        "GamePersistence", (temp.Path() / "GamePersistence.db").string(), Persistence::GameTables::All());
    std::shared_ptr<Economy::Vip::PackVipOfferService> service;
};

TEST_F(PackVipScreensTest, TheOfferPopupShowsBothPricesAndBuyingThePackageEndsTheOffer) {
    ScriptedShop shop({{"kProductPackBirds", Economy::KVProductType::KVNonConsumable, {}, "2,99 €"},
                       {"kProductBundleNature", Economy::KVProductType::KVNonConsumable, {}, "6,99 €"}});
    // The trigger package's completion opens the popup at once.
    bool closed = false;
    // The last argument asks for the popup at once; the button's test passes false and gets the
    // offer without it.
    ASSERT_TRUE(service->CheckTrigger(
        "Easy", [&] { closed = true; }, true));
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        // The trigger opens the first popup, which carries its callback. The second language needs
        // a new one and passes no callback, so the flag checked after the loop can come only from
        // the trigger's popup.
        if (!Engine::FindObjectOfType<Vip::UIPackVipOfferPopup>()) Vip::UIPackVipOfferPopup::Open(service, nullptr);
        auto* popup = WaitForOpen<Vip::UIPackVipOfferPopup>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->MainPackPrice->text, "2,99 €");
        EXPECT_EQ(popup->BundlePackPrice->text, "6,99 €");
        EXPECT_EQ(popup->BundleIcons().size(), 3u) << "one icon per package of the bundle";
        // Looks just for the number, since the words around it depend on the language.
        EXPECT_NE(popup->PackBundleLevels->gameObject()->GetComponent<Engine::Text>()->text.find("27"),
                  std::string::npos);
        const auto frame = Shoot(*popup, std::string("PackVipOffer_") + language);
        ExpectCard(frame);
        EXPECT_TRUE(Shows(frame, 140, 390, Style::Primary)) << "the package's price button";
        EXPECT_TRUE(Shows(frame, 140, 715, Style::Primary)) << "the bundle's price button";
        // Three icons about 97 pixels apart, the middle one at half the frame's width: the row is
        // centred.
        for (const int x : {172, 270, 367}) EXPECT_TRUE(Shows(frame, x, 585, Style::Gold)) << "a bundle icon at " << x;
        popup->ClosePopup();
        ASSERT_TRUE(Gone("PopupPackVipOffer"));
    }
    EXPECT_TRUE(closed) << "the first popup's close ran the trigger's callback";

    Localization::SetCurrentLanguage("en");
    Vip::UIPackVipOfferPopup::Open(service, nullptr);
    auto* popup = WaitForOpen<Vip::UIPackVipOfferPopup>();
    ASSERT_TRUE(popup);
    popup->BuyMainPackButton->onClick.Invoke();
    // The press only opens the purchase. The package counts as bought, and the offer as ended,
    // once the store has delivered.
    shop.store->Deliver("kProductPackBirds");
    EXPECT_TRUE(WaitForOpen<Popups::PopupPurchaseSuccessGraphics>());
    const auto bought = database->GetObjectOrDefault<Persistence::PackProgressDao>("Id", "Birds");
    EXPECT_TRUE(bought && bought->Bought);
    // The offer is stored under the package that triggered it, "Easy", while the purchase is
    // recorded under the package sold, "Birds".
    EXPECT_EQ(database->GetObjectOrDefault<PackVipBundleOfferDao>("TriggerPackId", "Easy")->State,
              State::EndedByPackIap);
    EXPECT_FALSE(service->HasOffer());
}

TEST_F(PackVipScreensTest, TheButtonCountsDownToItsLastSecondThenShowsZeroAndHides) {
    // Starts the offer without opening its popup, so the button is the only view of it.
    ASSERT_TRUE(service->CheckTrigger("Easy", nullptr, false));
    // The button is built inside a scene of its own, so it goes through the same loading as on a
    // real screen.
    Engine::SceneManager::RegisterScene("test-offer-button", "OfferButton", [](Engine::Scene&) {
        auto* root = Engine::GameObject::Create("OfferButtonRoot");
        root->AddComponent<Engine::Canvas>();
        Vip::VipScenes::BuildPackVipOfferButton(*root);
    });
    Engine::SceneManager::LoadSceneAsync("test-offer-button", "OfferButton", Engine::LoadSceneMode::Additive);
    auto* button = WaitForBehaviour<Vip::UIPackVipOfferButton>();
    ASSERT_TRUE(button);
    Frames(2);
    // 30 hours read as one day and six hours. This format shows the day, while the lifetime
    // offer's timer drops it and reads 06:00:00.
    EXPECT_EQ(button->TimerText->text, "1d 06:00:00");
    EXPECT_TRUE(button->Visual->activeSelf());

    clock->now = kNoon + 30 * kHour - 1;
    // Enough frames for the countdown to tick again and pick up the new time.
    Frames(62);
    EXPECT_EQ(button->TimerText->text, "0d 00:00:01");
    clock->now += 1;
    Frames(62);
    EXPECT_FALSE(button->Visual->activeSelf()) << "the service expired the offer";
    // On expiry the text is cleared and the visual hidden, so an old time cannot show when the
    // next offer brings the button back.
    EXPECT_TRUE(button->TimerText->text.empty());
    EXPECT_FALSE(button->IsCountingDown());
    // The expiry is also written to the database, so it outlasts this service object.
    EXPECT_EQ(database->GetObjectOrDefault<PackVipBundleOfferDao>("TriggerPackId", "Easy")->State, State::Expired);

    // The debugging entry runs the countdown once more: past the end it shows zero and ends.
    button->Editor_StartUpdateTimer();
    Frames(2);
    EXPECT_EQ(button->TimerText->text, "0d 00:00:00");
    EXPECT_FALSE(button->IsCountingDown());
    // Running the countdown again past the end must not bring the expired offer's button back.
    EXPECT_FALSE(button->Visual->activeSelf());
}

}  // namespace
