// End to end: the states a screen ends in and the ways out of them: the end screen over a won
// level takes every touch meant for the level's controls, the surprise screen is left by the bar
// and the back key whichever way it was opened, a paid continue shows on the level's coin counter,
// the surprise level's end screen says what it won, and taps that cannot do anything say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SeasonClock.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/MapTopHudGraphics.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/popups/ToastMessage.h"
#include "screens/settings/SettingsGraphics.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/surprise/UISurpriseLevelPopup.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BarButton;
using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::MapArrived;
using BootHarness::QueryRow;
using Quintara::Campaign::SeasonClock;
using Quintara::Nonogram::NonogramEndGame;
using Quintara::Nonogram::NonogramScene;
using Quintara::Popups::ToastMessage;
using Quintara::ServiceLocator::GameServices;
using Quintara::Surprise::UISurpriseLevelPopup;

KVKit::DateTime Monday() {
    KVKit::DateTime date;
    date.Year = 2026;
    date.Month = 12;
    date.Day = 28;
    date.Hour = 10;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

// A returning player's boot on the classic map, the surprise season on a fixed Monday and its
// level drawn as the pool's first candidate.
template <class Renderer = Engine::NullRenderer>
void BootOnMap(const fs::path& data, const BootHarness::Play& play) {
    BootHarness::BootOptions options;
    options.title = "end-states";
    options.arrived = MapArrived;
    options.before = [] {
        SeasonClock::SetNowSource([] { return Monday(); });
        Quintara::Campaign::EventLevelPool::SetRandomRange([](int min, int) { return min; });
    };
    BootHarness::Boot<Renderer>(data, options, play);
}

// A first start (its tutorial level) and ten of Easy's levels stored as won: the stars that open
// the surprise level. The next boot lands on the map.
void ReturningPlayerWithTenStars(const fs::path& data) {
    BootHarness::Boot(data, {}, [](Engine::Runtime&, Engine::UiSystem&) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy && easy->PackageConfig());
        const auto& ids = easy->PackageConfig()->LevelIds;
        ASSERT_GE(ids.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            auto row = easy->GetLevelProgressWithDefault(ids[i]);
            row.Completed = true;
            ASSERT_TRUE(database->InsertData(row));
        }
    });
}

// The bar buttons that are marked, by name.
std::vector<std::string> Marked() {
    std::vector<std::string> marked;
    auto* menu = Quintara::MenuBar::UIMainMenu::Instance();
    if (!menu) return marked;
    for (const auto& ref : menu->menuButtons)
        if (ref && ref->IsSelected() && ref->gameObject()->activeSelf()) marked.push_back(ref->gameObject()->name);
    return marked;
}

// Waits for the surprise screen, closing its first visit's how-to popup.
UISurpriseLevelPopup* WaitForSurpriseScreen(Engine::Runtime& runtime) {
    UISurpriseLevelPopup* screen = nullptr;
    runtime.RunUntil(
        [&] {
            screen = Engine::FindObjectOfType<UISurpriseLevelPopup>();
            return screen && !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
        },
        900);
    Engine::Testing::StepFrames(runtime, 5);
    if (auto* howTo = Engine::FindObjectOfType<Quintara::Tutorial::UISurpriseLevelTutorialPopup>()) {
        runtime.RunUntil([&] { return howTo->IsOpen(); }, 120);
        howTo->ClosePopup();
        runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::UISurpriseLevelTutorialPopup>(); },
                         120);
    }
    Engine::Testing::StepFrames(runtime, 3);
    return Engine::FindObjectOfType<UISurpriseLevelPopup>();
}

bool ClassicMapInFront(Engine::Runtime& runtime) {
    return runtime.RunUntil([] { return MapArrived() && !Engine::FindObjectOfType<UISurpriseLevelPopup>(); }, 900);
}

// Where the pictures go: QUINTARA_SCREENSHOT_DIR when set, else the fallback.
fs::path ShotFolder(const fs::path& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? fs::path(shots) : fallback;
}

// The screen as it is, drawn in English and German into <name>_<language>.png.
void Shoot(Engine::Runtime& runtime, const fs::path& folder, const std::string& name) {
    using OstrelLocalization::UI::Localization;
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        const fs::path file = folder / (name + "_" + language + ".png");
        BootHarness::Shoot(runtime, file, 2);
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u) << file;
    }
    Localization::SetCurrentLanguage("en");
}

// Waits until no toast is up.
void ToastGone(Engine::Runtime& runtime) {
    runtime.RunUntil([] { return ToastMessage::ShownKey().empty(); }, 600);
}

}  // namespace

// A won Easy level: once its end screen plays, a tap where the powerup button sits lands on the
// end screen, and the carousel stays shut over the results.
TEST(EndStatesBootTest, TheEndScreenTakesTheTapMeantForThePowerupButton) {
    Engine::Testing::TempDir data;
    bool played = false, selectorOpened = true, selectorShown = true;
    BootHarness::WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = BootHarness::WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        auto* selector = Engine::FindObjectOfType<Quintara::Nonogram::PowerupSelectorView>();
        ASSERT_TRUE(selector && selector->powerupAccessButton);
        auto* access = selector->powerupAccessButton->gameObject();
        ASSERT_TRUE(access->activeInHierarchy()) << "the level shows its powerup button";
        BootHarness::Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished());
        auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
        ASSERT_TRUE(end);
        Engine::Testing::StepFrames(runtime, 5 * 60);  // the whole sequence
        played = end->HasStarted();
        Click(runtime, ui, *access);
        Engine::Testing::StepFrames(runtime, 60);
        selectorOpened = selector->IsSelectorOpened() || selector->IsSelectorInTransition();
        selectorShown = selector->selectorRoot && selector->selectorRoot->activeInHierarchy();
    });
    EXPECT_TRUE(played);
    EXPECT_FALSE(selectorOpened) << "the powerup carousel opened over the results";
    EXPECT_FALSE(selectorShown);
}

// The surprise screen, opened from the map's own button and from the bar's: each time the bar marks
// Surprise while it is in front, and the back key (first) and the bar's Classic (then) lead back
// to the classic map, which the bar then marks.
TEST(EndStatesBootTest, TheSurpriseScreenIsLeftByTheBackKeyAndTheBarWhicheverWayItOpened) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    ReturningPlayerWithTenStars(data.Path());
    struct Visit {
        std::vector<std::string> onArrival, onSurprise, afterLeaving;
        bool left = false;
    };
    Visit fromMap, fromBar, backKeyFromBar;
    BootOnMap<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Engine::Testing::StepFrames(runtime, 3);
        auto visit = [&](Visit& v, bool viaMapButton, bool leaveByBackKey) {
            v.onArrival = Marked();
            Engine::GameObject* button = nullptr;
            if (viaMapButton) {
                auto* bottom = Engine::FindObjectOfType<Quintara::Map::ClassicMapBottomButtons>();
                ASSERT_TRUE(bottom && bottom->SurpriseLevelMapButton);
                button = bottom->SurpriseLevelMapButton->gameObject();
            } else {
                auto* bar = BarButton("Surprise");
                ASSERT_TRUE(bar);
                button = bar->gameObject();
            }
            ASSERT_TRUE(button->activeInHierarchy());
            Click(runtime, ui, *button);
            ASSERT_TRUE(WaitForSurpriseScreen(runtime)) << "no surprise screen";
            v.onSurprise = Marked();
            if (viaMapButton) Shoot(runtime, out, "EndStates_SurpriseFromMap");
            if (leaveByBackKey) {
                ui.Input().InjectBackKey();
            } else {
                auto* classic = BarButton("Classic");
                ASSERT_TRUE(classic);
                Click(runtime, ui, *classic->gameObject());
            }
            v.left = ClassicMapInFront(runtime);
            Engine::Testing::StepFrames(runtime, 3);
            v.afterLeaving = Marked();
        };
        visit(fromMap, true, true);
        visit(fromBar, false, false);
        visit(backKeyFromBar, false, true);
    });
    const std::vector<std::string> classic{"Classic"}, surprise{"Surprise"};
    for (const auto* v : {&fromMap, &fromBar, &backKeyFromBar}) {
        SCOPED_TRACE(v == &fromMap   ? "the map's button, back key"
                     : v == &fromBar ? "the bar, Classic"
                                     : "the bar, back key");
        EXPECT_EQ(v->onArrival, classic);
        EXPECT_EQ(v->onSurprise, surprise) << "the bar marks the screen in front";
        EXPECT_TRUE(v->left) << "no way back to the classic map";
        EXPECT_EQ(v->afterLeaving, classic);
    }
}

// Three wrong entries on an Easy level end its lives; paying to continue sends coins from the
// level's counter, which then shows the balance the database keeps, also after a restart of the
// level.
TEST(EndStatesBootTest, APaidContinueShowsOnTheLevelsCoinCounter) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    int shownAfterPay = -1, shownAfterRestart = -1, balanceAfterPay = -1, balanceBefore = -1, coinsFlying = 0;
    BootHarness::WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Quintara::Economy::SoftCurrencyLib::AwardSoftCurrency(300, "Test");
        const auto [classic, easy] = BootHarness::LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = BootHarness::WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        auto* counter = FindObject("CoinCounter");
        ASSERT_TRUE(counter);
        auto* holder = counter->GetComponent<Quintara::Currency::CurrencyHolderGraphics>();
        ASSERT_TRUE(holder);
        balanceBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        const auto& level = *parts.screen->Board()->LevelConfig();
        int wrong = 0;
        for (int y = 0; y < level.Height() && wrong < 3; ++y)
            for (int x = 0; x < level.Width() && wrong < 3; ++x)
                if (!level.Solution.Get(x, y)) {
                    BootHarness::MouseDrag(runtime, ui, parts, {x, y}, {x, y});
                    ++wrong;
                }
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupDefeatCondition"); }, 240));
        Engine::Testing::StepFrames(runtime, 60);  // the popup's opening
        auto* buy = FindObject("BuyButton");
        ASSERT_TRUE(buy && buy->activeInHierarchy()) << "no pay-to-continue button";
        Shoot(runtime, out, "EndStates_DefeatBeforePay");
        Click(runtime, ui, *buy);
        for (int frame = 0; frame < 4 * 60; ++frame) {
            runtime.Step(Engine::Testing::kFrame);
            if (auto* coins = FindObject("CurrencyContainer")) coinsFlying = std::max(coinsFlying, coins->childCount());
        }
        balanceAfterPay = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        shownAfterPay = holder->CurrentValue();
        Shoot(runtime, out, "EndStates_AfterPaidContinue");
        parts.screen->ReloadCurrentLevel();
        Engine::Testing::StepFrames(runtime, 60);
        if (auto* again = FindObject("CoinCounter"))
            if (auto* h = again->GetComponent<Quintara::Currency::CurrencyHolderGraphics>())
                shownAfterRestart = h->CurrentValue();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    EXPECT_LT(balanceAfterPay, balanceBefore) << "the continue was not paid";
    EXPECT_GE(coinsFlying, 1) << "no coins left the counter";
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    const std::string coins = "\"kCreditSoftCurrency\":" + std::to_string(shownAfterPay);
    const auto at = saved[0].find(coins);
    ASSERT_NE(at, std::string::npos) << "the counter shows " << shownAfterPay << ", the database keeps " << saved[0];
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(saved[0][at + coins.size()]))) << saved[0];
    EXPECT_EQ(shownAfterPay, balanceAfterPay);
    EXPECT_EQ(shownAfterRestart, balanceAfterPay);
}

// A won surprise level: its end screen's top card names the surprise level and shows the season's
// score, and its reward chip shows the points the win added to it.
TEST(EndStatesBootTest, TheSurpriseLevelsEndScreenSaysWhatTheWinScored) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    ReturningPlayerWithTenStars(data.Path());
    int before = -1, after = -1;
    std::string reward, title, titleKey, seasonScore;
    bool chipShown = false;
    BootOnMap<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto surprise = GameServices::GetService<Quintara::Campaign::ISurpriseCampaignProgression>();
        ASSERT_TRUE(surprise);
        Engine::Testing::StepFrames(runtime, 3);
        auto* bar = BarButton("Surprise");
        ASSERT_TRUE(bar);
        Click(runtime, ui, *bar->gameObject());
        auto* screen = WaitForSurpriseScreen(runtime);
        ASSERT_TRUE(screen);
        before = surprise->Persistence().CurrentScore();
        Click(runtime, ui, *screen->SurpriseHardButton->gameObject());
        ASSERT_TRUE(runtime.RunUntil(
            [] {
                const auto scene = NonogramScene::Find();
                return scene.screen && scene.screen->Board() && scene.screen->Board()->IsTimerRunning() &&
                       !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
            },
            1800))
            << "no surprise level opened";
        NonogramScene::Find().screen->ForceComplete(false);
        auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
        ASSERT_TRUE(end);
        Engine::Testing::StepFrames(runtime, 5 * 60);
        Shoot(runtime, out, "EndStates_SurpriseEndScreen");
        Engine::Testing::StepFrames(runtime, 2);  // the texts back in English
        after = surprise->Persistence().CurrentScore();
        reward = end->brainPointsReward->text;
        seasonScore = end->topHudInfoGraphics->eventScoreText->text;
        chipShown = end->brainPointsRewardParent->activeInHierarchy();
        auto* name = end->topHudInfoGraphics->packageName.Get();
        ASSERT_TRUE(name && name->Text);
        titleKey = name->key;
        title = name->Text->text;
    });
    EXPECT_GT(after, before) << "the win added no points";
    EXPECT_TRUE(chipShown);
    EXPECT_EQ(reward, "+" + std::to_string(after - before));
    EXPECT_EQ(seasonScore, std::to_string(after)) << "the card shows the season's score with this win";
    EXPECT_EQ(titleKey, Quintara::Nonogram::EndGameTopHudInfoGraphics::SurpriseTitleLocaleKey);
    EXPECT_EQ(title, "Surprise level");
}

// On a platform that opens no links, each of the settings' links says so in the toast; the bar's
// locked Surprise button says how many stars open it, and the locked event shows no alert.
TEST(EndStatesBootTest, TapsThatCannotDoAnythingSayWhy) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    BootHarness::Boot(data.Path(), {}, nullptr);  // the first start ends on the tutorial level
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, std::string>> said;  // what each tap showed: key, text
    bool eventAlert = true, surpriseLocked = false;
    BootOnMap<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Engine::Application::SetUrlOpener([&](const std::string& url) {
            asked.push_back(url);
            return false;  // no handler for links here
        });
        auto shown = [&] {
            auto* toast = FindObject("ToastPill");
            auto* text = toast ? toast->FindChild("ToastText") : nullptr;
            auto* label = text ? text->GetComponent<Engine::Text>() : nullptr;
            said.emplace_back(ToastMessage::ShownKey(), label ? label->text : std::string("<no toast>"));
        };
        Engine::Testing::StepFrames(runtime, 3);
        auto* surprise = BarButton("Surprise");
        ASSERT_TRUE(surprise);
        surpriseLocked = surprise->lockedGroup && surprise->lockedGroup->activeInHierarchy();
        Click(runtime, ui, *surprise->gameObject());
        Engine::Testing::StepFrames(runtime, 2);
        shown();
        Shoot(runtime, out, "EndStates_LockedSurpriseToast");
        ToastGone(runtime);
        auto* event = BarButton("Event");
        ASSERT_TRUE(event);
        eventAlert = event->cta && event->cta->activeInHierarchy();

        auto* scene = Engine::SceneManager::GetSceneByName("MapClassic");
        ASSERT_TRUE(scene);
        Engine::GameObject* settingsButton = nullptr;
        for (const auto& root : scene->GetRootGameObjects())
            if (!settingsButton) settingsButton = BootHarness::FindUnder(*root, "Settings");
        ASSERT_TRUE(settingsButton);
        Click(runtime, ui, *settingsButton);
        auto* popup = BootHarness::WaitForOpen<Quintara::Settings::SettingsGraphics>(runtime, 600,
                                                                                     std::chrono::microseconds(200));
        ASSERT_TRUE(popup);
        for (const char* link : {"SupportButton", "PrivacyPolicyLink", "LikeUsLink"}) {
            auto* object = BootHarness::FindUnder(*popup->gameObject(), link);
            ASSERT_TRUE(object && object->activeInHierarchy()) << link;
            Click(runtime, ui, *object);
            Engine::Testing::StepFrames(runtime, 2);
            shown();
            if (std::string(link) == "LikeUsLink") Shoot(runtime, out, "EndStates_LinkToast");
            ToastGone(runtime);
        }
        Engine::Application::SetUrlOpener(nullptr);
    });
    EXPECT_TRUE(surpriseLocked);
    EXPECT_FALSE(eventAlert) << "a locked event calls for nothing";
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0].first, "MainMenuSurpriseLockedLocaleKey");
    EXPECT_EQ(said[0].second, "Win 10 stars to open the surprise level.");
    for (size_t i = 1; i < said.size(); ++i) {
        EXPECT_EQ(said[i].first, ToastMessage::LinkUnavailableLocaleKey) << i;
        EXPECT_EQ(said[i].second, "This link can\u2019t be opened on this device.") << i;
    }
    EXPECT_EQ(asked.size(), 3u) << "each link was handed to the platform";
}
