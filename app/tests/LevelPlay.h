#pragma once
// A level played on the boot harness: its package loaded, waiting for the level screen's play, the
// mouse on the board's cells, and a level solved by a player who knows its picture.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"
#include "tutorial/first/FirstLevelTutorial.h"

namespace BootHarness {

using Quintara::Nonogram::NonogramScene;

// A package of the classic campaign, loaded as the map loads one before it opens a level of it,
// and the campaign, which opens its levels.
struct ClassicPackage {
    std::shared_ptr<Quintara::Campaign::IClassicCampaignProgression> campaign;
    std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> package;
};

// Loads the package; nulls (and a failure) when the campaign or the package is missing or the
// load does not end.
inline ClassicPackage LoadClassicPackage(Engine::Runtime& runtime, const std::string& packageId) {
    auto campaign =
        Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
    EXPECT_TRUE(campaign) << "no classic campaign";
    auto package = campaign ? campaign->GetPackageResourcesProvider(packageId) : nullptr;
    EXPECT_TRUE(package) << "no package " << packageId;
    if (!package) return {};
    auto load = package->LoadPack();
    const bool loaded = runtime.RunUntil([&] { return load.IsCompleted(); }, 240);
    EXPECT_TRUE(loaded) << packageId << " did not load";
    if (!loaded) return {};
    return {campaign, package};
}

// Waits until the puzzle scene has built its board and the play has begun.
inline NonogramScene::Parts WaitForPlay(Engine::Runtime& runtime) {
    runtime.RunUntil(
        [] {
            const auto parts = NonogramScene::Find();
            return parts.board && parts.board->IsBuilt() && parts.screen && parts.screen->Board() &&
                   parts.screen->Board()->IsTimerRunning();
        },
        600);
    return NonogramScene::Find();
}

// Waits until the puzzle scene plays the level (a new scene, when another level was open).
inline NonogramScene::Parts WaitForLevel(Engine::Runtime& runtime, const std::string& levelId) {
    runtime.RunUntil(
        [&] {
            const auto p = NonogramScene::Find();
            return p.board && p.board->IsBuilt() && p.screen && p.screen->Board() && p.screen->Board()->LevelConfig() &&
                   p.screen->Board()->LevelConfig()->Id == levelId && p.screen->Board()->IsTimerRunning();
        },
        900);
    return NonogramScene::Find();
}

// Waits until the puzzle scene plays a level; that level's id, or empty when none plays.
inline std::string PlayedLevel(Engine::Runtime& runtime) {
    runtime.RunUntil(
        [] {
            const auto parts = NonogramScene::Find();
            return parts.screen && parts.screen->Board() && parts.screen->Board()->IsTimerRunning();
        },
        600);
    const auto parts = NonogramScene::Find();
    return parts.screen && parts.screen->Board() ? parts.screen->Board()->LevelConfig()->Id : std::string();
}

// As WaitForPlay, for a test of the first level that is not about its tutorial: the player
// skips the tutorial with its button and confirms, and the level is then played as any other.
inline NonogramScene::Parts WaitForPlayWithoutTutorial(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    WaitForPlay(runtime);
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("SkipTutorialButton") != nullptr; }, 120))
        << "the tutorial did not offer its skip";
    if (auto* skip = FindObject("SkipTutorialButton")) Click(runtime, ui, *skip);
    EXPECT_TRUE(runtime.RunUntil([] { return FindObject("ConfirmButton") != nullptr; }, 240)) << "no confirmation";
    Engine::Testing::StepFrames(runtime, 30);  // the popup opens
    if (auto* confirm = FindObject("ConfirmButton")) Click(runtime, ui, *confirm);
    EXPECT_TRUE(runtime.RunUntil(
        [] {
            return !Engine::FindObjectOfType<Quintara::Tutorial::FirstLevelTutorial>(true) &&
                   !Engine::SceneManager::IsSceneLoaded("PopupSkipTutorial");
        },
        240))
        << "the skip did not end the tutorial";
    return NonogramScene::Find();
}

// The mouse, as the desktop window delivers it: it comes over the first cell, presses, moves
// cell by cell to the last one and releases there, a frame for each step.
inline void MouseDrag(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts,
                      std::pair<int, int> from, std::pair<int, int> to) {
    constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
    const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
    auto at = [&](int x, int y) { return parts.board->CellCanvasCenter(x, y); };
    auto& input = ui.Input();
    input.InjectPointerMove(canvas, at(from.first, from.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
    input.InjectPointerDown(canvas, at(from.first, from.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
    int x = from.first, y = from.second;
    while (x != to.first || y != to.second) {
        x += (to.first > x) - (to.first < x);
        y += (to.second > y) - (to.second < y);
        input.InjectPointerMove(canvas, at(x, y), kMouse);
        runtime.Step(Engine::Testing::kFrame);
    }
    input.InjectPointerUp(canvas, at(to.first, to.second), kMouse);
    runtime.Step(Engine::Testing::kFrame);
}

// The mouse along row y from cell x0 to x1 as a quick hand gives it: it comes over the first cell
// and presses there on one frame, then moves a cell a frame and releases on the last one.
inline void RowDrag(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts, int y, int x0,
                    int x1) {
    constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
    const auto& canvas = *parts.canvasRoot->GetComponent<Engine::Canvas>();
    auto& input = ui.Input();
    input.InjectPointerMove(canvas, parts.board->CellCanvasCenter(x0, y), kMouse);
    input.InjectPointerDown(canvas, parts.board->CellCanvasCenter(x0, y), kMouse);
    runtime.Step(Engine::Testing::kFrame);
    for (int x = x0 + 1; x <= x1; ++x) {
        input.InjectPointerMove(canvas, parts.board->CellCanvasCenter(x, y), kMouse);
        runtime.Step(Engine::Testing::kFrame);
    }
    input.InjectPointerUp(canvas, parts.board->CellCanvasCenter(x1, y), kMouse);
    runtime.Step(Engine::Testing::kFrame);
}

// Paints every run of the level's rows with the mouse, as a player who knows the answer.
inline void Solve(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts) {
    for (const auto& [y, x0, x1] : RowRuns(*parts.screen->Board()->LevelConfig()))
        MouseDrag(runtime, ui, parts, {x0, y}, {x1, y});
}

}  // namespace BootHarness
