/*
 * Builds a playable level out of the real screen code and in-memory doubles, then lets a test
 * drive it and read what happened. The fixture's set-up starts the play services, puts the real
 * lockers and scene loader in place and registers a scene builder. OpenLevel sends the package,
 * campaign and mode through that loader, the builder wires the screen to the recording views, and
 * frames are played until the level timer runs. After that a test acts either through injected
 * pointers and keys or directly on the interactor the view was given, and reads the logs of the
 * doubles. Each action needs OpenLevel first.
 */
#pragma once
// The level screen as a player meets it, headless on the manual clock: the real scene loader,
// touch and back-key lockers, the UI system fed by injected pointers and keys, and a puzzle scene
// whose builder makes the canvas, the NonogramGraphics and the heads-up display of LevelHud over
// a recording board view. The game's texts are loaded from assets/localization/General.json.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/KVBackKeyManager.h"
#include "presentation/art/UiSprites.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/hud/LevelHud.h"
#include "puzzle/play/NonogramToggleCrossMove.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/scenes/TouchLocker.h"

namespace LevelScreenTesting {

using namespace PlayTesting;
using Engine::Testing::kFrame;

// Stands in for a campaign and writes down where the level screen asks to go, without going there.
// The arguments are dropped, so a test can check that a call came and in what order, but not with
// which package.
class RecordingCampaign : public Quintara::Campaign::Testing::CampaignProgressionStub {
public:
    Quintara::Campaign::CampaignType Type() const override { return type; }
    void MarkLevelAsCompleted(const std::string&, const std::string&) override {
        log.push_back("MarkLevelAsCompleted");
    }
    void GoToLevelSelectScene(std::shared_ptr<Quintara::Campaign::PackageResourcesProvider>) override {
        log.push_back("GoToLevelSelect");
    }
    void GoToCampaignScene(std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {
        log.push_back("GoToCampaign");
    }
    void OpenCampaignPagedTutorial() override { log.push_back("PagedTutorial"); }
    // One entry for each call, in call order. Some entries are shorter than the method:
    // GoToLevelSelectScene logs "GoToLevelSelect" and OpenCampaignPagedTutorial logs
    // "PagedTutorial", so compare with these texts.
    std::vector<std::string> log;
};

// The board's zoom view: records the scales it is given.
class RecordingZoom : public Engine::Object, public NonogramZoomScrollGraphics {
public:
    void SetZoomScale(float scale) override { scales.push_back(scale); }
    void SetZoomArrowsAlpha(float) override {}
    std::vector<float> scales;
};

// Renderer: Engine::NullRenderer, or Engine::SdlRenderer for tests that look at the frames.
template <class Renderer>
class LevelScreenTestOn : public PlayTest {
protected:
    void SetUp() override {
        // Comes first because it registers a FakeSceneLoader under ISceneLoader; the real loader
        // registered further down has to come after it to take its place. The inherited
        // sceneLoader therefore records none of the loads made here.
        PlayTest::SetUp();
        Engine::Debug::SetEcho(false);
        ui.Attach(runtime);
        LoadGameTexts();
        // The UI sprites as the build packed them.
        Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                           Quintara::Art::UiSprites::kBundleName);
        using namespace Quintara::SceneManagement;
        touch = std::make_shared<TouchLocker>();
        backKey = std::make_shared<BackKeyLocker>();
        loader = std::make_shared<SceneLoader>("MapClassic");
        GameServices::RegisterService<ITouchLocker>(touch);
        GameServices::RegisterService<IBackKeyLocker>(backKey);
        GameServices::RegisterService<ISceneLoader>(loader);
        credit->Install();
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
        // Enough for any single power-up priced in FakeRemoteConfig, the dearest being 250, but
        // not for that one and another at 100. A test that needs another balance sets it after
        // SetUp.
        credit->Balance = 300;
        package->Id = "Pack_1";
        package->CurrentLevelConfig = level;
        // The builder runs when the scene is loaded, not here. It captures the fixture, so the
        // scene may only be built while this test is alive.
        Engine::SceneManager::RegisterScene("nonogram", "Nonogram", [this](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Nonogram");
            // Anchors in opposite corners with no extra size stretch the root over the whole of
            // its parent's area.
            root->rectTransform.anchorMin = {0, 0};
            root->rectTransform.anchorMax = {1, 1};
            root->rectTransform.sizeDelta = {0, 0};
            canvas = root->AddComponent<Engine::Canvas>();
            screen = Engine::Ref<NonogramGraphics>(root->AddComponent<NonogramGraphics>());
            // The screen is handed members of the fixture, not objects of the scene, so the
            // recordings can still be read after the level scene is gone.
            screen->boardGraphics = &view;
            screen->zoomScrollGraphics = &zoom;
            screen->IsFrameworkInitialized = [] { return true; };
            // Optional, and it has to be set before OpenLevel. Children it adds to the root come
            // before those of the display.
            if (buildBoard) buildBoard(*root);
            Quintara::Nonogram::LevelHud::Build(*root, *screen);
        });
        // The manager is one object for the whole process and may already hold actions. With 2 at
        // this point and 3 later, BackKeyActions gives 1.
        baseBackKeyActions = KVKit::KVBackKeyManager::Instance().Count();
    }
    void TearDown() override {
        // The check covers a set-up that stopped early, since the test framework calls TearDown
        // even then.
        if (touch) touch->Dispose();
        PlayTest::TearDown();
    }

    void LoadGameTexts() {
        std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/localization/General.json");
        std::stringstream text;
        text << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(text.str());
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
    }

    // Opens the level and plays frames until the play has begun.
    void OpenLevel() {
        // The package, campaign and mode are read at this moment, so a test changes them before
        // opening the level.
        auto args = std::make_shared<Quintara::Campaign::NonogramSceneArguments>();
        args->PackageResourcesProvider = package;
        args->CampaignProgression = campaign;
        args->GameMode = mode;
        loader->LoadScene("nonogram", "Nonogram", Engine::LoadSceneMode::Single, args);
        // The conditions are tested from left to right, as the screen and then its board come into
        // being over several frames; the recording view alone spends five in Init. A failed
        // assertion leaves only this function, so the calling test runs on.
        ASSERT_TRUE(runtime.RunUntil([&] { return screen && screen->Board() && screen->Board()->IsTimerRunning(); },
                                     120, kFrame));
    }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    void PressBack() {
        // The key is only injected here; the step that follows lets the UI handle it before the
        // test looks at the result.
        ui.Input().InjectBackKey();
        runtime.Step(kFrame);
    }

    // The nearest canvas at or above an object.
    static Engine::Canvas* CanvasOf(Engine::GameObject* object) {
        // The search begins with the object itself, so an object that carries a canvas gets its
        // own.
        for (; object; object = object->parent())
            if (auto* c = object->GetComponent<Engine::Canvas>()) return c;
        return nullptr;
    }
    // Presses and releases the pointer on the middle of an element, as a finger does.
    bool Tap(Engine::GameObject& object) {
        // False means nothing was pressed and no frame was played: no canvas above, no graphic on
        // the object, or a graphic the canvas does not list. True only says the pointer was sent,
        // not that a button reacted.
        Engine::Canvas* on = CanvasOf(&object);
        auto* graphic = object.GetComponent<Engine::Graphic>();
        if (!on || !graphic) return false;
        for (const auto& item : on->CollectGraphics()) {
            if (item.graphic != graphic) continue;
            const Engine::Vector2 centre{item.canvasRect.x + item.canvasRect.width / 2,
                                         item.canvasRect.y + item.canvasRect.height / 2};
            // Press and release fall in separate frames, so a tap takes two. An element at x 100
            // with width 80 is pressed at x 140.
            ui.Input().InjectPointerDown(*on, centre);
            runtime.Step(kFrame);
            ui.Input().InjectPointerUp(*on, centre);
            runtime.Step(kFrame);
            // Leaves the loop at once, because the frames just played may have changed or
            // destroyed the listed graphics.
            return true;
        }
        return false;
    }
    bool Tap(const Engine::Ref<Engine::Button>& button) { return button && Tap(*button->gameObject()); }

    template <class T>
    T* FindPopup() const {
        // A popup that is closing is passed over, so one opened again right after is found instead
        // of the old one.
        for (auto* popup : Engine::FindObjectsOfType<T>(true))
            if (!popup->IsClosing()) return popup;
        return nullptr;
    }
    template <class T>
    T* WaitForOpenPopup() {
        T* popup = nullptr;
        runtime.RunUntil(
            [&] {
                popup = FindPopup<T>();
                return popup && popup->IsOpen();
            },
            120, kFrame);
        // Asked again because the run can also end at its limit with the popup found but still
        // opening; the caller then gets null.
        return popup && popup->IsOpen() ? popup : nullptr;
    }
    // Plays frames until no popup of the type is left.
    template <class T>
    bool WaitUntilGone() {
        // Unlike FindPopup, this counts closing popups too, so true means the objects themselves
        // are gone. False means the limit was reached first.
        return runtime.RunUntil([&] { return Engine::FindObjectsOfType<T>(true).empty(); }, 120, kFrame);
    }
    // True only when all three hold: touch is free, no back-key lock is left, and the back-key
    // manager is handling keys.
    bool Unlocked() const {
        return !touch->IsLocked() && backKey->Locks() == 0 && KVKit::KVBackKeyManager::IsHandlingBackKey();
    }
    int BackKeyActions() { return KVKit::KVBackKeyManager::Instance().Count() - baseBackKeyActions; }

    void Paint(int x, int y) {
        // Goes straight to the interactor, past pointer input and the touch lock. The interactor
        // is null until the view's Init has run, so the level must be open; FinishMove ends the
        // move that StartMove began.
        view.interactor->StartMove<NonogramTogglePaintMove>(x, y);
        view.interactor->FinishMove();
    }
    void Cross(int x, int y) {
        view.interactor->StartMove<NonogramToggleCrossMove>(x, y);
        view.interactor->FinishMove();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& r : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
            names.push_back(r.name);
        return names;
    }

    static Renderer MakeRenderer() {
        // The branch not taken is discarded for each renderer type, so a renderer needs only the
        // constructor used in its own branch. Both make a surface of 540 by 960.
        if constexpr (std::is_same_v<Renderer, Engine::NullRenderer>)
            return Renderer(540, 960);
        else
            return Renderer({"level", 540, 960, true});
    }

    // The order of these members matters: the UI system is built from the renderer, so it follows
    // it, and the runtime, declared first, is destroyed last.
    Engine::Runtime runtime;
    Renderer renderer = MakeRenderer();
    Engine::UiSystem ui{renderer};
    // Adds what stands for the board's view under the canvas, before the display is built.
    std::function<void(Engine::GameObject& canvasRoot)> buildBoard;
    std::shared_ptr<Quintara::SceneManagement::TouchLocker> touch;
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKey;
    std::shared_ptr<Quintara::SceneManagement::SceneLoader> loader;
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> analytics =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    std::shared_ptr<RecordingCampaign> campaign = std::make_shared<RecordingCampaign>();
    std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> package =
        std::make_shared<Quintara::Campaign::PackageResourcesProvider>();
    // Picture of 3 x 3: (0,0) (1,0) (2,1) (0,2).
    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"##.", "..#", "#.."}, "levelId_7");
    NonogramGameMode mode = NonogramGameMode::Default;
    RecordingBoardView view;
    RecordingZoom zoom;
    Engine::Canvas* canvas = nullptr;
    Engine::Ref<NonogramGraphics> screen;  // empty once the level scene is gone
    int baseBackKeyActions = 0;
};

using LevelScreenTest = LevelScreenTestOn<Engine::NullRenderer>;

}  // namespace LevelScreenTesting
