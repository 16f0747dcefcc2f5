/*
 * Drives the powerup carousel inside a level screen with taps, back key presses and stepped
 * frames, then reads the outcome from its widgets, the credit balance, the stored powerup flags
 * and the recorded analytics events. A test first sets the stars, the seen and used flags and the
 * balance, then calls OpenLevel and usually Open. Turns, closing and powerup runs take several
 * frames, so the helpers step the runtime or wait for a state before anything is compared. The
 * stored flags matter before opening: an unlocked powerup not yet read about shows its information
 * by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "economy/ads/IRewardedAdController.h"
#include "engine/core/SceneManager.h"
#include "persistence/dao/PowerupDao.h"
#include "presentation/art/UiSpriteNames.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "screens/shop/ShopPopupScenes.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Nonogram::PowerupSelectorView;
using Quintara::Persistence::PowerupDao;

// The classic campaign as far as the powerups ask it: its stars.
using StarsCampaign = Quintara::Campaign::Testing::ClassicCampaignStub;

// A video that is always loaded and watched to its end when shown.
class WatchedVideo : public Quintara::Economy::Ads::IRewardedAdController {
public:
    // Being available from the start means the selector has no reason to request a video, which
    // the offer's test checks through the request count.
    bool IsAvailable() const override { return true; }
    void RequestRewardedVideoAd() override { ++requests; }
    // Success is reported from inside the call, so the reward is handled before ShowAd returns.
    // The count goes up first, so a handler would already see this showing.
    void ShowAd() override {
        ++shown;
        OnAdSuccessfullyWatched.Invoke();
    }
    void Dispose() override { ++disposed; }
    int requests = 0, shown = 0, disposed = 0;
};

// The level screen with its carousel, over a campaign of 12 stars: scatter reveal (5 stars,
// 100 coins) and random line (10, 150) are unlocked, choose line (15) and error scan (20) not.
class PowerupSelectorTest : public LevelScreenTest {
protected:
    // The campaign has to be registered before a test calls OpenLevel. The fixture keeps its own
    // pointer to the same object, so a test can still change the stars afterwards, as the tutorial
    // one does.
    void SetUp() override {
        LevelScreenTest::SetUp();
        classic->stars = 12;
        GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
        // A press without enough coins opens the shop, so its scenes have to be known before such
        // a tap.
        Quintara::Shop::ShopPopupScenes::RegisterScenes();
        // The information popups' scenes, empty.
        Engine::SceneManager::RegisterScene("popup-powerup-scatter-reveal", "PopupPowerupScatterReveal",
                                            [](Engine::Scene&) {});
        Engine::SceneManager::RegisterScene("popup-powerup-random-line", "PopupPowerupRandomLine",
                                            [](Engine::Scene&) {});
    }
    // The view is looked up afresh on each call, so tests use this only after OpenLevel; exactly
    // one carousel is expected.
    PowerupSelectorView& Selector() {
        auto views = Engine::FindObjectsOfType<PowerupSelectorView>();
        EXPECT_EQ(views.size(), 1u);
        return *views.front();
    }
    // With all four marked as read, no information popup opens by itself over the carousel and no
    // unseen powerup pulls the starting position away from the first one.
    void SeeAllInformation() {
        for (auto type :
             {PowerupType::ScatterReveal, PowerupType::RandomLine, PowerupType::ChooseLine, PowerupType::ErrorScan})
            PowerupDao::PersistPowerupTutorialSeen(type);
    }
    // Touches the dimmed background near its edge, away from the card.
    bool TapBackground() {
        auto& background = *Selector().powerupBgButton->gameObject();
        Engine::Canvas* on = CanvasOf(&background);
        auto* graphic = background.GetComponent<Engine::Graphic>();
        // The canvas's collected items carry the rectangle each graphic really occupies, so the
        // touch point is taken from there rather than from layout numbers that could go stale.
        for (const auto& item : on->CollectGraphics()) {
            if (item.graphic != graphic) continue;
            // Halfway across, but only a tenth of the height in from the rectangle's y edge: with
            // y 0 and height 1000 the touch lands at 100. The middle would hit the card instead.
            const Engine::Vector2 at{item.canvasRect.x + item.canvasRect.width / 2,
                                     item.canvasRect.y + item.canvasRect.height / 10};
            // Press and release share one point, with a frame stepped after each, so the interface
            // handles them as two separate events of one click.
            ui.Input().InjectPointerDown(*on, at);
            runtime.Step(kFrame);
            ui.Input().InjectPointerUp(*on, at);
            runtime.Step(kFrame);
            return true;
        }
        // The background was not among the drawn items; callers assert on the result, so this
        // fails the test instead of passing without a touch.
        return false;
    }
    void UseBefore(PowerupType type) { PowerupDao::PersistPowerupUsed(type); }
    // The access button toggles, so this must be called only while the carousel is closed; on an
    // open one the same tap would start closing it. The tap is followed by a wait of at most 60
    // frames.
    bool Open() {
        if (!Tap(*Selector().AccessButton()->gameObject())) return false;
        return runtime.RunUntil([&] { return Selector().IsSelectorOpened(); }, 60, kFrame);
    }
    // Both conditions are needed before the carousel can be opened again or the locks are checked:
    // it must count as closed and its closing transition must have ended.
    bool WaitClosed() {
        return runtime.RunUntil([&] { return !Selector().IsSelectorOpened() && !Selector().IsSelectorInTransition(); },
                                120, kFrame);
    }
    // What the open carousel shows of its current powerup.
    struct Shown {
        std::string name, price;
        bool activate, free, locked;
        std::string stars;
        bool interactable;
    };
    // Steps two frames first so the widgets have caught up with the last change, then copies their
    // values. The result is a snapshot: later taps or balance changes do not alter it, so a test
    // calls this again for fresh values.
    Shown Current() {
        auto& s = Selector();
        Frames(2);
        return {s.currentPowerupLabel->text,
                s.priceText->text,
                s.activateButton->gameObject()->activeSelf(),
                s.freeTag->activeSelf(),
                s.unlockInfo->gameObject()->activeSelf(),
                s.unlockInfo->starsToUnlock->text,
                s.activateButton->interactable};
    }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, which carries on with
    // its next check.
    void Next() {
        ASSERT_TRUE(Tap(Selector().nextButton));
        Frames(20);  // the turn, then the names
    }
    // Each match overwrites the one before, so the newest event of that name wins. The result is
    // null when no such event was recorded.
    const Quintara::Analytics::AnalyticsRecorder::Record* LastEvent(const std::string& name) const {
        const Quintara::Analytics::AnalyticsRecorder::Record* last = nullptr;
        for (const auto& r : analytics->Records())
            if (r.kind == Quintara::Analytics::AnalyticsRecorder::Kind::Event && r.name == name) last = &r;
        return last;
    }
    // A parameter holds either text or a number. Numbers are cut to whole ones, so a count of 1
    // reads "1" and not "1.000000". The missing marker differs from "null", which is a real value
    // in the closing event when no powerup was used.
    static std::string TextOf(const Quintara::Analytics::AnalyticsRecorder::Record& r, const std::string& key) {
        for (const auto& p : r.parameters)
            if (p.parameterKey == key) return p.Text() ? *p.Text() : std::to_string(static_cast<int>(*p.Number()));
        return "<missing>";
    }

    std::shared_ptr<StarsCampaign> classic = std::make_shared<StarsCampaign>();
};

// Scatter reveal is left unused and random line is marked used, so the two unlocked powerups cover
// both the free and the priced look, and the two locked ones the thresholds. The price text is
// expected in every state, even where the button is hidden.
TEST_F(PowerupSelectorTest, OpensOnTheFourPowerupsInCarouselOrderWithTheirPricesFreeFirstUsesAndLocks) {
    SeeAllInformation();
    UseBefore(PowerupType::RandomLine);
    OpenLevel();
    ASSERT_TRUE(Open());
    struct Expected {
        const char* name;
        const char* price;
        bool activate, free, locked;
        const char* stars;
    };
    const Expected expected[] = {
        {"Scatter reveal", "100", true, true, false, "5"},   // never used: free
        {"Random line", "150", true, false, false, "10"},    // used: its price
        {"Choose a line", "200", false, false, true, "15"},  // locked: the threshold
        {"Error scan", "250", false, false, true, "20"},
    };
    for (const auto& e : expected) {
        const Shown shown = Current();
        EXPECT_EQ(shown.name, e.name);
        EXPECT_EQ(shown.price, e.price) << e.name;
        EXPECT_EQ(shown.activate, e.activate) << e.name;
        EXPECT_EQ(shown.free, e.free) << e.name;
        EXPECT_EQ(shown.locked, e.locked) << e.name;
        EXPECT_EQ(shown.stars, e.stars) << e.name;
        // The turn also follows the last entry, so four turns over four powerups end on the first
        // one again, which the check after the loop relies on.
        Next();
    }
    EXPECT_EQ(Current().name, "Scatter reveal") << "the carousel wraps round";
    // Its neighbours' names stand beside it.
    EXPECT_EQ(Selector().previousPowerupLabel->text, "Error scan");
    EXPECT_EQ(Selector().nextPowerupLabel->text, "Random line");
}

TEST_F(PowerupSelectorTest, AUsedPowerupIsPressableOnlyWhileTheBalanceCoversItAndAShortBalanceOpensTheEmptyShop) {
    SeeAllInformation();
    UseBefore(PowerupType::ScatterReveal);
    // Random line and the rest play no part here: with scatter reveal already used, its price of
    // 100 applies and 50 coins fall short.
    credit->Balance = 50;
    OpenLevel();
    ASSERT_TRUE(Open());
    Shown shown = Current();
    EXPECT_TRUE(shown.activate);
    EXPECT_FALSE(shown.free);
    EXPECT_FALSE(shown.interactable) << "50 coins do not cover 100";
    // The carousel is closed and opened again so that the button's state is worked out anew for
    // the larger balance.
    ASSERT_TRUE(TapBackground());
    ASSERT_TRUE(WaitClosed());

    credit->Balance = 300;
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Current().interactable);
    // The button was shown as pressable for 300 coins. By the time of the tap only 60 of the
    // needed 100 are left, so the balance has to be checked again on the press and not just when
    // the card is shown.
    credit->Balance = 60;  // spent elsewhere while the carousel is open
    ASSERT_TRUE(Tap(Selector().activateButton));
    auto* shop = WaitForOpenPopup<Quintara::Shop::ShopPopupGraphics>();
    ASSERT_NE(shop, nullptr) << "the shop opens for the missing coins";
    EXPECT_TRUE(shop->OfferedPacks().empty()) << "no store in this edition";
    EXPECT_FALSE(shop->removeAdsCell->activeSelf());
    EXPECT_EQ(credit->Balance, 60);
    // The powerup was marked used at the start of the test, so this comes down to no run being in
    // progress.
    EXPECT_FALSE(PowerupDao::GetPowerupDao(PowerupType::ScatterReveal).Used && screen->PowerupIsRunning());
    const auto* opened = LastEvent("shopping_opened");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(TextOf(*opened, "reason"), "NotEnoughSC");
    ASSERT_TRUE(Tap(shop->closeButton));
    ASSERT_TRUE(WaitUntilGone<Quintara::Shop::ShopPopupGraphics>());
    EXPECT_TRUE(Selector().IsSelectorOpened()) << "the carousel stays open behind the shop";
}

// Starts with no coins at all, so the first run can only happen if the free use skips the payment.
// The second half then shows that this run used up the free use.
TEST_F(PowerupSelectorTest, AFreeFirstUseRunsWithoutCoinsClosesTheCarouselAndNextTimeCostsItsPrice) {
    SeeAllInformation();
    credit->Balance = 0;
    OpenLevel();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Current().free);
    ASSERT_TRUE(Tap(Selector().activateButton));
    // Both conditions are needed: right after the tap nothing may be running yet, and the carousel
    // still being open keeps the wait from ending too early.
    ASSERT_TRUE(
        runtime.RunUntil([&] { return !screen->PowerupIsRunning() && !Selector().IsSelectorOpened(); }, 900, kFrame));
    EXPECT_EQ(credit->Balance, 0);
    EXPECT_TRUE(PowerupDao::WasPowerupUsed(PowerupType::ScatterReveal));
    const auto* closed = LastEvent("powerup_selection_closed");
    ASSERT_NE(closed, nullptr);
    // Closing by using a powerup names that powerup in the event; the other ways of closing send
    // "null" instead.
    EXPECT_EQ(TextOf(*closed, "powerup_id"), "ScatterReveal");
    EXPECT_EQ(TextOf(*closed, "level_uid"), "levelId_7");
    EXPECT_EQ(TextOf(*closed, "pack_id"), "Pack_1");
    EXPECT_TRUE(Unlocked());
    Frames(2);  // the access button's controller follows its switch back on

    credit->Balance = 300;
    ASSERT_TRUE(Open());
    const Shown again = Current();
    EXPECT_EQ(again.name, "Scatter reveal") << "reopens where the player left off";
    EXPECT_FALSE(again.free);
    EXPECT_TRUE(again.interactable);
    ASSERT_TRUE(Tap(Selector().activateButton));
    ASSERT_TRUE(
        runtime.RunUntil([&] { return !screen->PowerupIsRunning() && !Selector().IsSelectorOpened(); }, 900, kFrame));
    // The second use is paid: 300 less the price of 100.
    EXPECT_EQ(credit->Balance, 200);
}

TEST_F(PowerupSelectorTest, TheBackgroundTheBackKeyAndTheAccessButtonCloseItOnceEachWithOneEventAndNoLocksLeft) {
    SeeAllInformation();
    OpenLevel();
    // The baseline without the carousel. While open it adds exactly one back key action, and each
    // way of closing must remove it again.
    const int actions = BackKeyActions();
    for (const char* how : {"background", "back key", "access button"}) {
        ASSERT_TRUE(Open()) << how;
        EXPECT_EQ(BackKeyActions(), actions + 1) << how;
        // Counted after opening, so events from the opening itself do not blur the check that
        // closing records exactly one.
        const auto before = EventNames().size();
        if (std::string(how) == "background")
            ASSERT_TRUE(TapBackground());
        else if (std::string(how) == "back key")
            PressBack();
        else
            ASSERT_TRUE(Tap(*Selector().AccessButton()->gameObject()));
        ASSERT_TRUE(WaitClosed()) << how;
        const auto names = EventNames();
        ASSERT_EQ(names.size(), before + 1) << how;
        EXPECT_EQ(names.back(), "powerup_selection_closed") << how;
        EXPECT_EQ(TextOf(*LastEvent("powerup_selection_closed"), "powerup_id"), "null") << how;
        EXPECT_EQ(BackKeyActions(), actions) << how << ": the back key no longer reaches the carousel";
        EXPECT_TRUE(Unlocked()) << how;
    }
    // Closed, the back key is the level's again: it opens the pause.
    PressBack();
    EXPECT_FALSE(Selector().IsSelectorOpened());
}

TEST_F(PowerupSelectorTest, ANewlyUnlockedPowerupWearsTheBadgeAndItsFirstOpeningShowsItsInformationOnce) {
    // Random line was read about; scatter reveal not.
    PowerupDao::PersistPowerupTutorialSeen(PowerupType::RandomLine);
    OpenLevel();
    Frames(2);
    auto& badge = *Selector().accessButtonGraphics->alertIcon;
    EXPECT_TRUE(badge.activeSelf());
    ASSERT_TRUE(Open());
    // Opening alone counts as reading: it marks scatter reveal as seen and loads its information
    // scene, which takes the badge away without a further tap.
    EXPECT_FALSE(badge.activeSelf());
    EXPECT_EQ(Current().name, "Scatter reveal");
    EXPECT_TRUE(PowerupDao::WasPowerupTutorialSeen(PowerupType::ScatterReveal));
    EXPECT_TRUE(loader->IsSceneLoaded("PopupPowerupScatterReveal"));
    // The info button opens it again and is counted in the opening's record.
    ASSERT_TRUE(Tap(Selector().powerupInfoButton));
    ASSERT_TRUE(TapBackground());
    ASSERT_TRUE(WaitClosed());
    // Only the press on the info button is counted; the popup that came up by itself on opening is
    // not, or this would read 2.
    EXPECT_EQ(TextOf(*LastEvent("powerup_selection_closed"), "powerup_info_count"), "1");
    EXPECT_FALSE(badge.activeSelf()) << "nothing new left to read";

    // In the tutorial every powerup is free, a used one too.
    PowerupDao::PersistPowerupUsed(PowerupType::ScatterReveal);
    Selector().SetTutorialState();
    Frames(2);
    EXPECT_TRUE(Current().free);
}

// The tutorial's powerup lesson comes before the stars unlock any powerup: in the tutorial state
// the first powerup is free and can be activated all the same, and shows its own icon.
TEST_F(PowerupSelectorTest, InTheTutorialStateALockedPowerupIsFreeAndActivatable) {
    SeeAllInformation();
    // No stars is below even the lowest threshold, 5, so all four powerups are locked and only the
    // tutorial state can make the first one usable.
    classic->stars = 0;
    OpenLevel();
    Selector().SetTutorialState();
    ASSERT_TRUE(Open());
    const Shown shown = Current();
    EXPECT_EQ(shown.name, "Scatter reveal");
    EXPECT_TRUE(shown.activate);
    EXPECT_TRUE(shown.free);
    EXPECT_FALSE(shown.locked);
    EXPECT_TRUE(shown.interactable);
    EXPECT_EQ(Selector().currentPowerupIcon->sprite,
              Quintara::Art::UiSprites::Get(Quintara::Art::UiSpriteNames::PowerupScatterReveal));
}

// The video offer, which this edition's level screen does not set up: a watched video pays the
// remote amount and counts for the level's analytics.
TEST_F(PowerupSelectorTest, AWatchedVideoOfTheOfferPaysItsCoinsAndIsCountedByTheLevelScreen) {
    SeeAllInformation();
    OpenLevel();
    auto video = std::make_shared<WatchedVideo>();
    Selector().SetupVideoAd();
    Selector().SetupVideoAdController(video);
    EXPECT_EQ(Selector().adOfferText->text, "+ " + std::to_string(Selector().videoRewardValue));
    // A request is expected only when no video is available, and this one reports itself available
    // from the start.
    EXPECT_EQ(video->requests, 0) << "one is loaded already";
    const int before = credit->Balance;
    // The click handler is called directly, so the test does not depend on the offer being visible
    // or reachable by touch.
    Selector().OnVideoAdClicked();
    Frames(2);
    EXPECT_EQ(video->shown, 1);
    // The reward comes from the selector's own value, so the check compares the difference and
    // holds for whatever amount is configured.
    EXPECT_EQ(credit->Balance, before + Selector().videoRewardValue);
    EXPECT_EQ(credit->Transactions.back().Reason, "Video Watched");
    EXPECT_EQ(screen->RewardedVideoWatchedCount(), 1);
    EXPECT_TRUE(Unlocked());
}

}  // namespace
