// The scripts of levels 2 to 5 and the intersections lesson, played through on the real puzzle
// scene over the shipped First_Steps levels, off screen on the manual clock with injected drags,
// taps and back keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "nonogram/levels/LevelConfigReader.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramLevelArguments.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "screens/testsupport/FramePixels.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/TouchLocker.h"
#include "tutorial/TutorialTemplates.h"
#include "tutorial/levels/FifthLevelTutorial.h"
#include "tutorial/levels/FourthLevelTutorial.h"
#include "tutorial/levels/IntersectionAnimation.h"
#include "tutorial/levels/IntersectionsTutorial.h"
#include "tutorial/levels/SecondLevelTutorial.h"
#include "tutorial/levels/ThirdLevelTutorial.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace {

using namespace PlayTesting;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Nonogram::LineType;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramScene;
using Quintara::Tutorial::GuidedTutorialGraphics;
using State = NonogramCellState;
namespace T = Quintara::Tutorial;

constexpr double kFrame = Engine::Testing::kFrame;

// A level of the shipped First_Steps package, as the content build packed it.
std::shared_ptr<const Quintara::Nonogram::BaseLevelConfig> FirstStepsLevel(int number) {
    static const auto bundle = Engine::AssetBundle::LoadFromFile(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) /
                                                                 "bundles" / "pkg-first-steps");
    if (!bundle) return nullptr;
    const std::string name = "LevelConfig/levelId_" + std::to_string(number) + ".json";
    const auto text = bundle->LoadAsset<Engine::TextAsset>(name);
    return text ? Quintara::Nonogram::LevelConfigReader::Read(text->text(), name) : nullptr;
}

class LevelTutorialsTest : public PlayTest {
public:
    void SetUp() override {
        PlayTest::SetUp();
        Engine::Debug::SetEcho(false);
        Engine::Application::Configure({.dataDir = dir.Path(),
                                        .packagedDataDir = QUINTARA_TEST_ASSETS,
                                        .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        ui.Attach(runtime);
        std::ifstream texts(std::filesystem::path(QUINTARA_TEST_ASSETS) / "localization/General.json");
        OstrelLocalization::UI::Localization::AddLocalizationStrings(
            std::string(std::istreambuf_iterator<char>(texts), std::istreambuf_iterator<char>()));
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                           Quintara::Art::UiSprites::kBundleName);
        GameServices::RegisterService<Quintara::SceneManagement::ITouchLocker>(touch);
        GameServices::RegisterService<Quintara::SceneManagement::IBackKeyLocker>(backKey);
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
        NonogramScene::Register();
        T::TutorialTemplates::RegisterTemplates();
    }
    void TearDown() override {
        touch->Dispose();
        PlayTest::TearDown();
    }

    // Opens a First_Steps level, with the template the level names or another one.
    void Open(int levelNumber, const std::string& tutorialTemplate = {}) {
        auto shipped = FirstStepsLevel(levelNumber);
        ASSERT_TRUE(shipped) << "levelId_" << levelNumber;
        std::shared_ptr<const Quintara::Nonogram::BaseLevelConfig> level = shipped;
        if (!tutorialTemplate.empty()) {
            auto copy = std::const_pointer_cast<Quintara::Nonogram::BaseLevelConfig>(
                Quintara::Nonogram::LevelConfigReader::Read(RawLevel(levelNumber), "copy"));
            copy->Tutorial = tutorialTemplate;
            level = copy;
        }
        sceneLoader->SetArgumentsForScene("nonogram", "Nonogram",
                                          Quintara::Nonogram::NonogramLevelArguments::FromLevel(level, "First_Steps"));
        Engine::SceneManager::LoadSceneAsync("nonogram", "Nonogram");
        ASSERT_TRUE(runtime.RunUntil([] { return NonogramScene::Find().screen != nullptr; }, 30));
        parts = NonogramScene::Find();
        parts.screen->IsFrameworkInitialized = [] { return true; };
        ASSERT_TRUE(runtime.RunUntil(
            [&] { return parts.board->IsBuilt() && parts.screen->Board() && parts.screen->Board()->IsTimerRunning(); },
            120));
        canvas = parts.canvasRoot->GetComponent<Engine::Canvas>();
        baseBackKeyActions = KVKit::KVBackKeyManager::Instance().Count();
        ASSERT_TRUE(runtime.RunUntil([&] { return Tutorial() != nullptr; }, 30)) << "no tutorial runs";
    }
    void CloseLevel() {
        Engine::SceneManager::UnloadSceneAsync("Nonogram");
        ASSERT_TRUE(runtime.RunUntil([] { return NonogramScene::Find().screen == nullptr; }, 30));
        Frames(2);
    }
    static std::string RawLevel(int number) {
        static const auto bundle = Engine::AssetBundle::LoadFromFile(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) /
                                                                     "bundles" / "pkg-first-steps");
        const auto text =
            bundle->LoadAsset<Engine::TextAsset>("LevelConfig/levelId_" + std::to_string(number) + ".json");
        return text ? text->text() : std::string();
    }

    GuidedTutorialGraphics* Tutorial() const {
        for (auto* t : Engine::FindObjectsOfType<GuidedTutorialGraphics>(true))
            if (!t->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class TScript>
    TScript* Script() const {
        return dynamic_cast<TScript*>(Tutorial());
    }
    int Step() const { return Tutorial() ? Tutorial()->CurrentStep() : -1; }
    bool Gone() const { return Tutorial() == nullptr; }
    Quintara::Nonogram::NonogramBoard& Board() const { return *parts.screen->Board(); }

    // The "step_number" of every step sent, in order.
    std::vector<int> StepNumbers() const {
        std::vector<int> numbers;
        for (const auto& r : analytics->OfKind(AnalyticsRecorder::Kind::Event)) {
            if (r.name != "tutorial_step_completed") continue;
            for (const auto& p : r.parameters)
                if (p.parameterKey == "step_number" && p.Number()) numbers.push_back(static_cast<int>(*p.Number()));
        }
        return numbers;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int n = first; n <= last; n += 100) out.push_back(n);
        return out;
    }

    bool Until(const std::function<bool()>& condition, int frames = 900) {
        return runtime.RunUntil(condition, frames, kFrame);
    }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }

    // The bubble shows its page: a back key moves it on, as a tap does.
    bool BubbleWaiting() const {
        auto* t = Tutorial();
        const auto& bubble = t ? t->speechBubbleGraphics : Engine::Ref<T::SpeechBubbleGraphics>();
        return bubble && bubble->HasCloseAction() && !bubble->IsClosing() && bubble->TapsOn();
    }
    // Waits for the bubble's page, closes it with the back key and waits until the step after it
    // is marked (or the tutorial has ended); with no step given, until the bubble has closed.
    void CloseBubble(int nextStep = -1) {
        ASSERT_TRUE(Until([&] { return BubbleWaiting(); })) << "no bubble at step " << Step();
        PressBack();
        if (nextStep < 0) {
            ASSERT_TRUE(Until([&] { return Gone() || !Tutorial()->speechBubbleGraphics->HasCloseAction(); }))
                << "the bubble did not close";
            return;
        }
        ASSERT_TRUE(Until([&] { return Step() >= nextStep || Gone(); })) << "stuck at step " << Step();
    }
    void PressBack() {
        ui.Input().InjectBackKey();
        runtime.Step(kFrame);
    }

    Engine::Vector2 At(int x, int y) const { return parts.board->CellCanvasCenter(x, y); }
    void Drag(int x0, int y0, int x1, int y1) {
        auto& in = ui.Input();
        in.InjectPointerDown(*canvas, At(x0, y0), 0);
        runtime.Step(kFrame);
        for (int x = x0, y = y0; x != x1 || y != y1;) {
            x += (x1 > x) - (x1 < x);
            y += (y1 > y) - (y1 < y);
            in.InjectPointerMove(*canvas, At(x, y), 0);
            runtime.Step(kFrame);
        }
        in.InjectPointerUp(*canvas, At(x1, y1), 0);
        runtime.Step(kFrame);
    }
    void TapCell(int x, int y) { Drag(x, y, x, y); }
    // Presses and releases on the middle of an object's rectangle, on the canvas it is drawn on.
    bool TapObject(Engine::GameObject& object) {
        Engine::Canvas* on = nullptr;
        for (auto* o = &object; o && !on; o = o->parent()) on = o->GetComponent<Engine::Canvas>();
        const auto rect = Engine::RectLayout::CanvasRectOf(object);
        if (!on || !rect) return false;
        const Engine::Vector2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
        ui.Input().InjectPointerDown(*on, centre, 0);
        runtime.Step(kFrame);
        ui.Input().InjectPointerUp(*on, centre, 0);
        runtime.Step(kFrame);
        return true;
    }
    void SelectTool(Quintara::Nonogram::NonogramToolButtons tool) { parts.screen->SetSelectedTool(tool); }

    // Paints every picture cell still blank, cell by cell, and crosses nothing.
    void PaintTheRest() {
        SelectTool(Quintara::Nonogram::NonogramToolButtons::Pencil);
        const auto level = Board().LevelConfig();
        for (int y = 0; y < level->Height(); ++y)
            for (int x = 0; x < level->Width(); ++x) {
                // The last cell ends the level, and the screen lets its board go.
                if (parts.screen->LevelFinished() || !parts.screen->Board()) return;
                if (level->Solution.Get(x, y) && Board().Cell(x, y).State() == State::Blank) TapCell(x, y);
            }
    }
    // Crosses every empty cell of a line that is still blank.
    void CrossTheRestOf(LineType type, int index) {
        SelectTool(Quintara::Nonogram::NonogramToolButtons::Cross);
        for (const auto& cell : Board().GetCellLine(type, index))
            if (!cell->ShouldBePainted() && cell->State() == State::Blank) TapCell(cell->X(), cell->Y());
        SelectTool(Quintara::Nonogram::NonogramToolButtons::Pencil);
    }
    void PaintPictureOf(LineType type, int index) {
        SelectTool(Quintara::Nonogram::NonogramToolButtons::Pencil);
        for (const auto& cell : Board().GetCellLine(type, index))
            if (cell->ShouldBePainted() && cell->State() == State::Blank) TapCell(cell->X(), cell->Y());
    }

    // Taps the animation the script waits for, or lets it play to its end; waits until it is gone.
    void CloseAnimation(bool tap) {
        Engine::TimelineDirector* director = nullptr;
        ASSERT_TRUE(Until([&] {
            auto directors = Engine::FindObjectsOfType<Engine::TimelineDirector>(false);
            for (auto* d : directors)
                if (d->gameObject()->GetComponent<T::IntersectionAnimation>()) director = d;
            return director != nullptr;
        })) << "no animation at step "
            << Step();
        Engine::Ref<Engine::TimelineDirector> playing(director);
        if (tap) {
            Frames(10);
            EXPECT_TRUE(playing) << "the animation ended before the tap";
            ASSERT_TRUE(TapObject(*director->gameObject()));
            ASSERT_TRUE(Until([&] { return !playing; }, 3)) << "a tap did not close the animation at once";
        }
        ASSERT_TRUE(Until([&] { return !playing; }, 600)) << "the animation did not end";
    }

    bool SpotlightShown() const {
        auto* t = Tutorial();
        return t && t->spotlight && t->spotlight->gameObject()->activeInHierarchy() && t->spotlight->HasCloseAction();
    }

    // Level 5: the spotlight on the carousel's access button goes with a tap on the button, which
    // opens the carousel; the script then points at the activate button.
    void OpenCarouselUnderSpotlight() {
        ASSERT_TRUE(Until([&] { return Step() >= 4 && SpotlightShown(); }));
        auto* selector = parts.canvasRoot->GetComponentInChildren<Quintara::Nonogram::PowerupSelectorView>(true);
        ASSERT_TRUE(selector && selector->AccessButton());
        EXPECT_TRUE(selector->AccessButton()->gameObject()->activeInHierarchy()) << "the carousel is not shown";
        Frames(70);  // the spotlight has faded in
        ASSERT_TRUE(TapObject(*selector->AccessButton()->gameObject()));
        ASSERT_TRUE(Until([&] { return Step() >= 6; })) << "stuck at step " << Step();
        EXPECT_TRUE(selector->IsSelectorOpened());
        EXPECT_FALSE(selector->AccessButton()->interactable) << "the carousel is not locked";
    }
    // Level 5: the activate button runs the powerup; the script goes on when the run has ended.
    void RunPowerupFromCarousel() {
        auto* selector = parts.canvasRoot->GetComponentInChildren<Quintara::Nonogram::PowerupSelectorView>(true);
        ASSERT_TRUE(selector && selector->ActivateButton());
        ASSERT_TRUE(selector->ActivateButton()->gameObject()->activeInHierarchy()) << "no powerup to activate";
        Frames(70);  // the spotlight has faded out
        ASSERT_TRUE(TapObject(*selector->ActivateButton()->gameObject()));
        ASSERT_TRUE(Until([&] { return Step() >= 7; }, 1800)) << "stuck at step " << Step();
    }

    // The confirmed skip, as the confirmation popup's confirm button runs it.
    void SkipAndConfirm() {
        auto* t = Tutorial();
        ASSERT_TRUE(t);
        t->SkipTutorial();
        auto args = std::dynamic_pointer_cast<Quintara::Popups::GenericConfirmationSceneArguments>(
            sceneLoader->arguments["popup-skip-tutorial/PopupSkipTutorial"]);
        ASSERT_TRUE(args) << "the skip confirmation was not asked for";
        args->ConfirmAction();
        ASSERT_TRUE(Until([&] { return Gone(); }, 60)) << "the tutorial did not end";
    }

    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"level", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    Engine::Canvas* canvas = nullptr;
    NonogramScene::Parts parts;
    std::shared_ptr<Quintara::SceneManagement::TouchLocker> touch =
        std::make_shared<Quintara::SceneManagement::TouchLocker>();
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKey =
        std::make_shared<Quintara::SceneManagement::BackKeyLocker>();
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    int baseBackKeyActions = 0;
};

// Every text the scripts show, the plain-phrase keys of the intersections lesson too, has a text
// in every language of the game.
TEST(LevelTutorialTexts, EveryPageOfTheScriptsHasATextInEnglishSpanishAndGerman) {
    std::ifstream in(std::filesystem::path(QUINTARA_TEST_ASSETS) / "localization/General.json");
    const auto general = nlohmann::json::parse(in);
    const std::vector<std::string> keys = {
        T::SecondLevelTutorial::Step1LocaleKey,
        T::SecondLevelTutorial::Step2LocaleKey,
        T::SecondLevelTutorial::Step3LocaleKey,
        T::SecondLevelTutorial::EndLocaleKey,
        T::ThirdLevelTutorial::Step1LocaleKey,
        T::ThirdLevelTutorial::Step2LocaleKey,
        T::ThirdLevelTutorial::Step3LocaleKey,
        T::ThirdLevelTutorial::Step4LocaleKey,
        T::FourthLevelTutorial::Step1LocaleKey,
        T::FifthLevelTutorial::Step1LocaleKey,
        T::FifthLevelTutorial::Step2LocaleKey,
        T::FifthLevelTutorial::Step3LocaleKey,
        T::FifthLevelTutorial::Tip1LocaleKey,
        T::IntersectionsTutorial::AttentionLocaleKey,
        T::IntersectionsTutorial::IntersectionsLocaleKey,
        T::IntersectionsTutorial::SameColumnLocaleKey,
        T::IntersectionsTutorial::CompleteLocaleKey,
    };
    for (const char* language : {"en", "es", "de"})
        for (const auto& key : keys) {
            ASSERT_TRUE(general.contains(language)) << language;
            const auto& texts = general[language];
            EXPECT_TRUE(texts.contains(key) && texts[key].is_string() && !texts[key].get<std::string>().empty())
                << language << ": " << key;
        }
}

// Each First_Steps level offers what its script points at: the lines and cells it unlocks are
// picture cells (or empty ones where it asks for crosses), and the full lines it calls full are.
TEST_F(LevelTutorialsTest, TheFirstStepsLevelsOfferTheLinesAndCellsTheirScriptsAddress) {
    auto clue = [](const Quintara::Nonogram::BaseLevelConfig& level, LineType type, int index) {
        std::vector<int> runs;
        int run = 0;
        const int length = type == LineType::Row ? level.Width() : level.Height();
        for (int i = 0; i <= length; ++i) {
            const bool on =
                i < length && (type == LineType::Row ? level.Solution.Get(i, index) : level.Solution.Get(index, i));
            if (on) ++run;
            if (!on && run) runs.push_back(std::exchange(run, 0));
        }
        return runs;
    };
    using Runs = std::vector<int>;
    const struct {
        int level;
        const char* tutorial;
        int width, height;
        std::vector<std::tuple<LineType, int, Runs>> lines;  // the clues the lesson's texts speak of
        std::vector<std::pair<int, int>> picture, empty;
    } cases[] = {
        // Intersections: a block of 4 and a block of 3 in a column of 5; the animations show them.
        {2,
         T::SecondLevelTutorial::TemplateName,
         5,
         5,
         {{LineType::Column, 0, {4}}, {LineType::Column, 2, {3}}},
         {{0, 1}, {0, 2}, {0, 3}, {2, 2}},
         {}},
        // Full rows 3 to 6 and column 7; columns 0 and 3 are done by those rows; row 0's block of 4
        // ends in column 7.
        {3,
         T::ThirdLevelTutorial::TemplateName,
         8,
         8,
         {{LineType::Row, 3, {8}},
          {LineType::Row, 4, {8}},
          {LineType::Row, 5, {8}},
          {LineType::Row, 6, {8}},
          {LineType::Column, 7, {8}},
          {LineType::Column, 0, {4}},
          {LineType::Column, 3, {4}},
          {LineType::Row, 0, {4}}},
         {{4, 0}, {5, 0}, {6, 0}, {0, 3}, {0, 6}, {3, 3}, {3, 6}},
         {{1, 0}, {2, 0}, {0, 0}, {3, 0}}},
        {4, T::FourthLevelTutorial::TemplateName, 8, 8, {{LineType::Column, 0, {8}}}, {}, {}},
        {5, T::FifthLevelTutorial::TemplateName, 10, 10, {{LineType::Column, 9, {2}}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto level = FirstStepsLevel(c.level);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->Tutorial, c.tutorial);
        EXPECT_EQ(level->Width(), c.width);
        EXPECT_EQ(level->Height(), c.height);
        for (const auto& [type, index, runs] : c.lines) EXPECT_EQ(clue(*level, type, index), runs) << index;
        for (const auto& [x, y] : c.picture) EXPECT_TRUE(level->Solution.Get(x, y)) << x << "," << y;
        for (const auto& [x, y] : c.empty) EXPECT_FALSE(level->Solution.Get(x, y)) << x << "," << y;
    }
}

// One script as the player meets it: its level and template, the steps it sends, and the player's
// part, stage by stage (each stage ends where the script waits next).
using Stage = std::function<void(LevelTutorialsTest&)>;
struct ScriptPlay {
    const char* name;
    int level;
    std::string tutorial;  // empty: the one the level names
    std::vector<int> stepNumbers;
    std::vector<Stage> stages;
    // The stage after which a skip is confirmed, and the "current_step_number" it sends.
    int skipAfter;
    int skipStepNumber;
};

// Stages shared by the scripts.
Stage Bubble(int nextStep) {
    return [nextStep](LevelTutorialsTest& t) { t.CloseBubble(nextStep); };
}
Stage FinishLevel() {
    return [](LevelTutorialsTest& t) {
        t.PaintTheRest();
        ASSERT_TRUE(t.Until([&] { return t.parts.screen->LevelFinished(); }, 120));
        ASSERT_TRUE(t.Until([&] { return t.Gone(); }, 120)) << "the tutorial did not end with the level";
    };
}

std::vector<ScriptPlay> ScriptPlays() {
    using Tool = Quintara::Nonogram::NonogramToolButtons;
    return {
        {"SecondLevel",
         2,
         {},
         LevelTutorialsTest::Range(1800, 2800),
         {
             Bubble(3),
             // The animation of the block of 4 closes at a tap; the hand then demonstrates under
             // the column's spotlight and closes it when done.
             [](LevelTutorialsTest& t) {
                 t.CloseAnimation(true);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 4; }, 900)) << "the spotlight did not end";
             },
             [](LevelTutorialsTest& t) {
                 // Only the three sure cells take paint (once the spotlight has faded).
                 t.Frames(70);
                 t.TapCell(1, 1);
                 EXPECT_EQ(t.Board().Cell(1, 1).State(), State::Blank);
                 t.Drag(0, 1, 0, 3);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 5; }));
             },
             Bubble(6),
             Bubble(7),
             // The block of 3 plays to its end.
             [](LevelTutorialsTest& t) {
                 t.CloseAnimation(false);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 8; }));
             },
             [](LevelTutorialsTest& t) {
                 EXPECT_EQ(t.Tutorial()->Arrows().size(), 1u);
                 t.TapCell(2, 2);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 9; }));
             },
             Bubble(10),
             FinishLevel(),
         },
         3,
         (17 + 5) * 100},
        {"ThirdLevel",
         3,
         {},
         LevelTutorialsTest::Range(2900, 4100),
         {
             [](LevelTutorialsTest& t) {
                 ASSERT_TRUE(t.Until([&] { return t.BubbleWaiting(); }));
                 auto* grid = t.parts.board->GridObject()->GetComponent<Engine::CanvasGroup>();
                 ASSERT_TRUE(grid);
                 EXPECT_EQ(grid->alpha, 0.0f) << "the grid starts hidden";
                 t.CloseBubble(3);
                 EXPECT_EQ(grid->alpha, 1.0f);
             },
             // Column 7 first completes one of the two steps; the rows complete the other.
             [](LevelTutorialsTest& t) {
                 t.PaintPictureOf(LineType::Column, 7);
                 t.Frames(30);
                 EXPECT_EQ(t.Step(), 3) << "went on with rows 3 to 6 still open";
                 for (int row = 3; row <= 6; ++row) t.PaintPictureOf(LineType::Row, row);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 4; }));
             },
             Bubble(5),
             [](LevelTutorialsTest& t) {
                 t.CrossTheRestOf(LineType::Column, 0);
                 t.CrossTheRestOf(LineType::Column, 3);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 6; }));
             },
             Bubble(7),
             [](LevelTutorialsTest& t) {
                 t.Drag(4, 0, 6, 0);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 8; }));
             },
             // The two crosses in the other order than the arrow's.
             [](LevelTutorialsTest& t) {
                 t.SelectTool(Tool::Cross);
                 t.TapCell(1, 0);
                 t.Frames(10);
                 EXPECT_EQ(t.Step(), 8);
                 t.TapCell(2, 0);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 9; }));
                 t.SelectTool(Tool::Pencil);
             },
             Bubble(10),
             [](LevelTutorialsTest& t) {
                 t.PaintPictureOf(LineType::Column, 4);
                 t.CrossTheRestOf(LineType::Column, 4);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 11; }));
             },
             Bubble(12),
             FinishLevel(),
         },
         2,
         (17 + 11 + 4) * 100},
        {"FourthLevel",
         4,
         {},
         LevelTutorialsTest::Range(4200, 4600),
         {
             Bubble(3),
             [](LevelTutorialsTest& t) {
                 t.PaintPictureOf(LineType::Column, 0);
                 ASSERT_TRUE(t.Until([&] { return t.Step() >= 4; }));
             },
             // After the last bubble no step is marked until the level ends.
             [](LevelTutorialsTest& t) {
                 t.CloseBubble();
                 t.Frames(60);
                 EXPECT_EQ(t.Step(), 4);
             },
             FinishLevel(),
         },
         1,
         (17 + 11 + 13 + 3) * 100},
        {"FifthLevel",
         5,
         {},
         LevelTutorialsTest::Range(4700, 5400),
         {
             Bubble(3),
             Bubble(4),
             // The access button under the spotlight: its tap opens the carousel.
             [](LevelTutorialsTest& t) { t.OpenCarouselUnderSpotlight(); },
             // The activate button runs the first powerup; the carousel closes for its run.
             [](LevelTutorialsTest& t) { t.RunPowerupFromCarousel(); },
             // The last bubble; the level is then played with the note shown and column 9 pointed
             // at, and the last step is marked at its end.
             [](LevelTutorialsTest& t) {
                 t.CloseBubble();
                 t.Frames(10);
                 auto* script = t.Script<T::FifthLevelTutorial>();
                 ASSERT_TRUE(script);
                 EXPECT_TRUE(script->logicToolsFreeText->activeSelf());
                 EXPECT_EQ(script->Arrows().size(), 1u);
                 EXPECT_EQ(t.Step(), 7);
             },
             FinishLevel(),
         },
         3,
         (17 + 11 + 13 + 5 + 6) * 100},
        {"Intersections",
         2,
         T::IntersectionsTutorial::TemplateName,
         {},
         {
             [](LevelTutorialsTest& t) { t.CloseBubble(); },
             // The spotlight on column 0 goes with the back key.
             [](LevelTutorialsTest& t) {
                 ASSERT_TRUE(t.Until([&] { return t.SpotlightShown(); }));
                 t.Frames(70);
                 t.PressBack();
                 ASSERT_TRUE(t.Until([&] { return !t.Tutorial()->Arrows().empty(); }));
             },
             [](LevelTutorialsTest& t) {
                 t.Frames(70);  // the spotlight has faded out
                 t.Drag(0, 1, 0, 3);
                 t.CloseBubble();
             },
             [](LevelTutorialsTest& t) { t.CloseBubble(); },
             [](LevelTutorialsTest& t) {
                 ASSERT_TRUE(t.Until([&] { return t.SpotlightShown(); }));
                 t.Frames(70);
                 t.PressBack();
                 ASSERT_TRUE(t.Until([&] { return !t.Tutorial()->Arrows().empty(); }));
                 t.Frames(70);
                 t.TapCell(2, 2);
             },
             // It ends with its last bubble, before the level is finished.
             [](LevelTutorialsTest& t) {
                 t.CloseBubble();
                 ASSERT_TRUE(t.Until([&] { return t.Gone(); }, 60));
                 EXPECT_FALSE(t.parts.screen->LevelFinished());
             },
         },
         0,
         5400},
    };
}

void PrintTo(const ScriptPlay& play, std::ostream* os) { *os << play.name; }

class ScriptPlayTest : public LevelTutorialsTest, public ::testing::WithParamInterface<ScriptPlay> {};

// Each script played to its end by the player's taps, drags and back keys: the steps it sends, in
// order, and the level finished with the tutorial gone and its back-key entries with it.
TEST_P(ScriptPlayTest, PlaysThroughToItsEndMarkingItsStepsInOrder) {
    const ScriptPlay& play = GetParam();
    Open(play.level, play.tutorial);
    for (std::size_t i = 0; i < play.stages.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        play.stages[i](*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(Gone());
    EXPECT_EQ(StepNumbers(), play.stepNumbers);
    Frames(5);
    EXPECT_EQ(KVKit::KVBackKeyManager::Instance().Count(), baseBackKeyActions) << "a back-key entry was left behind";
}

// A confirmed skip in the middle ends the tutorial at once with the step it had reached, and the
// player finishes the level on a free board.
TEST_P(ScriptPlayTest, ASkipInTheMiddleLeavesTheLevelPlayable) {
    const ScriptPlay& play = GetParam();
    Open(play.level, play.tutorial);
    for (int i = 0; i < play.skipAfter; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        play.stages[i](*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    const auto marked = StepNumbers();
    SkipAndConfirm();
    ASSERT_FALSE(HasFatalFailure());
    int sent = -1;
    for (const auto& r : analytics->OfKind(AnalyticsRecorder::Kind::Event))
        if (r.name == "skip_tutorial" && !r.parameters.empty() && r.parameters[0].Number())
            sent = static_cast<int>(*r.parameters[0].Number());
    EXPECT_EQ(sent, play.skipStepNumber);
    Frames(30);
    EXPECT_EQ(StepNumbers(), marked) << "a step was marked after the skip";
    // The whole board takes the player's marks again, once a carousel left open is closed.
    auto* selector = parts.canvasRoot->GetComponentInChildren<Quintara::Nonogram::PowerupSelectorView>(true);
    if (selector && selector->IsSelectorOpened()) {
        PressBack();
        ASSERT_TRUE(Until([&] { return !selector->IsSelectorOpened() && !selector->IsSelectorInTransition(); }));
    }
    PaintTheRest();
    EXPECT_TRUE(Until([&] { return parts.screen->LevelFinished(); }, 120));
    Frames(5);
    EXPECT_EQ(KVKit::KVBackKeyManager::Instance().Count(), baseBackKeyActions) << "a back-key entry was left behind";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptPlayTest, ::testing::ValuesIn(ScriptPlays()),
                         [](const ::testing::TestParamInfo<ScriptPlay>& played) {
                             return std::string(played.param.name);
                         });

// The free-powerup note of the fifth level sits over the bottom bar, and is raised by the
// banner's height from the advertisement settings when the level shows a banner.
TEST_F(LevelTutorialsTest, TheFreePowerupNoteMakesRoomForABanner) {
    remoteConfig->values["AdvertisementRemoteConfig"] = R"({"BannerEnabled":true,"BannerHeight":150})";
    auto* tutorial = Engine::Instantiate<T::FifthLevelTutorial>(T::FifthLevelTutorial::TemplateName);
    ASSERT_TRUE(tutorial && tutorial->logicToolsFreeText);
    auto& note = *tutorial->logicToolsFreeText;
    EXPECT_FALSE(note.activeSelf()) << "hidden until the last step";
    const Engine::RectTransform before = note.rectTransform;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "with a banner" : "without a banner");
        note.rectTransform = before;
        Quintara::Ads::NonogramBannerLayout::IsBannerActive = shown;
        tutorial->ShowFreePowerupStaticText();
        EXPECT_TRUE(note.activeSelf());
        EXPECT_EQ(note.GetComponent<OstrelLocalization::UI::TextLocalize>()->Key(),
                  T::FifthLevelTutorial::Tip1LocaleKey);
        EXPECT_EQ(note.rectTransform.anchoredPosition.y, before.anchoredPosition.y + (shown ? 150.0f : 0.0f));
        EXPECT_EQ(note.rectTransform.sizeDelta, before.sizeDelta);
        tutorial->DismissFreePowerupStaticText();
        EXPECT_FALSE(note.activeSelf());
    }
}

// Level 2 in the middle of its lesson (the block of 4's animation, then the hand under the
// column's spotlight) and level 5 at its powerup step (the carousel open, the arrow on its
// activate button), in English and German. The pictures go to QUINTARA_SCREENSHOT_DIR when it is
// set, else to the test's folder.
TEST_F(LevelTutorialsTest, ScreenshotsOfTheSecondLevelsLessonAndTheFifthLevelsPowerupStep) {
    using PixelTesting::Showing;
    using PixelTesting::Shows;
    using Style = Quintara::Art::UiStyle;
    const char* outDir = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const std::filesystem::path out = outDir ? std::filesystem::path(outDir) : dir.Path();
    auto shoot = [&](const std::string& name, const char* language) {
        const auto file = out / ("tutorial_" + name + "_" + language + ".png");
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        runtime.Step(kFrame);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        auto frame = PixelTesting::ReadPng(file);
        EXPECT_EQ(frame.width, 540) << file;
        return frame;
    };
    // The pixel at a cell's centre, moved by (dx, dy) pixels.
    auto cell = [&](int x, int y, int dx = 0, int dy = 0) {
        const auto at = canvas->CanvasToScreen(parts.board->CellCanvasCenter(x, y));
        return std::pair{int(at.x) + dx, int(at.y) + dy};
    };
    const Engine::Color dimmedBlank = PixelTesting::Over(Style::Overlay, Style::Board);
    std::map<std::string, Engine::PixelBuffer> bubbles;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        Open(2);
        ASSERT_TRUE(Until([&] { return BubbleWaiting(); }));
        Frames(60);  // the balloon has come in
        const auto bubble = bubbles[language] = shoot("level2_bubble", language);
        // The mascot at the bottom left, its balloon's white card beside it.
        EXPECT_GT(Showing(bubble, 0, 800, 140, 960, Style::Accent), 1000) << "the mascot";
        EXPECT_TRUE(Shows(bubble, 510, 840, Style::Board)) << "the balloon";
        PressBack();
        ASSERT_TRUE(Until([&] { return Step() >= 3; }));
        Frames(150);  // the block at its second place, then the intersection
        const auto animation = shoot("level2_animation", language);
        // The column lifted out on its card over the dimmed board (the card over column 0, its
        // cells level with the board's rows): the block of 4 tints its lower four cells, the top
        // cell stays white.
        const int columnX = cell(0, 0).first;
        EXPECT_TRUE(Shows(animation, columnX, cell(0, 0).second, Style::Board)) << "the column's top cell";
        for (int y = 1; y < 5; ++y) {
            const auto tint = PixelTesting::PixelAt(animation, columnX, cell(0, y).second);
            EXPECT_GT(tint.r, tint.b + 60) << "cell " << y << " under the block";
        }
        const auto [farX, farY] = cell(3, 1);
        EXPECT_TRUE(Shows(animation, farX, farY, dimmedBlank)) << "the board dimmed";
        CloseAnimation(true);
        ASSERT_FALSE(HasFatalFailure());
        Frames(120);  // the hand has painted two cells under the spotlight
        const auto hand = shoot("level2_hand", language);
        // The hand's cell painted (the hand itself over its middle), the column in the light.
        const auto [paintedX, paintedY] = cell(0, 1, -20, -20);
        EXPECT_TRUE(Shows(hand, paintedX, paintedY, Style::PaintedCell)) << "cell 0, 1";
        const auto [blankX, blankY] = cell(0, 4);
        EXPECT_TRUE(Shows(hand, blankX, blankY, Style::Board)) << "cell 0, 4 in the light";
        const auto [darkX, darkY] = cell(3, 4);
        EXPECT_TRUE(Shows(hand, darkX, darkY, dimmedBlank)) << "cell 3, 4 dimmed";
        CloseLevel();

        Open(5);
        ASSERT_TRUE(Until([&] { return BubbleWaiting(); }));
        CloseBubble(3);
        CloseBubble(4);
        OpenCarouselUnderSpotlight();
        ASSERT_FALSE(HasFatalFailure());
        Frames(30);
        const auto powerup = shoot("level5_powerup", language);
        // The open carousel's card, its orange activate button and the orange arrow beside it.
        EXPECT_TRUE(Shows(powerup, 60, 450, Style::Board, 8)) << "the carousel's card";
        EXPECT_TRUE(Shows(powerup, 150, 640, Style::Primary)) << "the activate button";
        EXPECT_GT(Showing(powerup, 430, 620, 500, 665, Style::Primary), 200) << "the arrow on it";
        RunPowerupFromCarousel();
        ASSERT_FALSE(HasFatalFailure());
        CloseBubble();
        Frames(30);
        const auto free = shoot("level5_free", language);
        // The cells the powerup revealed, each in the powerup's colour; the note in the accent
        // colour below the board; the arrow over column 9's clue.
        int revealed = 0;
        for (int y = 0; y < Board().Height(); ++y)
            for (int x = 0; x < Board().Width(); ++x) {
                const auto [px, py] = cell(x, y);
                switch (Board().Cell(x, y).State()) {
                    case State::PaintedByPowerup:
                        ++revealed;
                        EXPECT_TRUE(Shows(free, px, py, Style::PaintedByPowerup)) << "cell " << x << ", " << y;
                        break;
                    case State::CrossedByPowerup:
                        ++revealed;
                        EXPECT_TRUE(Shows(free, px, py, Style::Accent, 40)) << "cell " << x << ", " << y;
                        break;
                    case State::Blank:
                        EXPECT_TRUE(Shows(free, px, py, Style::Board)) << "cell " << x << ", " << y;
                        break;
                    default:
                        break;
                }
            }
        EXPECT_GT(revealed, 0) << "the powerup revealed nothing";
        EXPECT_GT(Showing(free, 100, 735, 440, 800, Style::Accent, 40), 500) << "the note";
        EXPECT_GT(Showing(free, 485, 190, 535, 245, Style::Primary), 200) << "the arrow on column 9";
        CloseLevel();
        analytics->Clear();
    }
    EXPECT_GT(PixelTesting::Differing(bubbles["en"], bubbles["de"], 150, 820, 530, 940), 300)
        << "the balloon's text in each language";
}

}  // namespace
