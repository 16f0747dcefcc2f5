// End to end: the first level's tutorial on the real boot of a new player, on the manual clock,
// with the mouse as the player's finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/board/NonogramBoard.h"
#include "persistence/files/PersistentDataFolder.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/popups/PopupActionConfirmationGraphics.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"
#include "tutorial/first/FirstLevelTutorial.h"
#include "tutorial/guided/GuidedTutorialConfig.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/PixelArtRenderer.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::Play;
using BootHarness::WaitForOpen;
using Engine::Testing::kFrame;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramScene;
using Quintara::Tutorial::FirstLevelTutorial;
using Quintara::Tutorial::GuidedTutorialConfig;

// Boots the real game to its first scene (the first level, or the map once the player has been
// here), with the analytics recorder plugged in from the start, and plays there.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const std::shared_ptr<AnalyticsRecorder>& recorder, const Play& play) {
    BootHarness::Boot<Renderer>(dataDir,
                                {.title = "tutorial",
                                 .arrived = BootHarness::FirstSceneArrived,
                                 .before =
                                     [&recorder] {
                                         if (recorder)
                                             Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
                                     }},
                                play);
}

using BootHarness::CountRows;
using BootHarness::FindObject;

// The player's hand on the first level: mouse taps and drags, the back key, and what the
// tutorial shows.
struct Player {
    Engine::Runtime& runtime;
    Engine::UiSystem& ui;

    static NonogramScene::Parts Parts() { return NonogramScene::Find(); }
    static FirstLevelTutorial* Tutorial() {
        auto* tutorial = Engine::FindObjectOfType<FirstLevelTutorial>(true);
        return tutorial && !tutorial->TutorialEnded() ? tutorial : nullptr;
    }
    static int Step() { return Tutorial() ? Tutorial()->CurrentStep() : -1; }

    bool WaitFor(const std::function<bool()>& condition, int frames = 900) {
        return runtime.RunUntil(condition, frames, kFrame);
    }
    bool WaitForStep(int step) {
        return WaitFor([step] { return Step() >= step; });
    }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }

    void Click(Engine::GameObject& object) { BootHarness::Click(runtime, ui, object); }
    void Click(const std::string& name) {
        auto* object = FindObject(name);
        ASSERT_TRUE(object) << "no " << name << " on screen";
        Click(*object);
    }
    void Back() {
        ui.Input().InjectBackKey();
        runtime.Step(kFrame);
    }
    // From one cell to another, a frame a cell, as in the level screen's tests.
    void Drag(std::pair<int, int> from, std::pair<int, int> to) {
        const auto parts = Parts();
        ASSERT_TRUE(parts.board && parts.canvasRoot);
        BootHarness::MouseDrag(runtime, ui, parts, from, to);
    }
    void Tap(int x, int y) { Drag({x, y}, {x, y}); }
    // Waits until the bubble takes taps, then taps it.
    void CloseBubble() {
        auto* tutorial = Tutorial();
        ASSERT_TRUE(tutorial && tutorial->speechBubbleGraphics);
        auto* bubble = tutorial->speechBubbleGraphics.Get();
        ASSERT_TRUE(WaitFor([bubble] { return bubble->HasCloseAction() && bubble->TapsOn(); }))
            << "the bubble never took a tap";
        ASSERT_TRUE(bubble->fakeButton);
        Click(*bubble->fakeButton->gameObject());
    }
    // A spotlight that is leaving still covers the board: the player waits for it to go.
    void WaitForSpotlight() {
        WaitFor([] {
            auto* tutorial = Tutorial();
            auto* light = tutorial ? tutorial->spotlight.Get() : nullptr;
            return !light || !light->gameObject()->activeInHierarchy() || light->HasCloseAction();
        });
    }
    NonogramCellState State(int x, int y) const {
        const auto parts = Parts();
        EXPECT_TRUE(parts.screen && parts.screen->Board()) << "the level is gone";
        if (!parts.screen || !parts.screen->Board()) return NonogramCellState::Blank;
        return parts.screen->Board()->Cell(x, y).State();
    }
};

// What the player does while the tutorial waits in a row of its script (the row the step
// counter names), in order; after each the script goes on to the next row.
struct Row {
    int step;
    std::function<void(Player&)> act;
};

const std::vector<Row>& Script() {
    static const std::vector<Row> rows = {
        {2, [](Player& p) { p.CloseBubble(); }},
        {3, [](Player& p) { p.CloseBubble(); }},  // then the picture leaves
        {4, [](Player& p) { p.CloseBubble(); }},
        {5, [](Player&) {}},  // the hand paints column 0 and lets the spotlight go
        {6,
         [](Player& p) {
             p.Drag({0, 0}, {0, 4});
         }},
        {7,
         [](Player& p) {
             p.Drag({1, 0}, {1, 4});
         }},
        {8, [](Player& p) { p.Back(); }},  // the back key closes the second demonstration
        {9,
         [](Player& p) {
             p.Drag({2, 0}, {2, 1});
             p.Drag({2, 3}, {2, 4});
         }},
        {10, [](Player& p) { p.CloseBubble(); }},
        {11, [](Player&) {}},  // the tools are shown
        {12, [](Player& p) { p.CloseBubble(); }},
        {13,
         [](Player& p) {
             p.Click("CrossTool");
             p.Tap(2, 2);
         }},
        {14,
         [](Player& p) {
             p.Drag({3, 1}, {4, 1});
             p.Tap(4, 0);
             p.Click("PencilTool");
             p.Tap(3, 0);
         }},
        {15, [](Player& p) { p.CloseBubble(); }},
        {16, [](Player& p) { p.Tap(3, 4); }},  // the last cell: the level is won
    };
    return rows;
}

std::vector<const AnalyticsRecorder::Record*> Events(const AnalyticsRecorder& recorder, const std::string& name) {
    std::vector<const AnalyticsRecorder::Record*> events;
    for (const auto& record : recorder.Records())
        if (record.kind == AnalyticsRecorder::Kind::Event && record.name == name) events.push_back(&record);
    return events;
}

double Number(const AnalyticsRecorder::Record& record, const std::string& key) {
    for (const auto& p : record.parameters)
        if (p.parameterKey == key && p.Number()) return *p.Number();
    return -1;
}

std::string Text(const AnalyticsRecorder::Record& record, const std::string& key) {
    for (const auto& p : record.parameters)
        if (p.parameterKey == key && p.Text()) return *p.Text();
    return "";
}

using BootHarness::Shoot;

}  // namespace

// A new player's first start opens the first level with its tutorial; the player follows it row
// by row (bubbles closed by taps, demonstrations watched or closed by the back key, columns painted
// and rows solved with the mouse), finishes the level and sees the end screen. Every step is
// reported in order, 100 to 1700, with its name; the onboarding row is in the game database and
// the next start opens the map.
TEST(FirstLevelTutorialBootTest, ANewPlayerFollowsTheTutorialStepByStepToTheEndScreenAndTheNextStartOpensTheMap) {
    Engine::Testing::TempDir data;
    auto recorder = std::make_shared<AnalyticsRecorder>();
    bool ended = false, endScreen = false, timerHidden = false, refused = false;
    Boot(data.Path(), recorder, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Player player{runtime, ui};
        ASSERT_TRUE(player.WaitFor([] { return Player::Step() >= 2; })) << "the tutorial never started";
        const auto parts = Player::Parts();
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Id, "levelId_1");
        for (const auto& row : Script()) {
            ASSERT_TRUE(player.WaitForStep(row.step)) << "the script never reached row " << row.step;
            SCOPED_TRACE("row " + std::to_string(row.step));
            if (row.step == 6) {
                // A wrong mark in column 0's neighbour is refused: that cell is still blocked.
                player.Tap(3, 2);
                refused = player.State(3, 2) == NonogramCellState::Blank;
            }
            player.WaitForSpotlight();
            row.act(player);
            if (row.step < 16) {
                ASSERT_TRUE(player.WaitForStep(row.step + 1)) << "row " << row.step << " did not end";
            }
        }
        ASSERT_TRUE(player.WaitFor([] { return Player::Tutorial() == nullptr; })) << "the tutorial did not end";
        ended = true;
        auto* end = Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(true);
        ASSERT_TRUE(end);
        endScreen = player.WaitFor([end] { return end->HasStarted(); });
        timerHidden = !FindObject("Timer") && !FindObject("TimerWithLives");
        EXPECT_TRUE(parts.screen->LevelFinished());
    });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(endScreen) << "the end screen did not play";
    EXPECT_TRUE(refused) << "a blocked cell took a mark";
    EXPECT_TRUE(timerHidden) << "the first level shows no timer";

    const auto steps = Events(*recorder, GuidedTutorialConfig::StepCompletedEvent);
    ASSERT_EQ(steps.size(), 17u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Text(*steps[i], "tutorial_id"), "onboarding");
        EXPECT_EQ(Number(*steps[i], "tutorial_version"), 2);
        EXPECT_EQ(Number(*steps[i], "step_number"), 100.0 * static_cast<double>(i + 1));
        EXPECT_EQ(Text(*steps[i], "step_name"), "Level 1 - " + std::to_string(i));
        EXPECT_EQ(Number(*steps[i], "is_last_step"), 0);
    }
    const auto finished = Events(*recorder, "tutorial_step_finished");
    ASSERT_EQ(finished.size(), 17u);
    EXPECT_EQ(Number(*finished.back(), "step_order"), 17);
    EXPECT_TRUE(Events(*recorder, GuidedTutorialConfig::SkipTutorialEvent).empty());

    EXPECT_EQ(CountRows(data.Path() / "GamePersistence.db", "SELECT COUNT(*) FROM CompletedOnboardingDao"), 1);
    std::string second;
    Boot(data.Path(), nullptr, [&](Engine::Runtime&, Engine::UiSystem&) {
        second = Engine::SceneManager::IsSceneLoaded("MapClassic") ? "MapClassic" : "Nonogram";
    });
    EXPECT_EQ(second, "MapClassic");
}

// Skipping at each row of the script, the level restarted from the pause popup between rows (a
// restart runs the tutorial again from its first step, the old script gone): the confirmed skip
// reports the steps marked so far, the tutorial ends with its back-key entries and visuals gone
// (the back key then opens the pause popup), and the level goes on with every cell free. The skip
// points are split in a few slices of one boot each, so that no one case runs for minutes.
constexpr int kSkipSlices = 4;
class FirstLevelTutorialSkipTest : public testing::TestWithParam<int> {};

TEST_P(FirstLevelTutorialSkipTest, ASkipAtEveryRowEndsTheTutorialThereAndLeavesThePlayableLevel) {
    Engine::Testing::TempDir data;
    auto recorder = std::make_shared<AnalyticsRecorder>();
    Boot(data.Path(), recorder, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Player player{runtime, ui};
        ASSERT_TRUE(player.WaitFor([] { return Player::Step() >= 2; }));
        // Each row at its wait, and row 3 once more after its bubble, while the picture leaves (a
        // wait without the token: the skip takes effect at its end, before row 4 marks its step).
        std::vector<std::pair<size_t, bool>> points;
        for (size_t i = 0; i < Script().size(); ++i) {
            points.emplace_back(i, false);
            if (Script()[i].step == 3) points.emplace_back(i, true);
        }
        for (size_t n = 0; n < points.size(); ++n) {
            if (static_cast<int>(n * kSkipSlices / points.size()) != GetParam()) continue;
            const auto [skipAt, duringPicture] = points[n];
            const int row = Script()[skipAt].step;
            SCOPED_TRACE("skip at row " + std::to_string(row) + (duringPicture ? " while the picture leaves" : ""));
            ASSERT_TRUE(player.WaitFor([] { return Player::Step() >= 2; })) << "the tutorial did not start again";
            for (size_t i = 0; i < skipAt; ++i) {
                ASSERT_TRUE(player.WaitForStep(Script()[i].step));
                player.WaitForSpotlight();
                Script()[i].act(player);
            }
            ASSERT_TRUE(player.WaitForStep(row));
            player.Frames(3);
            auto* tutorial = Player::Tutorial();
            ASSERT_TRUE(tutorial);
            ASSERT_EQ(tutorial->CurrentStep(), row);
            recorder->Clear();
            if (duringPicture) {
                Script()[skipAt].act(player);
                auto* bubble = tutorial->speechBubbleGraphics.Get();
                ASSERT_TRUE(player.WaitFor([bubble] { return !bubble->HasCloseAction(); }));
                ASSERT_TRUE(tutorial->pixelArtDrawer && tutorial->pixelArtDrawer->gameObject()->activeInHierarchy())
                    << "the picture has already gone";
            }
            if (row == 16) {
                // The level is the player's from here on: there is nothing to skip.
                EXPECT_FALSE(FindObject("SkipTutorialButton"));
                break;
            }

            if (skipAt == 0) {
                // Closed with the back key, the confirmation gives the no-mistakes rule back and the
                // script goes on.
                auto* board = Player::Parts().screen->Board().get();
                player.Click("SkipTutorialButton");
                ASSERT_TRUE(player.WaitFor([] { return FindObject("ConfirmButton") != nullptr; }));
                EXPECT_FALSE(board->Cell(0, 0).DontAllowMistakes()) << "mistakes are allowed while it asks";
                player.Frames(30);
                player.Back();
                ASSERT_TRUE(player.WaitFor([] { return !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial"); }));
                player.Frames(2);
                EXPECT_TRUE(board->Cell(0, 0).DontAllowMistakes());
                EXPECT_EQ(Player::Tutorial(), tutorial);
                EXPECT_TRUE(Events(*recorder, GuidedTutorialConfig::SkipTutorialEvent).empty());
            }
            player.Click("SkipTutorialButton");
            ASSERT_TRUE(WaitForOpen<Quintara::Popups::PopupActionConfirmationGraphics>(runtime, 900))
                << "no skip confirmation";
            player.Click("ConfirmButton");
            // Within 100 ms (a token-less wait first runs to its end).
            ASSERT_TRUE(
                player.WaitFor([] { return Player::Tutorial() == nullptr; }, duringPicture || row == 11 ? 600 : 8))
                << "the skip did not end the tutorial";
            ASSERT_TRUE(player.WaitFor([] { return !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial"); }));
            player.Frames(2);
            const auto skips = Events(*recorder, GuidedTutorialConfig::SkipTutorialEvent);
            ASSERT_EQ(skips.size(), 1u);
            EXPECT_EQ(Number(*skips[0], "current_step_number"), 100.0 * row);
            EXPECT_TRUE(Events(*recorder, GuidedTutorialConfig::StepCompletedEvent).empty())
                << "a step was marked after the skip";
            EXPECT_FALSE(Engine::FindObjectOfType<FirstLevelTutorial>(true)) << "the tutorial's object is still there";
            EXPECT_FALSE(FindObject("SkipTutorialButton"));
            EXPECT_TRUE(FindObject("PauseButton"));

            // Every cell free: an empty cell that was blocked takes a cross.
            const auto parts = Player::Parts();
            auto* board = parts.screen->Board().get();
            int bx = -1, by = -1;
            for (int x = 0; x < board->Width() && bx < 0; ++x)
                for (int y = 0; y < board->Height() && bx < 0; ++y)
                    if (!board->Cell(x, y).ShouldBePainted() && board->Cell(x, y).IsBlank()) bx = x, by = y;
            ASSERT_GE(bx, 0);
            player.Click("CrossTool");
            player.Tap(bx, by);
            EXPECT_EQ(player.State(bx, by), NonogramCellState::Crossed) << bx << "," << by;
            player.Click("PencilTool");
            // The back key now opens the pause popup, and its restart begins the next round.
            player.Back();
            ASSERT_TRUE(WaitForOpen<Quintara::Nonogram::PauseGraphics>(runtime, 900))
                << "the back key did not open the pause popup";
            player.Click("RestartButton");
            ASSERT_TRUE(player.WaitFor([] { return !Engine::FindObjectOfType<Quintara::Nonogram::PauseGraphics>(); }));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Slices, FirstLevelTutorialSkipTest, testing::Range(0, kSkipSlices));

// The first bubble, the first spotlight with the hand and the skip confirmation, in English and
// Spanish. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to a temporary folder.
TEST(FirstLevelTutorialBootTest, ScreenshotsOfTheFirstBubbleASpotlightAndTheSkipPopupInEnglishAndSpanish) {
    Engine::Testing::TempDir data, temp;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    std::vector<std::string> names;
    Boot<Engine::SdlRenderer>(data.Path(), nullptr, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        Player player{runtime, ui};
        for (const char* language : {"en", "es"}) {
            OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
            // The level again, so the tutorial starts over in the language.
            ASSERT_TRUE(player.WaitFor([] { return Player::Step() >= 2; }));
            Player::Parts().screen->ReloadCurrentLevel();
            player.Frames(2);  // the old tutorial goes, the new one starts
            ASSERT_TRUE(player.WaitFor([] {
                auto* t = Player::Tutorial();
                return t && t->CurrentStep() == 2 && t->speechBubbleGraphics->TapsOn();
            }));
            auto shoot = [&](const std::string& what) {
                const std::string file = "Tutorial_" + what + "_" + language + ".png";
                Shoot(runtime, out / file);
                names.push_back(file);
            };
            player.Frames(150);  // the mascot has come in and says the first page
            shoot("FirstBubble");
            for (size_t i = 0; i < 3; ++i) {
                ASSERT_TRUE(player.WaitForStep(Script()[i].step));
                Script()[i].act(player);
            }
            ASSERT_TRUE(player.WaitForStep(5));
            player.Frames(150);  // the spotlight has closed in and the hand paints
            shoot("Spotlight");
            player.Click("SkipTutorialButton");
            ASSERT_TRUE(WaitForOpen<Quintara::Popups::PopupActionConfirmationGraphics>(runtime, 900));
            shoot("SkipPopup");
            player.Back();  // closed without confirming: the tutorial goes on
            ASSERT_TRUE(player.WaitFor([] { return !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial"); }));
        }
    });
    EXPECT_EQ(names.size(), 6u);
    for (const auto& name : names) EXPECT_GT(fs::file_size(out / name), 1000u) << name;
}
