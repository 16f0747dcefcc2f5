// End to end: a returning player plays twenty levels in a row on the real boot, each solved by
// moves injected into its play, and the memory the process holds after the twentieth is within
// 5 MB of what it held after the first: nothing a level builds outlives it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUINTARA_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUINTARA_UNDER_ASAN 1
#endif
#ifdef QUINTARA_UNDER_ASAN
// The sanitizer runtime's count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Quintara::Nonogram::NonogramScene;

// What the process holds: its resident memory and the heap in use (the sanitizer's count of live
// bytes when it runs, as its quarantine keeps freed memory resident).
struct Held {
    double residentMb = 0;
    double heapMb = 0;
};

Held Measure() {
    Held held;
#ifdef QUINTARA_UNDER_ASAN
    held.heapMb = static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    malloc_trim(0);
    held.heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) held.residentMb = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return held;
}

using BootHarness::MapArrived;

// Opens the level and plays it to its win, painting its picture cell by cell, then lets the end
// screen come up.
void PlayLevel(Engine::Runtime& runtime,
               const std::shared_ptr<Quintara::Campaign::IClassicCampaignProgression>& classic,
               const std::shared_ptr<Quintara::Campaign::PackageResourcesProvider>& pack, const std::string& levelId) {
    auto open = pack->GoToLevelScene(levelId, classic);
    const bool playing = Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            const auto parts = NonogramScene::Find();
            return parts.screen && parts.screen->Board() && parts.screen->Interactor() &&
                   parts.screen->Board()->LevelConfig() && parts.screen->Board()->LevelConfig()->Id == levelId &&
                   parts.screen->Board()->IsTimerRunning() &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
        },
        900, Engine::Testing::kFrame, std::chrono::microseconds(200));
    ASSERT_TRUE(playing) << levelId << " never began its play";
    const auto parts = NonogramScene::Find();
    const auto& level = *parts.screen->Board()->LevelConfig();
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x) {
            if (!level.Solution.Get(x, y)) continue;
            parts.screen->Interactor()->StartMove<Quintara::Nonogram::NonogramTogglePaintMove>(x, y);
            parts.screen->Interactor()->FinishMove();
        }
    ASSERT_TRUE(runtime.RunUntil([&] { return parts.screen->LevelFinished(); }, 120)) << levelId << " was not won";
    Engine::Testing::StepFrames(runtime, 180);  // the win's effects and the end screen
}

TEST(LevelRunMemoryTest, TwentyLevelsInARowEndWithinFiveMegabytesOfTheFirst) {
    Engine::Testing::TempDir data;
    // The first start makes the player a returning one; the second opens the map.
    BootHarness::Boot(data.Path(), {}, nullptr);
    Held afterFirst, afterLast;
    int played = 0;
    BootHarness::Boot(data.Path(), {.arrived = MapArrived}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic =
            Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic);
        // Past the first package, whose levels the tutorial guides.
        for (const char* id : {"Easy", "Medium"}) {
            auto pack = classic->GetPackageResourcesProvider(id);
            ASSERT_TRUE(pack) << id;
            auto load = pack->LoadPack();
            ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
                runtime, [&] { return load.IsCompleted(); }, 600))
                << id;
            for (const auto& level : pack->LevelConfigs()) {
                if (played == 20) break;
                PlayLevel(runtime, classic, pack, level->Id);
                if (HasFatalFailure()) return;
                if (++played == 1) afterFirst = Measure();
            }
        }
        afterLast = Measure();
    });
    ASSERT_EQ(played, 20);
    std::printf("after the first level: %.1f MB resident, %.1f MB heap; after the twentieth: %.1f MB, %.1f MB\n",
                afterFirst.residentMb, afterFirst.heapMb, afterLast.residentMb, afterLast.heapMb);
    EXPECT_LE(afterLast.heapMb - afterFirst.heapMb, 5.0);
#ifndef QUINTARA_UNDER_ASAN
    EXPECT_LE(afterLast.residentMb - afterFirst.residentMb, 5.0);
#endif
}

}  // namespace
