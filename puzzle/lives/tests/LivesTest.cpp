/*
 * Tests the lives rule on a 2 x 2 board with a fake screen: when it is active, what a wrong entry
 * costs, how a defeat is answered, and how the rewarded-ad controller is made, replaced and handed
 * on. Most tests start a controller from a save row, play cells on the board, then read back the
 * lives, the marks and the fake screen's counts. The defeat popup is answered by calling the
 * callback found in the arguments of the recorded scene load.
 */
#include "economy/ads/RewardedAdController.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "platform/testsupport/ScriptedAdNetwork.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/screen/PopupDefeatedSceneArguments.h"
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
        // The controller looks up the dispatcher to remove its listeners and works on the board
        // through the screen, so it goes before the board and the base teardown.
        controller.reset();
        board.reset();
        PlayTest::TearDown();
    }
    LevelSaveStateDao Row(int storedHealth) {
        LevelSaveStateDao row;
        row.Id = level->Id;
        row.Health = storedHealth;
        // The controller checks only whether the grid text is empty, so any text marks the row as
        // saved.
        row.GridState = storedHealth >= 0 ? "saved" : "";  // negative: a new attempt's row
        return row;
    }
    void Start(const LevelSaveStateDao& row) {
        controller = std::make_unique<NonogramHealthController>(*screen, row);
        // Building the controller announces the starting lives. Clearing the list leaves just the
        // changes that the test itself causes.
        health.clear();
        // The board has to refuse wrong entries, because the rule charges only attempts that were
        // blocked as mistakes.
        board->DontAllowMistakes();
    }
    // Returns the first matching load, so a test that loses more than once has to clear the
    // recorded loads in between.
    std::shared_ptr<PopupDefeatedSceneArguments> Popup() const {
        for (const auto& load : sceneLoader->loads)
            if (load.scene == PopupDefeatedSceneArguments::SceneName)
                return std::dynamic_pointer_cast<PopupDefeatedSceneArguments>(load.args);
        return nullptr;
    }

    // Declared ahead of the other members of this class, so it is destroyed after them.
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
        // First_Steps is the excluded package and 3 the full count. In the "excluded package" case
        // the stored single life is therefore ignored and 3 is expected.
        remoteConfig->values["DefeatConditionRemoteConfig"] =
            std::string(R"({"IsEnabled":)") + (c.enabled ? "true" : "false") +
            R"(,"DefaultMaxHealth":3,"ExcludePackages":{"First_Steps":true,"Pack_2":false},"SCCost":100})";
        screen->packageId = c.package;
        screen->mode = c.mode;
        // The config is read in the constructor, so each case builds its own controller after the
        // record has been replaced.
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
        // The earlier marks are loaded into a new board before mistakes are refused, which is how
        // a wrong mark can already be there in the last case.
        board = std::make_unique<NonogramBoard>(level, Grid(*level, c.before), std::chrono::milliseconds(0));
        screen->board = board.get();
        screen->powerupRunning = c.powerupRunning;
        screen->resolves = 0;
        Start(Row(3));
        // No frame is stepped after this, so the charge and the correction both have to happen
        // within the call. Painting (1,0), which is outside the picture, takes the lives from 3 to
        // 2 and leaves the cell crossed.
        board->Cell(c.x, c.y).SetState(c.attempt);
        EXPECT_EQ(controller->HealthState().GetHealth(), c.livesLeft) << c.name;
        EXPECT_EQ(States(*board), c.after) << c.name;
        // Each case starts with three lives, so fewer means a charge, which has to bring exactly
        // one Damage signal and one resolve of the board.
        const bool charged = c.livesLeft < 3;
        EXPECT_EQ(health.size(), charged ? 1u : 0u) << c.name;
        if (charged) {
            EXPECT_EQ(health[0], std::make_pair(c.livesLeft, HealthChangeType::Damage)) << c.name;
        }
        EXPECT_EQ(screen->resolves, charged ? 1 : 0) << c.name;
        // Takes its listeners off before the next case puts another board on the screen.
        controller.reset();
    }
}

TEST_F(LivesTest, LosingTheLastLifePausesAndTheDefeatAnswerContinuesOrRestarts) {
    for (const auto answer : {DefeatResolution::Continue, DefeatResolution::Restart}) {
        sceneLoader->loads.clear();
        board = std::make_unique<NonogramBoard>(level);
        screen->board = board.get();
        screen->reloads = 0;
        // One life is left, so the single wrong entry below is the fatal one.
        Start(Row(1));
        // The timer is started first; otherwise the check that the defeat stopped it would also
        // pass on a timer that had never run.
        board->ResumeTimer();
        board->Cell(1, 0).Paint();
        EXPECT_TRUE(controller->HealthState().IsDead());
        EXPECT_FALSE(board->IsTimerRunning());
        auto popup = Popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->RemoteConfig.SCCost, 100);
        // The refused paint left the cell blank, and the correction waits for a continue.
        EXPECT_EQ(States(*board)[0], "..");

        board->Cell(1, 1).Cross();  // ignored while dead: no second charge
        EXPECT_EQ(controller->HealthState().GetHealth(), 0);

        // This is half a poll interval, so the answer comes while the routine is waiting and a
        // later poll has to pick it up.
        runtime.Step(0.05);
        popup->ResolutionCallback(answer);
        // Twenty steps of 0.05 allow one second, enough for several polls; either outcome ends the
        // wait early.
        runtime.RunUntil([&] { return board->IsTimerRunning() || screen->reloads > 0; }, 20, 0.05);
        if (answer == DefeatResolution::Continue) {
            EXPECT_EQ(controller->HealthState().GetHealth(), 1);
            EXPECT_TRUE(board->IsTimerRunning());
            EXPECT_EQ(States(*board)[0], ".X");
            EXPECT_EQ(screen->reloads, 0);
        } else {
            EXPECT_EQ(screen->reloads, 1);
            // A restart reloads the level and leaves the old board's wrong cell uncorrected.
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
    // Destroying the controller clears the pointer it shares with the waiting defeat routine.
    controller.reset();  // the screen restarted or was left meanwhile
    popup->ResolutionCallback(DefeatResolution::Continue);
    // The condition is never true, so all five steps run. Half a second lets the routine wake,
    // read the answer and find the controller gone; a continue that still got through would have
    // crossed (1,0).
    runtime.RunUntil([] { return false; }, 5, 0.1);
    EXPECT_EQ(States(*board)[0], "..");
    EXPECT_EQ(screen->reloads, 0);
}

}  // namespace

namespace {

// A missing controller, or another implementation of the interface, counts as not requesting.
bool Requesting(const std::shared_ptr<Quintara::Economy::Ads::IRewardedAdController>& ads) {
    auto rewarded = std::dynamic_pointer_cast<Quintara::Economy::Ads::RewardedAdController>(ads);
    return rewarded && rewarded->IsRequesting();
}

TEST_F(LivesTest, TheDefeatAdComesFromTheRegisteredAdapterAndAnAdIsAskedForAtTheLastLife) {
    using Quintara::ServiceLocator::GameServices;
    using Adapter = Platform::Zandrel::IRewardedAdapter;
    const struct {
        const char* name;
        bool adapter;
        int storedHealth;
        bool controller;
        bool requested;
    } cases[] = {
        {"no adapter: no ad controller", false, 1, false, false},
        {"full lives: a controller, no ad asked for yet", true, 3, true, false},
        {"one life left: an ad is asked for at once", true, 1, true, true},
    };
    KVKit::KVAppLifecycleManager::CreateIfMissing();  // the ad controller's load waits on its timers
    for (const auto& c : cases) {
        auto network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
        // Null is registered where a case has no adapter, so the controller finds none to build
        // on.
        GameServices::RegisterService<Adapter>(c.adapter ? network : nullptr);
        Start(Row(c.storedHealth));
        // Runs after Start has seeded the lives, because the health at this moment decides whether
        // an ad is requested: with 1 it is, with 3 it is not.
        controller->InitializeVideoAdController();
        EXPECT_EQ(controller->RewardedAdController() != nullptr, c.controller) << c.name;
        EXPECT_EQ(Requesting(controller->RewardedAdController()), c.requested) << c.name;
        controller.reset();
        // Holds in the first case as well, where the network was never registered and so gained no
        // listeners.
        EXPECT_EQ(network->Listeners(), 0) << c.name;  // disposed with the lives rule
    }
}

TEST_F(LivesTest, TheDefeatAdControllerIsReplacedPassesOnAWatchedAdAndReachesTheDefeatPopup) {
    using Quintara::ServiceLocator::GameServices;
    KVKit::KVAppLifecycleManager::CreateIfMissing();  // the ad controller's load waits on its timers
    auto network = std::make_shared<Platform::Testing::ScriptedRewardedNetwork>();
    GameServices::RegisterService<Platform::Zandrel::IRewardedAdapter>(network);
    Start(Row(3));
    int watched = 0;
    // Subscribed once, before either ad controller exists. The event belongs to the lives rule, so
    // a watched ad has to reach it through the replacement too.
    auto subscription = controller->OnAdSuccessfullyWatched.SubscribeScoped([&] { ++watched; });
    controller->InitializeVideoAdController();
    // The listener count of a single ad controller is the baseline; a replacement that left the
    // old one attached would raise it.
    const int oneController = network->Listeners();
    // Holding the first controller keeps its address from being reused, so the comparison below is
    // meaningful. It also means that its listeners must go by disposal, not by destruction.
    auto first = controller->RewardedAdController();
    controller->InitializeVideoAdController();
    EXPECT_NE(controller->RewardedAdController(), first);
    EXPECT_EQ(network->Listeners(), oneController);  // the previous one let go of the network

    const std::string unit = Quintara::Economy::Ads::RewardedAdController::AdUnitId;
    controller->RewardedAdController()->RequestRewardedVideoAd();
    // The request need not reach the network at once, so the test waits for the load, up to 200
    // steps of 0.05, or ten seconds.
    runtime.RunUntil([&] { return !network->loads.empty(); }, 200, 0.05);
    network->Loaded(unit);
    ASSERT_TRUE(controller->RewardedAdController()->IsAvailable());
    controller->RewardedAdController()->ShowAd();
    ASSERT_EQ(network->shows.size(), 1u);
    EXPECT_EQ(network->shows[0].gameLocation, "PopupDefeat~HealthRecovery");
    network->Rewarded(unit);
    // Exactly one: a disposed first controller that still passed on the reward would make it two.
    EXPECT_EQ(watched, 1);

    // The last life lost: the defeat popup is handed the same controller.
    controller->HealthState().SetHealth(1);
    // With the lives set to 1, this refused paint outside the picture is the defeat.
    board->Cell(1, 0).Paint();
    auto popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->AdController, controller->RewardedAdController());
}

}  // namespace
