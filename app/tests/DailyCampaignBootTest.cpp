// The daily campaign at the real start-up: left out unless switched on; switched on, it is built
// over the shipped "dailies" content beside the classic campaign.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/BootScene.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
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
#include "puzzle/levels/BaseLevelConfig.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Campaign::DailyCampaignService;
using Quintara::Campaign::IDailyCampaignProgression;
using Quintara::Campaign::Testing::Date;
using Quintara::Campaign::Testing::ManualDailyClock;
using Quintara::ServiceLocator::GameServices;

void ResetProcessState() {
    Engine::Testing::TestResets::RunAll();
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
    Quintara::Initialization::GameInitialization::SetContentSteps(nullptr);
}

using Play = std::function<void(Engine::Runtime&)>;

// Boots a new player's game off screen on the manual clock up to its first level, with the daily
// campaign switched on the clock when one is given, and plays there; the console comes back.
std::vector<std::string> Boot(const fs::path& dataDir, const ManualDailyClock* daily, const Play& play) {
    ResetProcessState();
    if (daily) DailyCampaignService::Enable(daily->Clock());
    Engine::Application::Configure({.dataDir = dataDir,
                                    .packagedDataDir = fs::path(QUINTARA_TEST_ASSETS),
                                    .version = std::string("1.2.3"),
                                    .builtContentDir = QUINTARA_BUILT_CONTENT_DIR,
                                    .generatedAudioDir = fs::path(QUINTARA_GENERATED_AUDIO_DIR)});
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    std::vector<std::string> console;
    Engine::Debug::SetEcho(false);
    const int token =
        Engine::Debug::AddListener([&](Engine::LogType, const std::string& text) { console.push_back(text); });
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
                return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                       Engine::SceneManager::IsSceneLoaded("Nonogram");
            },
            3000, Engine::Testing::kFrame, std::chrono::microseconds(500));
        EXPECT_TRUE(arrived) << "the boot never reached the first level";
        if (arrived) play(runtime);
        GameServices::Clear();
    }
    Engine::Debug::RemoveListener(token);
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
    return console;
}

bool Logged(const std::vector<std::string>& console, const std::string& part) {
    for (const auto& line : console)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The Bought column of a level's row in the game database, "" without a row.
std::string BoughtColumn(const fs::path& database, const std::string& levelId) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT Bought FROM LevelProgressDao WHERE Id = ?";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, levelId.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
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
