/*
 * Boots the game with the SDL renderer, wins the first level of the Easy package and then counts
 * what the frame loop is asked for while the end screen rests. One canvas and one backdrop image
 * are followed from mid-play to the end. The order matters: the drift is shown during play first,
 * because a backdrop that never moved would also meet the standstill checks at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/hud/NonogramBackground.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"

// What the screens ask of the frame loop once nothing moves on them: the real boot, drawn in
// pixels (the UI system then knows what is opaque and which screen covers which).

namespace {

using BootHarness::LoadClassicPackage;
using BootHarness::Solve;
using BootHarness::WaitForLevel;
using BootHarness::WatchedBoot;

TEST(BootTest, AtRestTheEndScreenAsksForNoFrameAndTheLevelScreenUnderItStandsStill) {
    Engine::Testing::TempDir data;
    WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto [classic, easy] = LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        // The id has to be that of the level opened above. The wait returns whatever the scene
        // holds even when it runs out, so the parts are checked before use.
        auto parts = WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        auto* backdrop = Engine::FindObjectOfType<Quintara::Nonogram::NonogramBackground>();
        ASSERT_TRUE(backdrop && backdrop->image);
        const Engine::Canvas* level = Engine::Canvas::Of(*backdrop->gameObject());
        ASSERT_TRUE(level);

        // Mid-play the backdrop drifts, asking for the times of its steps.
        Engine::Testing::StepFrames(runtime, 60);
        EXPECT_FALSE(level->IsCovered());
        bool askedForAStep = false;
        for (int i = 0; i < 120 && !askedForAStep; ++i) {
            runtime.Step(Engine::Testing::kFrame);
            // The wish is an absolute time on the realtime clock: at 100 s, one for 100.5 s counts
            // and one for 110 s does not.
            askedForAStep = runtime.FrameWantedAt() < Engine::Time::realtimeSinceStartup + 10.0;
        }
        EXPECT_TRUE(askedForAStep) << "the drifting backdrop never asked for its next step";

        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished());
        ASSERT_TRUE(Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(true));
        // The end screen plays its sequence (the picture, the times, the stars, the coins) and rests.
        Engine::Testing::StepFrames(runtime, 10 * 60);
        EXPECT_TRUE(level->IsCovered()) << "the end screen does not cover the level screen";

        // Copied only after the end screen has settled, so drift from before then does not count.
        const Engine::Vector2 uv{backdrop->image->uvRect.x, backdrop->image->uvRect.y};
        int asked = 0, askedAt = 0;
        for (int i = 0; i < 5 * 60; ++i) {
            runtime.Step(Engine::Testing::kFrame);
            if (runtime.FrameRequested()) ++asked;
            // Wider than the ten-second window above: here even a wish for an hour ahead counts.
            if (runtime.FrameWantedAt() < 1e299) ++askedAt;
        }
        EXPECT_EQ(asked, 0) << "frames at the frame rate asked for on the resting end screen";
        EXPECT_EQ(askedAt, 0) << "frames at a time asked for on the resting end screen";
        // Compared exactly, without a tolerance, so even a tiny step fails.
        EXPECT_EQ(backdrop->image->uvRect.x, uv.x) << "the covered backdrop drifted";
        EXPECT_EQ(backdrop->image->uvRect.y, uv.y);
    });
}

}  // namespace
