// End to end: a reward and the record that pays it survive a kill of the game right after them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/GameProcess.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "content/config/PackageConfig.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/HostileFiles.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Economy::SoftCurrencyLib;
using Quintara::Nonogram::NonogramScene;
using Quintara::ServiceLocator::GameServices;

// What the killed run leaves for the next start to find.
struct Outcome {
    std::string recordQuery;  // on the game database: the record's one column
    std::string record;       // what it holds
    int coins = -1;           // the balance
};

using BootHarness::MapArrived;

// Plays in the booted game until the moment to kill it; answers what must survive, nothing when
// the moment never came.
using UntilKilled = std::function<std::optional<Outcome>(Engine::Runtime&, Engine::UiSystem&)>;

// The child run of a case: which case, over which data folder, and where it leaves its outcome.
constexpr const char* kKilledCase = "QUINTARA_TEST_KILLED_CASE";
constexpr const char* kKilledData = "QUINTARA_TEST_KILLED_DATA";
constexpr const char* kKilledOutcome = "QUINTARA_TEST_KILLED_OUTCOME";

// The child's part: boots the game over the data folder, plays, writes the outcome and kills
// itself with SIGKILL on that very frame: no quit, no pause, no destructor, nothing saved on the
// way out. Returns only when the moment never came.
void PlayAndGetKilled(const UntilKilled& play, const fs::path& data, const fs::path& outcomeFile) {
    BootHarness::Boot(data, {.arrived = MapArrived}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto outcome = play(runtime, ui);
        if (!outcome) return;
        const std::string text =
            outcome->recordQuery + '\n' + outcome->record + '\n' + std::to_string(outcome->coins) + '\n';
        const int fd = ::open(outcomeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()))
            ::kill(::getpid(), SIGKILL);
    });
}

// Runs this test again in a new process of the test program (a fork alone would inherit the
// worker threads' state without the threads) as the child of `caseName`, and waits for it. The
// outcome it left when it was killed by SIGKILL; nothing otherwise, with its output in `log`.
std::optional<Outcome> KilledRun(const std::string& caseName, const fs::path& data, const fs::path& scratch,
                                 std::string& log) {
    const fs::path outcomeFile = scratch / "outcome.txt";
    BootHarness::ChildProcess child(
        BootHarness::CurrentTestAgain(),
        BootHarness::ChildEnvironment(
            {std::string(kKilledCase) + "=" + caseName, std::string(kKilledData) + "=" + data.string(),
             std::string(kKilledOutcome) + "=" + outcomeFile.string()},
            {"QUINTARA_TEST_KILLED_"}),
        scratch / "child.txt");
    const auto status = child.WaitStatus();
    log = child.Output();
    if (!status || !WIFSIGNALED(*status) || WTERMSIG(*status) != SIGKILL) return std::nullopt;
    Outcome outcome;
    std::string coins;
    std::istringstream lines(Engine::Testing::FileText(outcomeFile));
    if (!std::getline(lines, outcome.recordQuery) || !std::getline(lines, outcome.record) ||
        !std::getline(lines, coins))
        return std::nullopt;
    outcome.coins = std::stoi(coins);
    return outcome;
}

using BootHarness::RowRuns;

// Easy's first level played to its win with the mouse; killed on the frame of the win.
std::optional<Outcome> WinEasysFirstLevel(Engine::Runtime& runtime, Engine::UiSystem& ui) {
    auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
    auto easy = classic ? classic->GetPackageResourcesProvider("Easy") : nullptr;
    if (!easy || easy->LevelConfigs().empty()) return std::nullopt;
    auto load = easy->LoadPack();
    if (!runtime.RunUntil([&] { return load.IsCompleted(); }, 600)) return std::nullopt;
    const std::string levelId = easy->LevelConfigs().front()->Id;
    auto open = easy->GoToLevelScene(levelId, classic);
    const bool playing = runtime.RunUntil(
        [&] {
            const auto parts = NonogramScene::Find();
            return parts.board && parts.board->IsBuilt() && parts.screen && parts.screen->Board() &&
                   parts.screen->Board()->LevelConfig() && parts.screen->Board()->LevelConfig()->Id == levelId &&
                   parts.screen->Board()->IsTimerRunning();
        },
        900);
    if (!playing) return std::nullopt;
    const auto parts = NonogramScene::Find();
    const auto& level = *parts.screen->Board()->LevelConfig();
    const int reward = Quintara::Economy::NonogramRewardLib::GetLevelReward(level.CellCount());
    const int coins = SoftCurrencyLib::GetCurrentSoftCurrency();
    for (const auto& [y, x0, x1] : RowRuns(level)) BootHarness::RowDrag(runtime, ui, parts, y, x0, x1);
    if (!parts.screen->LevelFinished() || reward <= 0) return std::nullopt;
    return Outcome{"SELECT Completed FROM LevelProgressDao WHERE Id = '" + levelId + "'", "1", coins + reward};
}

// Winter's levels all stored as won, then the seasonal map opened: it pays the chest as it opens,
// and the run is killed on the frame the coins arrive.
std::optional<Outcome> OpenWintersChest(Engine::Runtime& runtime, Engine::UiSystem&) {
    auto seasonal = GameServices::GetService<Quintara::Campaign::ISpecialCampaignProgression>();
    auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
    auto winter = seasonal ? seasonal->GetPackageResourcesProvider("Winter") : nullptr;
    if (!database || !winter || !winter->PackageConfig()) return std::nullopt;
    for (const auto& levelId : winter->PackageConfig()->LevelIds) {
        auto row = winter->GetLevelProgressWithDefault(levelId);
        row.Completed = true;
        if (!database->InsertData(row)) return std::nullopt;
    }
    const int coins = SoftCurrencyLib::GetCurrentSoftCurrency();
    seasonal->GoToCampaignScene(nullptr);
    if (!runtime.RunUntil([&] { return SoftCurrencyLib::GetCurrentSoftCurrency() != coins; }, 900)) return std::nullopt;
    return Outcome{"SELECT Claimed FROM PackageRewardDao WHERE PackageId = 'Winter'", "1",
                   SoftCurrencyLib::GetCurrentSoftCurrency()};
}

}  // namespace

// A first start makes the player (and saves the starting coins); a second, in a process of its
// own, earns a reward and is killed on that very frame, long before the credit store's 10-second
// save. The next start finds both the record that says the reward was paid and the coins it paid:
// never a record without its coins (a reward lost for good), nor coins without their record.
TEST(RewardDurabilityBootTest, AKillRightAfterARewardKeepsBothItsRecordAndItsCoins) {
    struct Case {
        std::string name;
        UntilKilled play;
    };
    const Case cases[] = {
        {"a level's first win", WinEasysFirstLevel},
        {"a finished seasonal package's chest", OpenWintersChest},
    };
    if (const char* killedCase = std::getenv(kKilledCase)) {
        // The child run a case below started.
        for (const Case& c : cases)
            if (c.name == killedCase) PlayAndGetKilled(c.play, std::getenv(kKilledData), std::getenv(kKilledOutcome));
        FAIL() << "the killed run of \"" << killedCase << "\" never earned its reward";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::TempDir data, scratch;
        int startingCoins = -1;
        BootHarness::Boot(data.Path(), {}, [&](Engine::Runtime&, Engine::UiSystem&) {
            startingCoins = SoftCurrencyLib::GetCurrentSoftCurrency();
        });
        ASSERT_GT(startingCoins, 0);

        std::string childLog;
        const auto expected = KilledRun(c.name, data.Path(), scratch.Path(), childLog);
        ASSERT_TRUE(expected) << "the killed run never earned the reward:\n" << childLog;
        EXPECT_GT(expected->coins, startingCoins);

        int coinsAtNextStart = -1;
        BootHarness::Boot(data.Path(), {.arrived = MapArrived}, [&](Engine::Runtime&, Engine::UiSystem&) {
            coinsAtNextStart = SoftCurrencyLib::GetCurrentSoftCurrency();
        });
        EXPECT_EQ(BootHarness::QueryRow(data.Path() / "GamePersistence.db", expected->recordQuery),
                  (std::vector<std::string>{expected->record}));
        EXPECT_EQ(coinsAtNextStart, expected->coins);
        const auto saved = BootHarness::QueryRow(data.Path() / "KVDatabase.db",
                                                 "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":" + std::to_string(expected->coins)), std::string::npos)
            << saved[0];
    }
}
