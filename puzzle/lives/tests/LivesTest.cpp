#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/screen/PopupDefeatedSceneArguments.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "puzzle/testsupport/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using Quintara::Persistence::LevelSaveStateDao;

class LivesTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        screen = Engine::GameObject::Create("screen")->AddComponent<FakeScreen>();
        board = std::make_unique<NonogramBoard>(level);
        screen->board = board.get();
        dispatcher->AddListener<PlayerHealthChanged>(healthToken, [this](const PlayerHealthChanged* s) {
            health.push_back({s->HealthPoints, s->ChangeType});
        });
    }
    void TearDown() override {
        controller.reset();
        board.reset();
        PlayTest::TearDown();
    }
    LevelSaveStateDao Row(int storedHealth) {
        LevelSaveStateDao row;
        row.Id = level->Id;
        row.Health = storedHealth;
        row.GridState = storedHealth >= 0 ? "saved" : "";  // negative: a new attempt's row
        return row;
    }
    void Start(const LevelSaveStateDao& row) {
        controller = std::make_unique<NonogramHealthController>(*screen, row);
        health.clear();
        board->DontAllowMistakes();
    }
    std::shared_ptr<PopupDefeatedSceneArguments> Popup() const {
        for (const auto& load : sceneLoader->loads)
            if (load.scene == PopupDefeatedSceneArguments::SceneName)
                return std::dynamic_pointer_cast<PopupDefeatedSceneArguments>(load.args);
        return nullptr;
    }

    Engine::Runtime runtime;
    // Picture: (0,0) and (1,1) of a 2 x 2 board.
    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"#.", ".#"}, "levelId_lives");
    std::unique_ptr<NonogramBoard> board;
    FakeScreen* screen = nullptr;
    std::unique_ptr<NonogramHealthController> controller;
    SignalListenerToken healthToken = SignalListenerToken::New();
    std::vector<std::pair<int, HealthChangeType>> health;
};

TEST_F(LivesTest, WhetherTheRuleIsActiveAndTheLivesItStartsWith) {
    const struct {
        const char* name;
        bool enabled;
        const char* package;
        NonogramGameMode mode;
        int storedHealth;  // negative: a new attempt
        bool active;
        int lives;
    } cases[] = {
        {"saved play", true, "Pack_1", NonogramGameMode::Default, 2, true, 2},
        {"new attempt starts with full lives", true, "Pack_1", NonogramGameMode::Default, -1, true, 3},
        {"excluded package", true, "First_Steps", NonogramGameMode::Default, 1, false, 3},
        {"erase mode ignores the exclusion", true, "First_Steps", NonogramGameMode::Erase, 1, true, 1},
        {"rule off", false, "Pack_1", NonogramGameMode::Default, 1, false, 3},
        {"erase mode with the rule off", false, "Pack_1", NonogramGameMode::Erase, 2, true, 2},
    };
    for (const auto& c : cases) {
        remoteConfig->values["DefeatConditionRemoteConfig"] =
            std::string(R"({"IsEnabled":)") + (c.enabled ? "true" : "false") +
            R"(,"DefaultMaxHealth":3,"ExcludePackages":{"First_Steps":true,"Pack_2":false},"SCCost":100})";
        screen->packageId = c.package;
        screen->mode = c.mode;
        NonogramHealthController lives(*screen, Row(c.storedHealth));
        EXPECT_EQ(lives.IsActive(), c.active) << c.name;
        EXPECT_EQ(lives.HealthState().GetHealth(), c.lives) << c.name;
    }
}

TEST_F(LivesTest, AWrongEntryCostsALifeAndTheCellIsCorrected) {
    const struct {
        const char* name;
        std::vector<std::string> before;  // state letters, rows top to bottom
        int x, y;
        NonogramCellState attempt;
        bool powerupRunning;
        int livesLeft;
        std::vector<std::string> after;
    } cases[] = {
        {"paint outside the picture", {"..", ".."}, 1, 0, NonogramCellState::Painted, false, 2, {".X", ".."}},
        {"cross on the picture", {"..", ".."}, 0, 0, NonogramCellState::Crossed, false, 2, {"P.", ".."}},
        {"right entry costs nothing", {"..", ".."}, 0, 0, NonogramCellState::Painted, false, 3, {"P.", ".."}},
        {"powerup running costs nothing", {"..", ".."}, 1, 0, NonogramCellState::Painted, true, 3, {"..", ".."}},
        // A wrong mark saved before lives were on can neither be cleared nor turned over in one
        // step; the charged correction still leaves the cell right.
        {"clearing an old wrong mark", {".P", ".."}, 1, 0, NonogramCellState::Blank, false, 2, {".X", ".."}},
    };
    for (const auto& c : cases) {
        board = std::make_unique<NonogramBoard>(level, Grid(*level, c.before), std::chrono::milliseconds(0));
        screen->board = board.get();
        screen->powerupRunning = c.powerupRunning;
        screen->resolves = 0;
        Start(Row(3));
        board->Cell(c.x, c.y).SetState(c.attempt);
        EXPECT_EQ(controller->HealthState().GetHealth(), c.livesLeft) << c.name;
        EXPECT_EQ(States(*board), c.after) << c.name;
        const bool charged = c.livesLeft < 3;
        EXPECT_EQ(health.size(), charged ? 1u : 0u) << c.name;
        if (charged) {
            EXPECT_EQ(health[0], std::make_pair(c.livesLeft, HealthChangeType::Damage)) << c.name;
        }
        EXPECT_EQ(screen->resolves, charged ? 1 : 0) << c.name;
        controller.reset();
    }
}

TEST_F(LivesTest, LosingTheLastLifePausesAndTheDefeatAnswerContinuesOrRestarts) {
    for (const auto answer : {DefeatResolution::Continue, DefeatResolution::Restart}) {
        sceneLoader->loads.clear();
        board = std::make_unique<NonogramBoard>(level);
        screen->board = board.get();
        screen->reloads = 0;
        Start(Row(1));
        board->ResumeTimer();
        board->Cell(1, 0).Paint();
        EXPECT_TRUE(controller->HealthState().IsDead());
        EXPECT_FALSE(board->IsTimerRunning());
        auto popup = Popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->RemoteConfig.SCCost, 100);
        EXPECT_EQ(States(*board)[0], "..");

        board->Cell(1, 1).Cross();  // ignored while dead: no second charge
        EXPECT_EQ(controller->HealthState().GetHealth(), 0);

        runtime.Step(0.05);
        popup->ResolutionCallback(answer);
        runtime.RunUntil([&] { return board->IsTimerRunning() || screen->reloads > 0; }, 20, 0.05);
        if (answer == DefeatResolution::Continue) {
            EXPECT_EQ(controller->HealthState().GetHealth(), 1);
            EXPECT_TRUE(board->IsTimerRunning());
            EXPECT_EQ(States(*board)[0], ".X");
            EXPECT_EQ(screen->reloads, 0);
        } else {
            EXPECT_EQ(screen->reloads, 1);
            EXPECT_EQ(States(*board)[0], "..");
        }
        controller.reset();
    }
}

TEST_F(LivesTest, ADefeatAnsweredAfterThePlayEndedTouchesNothing) {
    Start(Row(1));
    board->Cell(1, 0).Paint();
    auto popup = Popup();
    ASSERT_TRUE(popup);
    controller.reset();  // the screen restarted or was left meanwhile
    popup->ResolutionCallback(DefeatResolution::Continue);
    runtime.RunUntil([] { return false; }, 5, 0.1);
    EXPECT_EQ(States(*board)[0], "..");
    EXPECT_EQ(screen->reloads, 0);
}

}  // namespace
