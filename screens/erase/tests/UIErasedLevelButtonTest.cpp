/*
 * Drives the erase-mode event button through its own start-up, with the event, preferences,
 * credits and scene loader replaced by in-memory doubles. The fixture installs those doubles and a
 * fixed clock before a button exists. Each fixture test then registers a VIP service, writes the
 * event's stored state and calls Make(), in that order, so that the button starts with that state.
 * Results are read from the views, the stub's persistence, the preferences and the recorded scene
 * names. One plain test checks the count-down text on its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/AdsTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "screens/erase/EventCountdown.h"
#include "screens/erase/UIErasedLevelButton.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Campaign::ErasedLevelPersistence;
using Quintara::Campaign::ErasedLevelRemoteConfig;
using Quintara::Campaign::SeasonClock;
using Quintara::Erase::UIErasedLevelButton;
using Quintara::Persistence::KVPlayerPrefs;
using Quintara::ServiceLocator::GameServices;

// The event reduced to what a test can set and read. UpdateScore() ignores its argument, so a
// score in these tests moves only through the persistence object, which tests write directly.
class EventStub : public Quintara::Campaign::Testing::CampaignProgressionStub,
                  public Quintara::Campaign::IErasedLevelCampaignProgression {
public:
    // The optional starts empty, so emplace() has to come before the fields are written through
    // it. The tests rely on these numbers: 100 is the "/100" of the score line and the claim
    // threshold, 150 the reward paid, 10 the stars text.
    EventStub() {
        record.emplace();
        record->ToCompletePoints = 100;
        record->ScReward = 150;
        record->StarsToUnlock = 10;
    }
    bool IsEnabled() const override { return enabled; }
    std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const override { return nullptr; }
    ErasedLevelPersistence& Persistence() override { return persistence; }
    const ErasedLevelPersistence& Persistence() const override { return persistence; }
    const std::optional<ErasedLevelRemoteConfig>& RemoteConfig() const override { return record; }
    // Only counts, so a test can tell that a play press reached the event without a level being
    // loaded.
    void LoadRandomLevel() override { ++draws; }
    void UpdateScore(int) override {}

    bool enabled = true;
    int draws = 0;
    ErasedLevelPersistence persistence;
    std::optional<ErasedLevelRemoteConfig> record;
};

// Holds the doubles as members, so a test can change the event's state after SetUp() and look into
// the loader and the credits afterwards.
class ErasedLevelButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        KVPlayerPrefs::SetInstance(prefs);
        credit.Install();
        // The claim test builds on this balance: 40 plus the reward of 150 gives the 190 it
        // expects.
        credit.Balance = 40;
        GameServices::RegisterService<Quintara::Campaign::IErasedLevelCampaignProgression>(event);
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
        // The clock stands still at noon on Monday, 28 December 2026. Midnight before Tuesday is
        // 12 hours away, hence the "12:00:00" in the tests, however many frames they step.
        SeasonClock::SetNowSource([] { return KVKit::DateTime{2026, 12, 28, 12, 0, 0}; });
    }

    // The button over the views it drives, built as a scene would.
    UIErasedLevelButton& Make() {
        auto* root = Engine::GameObject::Create("EventCard");
        // The root stays inactive while the references are filled in, so that the button does not
        // start up over empty views. Activating it at the end starts everything at once.
        root->SetActive(false);
        auto* button = root->AddComponent<UIErasedLevelButton>();
        auto control = [&](const char* name) {
            auto* object = Engine::GameObject::Create(name, root);
            return Engine::Ref<Engine::Button>(object->AddComponent<Engine::Button>());
        };
        auto object = [&](const char* name) {
            return Engine::Ref<Engine::GameObject>(Engine::GameObject::Create(name, root));
        };
        auto text = [&](const char* name) {
            return Engine::Ref<Engine::Text>(Engine::GameObject::Create(name, root)->AddComponent<Engine::Text>());
        };
        button->eventPlayButton = control("Play");
        button->eventDisableButton = control("Disabled");
        button->eventAdsButton = control("Ads");
        button->reclaimReward = control("Claim");
        button->HelpButton = control("Help");
        button->scoreHolder = object("Score");
        button->currentScore = text("ScoreText");
        button->startBlock = object("Locked");
        button->starsToUnlockText = text("Stars");
        button->timerHolder = object("Timer");
        button->timerText = text("TimerText");
        // Kept as a plain pointer to the image of the latest Make(), so a test can look at its
        // material. It is valid only until that button's root is destroyed.
        picture = Engine::GameObject::Create("Picture", root)->AddComponent<Engine::Image>();
        button->grayableImages = {Engine::Ref<Engine::Image>(picture)};
        root->SetActive(true);
        // Start-up and the timer routine need frames to run, so some pass before a test reads the
        // views.
        Engine::Testing::StepFrames(runtime, 2);
        return *button;
    }

    // The one action button shown, or "none"; "+score" when the score line shows.
    static std::string Shown(UIErasedLevelButton& button) {
        std::string shown = "none";
        // The names are those Make() gave the objects, so "Disabled" means eventDisableButton and
        // "Claim" means reclaimReward. Were several active, the last in this order would be the
        // one returned.
        for (auto* b :
             {&button.eventPlayButton, &button.eventDisableButton, &button.eventAdsButton, &button.reclaimReward})
            if ((*b)->gameObject()->activeSelf()) shown = (*b)->gameObject()->name;
        if (button.scoreHolder->activeSelf()) shown += "+score";
        return shown;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Engine::Runtime runtime;
    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    Quintara::Economy::Testing::SoftCurrencyTestCredit credit;
    std::shared_ptr<EventStub> event = std::make_shared<EventStub>();
    std::shared_ptr<ScreensTesting::RecordingLoader> loader = std::make_shared<ScreensTesting::RecordingLoader>();
    Engine::Image* picture = nullptr;
};

TEST(EventCountdownText, DaysShowWhileMoreThanADayIsLeftAndTheLastDayCountsFrom24Hours) {
    const std::string format = "{0}d {1:00}:{2:00}:{3:00}";
    // The durations are counted in ticks, so the seconds of the table are multiplied by this
    // before use.
    const long long s = SeasonClock::TicksPerSecond;
    // The edge is at one day: 86,401 seconds give "1d 00:00:01", but exactly 86,400 give
    // "24:00:00" with no day part. Time already past, such as -5 seconds, reads as zero and not as
    // a negative time.
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {(((1 * 24 + 2) * 60 + 3) * 60 + 4), "1d 02:03:04"},
        {7 * 86'400, "7d 00:00:00"},
        {86'400 + 1, "1d 00:00:01"},
        {86'400, "24:00:00"},
        {(23 * 60 + 5) * 60, "23:05:00"},
        {1, "00:00:01"},
        {0, "00:00:00"},
        {-5, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quintara::Erase::EventCountdownText(SeasonClock::Duration(c.seconds * s), format), c.text)
            << c.seconds;
    // 59.5 seconds must read 59, not 60: a half second left over is dropped.
    EXPECT_EQ(Quintara::Erase::EventCountdownText(SeasonClock::Duration(59 * s + s / 2), format), "00:00:59")
        << "whole seconds, rounded down";
}

TEST_F(ErasedLevelButtonTest, OneActionShowsForTheEventsStateAndALockedEventIsGreyed) {
    // The rows run through the precedence of the states. A locked event offers no action even to a
    // VIP, and a first-time player may play without VIP or credit. With a score of 40 out of 100,
    // either VIP or one no-ads credit gives Play; with neither, and no ad ready, the disabled
    // button shows.
    const struct {
        const char* what;
        bool enabled, firstTime, vip;
        int score;
        int noAds;
        const char* shown;
    } cases[] = {
        {"locked", false, false, true, 0, 0, "none+score"},
        {"first time, even short of VIP", true, true, false, 0, 0, "Play+score"},
        {"at the target the claim replaces the score", true, false, true, 100, 0, "Claim"},
        {"VIP", true, false, true, 40, 0, "Play+score"},
        {"the no-ads credit", true, false, false, 40, 1, "Play+score"},
        {"no ad to play after", true, false, false, 40, 0, "Disabled+score"},
    };
    for (const auto& c : cases) {
        event->enabled = c.enabled;
        KVPlayerPrefs::Set(UIErasedLevelButton::IS_FIRST_TIME_ON_ERASE_MODE, c.firstTime);
        // Registered again for each row and before Make(), so the new button finds this row's VIP
        // state.
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
            std::make_shared<Quintara::Economy::Testing::StubVipService>(c.vip));
        credit.store->SetCredits(Quintara::Economy::CreditsNames::NoAds, c.noAds, "test");
        // The persistence is shared by all rows, so each one must set its own score or it would
        // inherit the previous one.
        event->persistence.SetCurrentScore(c.score);
        auto& button = Make();
        EXPECT_EQ(Shown(button), c.shown) << c.what;
        EXPECT_EQ(button.startBlock->activeSelf(), !c.enabled) << c.what;
        EXPECT_EQ(button.timerHolder->activeSelf(), c.enabled) << c.what;
        EXPECT_EQ(picture->material != nullptr, !c.enabled) << c.what;
        // At the target the score line is hidden, so its text is checked only below 100.
        if (c.score < 100) {
            EXPECT_EQ(button.currentScore->text, std::to_string(c.score) + "/100") << c.what;
        }
        Engine::Destroy(button.gameObject());
        // A frame passes after the destroy, so the old button is out of the way before the next
        // row builds its own.
        Engine::Testing::StepFrames(runtime, 1);
    }
}

TEST_F(ErasedLevelButtonTest, TheFirstVisitShowsTheHowToOnceAndPlayDrawsAndCountsPresses) {
    // Nothing else is prepared here: a fresh persistence object counts as a first visit, which is
    // what opens the how-to.
    GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
        std::make_shared<Quintara::Economy::Testing::StubVipService>(true));
    auto& first = Make();
    EXPECT_EQ(loader->scenes, std::vector<std::string>{"PopupErasedLevelTutorial"});
    EXPECT_FALSE(event->persistence.FirstTime());
    EXPECT_EQ(first.starsToUnlockText->text, "10");
    EXPECT_EQ(first.timerText->text, "12:00:00") << "to Tuesday 00:00";
    // Two presses must give two draws and a stored count of 2, so neither is swallowed or counted
    // twice.
    first.eventPlayButton->onClick.Invoke();
    first.eventPlayButton->onClick.Invoke();
    EXPECT_EQ(event->draws, 2);
    EXPECT_EQ(KVPlayerPrefs::Get(UIErasedLevelButton::ERASE_MODE_BUTTON_CLICKED, 0), 2);
    Engine::Destroy(first.gameObject());
    Engine::Testing::StepFrames(runtime, 1);
    // The second button starts over the same persistence and preferences, like a return to the
    // map, so only stored state can keep the how-to closed.
    Make();
    EXPECT_EQ(loader->scenes.size(), 1u) << "the how-to opens once";
}

// The claim pays before the score goes back to 0 and the popup opens: the popup's arguments
// carry the amount only to show it.
TEST_F(ErasedLevelButtonTest, AClaimPaysTheRewardBeforeItZeroesTheScoreAndOpensThePopup) {
    GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
        std::make_shared<Quintara::Economy::Testing::StubVipService>(true));
    KVPlayerPrefs::Set(UIErasedLevelButton::IS_FIRST_TIME_ON_ERASE_MODE, false);
    // Both first-visit marks are cleared. With this one still set the how-to would open as well,
    // and the scene list below would hold more than the reward popup.
    event->persistence.SetFirstTime(false);
    event->persistence.SetCurrentScore(100);
    auto& button = Make();
    ASSERT_EQ(Shown(button), "Claim");
    button.reclaimReward->onClick.Invoke();
    EXPECT_EQ(credit.Balance, 190);
    ASSERT_EQ(credit.Transactions.size(), 1u);
    EXPECT_EQ(credit.Transactions[0].Reason, "Erased Minigame Reward");
    EXPECT_EQ(event->persistence.CurrentScore(), 0);
    // The claim button stops taking presses once it has paid. Together with the zeroed score, this
    // keeps one reached target from paying twice.
    EXPECT_FALSE(button.reclaimReward->interactable);
    EXPECT_EQ(loader->scenes, std::vector<std::string>{"PopupErasedLevelReward"});

    button.UpdateUI();  // what the popup's close runs
    EXPECT_EQ(Shown(button), "Play+score");
    EXPECT_EQ(button.currentScore->text, "0/100");
    // Redrawing must not pay: the balance is still 40 + 150 = 190.
    EXPECT_EQ(credit.Balance, 190);
}

// A season end stored weeks ago resets the score once and the count-down goes on from the next
// reset day, instead of ending and restarting without a pause.
TEST_F(ErasedLevelButtonTest, ASeasonEndInThePastResetsOnceAndTheCountDownGoesOn) {
    GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
        std::make_shared<Quintara::Economy::Testing::StubVipService>(true));
    event->persistence.SetFirstTime(false);
    event->persistence.SetCurrentScore(60);
    // This lies 55 days before the fixed clock, so several weekly resets have been passed over,
    // yet only one reset may follow.
    event->persistence.SetSeasonEnd(KVKit::DateTime{2026, 11, 3, 0, 0, 0});
    auto& button = Make();
    Engine::Testing::StepFrames(runtime, 3 * 60);
    EXPECT_EQ(event->persistence.CurrentScore(), 0);
    EXPECT_EQ(button.currentScore->text, "0/100");
    EXPECT_EQ(button.timerText->text, "12:00:00") << "the reset day after today, Tuesday";
    // A fresh score after the reset acts as a probe: a second reset during the next 180 frames
    // would put it back to 0.
    event->persistence.SetCurrentScore(30);
    Engine::Testing::StepFrames(runtime, 3 * 60);
    EXPECT_EQ(event->persistence.CurrentScore(), 30) << "no second reset before the next end";
}

}  // namespace
