// End to end: the surprise level on the real boot, its season on a local clock set by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SeasonClock.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapTopHudGraphics.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"
#include "screens/surprise/UISurpriseLevelPopup.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::MapArrived;
using BootHarness::QueryRow;
using BootHarness::WaitForOpen;
using Quintara::Campaign::SeasonClock;
using Quintara::ServiceLocator::GameServices;
using Quintara::Surprise::UISurpriseLevelButton;
using Quintara::Surprise::UISurpriseLevelEndSeasonPopup;
using Quintara::Surprise::UISurpriseLevelPopup;

KVKit::DateTime At(int year, int month, int day, int hour = 0) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

// The local clock of every boot: a Monday morning, or a later moment.
KVKit::DateTime clockNow = At(2026, 12, 28, 10);

template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const BootHarness::Play& play, bool returning) {
    BootHarness::BootOptions options;
    options.title = "surprise";
    if (returning) options.arrived = MapArrived;
    options.before = [] {
        SeasonClock::SetNowSource([] { return clockNow; });
        // The first candidate of the pool, so that the level drawn is known.
        Quintara::Campaign::EventLevelPool::SetRandomRange([](int min, int) { return min; });
    };
    BootHarness::Boot<Renderer>(dataDir, options, play);
}

UISurpriseLevelButton* BarButton() {
    auto* menu = Quintara::MenuBar::UIMainMenu::Instance();
    if (!menu) return nullptr;
    for (const auto& ref : menu->menuButtons)
        if (auto* button = dynamic_cast<UISurpriseLevelButton*>(ref.Get())) return button;
    return nullptr;
}

template <class T>
T* WaitFor(Engine::Runtime& runtime, int frames = 900) {
    T* found = nullptr;
    runtime.RunUntil([&] { return (found = Engine::FindObjectOfType<T>()) != nullptr; }, frames);
    return found;
}

// The surprise screen after a tap on the bar's button, its how-to popup closed when it came.
UISurpriseLevelPopup* OpenFromBar(Engine::Runtime& runtime, Engine::UiSystem& ui, bool* howToCame = nullptr) {
    auto* button = BarButton();
    EXPECT_TRUE(button);
    if (!button) return nullptr;
    Engine::Testing::StepFrames(runtime, 2);
    Click(runtime, ui, *button->gameObject());
    auto* screen = WaitFor<UISurpriseLevelPopup>(runtime);
    Engine::Testing::StepFrames(runtime, 5);
    auto* howTo = Engine::FindObjectOfType<Quintara::Tutorial::UISurpriseLevelTutorialPopup>();
    if (howToCame) *howToCame = howTo != nullptr;
    if (howTo) {
        runtime.RunUntil([&] { return howTo->IsOpen(); }, 120);
        howTo->ClosePopup();
        runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::UISurpriseLevelTutorialPopup>(); },
                         120);
    }
    return screen;
}

// Ten of the classic campaign's levels stored as won: the stars the event needs.
void SeedStars(Quintara::Persistence::IDatabase& database) {
    auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
    ASSERT_TRUE(classic);
    auto easy = classic->GetPackageResourcesProvider("Easy");
    ASSERT_TRUE(easy && easy->PackageConfig());
    const auto& ids = easy->PackageConfig()->LevelIds;
    ASSERT_GE(ids.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        auto row = easy->GetLevelProgressWithDefault(ids[i]);
        row.Completed = true;
        ASSERT_TRUE(database.InsertData(row));
    }
}

std::string Pref(const fs::path& data, const std::string& key) {
    const auto row = QueryRow(data / "KVDatabase.db", "SELECT data FROM KVUserPrefs WHERE id = '" + key + "'");
    return row.empty() ? "<none>" : row[0];
}

}  // namespace

// A player without the stars sees the surprise button locked with the 10 stars it needs; with ten
// classic levels won, the next start opens it. The first visit explains the event and starts
// season 1; play opens a big level of the classic campaign with the surprise campaign, and its win
// adds the 10 brain points of the shipped record to the season score, which the screen shows when
// the end screen leads back. A week later the screen pays the season's best-score reward (150),
// closes the season and shows its result. Preferences, day row and coins are read from the
// databases after.
TEST(SurpriseLevelBootTest, EnoughStarsOpenTheEventAndAWonSurpriseLevelScoresItsPoints) {
    Engine::Testing::TempDir data;
    clockNow = At(2026, 12, 28, 10);
    std::string lockedStars;
    bool lockedShown = false;
    Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            ASSERT_TRUE(classic);
            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(runtime.RunUntil(MapArrived, 900));
            Engine::Testing::StepFrames(runtime, 3);
            auto* button = BarButton();
            ASSERT_TRUE(button);
            lockedShown = button->lockedGroup->activeInHierarchy();
            lockedStars = button->starLockAmount->text;
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            ASSERT_TRUE(database);
            SeedStars(*database);
        },
        false);
    EXPECT_TRUE(lockedShown);
    EXPECT_EQ(lockedStars, "10");

    bool unlocked = false, howToCame = false;
    std::string playedLevel, scoreAfterWin, shownScore, campaignOfLevel;
    int cells = 0;
    Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto surprise = GameServices::GetService<Quintara::Campaign::ISurpriseCampaignProgression>();
            ASSERT_TRUE(surprise) << "start-up registers the surprise level";
            Engine::Testing::StepFrames(runtime, 3);
            auto* button = BarButton();
            ASSERT_TRUE(button);
            unlocked = !button->lockedGroup->activeInHierarchy() && button->button->interactable;
            ASSERT_TRUE(unlocked);
            auto* screen = OpenFromBar(runtime, ui, &howToCame);
            ASSERT_TRUE(screen) << "the button did not open the surprise screen";

            Click(runtime, ui, *screen->SurpriseHardButton->gameObject());
            const bool playing = runtime.RunUntil(
                [&] {
                    const auto scene = Quintara::Nonogram::NonogramScene::Find();
                    return scene.screen && scene.screen->Board() && scene.screen->Board()->LevelConfig() &&
                           scene.screen->Board()->IsTimerRunning() &&
                           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
                },
                1800);
            ASSERT_TRUE(playing) << "no surprise level opened";
            auto* level = Quintara::Nonogram::NonogramScene::Find().screen;
            playedLevel = level->Board()->LevelConfig()->Id;
            cells = level->Board()->LevelConfig()->CellCount();
            if (auto selected = surprise->SelectedCampaignProgression())
                campaignOfLevel = std::to_string(static_cast<int>(selected->Type()));
            level->ForceComplete(false);
            auto* end = WaitFor<Quintara::Nonogram::NonogramEndGame>(runtime, 300);
            ASSERT_TRUE(end) << "no end screen";
            scoreAfterWin = std::to_string(surprise->Persistence().CurrentScore());
            ASSERT_TRUE(runtime.RunUntil(
                [&] {
                    return end->surpriseLevelNextButton->gameObject()->activeInHierarchy() &&
                           end->surpriseLevelNextButton->interactable;
                },
                900));
            Click(runtime, ui, *end->surpriseLevelNextButton->gameObject());
            ASSERT_TRUE(runtime.RunUntil(
                [] {
                    return Engine::FindObjectOfType<UISurpriseLevelPopup>() &&
                           !Engine::SceneManager::IsSceneLoaded("Nonogram");
                },
                1800));
            Engine::Testing::StepFrames(runtime, 3);
            shownScore = Engine::FindObjectOfType<UISurpriseLevelPopup>()->CurrentScore->text;
        },
        true);
    EXPECT_TRUE(unlocked) << "ten stars open the event";
    EXPECT_TRUE(howToCame);
    EXPECT_FALSE(playedLevel.empty());
    EXPECT_GT(cells, 225) << "the shipped range leaves out levels of 225 cells and fewer";
    EXPECT_EQ(campaignOfLevel, "0") << "the level comes from the classic campaign";
    EXPECT_EQ(scoreAfterWin, "10");
    EXPECT_EQ(shownScore, "10");
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelCurrentScore"), "10");
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelSeasonNumber"), "1");
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelFirstTime"), "false");
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT Id FROM SurpriseLevelsDao"),
              (std::vector<std::string>{"20261228"}));

    // A week later the season has ended.
    clockNow = At(2027, 1, 4, 9);
    int coinsBefore = -1, coinsWithPopup = -1;
    std::string popupScore, popupBest;
    Boot(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            Engine::Testing::StepFrames(runtime, 3);
            auto* button = BarButton();
            ASSERT_TRUE(button);
            coinsBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
            ASSERT_TRUE(OpenFromBar(runtime, ui));
            auto* popup = WaitFor<UISurpriseLevelEndSeasonPopup>(runtime, 300);
            ASSERT_TRUE(popup) << "no end-of-season popup";
            Engine::Testing::StepFrames(runtime, 3);
            coinsWithPopup = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
            popupScore = popup->CurrentScore->text;
            popupBest = popup->BestScore->text;
            Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
        },
        true);
    EXPECT_EQ(popupScore, "10");
    EXPECT_EQ(popupBest, "0");
    EXPECT_EQ(coinsWithPopup, coinsBefore + 150);
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelBestScore"), "10");
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelCurrentScore"), "0");
    EXPECT_EQ(Pref(data.Path(), "SurpriseLevelSeasonNumber"), "2");
    const auto credits =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(coinsWithPopup)), std::string::npos)
        << credits[0];
}

// The surprise screen at the first visit (with its how-to popup and without), in mid-season with
// the bar's countdown of the last day, and at a season's end with its result, plus the classic
// map with the event's buttons, in English and German. The pictures go to QUINTARA_SCREENSHOT_DIR
// when that is set, else to a temporary folder.
TEST(SurpriseLevelBootTest, TheSurpriseScreensAreDrawnInEnglishAndGerman) {
    using OstrelLocalization::UI::Localization;
    Engine::Testing::TempDir data, temp;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    clockNow = At(2026, 12, 28, 10);
    Boot(
        data.Path(),
        [&](Engine::Runtime&, Engine::UiSystem&) {
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            ASSERT_TRUE(database);
            SeedStars(*database);
        },
        false);
    std::vector<fs::path> taken;
    Boot<Engine::SdlRenderer>(
        data.Path(),
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto surprise = GameServices::GetService<Quintara::Campaign::ISurpriseCampaignProgression>();
            ASSERT_TRUE(surprise);
            auto shoot = [&](const std::string& name) {
                for (const char* language : {"en", "de"}) {
                    Localization::SetCurrentLanguage(language);
                    const fs::path file = out / ("Surprise_" + name + "_" + language + ".png");
                    BootHarness::Shoot(runtime, file);
                    taken.push_back(file);
                }
                Localization::SetCurrentLanguage("en");
            };
            Engine::Testing::StepFrames(runtime, 3);
            shoot("MapClassic");

            auto* button = BarButton();
            ASSERT_TRUE(button);
            Click(runtime, ui, *button->gameObject());
            ASSERT_TRUE(WaitFor<UISurpriseLevelPopup>(runtime));
            auto* howTo = WaitForOpen<Quintara::Tutorial::UISurpriseLevelTutorialPopup>(runtime);
            ASSERT_TRUE(howTo);
            shoot("HowTo");
            howTo->Next();
            howTo->Next();
            shoot("HowToLast");
            howTo->ClosePopup();
            runtime.RunUntil(
                [] { return !Engine::FindObjectOfType<Quintara::Tutorial::UISurpriseLevelTutorialPopup>(); }, 120);
            shoot("Start");

            // Mid-season: points won, a best score of earlier seasons, the last day running.
            auto& persistence = surprise->Persistence();
            persistence.SetCurrentScore(30);
            persistence.SetBestScore(20);
            persistence.SetSeasonNumber(3);
            Engine::FindObjectOfType<UISurpriseLevelPopup>()->UpdateUI();
            Quintara::MenuBar::UIMainMenu::UpdateUI();
            shoot("MidSeason");

            // The season's end has passed: the screen opened again closes it.
            persistence.SetSeasonEnd(At(2026, 12, 28, 9));
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(runtime.RunUntil(MapArrived, 900));
            Engine::Testing::StepFrames(runtime, 3);
            shoot("MapClassicSeasonEnded");
            // The map's own button this time (the bar still marks the event it was left from).
            auto* bottom = Engine::FindObjectOfType<Quintara::Map::ClassicMapBottomButtons>();
            ASSERT_TRUE(bottom && bottom->SurpriseLevelMapButton);
            ASSERT_TRUE(bottom->SurpriseLevelMapButton->gameObject()->activeInHierarchy());
            Click(runtime, ui, *bottom->SurpriseLevelMapButton->gameObject());
            auto* popup = WaitForOpen<UISurpriseLevelEndSeasonPopup>(runtime, 420);
            ASSERT_TRUE(popup);
            shoot("EndSeason");
        },
        true);
    ASSERT_EQ(taken.size(), 14u);
    for (const auto& file : taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}
