// End to end: the frames the start-up's first scene takes on the real boot, from the frame it is
// loaded to the first frame it takes input (the start-up measure's marks, app/StartupMarks.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "app/StartupMarks.h"
#include "app/tests/BootHarness.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"

namespace {

// The frames played from a boot's arrival until `shown` holds (real time is left between them for
// the loader threads); -1 when it does not within a second of frames.
int FramesUntil(Engine::Runtime& runtime, const std::function<bool()>& shown) {
    const int start = Engine::Time::frameCount;
    const bool held =
        Engine::Testing::RunUntilAnswered(runtime, shown, 60, Engine::Testing::kFrame, std::chrono::microseconds(500));
    return held ? Engine::Time::frameCount - start : -1;
}

TEST(StartupFramesBootTest, TheFirstSceneTakesInputWithinTheFramesItsBuildNeeds) {
    Engine::Testing::TempDir data;

    // A new player: the first level, opened behind the loading transition.
    BootHarness::BootOptions firstBoot;
    firstBoot.arrived = [] { return Engine::SceneManager::IsSceneLoaded("Nonogram"); };
    int levelFrames = -2;
    BootHarness::Boot(data.Path(), firstBoot, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        levelFrames = FramesUntil(runtime, Quintara::StartupMarks::LevelScreenShown);
    });
    // The board is built in the frame the level loads and scaled at that frame's end, where the
    // transition is let go; its unload completes in the next frame.
    EXPECT_EQ(levelFrames, 1);

    // The same player again: the classic map.
    BootHarness::BootOptions secondBoot;
    secondBoot.arrived = [] { return Engine::SceneManager::IsSceneLoaded("MapClassic"); };
    int mapFrames = -2;
    BootHarness::Boot(data.Path(), secondBoot, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        mapFrames = FramesUntil(runtime, Quintara::StartupMarks::MapTakesInput);
        // The built map starts the background downloads; the one under way lands before the boot
        // ends, so that nothing is left awaiting it (the next waits a second of the manual clock).
        using Quintara::Campaign::BackgroundPackageDownloader;
        const bool landed = Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                const auto& reports = BackgroundPackageDownloader::DLCDownloadReports();
                const auto waiting = std::count_if(reports.begin(), reports.end(), [](const auto& entry) {
                    return entry.second.Status == Quintara::Campaign::DLCStatus::InQueue;
                });
                return waiting == BackgroundPackageDownloader::DownloadQueueCount();
            },
            600, Engine::Testing::kFrame, std::chrono::microseconds(500));
        EXPECT_TRUE(landed);
    });
    // The map is laid out, scrolled and built in the frame it loads; its campaign transition
    // holds input for that one frame.
    EXPECT_EQ(mapFrames, 1);
}

}  // namespace
