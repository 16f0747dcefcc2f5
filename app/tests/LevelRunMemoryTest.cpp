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
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BootScene.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "persistence/files/PersistentDataFolder.h"
#include "puzzle/board/NonogramBoard.h"
#include "puzzle/levels/BaseLevelConfig.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "startup/boot/GameInitialization.h"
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

namespace fs = std::filesystem;
using Quintara::Nonogram::NonogramScene;

void ResetProcessState() {
    Engine::Testing::TestResets::RunAll();
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
    Quintara::Initialization::GameInitialization::SetContentSteps(nullptr);
}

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

// Boots the real game off screen on the manual clock over `dataDir` and runs `play` once the first
// scene has arrived.
void Boot(const fs::path& dataDir, const std::function<void(Engine::Runtime&)>& play) {
    ResetProcessState();
    Engine::Application::Configure({.dataDir = dataDir,
                                    .packagedDataDir = fs::path(QUINTARA_TEST_ASSETS),
                                    .version = std::string("1.2.3"),
                                    .builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR),
                                    .generatedAudioDir = fs::path(QUINTARA_GENERATED_AUDIO_DIR)});
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    Engine::Debug::SetEcho(false);
    {
        Engine::Runtime runtime;
        Engine::NullRenderer renderer(540, 960);
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        const bool arrived = Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                const auto* map = Quintara::Map::MapScenes::Find();
                return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                       (Engine::SceneManager::IsSceneLoaded("Nonogram") ||
                        (Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
                         !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading()));
            },
            3000, Engine::Testing::kFrame, std::chrono::microseconds(500));
        EXPECT_TRUE(arrived) << "the first scene never arrived";
        if (arrived) play(runtime);
        Quintara::ServiceLocator::GameServices::Clear();
    }
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
}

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
    Boot(data.Path(), [](Engine::Runtime&) {});
    Held afterFirst, afterLast;
    int played = 0;
    Boot(data.Path(), [&](Engine::Runtime& runtime) {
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
