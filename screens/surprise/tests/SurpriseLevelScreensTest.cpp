// The surprise level's screen, popups and button on the manual clock: scenes loaded through the
// real scene loader, the event's season in memory preferences, the local clock set by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/surprise/SeasonClock.h"
#include "campaigns/surprise/SurpriseCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/testsupport/AdsTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/SQLDatabase.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "screens/surprise/SurpriseLevelScenes.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"
#include "screens/surprise/UISurpriseLevelPopup.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace {

using namespace Quintara;
using Campaign::SeasonClock;
using Campaign::SurpriseCampaignProgression;
using KVKit::DateTime;
using ServiceLocator::GameServices;
using Surprise::UISurpriseLevelButton;
using Surprise::UISurpriseLevelEndSeasonPopup;
using Surprise::UISurpriseLevelPopup;

// Kind is Local because the season clock is fed local time in these tests.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Minute = minute;
    date.Second = second;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

template <class T>
T* Find() {
    return Engine::FindObjectOfType<T>();
}

// A missing object counts as hidden, and so does an active one under a hidden parent.
bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }

// 2026-12-28 is a Monday; its season ends on Tuesday 2026-12-29 at 00:00.
class SurpriseScreensTest : public ::testing::Test {
protected:
    // The order matters: the database file needs the temp folder, the campaign is made once the
    // services it may ask for are registered, and the scenes are registered before the loader is
    // asked for them.
    void SetUp() override {
        Engine::Application::Configure({.dataDir = dir.Path()});
        ui.Attach(runtime);
        // Preferences stay in memory, so one test's season does not reach the next.
        Persistence::KVPlayerPrefs::SetInstance(prefs);
        database = std::make_shared<Persistence::SQLDatabase>(
            "GamePersistence", (dir.Path() / "GamePersistence.db").string(), Persistence::GameTables::All());
        GameServices::RegisterService<Persistence::IDatabase>(database);
        // The two rewards differ, so an amount of 150 or 50 tells which one was paid; the event
        // opens at 10 stars.
        remoteConfig->values["SurpriseLevelRemoteConfig"] =
            R"({"Enabled": true, "StarToUnlock": 10, "BrainPoints": 7, "BestScoreSeasonScReward": 150,
                "PlayedSeasonScReward": 50})";
        GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
        // VIP by default, so the play button needs no ad; the ad test registers its own service
        // over this one.
        GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Economy::Testing::StubVipService>(true));
        credit.Install();
        recorder = std::make_shared<Analytics::AnalyticsRecorder>();
        Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        // Exactly the stars needed: 10 of 10 already opens the event.
        classic->stars = 10;
        event = RegisterEvent();
        // Monday at ten in the morning, 14 hours before the season's end at midnight.
        Now(At(2026, 12, 28, 10));
        // The real English texts are loaded because tests compare the finished timer line, words
        // included.
        std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        Engine::SceneManager::RegisterScene("map-classic", "MapClassic",
                                            [](Engine::Scene& scene) { scene.CreateRoot("MapRoot"); });
        Surprise::SurpriseLevelScenes::RegisterScenes();
        // The classic map is loaded and stepped one frame before the loader is made, which is
        // given it as its scene.
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        runtime.Step(Engine::Testing::kFrame);
        loader = std::make_shared<SceneManagement::SceneLoader>("MapClassic");
        GameServices::RegisterService<SceneManagement::ISceneLoader>(loader);
    }
    // The recorder, preferences and services are shared by the whole process, so they are let go
    // here and the next test starts without them. The database is closed while its temp folder
    // still exists.
    void TearDown() override {
        Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
        Persistence::KVPlayerPrefs::SetInstance(nullptr);
        GameServices::Clear();
        database->Dispose();
    }

    void Now(DateTime now) {
        now_ = now;
        // The source reads now_ at the time of asking, so later changes to now_ take effect
        // without setting it again.
        SeasonClock::SetNowSource([this] { return now_; });
    }
    // The local clock and the frame clock move on together, a second at a time.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frames run, so a countdown that wakes in them reads the
            // new second.
            now_ = SeasonClock::AddTicks(now_, SeasonClock::TicksPerSecond);
            Engine::Testing::StepFrames(runtime, 61);
        }
    }
    // The tests and the screens share this one object: a season set through `event` is the one the
    // screens read.
    std::shared_ptr<SurpriseCampaignProgression> RegisterEvent() {
        auto surprise = std::make_shared<SurpriseCampaignProgression>(
            classic, std::vector<std::shared_ptr<Campaign::ICampaignProgression>>{});
        GameServices::RegisterService<Campaign::ISurpriseCampaignProgression>(surprise);
        return surprise;
    }
    // A season that ended yesterday with these scores; the how-to popup was seen.
    void EndedSeason(int current, int best, int number = 3) {
        auto& p = event->Persistence();
        p.SetFirstTime(false);
        // A season past its end still counts as running until it is closed.
        p.SetSeasonIsRunning(true);
        p.SetSeasonEnd(At(2026, 12, 27));
        p.SetCurrentScore(current);
        p.SetBestScore(best);
        p.SetSeasonNumber(number);
    }
    // Opens the screen from the classic map, as the button does.
    UISurpriseLevelPopup* OpenScreen() {
        // Going through the classic map first drops a screen from an earlier call, so each call
        // gets a new one whose Start runs.
        loader->LoadScene("map-classic", "MapClassic", Engine::LoadSceneMode::Single);
        Engine::Testing::StepFrames(runtime, 2);
        loader->LoadScene("map-surprise-level", "MapSurpriseLevel", Engine::LoadSceneMode::Single);
        Engine::Testing::StepFrames(runtime, 3);
        return Find<UISurpriseLevelPopup>();
    }
    // The popup once its open animation has run.
    template <class T>
    T* OpenedPopup() {
        T* popup = nullptr;
        // The assignment inside the condition keeps the last popup found; if it does not open in
        // time the caller gets null.
        Engine::Testing::RunUntilAnswered(runtime, [&] { return (popup = Find<T>()) && popup->IsOpen(); });
        return popup && popup->IsOpen() ? popup : nullptr;
    }
    // An unset reference gives a marker of its own, so it is not mistaken for an empty text.
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->text : "<none>"; }
    static std::string TimerOf(UISurpriseLevelPopup& screen) { return TextOf(screen.TimerLocalize->Text); }

    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    // Built on the renderer, so it is declared after it and destroyed before it.
    Engine::UiSystem ui{renderer};
    Engine::Testing::TempDir dir;
    std::shared_ptr<Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Persistence::Testing::MemoryPlayerPrefs>();
    // Declared after dir, so the folder outlives the database object.
    std::shared_ptr<Persistence::SQLDatabase> database;
    std::shared_ptr<Campaign::Testing::FakeRemoteConfig> remoteConfig =
        std::make_shared<Campaign::Testing::FakeRemoteConfig>();
    std::shared_ptr<Campaign::Testing::ClassicCampaignStub> classic =
        std::make_shared<Campaign::Testing::ClassicCampaignStub>();
    std::shared_ptr<SurpriseCampaignProgression> event;
    Economy::Testing::SoftCurrencyTestCredit credit;
    std::shared_ptr<Analytics::AnalyticsRecorder> recorder;
    std::shared_ptr<SceneManagement::SceneLoader> loader;
    DateTime now_;
};

TEST_F(SurpriseScreensTest, TheFirstVisitExplainsTheEventAndStartsTheFirstSeason) {
    auto* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(OpenedPopup<Tutorial::UISurpriseLevelTutorialPopup>()) << "the how-to popup opens";
    EXPECT_FALSE(event->Persistence().FirstTime());
    // Opening the screen has started the first season; none was closed, so no result popup
    // follows.
    EXPECT_EQ(event->Persistence().SeasonNumber(), 1);
    EXPECT_EQ(Find<UISurpriseLevelEndSeasonPopup>(), nullptr);
    EXPECT_EQ(screen->DescLocalize->Key(), "SurpriseLevelFirstSeasonDescLocaleKey");
    EXPECT_EQ(TextOf(screen->CurrentScore), "0");
    EXPECT_EQ(TextOf(screen->BestScore), "0");
    // VIP: the play button without the ad's mark, its disabled twin hidden.
    EXPECT_TRUE(Shown(screen->SurpriseHardButton->gameObject()));
    EXPECT_FALSE(Shown(screen->SurpriseHardDisabledButton->gameObject()));
    EXPECT_FALSE(Shown(screen->AdIcon->gameObject()));
    EXPECT_EQ(credit.Transactions.size(), 0u);
}

TEST_F(SurpriseScreensTest, AnEndedSeasonIsPaidThenClosedAndItsResultShown) {
    struct Case {
        const char* name;
        int current, best;
        bool popup;
        int reward;
        const char* descKey;
        const char* closeKey;
        int bestAfter;
    };
    // 12 against 10 beats the best and earns 150, 10 against 10 is a tie and earns 50, and 0
    // points earn nothing and open no popup.
    const std::vector<Case> cases = {
        {"a new best", 12, 10, true, 150, "SurpriseLevelEndSeasonBestDescLocaleKey",
         "SurpriseLevelEndSeasonBestCloseLocaleKey", 12},
        {"as good as the best", 10, 10, true, 50, "SurpriseLevelEndSeasonDescLocaleKey",
         "SurpriseLevelEndSeasonCloseLocaleKey", 10},
        {"no points", 0, 10, false, 0, "", "", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the payments of the case before are cleared for the
        // counts below.
        credit.Transactions.clear();
        EndedSeason(c.current, c.best);
        auto* screen = OpenScreen();
        ASSERT_TRUE(screen);
        // Paid and closed before the popup has even opened.
        ASSERT_EQ(credit.Transactions.size(), c.popup ? 1u : 0u);
        if (c.popup) {
            EXPECT_EQ(credit.Transactions[0].Amount, c.reward);
            EXPECT_EQ(credit.Transactions[0].Reason, "Surprise Level End Season");
        }
        // Season 3 is closed in all three cases, the one without points included.
        EXPECT_EQ(event->Persistence().SeasonNumber(), 4);
        EXPECT_EQ(event->Persistence().CurrentScore(), 0);

        if (!c.popup) {
            // Frames for a popup to turn up in, were one opened.
            Engine::Testing::StepFrames(runtime, 30);
            EXPECT_EQ(Find<UISurpriseLevelEndSeasonPopup>(), nullptr);
            continue;
        }
        auto* popup = OpenedPopup<UISurpriseLevelEndSeasonPopup>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(TextOf(popup->CurrentScore), std::to_string(c.current));
        // The popup compares with the old best, 10 in the first case, while the store already
        // holds 12.
        EXPECT_EQ(TextOf(popup->BestScore), std::to_string(c.best));
        EXPECT_EQ(TextOf(popup->SCRewardValue), " +" + std::to_string(c.reward));
        EXPECT_TRUE(Shown(popup->SCRewardGroup.Get()));
        EXPECT_EQ(popup->DescLocalize->Key(), c.descKey);
        EXPECT_EQ(popup->CloseButtonTextLocalize->Key(), c.closeKey);

        popup->ClosePopup();
        // Closing takes frames too, so the test waits until the popup is gone.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime,
                                                      [] { return Find<UISurpriseLevelEndSeasonPopup>() == nullptr; }));
        EXPECT_EQ(TextOf(screen->CurrentScore), "0");
        EXPECT_EQ(TextOf(screen->BestScore), std::to_string(c.bestAfter));
        // Season 4 gets the default text, as only numbers below 2 get the first season's.
        EXPECT_EQ(screen->DescLocalize->Key(), "SurpriseLevelDescLocaleKey");
        EXPECT_EQ(credit.Transactions.size(), 1u) << "the popup pays nothing of its own";
    }
    // Opened again, the closed season pays nothing more.
    credit.Transactions.clear();
    OpenScreen();
    Engine::Testing::StepFrames(runtime, 30);
    EXPECT_EQ(credit.Transactions.size(), 0u);
    EXPECT_EQ(Find<UISurpriseLevelEndSeasonPopup>(), nullptr);
}

TEST_F(SurpriseScreensTest, TheSeasonEndingWhileTheScreenIsOpenClosesOnceAndTheNextSeasonCountsDown) {
    EndedSeason(5, 20, 1);
    // Replaces yesterday's end with one two seconds after the test's clock. The score of 5 against
    // 20 will earn 50.
    event->Persistence().SetSeasonEnd(At(2026, 12, 28, 10, 0, 2));
    auto* screen = OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(TimerOf(*screen), "Season ends in 0d 00:00:02");
    EXPECT_EQ(screen->DescLocalize->Key(), "SurpriseLevelFirstSeasonDescLocaleKey");

    Seconds(2);  // exactly at the end: not ended yet
    EXPECT_EQ(TimerOf(*screen), "Season ends in 0d 00:00:00");
    EXPECT_EQ(event->Persistence().SeasonNumber(), 1);
    EXPECT_EQ(credit.Transactions.size(), 0u);

    Seconds(1);  // past it: paid, closed, and the next season's countdown runs
    ASSERT_EQ(credit.Transactions.size(), 1u);
    EXPECT_EQ(credit.Transactions[0].Amount, 50);
    EXPECT_EQ(event->Persistence().SeasonNumber(), 2);
    EXPECT_TRUE(OpenedPopup<UISurpriseLevelEndSeasonPopup>());
    // From 10:00:03 to midnight. Waiting for the popup ran frames but not the local clock, so the
    // timer still shows this second.
    EXPECT_EQ(TimerOf(*screen), "Season ends in 0d 13:59:57");
    EXPECT_TRUE(screen->CountdownRuns());

    // Three more passes of the countdown must neither close nor pay again.
    Seconds(3);
    EXPECT_EQ(event->Persistence().SeasonNumber(), 2);
    EXPECT_EQ(credit.Transactions.size(), 1u);
    EXPECT_EQ(TimerOf(*screen), "Season ends in 0d 13:59:54");
}

TEST_F(SurpriseScreensTest, ThePlayButtonAsksForOneLevelAndWaitsForIt) {
    // Keeps the how-to popup away.
    event->Persistence().SetFirstTime(false);
    auto* screen = OpenScreen();
    ASSERT_TRUE(screen);
    // As a VIP this goes straight to LoadHardLevel, with no ad.
    screen->TryLoadAd();
    EXPECT_FALSE(screen->SurpriseHardButton->interactable) << "no second press while the pick runs";
    // The classic stub holds no level: nothing opens and the button stays off.
    Engine::Testing::StepFrames(runtime, 10);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "MapSurpriseLevel");
    EXPECT_FALSE(screen->SurpriseHardButton->interactable);
}

TEST_F(SurpriseScreensTest, WithoutVipOrTheNoAdsCreditThePlayButtonWaitsForAnAd) {
    // Registered before the screen opens, since Start fetches the service once and keeps it.
    GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Economy::Testing::StubVipService>(false));
    event->Persistence().SetFirstTime(false);
    auto* screen = OpenScreen();
    ASSERT_TRUE(screen);
    // No ad controller: neither button.
    EXPECT_FALSE(Shown(screen->SurpriseHardButton->gameObject()));
    EXPECT_FALSE(Shown(screen->SurpriseHardDisabledButton->gameObject()));
    // activeSelf reads the icon's own switch, whatever its parents do; Shown would also ask them.
    EXPECT_TRUE(screen->AdIcon->gameObject()->activeSelf());

    // Nothing here tells the screen of the new credit, so UpdateUI is called by hand.
    credit.store->SetCredits("kCreditNoAds", 1, "Test");
    screen->UpdateUI();
    EXPECT_TRUE(Shown(screen->SurpriseHardButton->gameObject()));
    EXPECT_FALSE(Shown(screen->AdIcon->gameObject()));
}

// The button alone on a canvas, the way the classic map holds it.
class SurpriseButtonTest : public SurpriseScreensTest {
protected:
    UISurpriseLevelButton& Button() {
        // A new root and button per call; tests look at the returned one, not at one found in the
        // scene.
        auto* root = Engine::GameObject::Create("Bar");
        root->AddComponent<Engine::Canvas>();
        auto& button = Surprise::SurpriseLevelScenes::BuildMapButton(*root, {0, 0});
        // The map button is built hidden; switching it on makes it read the season, so the season
        // has to be set before.
        button.gameObject()->SetActive(true);
        Engine::Testing::StepFrames(runtime, 2);
        return button;
    }
    void RunningSeason(DateTime end) {
        auto& p = event->Persistence();
        p.SetFirstTime(false);
        // The button returns early for a season that isn't running, so without this neither
        // countdown nor call-to-action would show.
        p.SetSeasonIsRunning(true);
        p.SetSeasonEnd(end);
    }
};

TEST_F(SurpriseButtonTest, TheCountdownShowsTheWholeHoursOfTheLastDay) {
    struct Case {
        const char* name;
        DateTime end;
        bool counting;
        const char* shown;
        const char* aSecondLater;
    };
    // 30 hours is above the limit, 23:05 below it and 24 hours exactly on it, which still counts
    // as the last day.
    const std::vector<Case> cases = {
        {"30 hours left", At(2026, 12, 29, 16), false, "", ""},
        {"23 h 5 min left", At(2026, 12, 29, 9, 5), true, "23:05:00", "23:04:59"},
        {"exactly a day left", At(2026, 12, 29, 10), true, "24:00:00", "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back because a case before may have moved the clock on by a second.
        Now(At(2026, 12, 28, 10));
        RunningSeason(c.end);
        auto& button = Button();
        EXPECT_EQ(Shown(button.timerBox.Get()), c.counting);
        EXPECT_EQ(button.CountdownRuns(), c.counting);
        EXPECT_FALSE(Shown(button.cta.Get()));
        EXPECT_FALSE(Shown(button.lockedGroup.Get()));
        if (!c.counting) {
            EXPECT_EQ(button.timerText->text, "") << "the timer box is left alone";
            continue;
        }
        EXPECT_EQ(button.timerText->text, c.shown);
        Seconds(1);
        EXPECT_EQ(button.timerText->text, c.aSecondLater);
    }
}

TEST_F(SurpriseButtonTest, TheButtonShowsLockNewTagAndTheEndedSeason) {
    // One star short of the 10 in the config.
    classic->stars = 9;
    auto& locked = Button();
    EXPECT_TRUE(Shown(locked.lockedGroup.Get()));
    EXPECT_EQ(locked.starLockAmount->text, "10");
    EXPECT_FALSE(locked.button->interactable);

    // The tenth star opens the event, and a new button is built to read it.
    classic->stars = 10;
    auto& fresh = Button();
    EXPECT_FALSE(Shown(fresh.lockedGroup.Get()));
    EXPECT_TRUE(Shown(fresh.newTag.Get())) << "until the screen was opened once";

    // The countdown runs out: the call-to-action, once, and no countdown after it.
    RunningSeason(At(2026, 12, 28, 10, 0, 2));
    auto& ending = Button();
    EXPECT_FALSE(Shown(ending.newTag.Get()));
    EXPECT_TRUE(ending.CountdownRuns());
    // At 10:00:02 the time left is zero but the season has not ended, so the box stays and the
    // call-to-action waits.
    Seconds(2);
    EXPECT_EQ(ending.timerText->text, "00:00:00");
    EXPECT_FALSE(Shown(ending.cta.Get()));
    // One second past the end the routine stops and its last UpdateUI switches the call-to-action
    // on.
    Seconds(1);
    EXPECT_TRUE(Shown(ending.cta.Get()));
    EXPECT_FALSE(Shown(ending.timerBox.Get()));
    EXPECT_FALSE(ending.CountdownRuns());
}

TEST_F(SurpriseButtonTest, PressesOpenTheScreenWriteOneDayRowAndAreCounted) {
    event->Persistence().SetFirstTime(false);
    auto& button = Button();
    button.OnMenuButtonClick();
    Engine::Testing::StepFrames(runtime, 3);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "MapSurpriseLevel");
    // The second press comes from another button on the same day: no new row, but the shared count
    // goes on.
    auto& again = Button();
    again.OnMenuButtonClick();
    Engine::Testing::StepFrames(runtime, 3);

    const auto rows = database->GetTable<Persistence::SurpriseLevelsDao>();
    ASSERT_EQ(rows.size(), 1u);
    // The row's key is the date itself, 2026-12-28.
    EXPECT_EQ(rows[0].Id, 20261228);
    std::vector<double> counts;
    for (const auto& record : recorder->OfKind(Analytics::AnalyticsRecorder::Kind::Event))
        if (record.name == "surprise_level_button_clicked")
            for (const auto& parameter : record.parameters)
                if (parameter.parameterKey == "count_clicks") counts.push_back(parameter.Number().value_or(-1));
    // The count is static, so 1 and 2 hold as long as no test before this one in the same process
    // presses a button.
    EXPECT_EQ(counts, (std::vector<double>{1, 2}));
}

}  // namespace
