// End to end: a game stopped while a package load is still running leaves nothing behind. The
// load is held open until the boot has ended, so the stop always falls inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "content/bundles/BundleResources.h"
#include "content/testsupport/HoldingBundleProvider.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/Task.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::ServiceLocator::GameServices;

TEST(StopDuringLoadBootTest, WhatAwaitedALoadStillRunningWhenTheGameStopsIsFreed) {
    Engine::Testing::TempDir data;
    const long before = KVKit::LiveTaskCoroutines();
    std::weak_ptr<ContentTest::HoldingBundleProvider> holding;
    std::weak_ptr<Quintara::Campaign::IClassicCampaignProgression> classic;

    BootHarness::BootOptions options;
    options.before = [&] {
        // A new player's start gets the next package (Easy) ready before the first level.
        auto provider = std::make_shared<ContentTest::HoldingBundleProvider>(
            [](const std::string& bundleName) { return bundleName == "pkg-easy"; });
        holding = provider;
        Quintara::Content::BundleResources::SetProvider(provider);
    };
    options.arrived = [&] {
        auto provider = holding.lock();
        return provider && provider->HeldLoads() > 0;
    };
    long waiting = 0;
    bool madeCampaign = false;
    BootHarness::Boot(data.Path(), options, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        Engine::Testing::StepFrames(runtime, 5);
        waiting = KVKit::LiveTaskCoroutines() - before;
        auto campaign = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        madeCampaign = campaign != nullptr;
        classic = campaign;
    });

    EXPECT_GT(waiting, 0) << "the start-up was not waiting on the held load";
    EXPECT_TRUE(madeCampaign) << "the boot made no campaign before the load";
    EXPECT_TRUE(holding.expired());
    EXPECT_TRUE(classic.expired()) << "the campaign is still held by a coroutine that awaited the load";
    EXPECT_EQ(KVKit::LiveTaskCoroutines(), before) << "coroutines that awaited the load outlived the stop";
}

}  // namespace
