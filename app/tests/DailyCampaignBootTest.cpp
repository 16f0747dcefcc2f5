// The daily campaign at the real start-up: left out unless switched on; switched on, it is built
// over the shipped "dailies" content beside the classic campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Campaign::DailyCampaignService;
using Quintara::Campaign::IDailyCampaignProgression;
using Quintara::Campaign::Testing::Date;
using Quintara::Campaign::Testing::ManualDailyClock;
using Quintara::ServiceLocator::GameServices;

// Boots a new player's game up to its first level, with the daily campaign switched on the clock
// when one is given, and plays there; the console comes back.
std::vector<std::string> Boot(const fs::path& dataDir, const ManualDailyClock* daily,
                              const std::function<void(Engine::Runtime&)>& play) {
    std::vector<std::string> console;
    BootHarness::Boot(dataDir,
                      {.before =
                           [daily] {
                               if (daily) DailyCampaignService::Enable(daily->Clock());
                           },
                       .console = &console},
                      [&](Engine::Runtime& runtime, Engine::UiSystem&) { play(runtime); });
    return console;
}

bool Logged(const std::vector<std::string>& console, const std::string& part) {
    for (const auto& line : console)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The Bought column of a level's row in the game database, "" without a row.
std::string BoughtColumn(const fs::path& database, const std::string& levelId) {
    const auto row =
        BootHarness::QueryRow(database, "SELECT Bought FROM LevelProgressDao WHERE Id = '" + levelId + "'");
    return row.empty() ? std::string() : row[0];
}

TEST(DailyCampaignBootTest, TheStartUpLeavesTheDailyCampaignOutUnlessItIsSwitchedOn) {
    Engine::Testing::TempDir data, fresh;
    bool classic = false, daily = true;
    const auto off = Boot(data.Path(), nullptr, [&](Engine::Runtime&) {
        classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>() != nullptr;
        daily = GameServices::GetService<IDailyCampaignProgression>() != nullptr;
    });
    EXPECT_TRUE(classic);
    EXPECT_FALSE(daily);
    EXPECT_FALSE(Logged(off, "daily campaign"));

    // Switched on: built over the shipped months beside the classic campaign, on the given clock.
    const ManualDailyClock clock(2018, 2, 14);
    std::string today;
    int months = 0;
    const auto on = Boot(fresh.Path(), &clock, [&](Engine::Runtime& runtime) {
        classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>() != nullptr;
        auto campaign = GameServices::GetService<IDailyCampaignProgression>();
        ASSERT_TRUE(campaign);
        months = campaign->TotalPackages();
        auto february = campaign->GetPackageResourcesProvider(campaign->Now());
        ASSERT_TRUE(february);
        auto load = february->LoadPack();
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return load.IsCompleted(); }));
        if (auto level = campaign->GetLevelConfigOfDateTime(campaign->Now())) today = level->Id;
        // A past day unlocked after an ad: stored bought, nothing spent.
        EXPECT_EQ(campaign->BuyDailyLevel(Date(2018, 2, 3), false), Quintara::Campaign::DailyLevelPurchase::Bought);
    });
    EXPECT_TRUE(classic);
    EXPECT_GE(months, 24);
    EXPECT_EQ(today, "levelId_20180214");
    EXPECT_TRUE(Logged(on, "[ContentStartup] The daily campaign is loaded with " + std::to_string(months) + " months"));
    EXPECT_EQ(BoughtColumn(fresh.Path() / "GamePersistence.db", "levelId_20180203"), "1");
}

}  // namespace
