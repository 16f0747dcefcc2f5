/*
 * Plays whole levels through the real level screen on a runtime stepped by hand, with the views,
 * campaign, lockers and cloud client replaced by recording doubles. Each test opens a scene, waits
 * until the board's timer runs, makes moves through the interactor that the board view was given,
 * and then checks the stored rows, the analytics records and the credit balance. Many doubles
 * append to one shared text log, which is how the order of calls between different objects is
 * proved. The doubles belong to the fixture and outlive a scene, so a test that opens a level
 * twice must reset or clear what the first opening left in them.
 */
#include "accounts/testsupport/CountingCloudSaveClient.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PowerupDao.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/play/NonogramToggleCrossMove.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/powerups/PowerupOfferSceneArg.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/powerups/ScatterRevealGraphics.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "puzzle/screen/NonogramBottomHudGraphics.h"
#include "puzzle/screen/NonogramEndGameGraphics.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/screen/NonogramPopupTriggers.h"
#include "puzzle/screen/NonogramTopHudGraphics.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"
#include "puzzle/screen/PopupDefeatedSceneArguments.h"
#include "nonogram/signals/NonogramFinishedSignal.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "startup/triggers/IGameTriggersService.h"

namespace {

using namespace PlayTesting;
using Quintara::Campaign::CampaignType;
using Quintara::Campaign::ICampaignProgression;
using Quintara::Campaign::NonogramSceneArguments;
using Quintara::Campaign::PackageResourcesProvider;
using Quintara::Persistence::LevelProgressDao;
using Quintara::Persistence::LevelSaveStateDao;

// Writes the campaign calls into the fixture's shared log, so that their place among the calls to
// the huds and the finished signal can be checked.
class RecordingCampaign : public Quintara::Campaign::Testing::CampaignProgressionStub {
public:
    explicit RecordingCampaign(std::vector<std::string>& callLog) : log(callLog) {}
    CampaignType Type() const override { return type; }
    void MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) override {
        // The ids are part of the line, so the end-to-end test also proves that the right level
        // and package are reported.
        log.push_back("MarkLevelAsCompleted " + levelId + " " + packageId);
    }
    void GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider>) override { log.push_back("GoToLevelSelect"); }
    void GoToCampaignScene(std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {
        log.push_back("GoToCampaign");
    }
    void OpenCampaignPagedTutorial() override {}
    CampaignType type = CampaignType::Classic;
    std::vector<std::string>& log;
};

// The erase-mode event as the level's campaign: it records the points it is given.
class RecordingErasedCampaign : public Quintara::Campaign::Testing::CampaignProgressionStub,
                                public Quintara::Campaign::IErasedLevelCampaignProgression {
public:
    CampaignType Type() const override { return CampaignType::Erased; }
    bool IsEnabled() const override { return true; }
    std::shared_ptr<ICampaignProgression> SelectedCampaignProgression() const override { return nullptr; }
    Quintara::Campaign::ErasedLevelPersistence& Persistence() override { return persistence; }
    const Quintara::Campaign::ErasedLevelPersistence& Persistence() const override { return persistence; }
    const std::optional<Quintara::Campaign::ErasedLevelRemoteConfig>& RemoteConfig() const override { return record; }
    void LoadRandomLevel() override {}
    // Appends instead of summing, so a test sees both the number of awards and the size of each
    // one.
    void UpdateScore(int valueToAdd) override { points.push_back(valueToAdd); }

    Quintara::Campaign::ErasedLevelPersistence persistence;
    std::optional<Quintara::Campaign::ErasedLevelRemoteConfig> record;
    std::vector<int> points;
};

// The scene's huds and end screen in one engine object, which the screen holds by weak handles.
class Huds : public Engine::Object,
             public NonogramTopHudGraphics,
             public NonogramBottomHudGraphics,
             public NonogramZoomScrollGraphics,
             public NonogramEndGameGraphics {
public:
    // Being an engine object matters here: the screen's weak handles read null once this object is
    // destroyed, which the test of a hud torn down early relies on.
    explicit Huds(std::vector<std::string>& callLog) : log(callLog) {}
    void Init(INonogramScreen&, std::shared_ptr<ICampaignProgression>,
              std::shared_ptr<PackageResourcesProvider>) override {
        log.push_back("TopHud.Init");
    }
    void OpenPauseScene() override { log.push_back("OpenPause"); }
    void SetPauseButtonInteractable(bool) override {}
    void Init(INonogramScreen&, INonogramInteractor&, NonogramZoomScrollGraphics*, NonogramGameMode) override {
        log.push_back("BottomHud.Init");
    }
    void SelectPencil() override { log.push_back("SelectPencil"); }
    // The scale is cut to a whole number for the log, so a reset to 1.0 reads "Zoom 1" and a scale
    // of 1.5 would read the same.
    void SetZoomScale(float scale) override { log.push_back("Zoom " + std::to_string(static_cast<int>(scale))); }
    void SetZoomArrowsAlpha(float) override {}
    // Tells the screen whether the end screen is already running. Play sets the flag and nothing
    // here clears it, so a test that wins and then opens another scene has to set it back to
    // false.
    bool HasStarted() const override { return started; }
    void SetupNextLevelVideoAd() override {}
    void SetIsFirstTimeCompleting(bool value) override { firstTime = value; }
    void Initialize(std::shared_ptr<ICampaignProgression>, std::shared_ptr<PackageResourcesProvider>, NonogramGameMode,
                    std::shared_ptr<NonogramBoard>) override {}
    // Keeps the best time passed in; bestShown starts at -1.
    void SetupLevelCompletion(int best) override { bestShown = best; }
    void Play() override {
        started = true;
        log.push_back("EndScreen.Play");
    }
    std::vector<std::string>& log;
    bool started = false;
    bool firstTime = false;
    int bestShown = -1;
};

// The puzzle scene of one opening: the controller, its views and its powerup runner.
struct Scene {
    // Plain pointers into the scene, which do not own it. They must not be used after Close has
    // destroyed the object.
    Engine::GameObject* object = nullptr;
    NonogramGraphics* graphics = nullptr;
    PowerupSystemGraphics* powerups = nullptr;
};

// Holds the doubles and the 3 x 3 level shared by the tests, and prepares the scene arguments
// before each one. Tests may change the level, the package or the remote configuration, but must
// do so before opening the scene.
class NonogramGraphicsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        GameServices::RegisterService<Quintara::Accounts::ICloudSaveClient>(cloud);
        credit->Install();
        GameServices::RegisterService<Quintara::SceneManagement::IBackKeyLocker>(lockers);
        GameServices::RegisterService<Quintara::SceneManagement::ITouchLocker>(lockers);
        // Enough for a paid powerup: the end-to-end test goes from 300 to 200 with a scatter
        // reveal and ends at 205 after the level reward.
        credit->Balance = 300;
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
        package->Id = "Pack_1";
        package->CurrentLevelConfig = level;
        auto args = std::make_shared<NonogramSceneArguments>();
        args->PackageResourcesProvider = package;
        args->CampaignProgression = campaign;
        // Set once for the whole test; a second opening finds the same arguments, so reopening
        // needs no further preparation.
        sceneLoader->SetArgumentsForScene("nonogram", "Nonogram", args);
        // Notes how many analytics records exist at the moment of the signal. If that number
        // equals the final count, no record was added after the signal.
        dispatcher->AddListener<NonogramFinishedSignal>(token, [this](const NonogramFinishedSignal* s) {
            log.push_back(std::string("Finished GotStar=") + (s->GotStar ? "1" : "0") +
                          " events=" + std::to_string(analytics->Records().size()));
        });
    }

    // Builds the scene and connects its views before any frame is played. The banner, the powerup
    // selector and the application hooks stay unset, so these tests also run the screen with those
    // handles null.
    Scene Open() {
        Scene scene;
        scene.object = Engine::GameObject::Create("Nonogram");
        scene.powerups = scene.object->AddComponent<PowerupSystemGraphics>();
        scene.powerups->SceneEffects = &effects;
        scene.graphics = scene.object->AddComponent<NonogramGraphics>();
        scene.graphics->boardGraphics = &view;
        scene.graphics->powerupSystem = scene.powerups;
        scene.graphics->endGameGraphics = &huds;
        scene.graphics->topHud = &huds;
        scene.graphics->bottomHud = &huds;
        scene.graphics->zoomScrollGraphics = &huds;
        // Reads the fixture's flag at each poll, so a test can open the scene with the framework
        // not ready and release it later.
        scene.graphics->IsFrameworkInitialized = [this] { return frameworkReady; };
        return scene;
    }
    // Opens the scene and plays frames until the set-up has finished.
    Scene OpenAndSetUp() {
        Scene scene = Open();
        // The board exists before play begins, so its presence alone is not enough; the running
        // timer marks the end of the set-up.
        EXPECT_TRUE(runtime.RunUntil(
            [&] { return scene.graphics->Board() && scene.graphics->Board()->IsTimerRunning(); }, 200));
        return scene;
    }
    // Plays one frame after the destroy so that the scene is torn down before a test opens the
    // next one or reads what closing left behind.
    void Close(Scene& scene) {
        Engine::Destroy(scene.object);
        runtime.Step(1.0 / 60);
    }
    // One complete toggle move. On a mark that may be taken back it clears the cell, which the
    // blank-board and erase tests use. The interactor is read from the view at each call, so after
    // a reopening the move goes to the new play.
    void Paint(int x, int y) {
        view.interactor->StartMove<NonogramTogglePaintMove>(x, y);
        view.interactor->FinishMove();
    }
    void Cross(int x, int y) {
        view.interactor->StartMove<NonogramToggleCrossMove>(x, y);
        view.interactor->FinishMove();
    }
    // The level's lasting row: attempts, completion and best time. It is empty until something has
    // been stored, and unlike the saved board it outlives a win.
    std::optional<LevelProgressDao> Progress() {
        return database->GetObjectOrDefault<LevelProgressDao>("Id", level->Id);
    }
    // The saved board of a play in progress. A win or leaving a blank board removes it, so an
    // empty result is often the expected one.
    std::optional<LevelSaveStateDao> State() {
        return database->GetObjectOrDefault<LevelSaveStateDao>("Id", level->Id);
    }
    // Only records of the event kind are listed, in the order they were made; other kinds of
    // record are left out.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& r : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
            names.push_back(r.name);
        return names;
    }
    // Gives -1 when the value is not a number. A missing key also gives -1 but fails the test as
    // well, so a misspelt name cannot pass unnoticed.
    double Parameter(const Quintara::Analytics::AnalyticsRecorder::Record& record, const std::string& key) const {
        for (const auto& p : record.parameters)
            if (p.parameterKey == key) return p.Number().value_or(-1);
        ADD_FAILURE() << "no parameter " << key;
        return -1;
    }

    // Declared first and so destroyed last, after the views and recorders below it.
    Engine::Runtime runtime;
    // Must stay above the doubles that take it by reference: members are initialised in the order
    // of their declaration and destroyed in reverse.
    std::vector<std::string> log;
    RecordingBoardView view;
    Huds huds{log};
    FakeEffects effects{log};
    std::shared_ptr<RecordingLockers> lockers = std::make_shared<RecordingLockers>(log);
    std::shared_ptr<Quintara::Accounts::Testing::CountingCloudSaveClient> cloud =
        std::make_shared<Quintara::Accounts::Testing::CountingCloudSaveClient>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> analytics =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    std::shared_ptr<RecordingCampaign> campaign = std::make_shared<RecordingCampaign>(log);
    std::shared_ptr<PackageResourcesProvider> package = std::make_shared<PackageResourcesProvider>();
    // Picture of 3 x 3: (0,0) (1,0) (2,1) (0,2).
    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"##.", "..#", "#.."}, "levelId_play");
    bool frameworkReady = true;
    SignalListenerToken token = SignalListenerToken::New();
};

// One level from its first opening to its win, across a pause and a reopened scene. The steps
// build on each other: the powerup, the lost life and the marks made in the first scene are what
// the second has to restore, and the final counters cover both.
TEST_F(NonogramGraphicsTest, EndToEndPlaySaveRestoreAndWin) {
    level->Difficulty = Difficulty::Hard;  // a blank hard level offers the starting powerup
    frameworkReady = false;
    Scene first = Open();
    // A condition that is never true turns RunUntil into a plain wait up to its limit.
    runtime.RunUntil([] { return false; }, 20);
    ASSERT_TRUE(first.graphics->Board());
    EXPECT_FALSE(first.graphics->Board()->IsTimerRunning());  // waiting for the framework
    frameworkReady = true;
    ASSERT_TRUE(runtime.RunUntil([&] { return first.graphics->Board()->IsTimerRunning(); }, 40));
    EXPECT_EQ(first.graphics->gridSizeInfoText, "3x3");
    // The first opening on a new install reports its first day; then the older record to the
    // default platforms and its product-analytics twin.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"consecutive_activity_d0", "game_level_started", "game_level_started"}));
    EXPECT_TRUE(huds.firstTime);
    ASSERT_TRUE(first.graphics->HealthController()->IsActive());

    // The offer: never used before, so it is paid; the seeded scatter reveals one cell.
    auto offer = std::dynamic_pointer_cast<PowerupOfferSceneArg>(
        sceneLoader->GetSceneArguments("popup-powerup-offer", "PopupPowerupOffer"));
    // The arguments come from the scene loader, which shows that the screen itself opened the
    // offer; the test then plays the popup's part by calling its confirmation.
    ASSERT_TRUE(offer);
    // The seed must be set before the confirmation. It makes the revealed cell the same in every
    // run, and the steps below need it to be a cell other than (2,0).
    dynamic_cast<ScatterRevealGraphics*>(first.powerups->Strategy(PowerupType::ScatterReveal))->Seed = 7;
    offer->ConfirmAction(std::make_shared<PowerupConfig>(PowerupType::ScatterReveal));
    ASSERT_TRUE(runtime.RunUntil([&] { return !first.powerups->IsRunning(); }, 200));
    EXPECT_EQ(credit->Balance, 200);
    EXPECT_EQ(first.graphics->PowerUpUsed().size(), 1u);
    int powerupCells = 0;
    // Lower-case letters stand for cells solved by a powerup, 'p' painted and 'x' crossed; marks
    // made by the player are not counted.
    for (const auto& row : States(*first.graphics->Board()))
        for (char c : row) powerupCells += (c == 'p' || c == 'x');
    EXPECT_EQ(powerupCells, 1);

    // Moves: paint, cross and an undo (with lives on a right mark stays), then a wrong paint
    // that costs a life and is corrected.
    auto& board = *first.graphics->Board();
    // The scatter may have solved either of the cells used next, so both are looked up before they
    // are touched. A cell already revealed is not painted again, and a revealed (1,1) is expected
    // to keep its powerup state.
    const bool revealedAt00 = board.Cell(0, 0).IsPowerupSolved();
    if (!revealedAt00) Paint(0, 0);
    const bool revealedAt11 = board.Cell(1, 1).IsPowerupSolved();
    Cross(1, 1);
    view.interactor->UndoLastMove();
    EXPECT_EQ(board.Cell(1, 1).State(),
              revealedAt11 ? NonogramCellState::CrossedByPowerup : NonogramCellState::Crossed);
    // Right marks cost nothing, so all three lives are left before the mistake.
    EXPECT_EQ(first.graphics->HealthController()->HealthState().GetHealth(), 3);
    ASSERT_FALSE(board.Cell(2, 0).IsPowerupSolved()) << "choose another seed";
    Paint(2, 0);
    // (2,0) is empty in the picture, so the paint is turned into a cross and one life goes: 3
    // becomes 2.
    EXPECT_EQ(board.Cell(2, 0).State(), NonogramCellState::Crossed);
    EXPECT_EQ(first.graphics->HealthController()->HealthState().GetHealth(), 2);
    EXPECT_GE(view.Count("Blocked 2,0"), 1);
    const int lives = 2;

    // Pausing saves; a fresh controller restores the same cells and lives.
    runtime.SendApplicationPause(true);
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->Health, lives);
    EXPECT_EQ(State()->PowerupsUsed, 1);
    // Copied before the scene is closed, because board refers to an object of that scene.
    const auto savedCells = States(board);
    EXPECT_EQ(State()->GridState, NonogramBoardPersistence::SerializeGrid(board.Cells()));
    Close(first);
    ASSERT_TRUE(State());

    huds.started = false;
    Scene second = OpenAndSetUp();
    EXPECT_EQ(States(*second.graphics->Board()), savedCells);
    EXPECT_EQ(second.graphics->HealthController()->HealthState().GetHealth(), lives);
    EXPECT_EQ(sceneLoader->loads.size(), 1u);  // a started board offers nothing

    // Win: the remaining picture cells.
    log.clear();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {0, 2}}) {
        // Cells already solved are skipped, since painting again is a toggle. The board is tested
        // first because the win disposes of the screen and may come before the last pass: if the
        // scatter had revealed (0,2), painting (2,1) would already finish the level.
        if (second.graphics->Board() && second.graphics->Board()->Cell(x, y).IsBlank()) Paint(x, y);
    }
    EXPECT_TRUE(second.graphics->LevelFinished());
    EXPECT_TRUE(second.graphics->IsDisposed());

    const auto progress = Progress();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->Completed);
    // Reopening a saved board continues the same attempt, so the count stays at one.
    EXPECT_EQ(progress->AttemptCount, 1);
    EXPECT_GE(progress->FastestTimeInSeconds, 0);
    EXPECT_LT(progress->FastestTimeInSeconds, 60);
    EXPECT_FALSE(State());
    // The end screen gets the best time from before this win. On a first win that is "no record",
    // although the new time is already stored.
    EXPECT_EQ(huds.bestShown, LevelProgressDao::NoRecordTime);

    // The ending's order: grid locked and zoom reset, the campaign told, the finished event,
    // then the finished signal (the recorder already holds the event), then the end screen.
    const auto events = EventNames();
    // Each opening reports its start twice, so two openings give four started events, and the
    // single win adds its finished pair. The first-day event is not repeated by the second
    // opening.
    EXPECT_EQ(events, (std::vector<std::string>{"consecutive_activity_d0", "game_level_started", "game_level_started",
                                                "game_level_started", "game_level_started", "game_level_finished",
                                                "game_level_finished"}));
    const auto recorded = analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event);
    // The last two events are the finished pair: the older record comes first, its
    // product-analytics twin last. The two carry different parameters, so each check must read the
    // right one.
    const auto& finished = recorded[recorded.size() - 2];
    EXPECT_EQ(Parameter(finished, "did_win"), 1.0);
    EXPECT_EQ(Parameter(finished, "skipped_level"), 0.0);
    EXPECT_EQ(Parameter(finished, "is_first_time"), 1.0) << "read before the completion is recorded";
    EXPECT_EQ(Parameter(finished, "is_new_best"), 1.0);
    EXPECT_EQ(Parameter(finished, "tips_used"), 1.0) << "the attempt's counters, before the completion clears them";
    EXPECT_EQ(Parameter(recorded.back(), "softcurrency_earned"), 5.0);  // max(9 x 0.1, 5)
    // The 200 left after the powerup plus the reward of 5.
    EXPECT_EQ(credit->Balance, 205);
    std::vector<std::string> ending;
    // Other doubles write to the same log, so only the lines that belong to the ending are kept
    // before the order is compared.
    for (const auto& line : log)
        if (line.rfind("Zoom", 0) == 0 || line.rfind("Mark", 0) == 0 || line.rfind("Finished", 0) == 0 ||
            line.rfind("EndScreen", 0) == 0)
            ending.push_back(line);
    EXPECT_EQ(ending,
              (std::vector<std::string>{"Zoom 1", "MarkLevelAsCompleted levelId_play Pack_1",
                                        "Finished GotStar=1 events=" + std::to_string(analytics->Records().size()),
                                        "EndScreen.Play"}));
    EXPECT_TRUE(view.locked);
    EXPECT_GE(cloud->UploadRequests, 3);
    Close(second);
}

// Both ways out of the level are covered: the level list with one painted cell and the campaign
// scene with none. The second opening also shows that a stored row from the first is removed, not
// merely left unwritten.
TEST_F(NonogramGraphicsTest, LeavingSavesAStartedBoardAndDeletesABlankOne) {
    package->Id = "First_Steps";  // no lives, so a mark can be taken back
    Scene scene = OpenAndSetUp();
    Paint(0, 0);
    scene.graphics->GoToLevelSelectScene();
    ASSERT_TRUE(State());
    // Painted cells are stored as 1 and blank ones as 0.
    EXPECT_EQ(State()->GridState, "[[1,0,0],[0,0,0],[0,0,0]]");
    EXPECT_EQ(log.back(), "GoToLevelSelect");
    Close(scene);

    Scene again = OpenAndSetUp();
    Paint(0, 0);  // toggles the restored mark off
    ASSERT_TRUE(again.graphics->Board()->IsBlank());
    again.graphics->GoToCampaignScene();
    EXPECT_FALSE(State());
    ASSERT_TRUE(Progress());
    // Only the saved board goes; the progress row keeps its attempt count.
    EXPECT_EQ(Progress()->AttemptCount, 1);
    Close(again);
}

TEST_F(NonogramGraphicsTest, PauseAndFocusSaveOnlyWhileThePlayRuns) {
    Scene scene = OpenAndSetUp();
    Paint(0, 0);
    runtime.SendApplicationFocus(false);
    ASSERT_TRUE(State());
    EXPECT_EQ(log.back(), "OpenPause");
    // The row is removed by hand so that any further save would show up as a new one.
    database->DeleteData(*State());

    // With the pause popup open, losing focus must write nothing.
    PauseGraphics::InPause = true;
    runtime.SendApplicationFocus(false);
    // The flag is static and shared by the whole program, so it has to be cleared here or it would
    // carry over into later tests.
    PauseGraphics::InPause = false;
    EXPECT_FALSE(State());

    // Setting the flag by hand imitates a running end screen; a save at this point would store a
    // board for a level that is already over.
    huds.started = true;  // the end screen runs
    runtime.SendApplicationPause(true);
    EXPECT_FALSE(State());
    Close(scene);
}

// Without a pause (a kill, a crash, a power cut) at most about a second of play is lost: the first
// change of the level's row arms one save a second later on the game's clock, the changes within
// that second go out with it, and no cell is written on its own. Each save asks for one upload.
TEST_F(NonogramGraphicsTest, AChangeIsSavedASecondLaterTogetherWithTheChangesThatFollowIt) {
    Scene scene = OpenAndSetUp();
    ASSERT_TRUE(scene.graphics->HealthController()->IsActive());
    auto& board = *scene.graphics->Board();
    // Opening the level may already have asked for uploads, so the counts below are compared with
    // this starting value.
    const int uploads = cloud->UploadRequests;
    Paint(0, 0);
    runtime.Step(1.0 / 60);
    EXPECT_FALSE(State()) << "a paint writes nothing of its own";
    Engine::Testing::StepFrames(runtime, 30);
    Paint(1, 0);
    Cross(1, 1);
    // 1 + 30 + 27 = 58 frames at 60 a second, just under the one-second delay. The three frames
    // that follow make 61, or 1.02 s, and the save has run.
    Engine::Testing::StepFrames(runtime, 27);  // 0.97 s after the first change
    EXPECT_FALSE(State()) << "a later change does not bring the save forward";
    Engine::Testing::StepFrames(runtime, 3);
    ASSERT_TRUE(State()) << "a second after the first change";
    // The stored grid holds the later marks too, so the save takes the board as it is when the
    // delay ends, not as it was when the save was armed.
    EXPECT_EQ(State()->GridState, NonogramBoardPersistence::SerializeGrid(board.Cells()));
    EXPECT_EQ(State()->CurrentPaintedTiles, 2);
    EXPECT_EQ(State()->CurrentCrossedTiles, 1);
    EXPECT_EQ(cloud->UploadRequests, uploads + 1) << "one write for the three changes";
    // Two more seconds without a move, twice the delay: the save does not repeat itself.
    Engine::Testing::StepFrames(runtime, 120);
    EXPECT_EQ(cloud->UploadRequests, uploads + 1) << "nothing changed, nothing written";

    // A wrong paint is blocked and costs a life: that too is the row's, and arms the next save.
    Paint(2, 0);
    EXPECT_EQ(board.Cell(2, 0).State(), NonogramCellState::Crossed);
    // The same 58 and 3 frames as before, now counted from the mistake, so the stored lives change
    // from 3 to 2 only after the full delay.
    Engine::Testing::StepFrames(runtime, 58);
    EXPECT_EQ(State()->Health, 3);
    Engine::Testing::StepFrames(runtime, 3);
    EXPECT_EQ(State()->Health, 2);
    EXPECT_EQ(cloud->UploadRequests, uploads + 2);

    // A save armed by the winning paint never brings back the row the win deleted.
    Paint(2, 1);
    Paint(0, 2);
    ASSERT_TRUE(scene.graphics->LevelFinished());
    EXPECT_FALSE(State());
    // 1.5 s after the win, long enough for a save armed by the last paints to have come due.
    Engine::Testing::StepFrames(runtime, 90);
    EXPECT_FALSE(State());
    Close(scene);
}

// The tutorial's start resets the new board: every cell is told of a change, none changed. A new
// attempt nothing was done on has no row (leaving it keeps none), so that save writes nothing; the
// next real change is saved as any other.
TEST_F(NonogramGraphicsTest, AResetOfANewBlankBoardWritesNoRowAndTheNextChangeIsSaved) {
    Scene scene = OpenAndSetUp();
    scene.graphics->Board()->HardReset();
    // 90 frames are 1.5 s, past the moment when a save armed by the reset would have run.
    Engine::Testing::StepFrames(runtime, 90);
    EXPECT_FALSE(State());
    Paint(0, 0);
    // 61 frames, 1.02 s, so the delay counted from this paint has just ended; the earlier reset
    // must not keep a new save from being armed.
    Engine::Testing::StepFrames(runtime, 61);
    ASSERT_TRUE(State());
    EXPECT_EQ(State()->GridState, "[[1,0,0],[0,0,0],[0,0,0]]");
    Close(scene);
}

// Views can be destroyed before the screen during a scene's teardown. The screen has to test its
// handles before each use, and a missing view must not stop the save.
TEST_F(NonogramGraphicsTest, AViewDestroyedBeforeTheScreenIsNoLongerReached) {
    Scene scene = OpenAndSetUp();
    {
        // Destroyed at the end of this block while the screen still holds handles to it.
        Huds gone(log);  // a hud the scene tears down first
        scene.graphics->topHud = &gone;
        scene.graphics->endGameGraphics = &gone;
    }
    EXPECT_FALSE(scene.graphics->topHud);
    EXPECT_FALSE(scene.graphics->endGameGraphics);
    log.clear();
    Paint(0, 0);
    runtime.SendApplicationFocus(false);  // saves, and would open the pause screen on the hud
    EXPECT_TRUE(State());
    // The empty log shows that the fixture's own huds were not asked in place of the destroyed
    // one.
    EXPECT_EQ(log, std::vector<std::string>{});
    Close(scene);
}

// The restart closes the running attempt and opens the next in one call, so this test pins the
// order of that hand-over: used powerups emptied, old attempt reported, new one started with its
// own id.
TEST_F(NonogramGraphicsTest, RestartReportsTheAbandonedAttemptAndStartsANewOne) {
    Scene scene = OpenAndSetUp();
    // Runs the powerup directly, without an offer, so that the attempt has one to its name before
    // the restart.
    scene.powerups->StartRoutine(scene.powerups->Run(
        *scene.graphics->Board(), std::make_shared<PowerupConfig>(PowerupType::ErrorScan), nullptr, true));
    ASSERT_TRUE(runtime.RunUntil([&] { return !scene.powerups->IsRunning(); }, 200));
    Paint(0, 0);
    Paint(2, 0);  // wrong: one life lost
    // A copy, because Guid returns a reference to a string that the restart replaces.
    const std::string firstGuid = scene.graphics->Guid();
    // Drops the events of the opening so that the indexes below count from the restart.
    analytics->Clear();

    scene.graphics->ReloadCurrentLevel();
    const auto events = analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event);
    // Two finished events for the attempt given up, then two started events for the new one.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "game_level_finished");
    EXPECT_EQ(Parameter(events[0], "did_quit"), 1.0);
    EXPECT_EQ(Parameter(events[0], "mistakes"), 1.0);
    EXPECT_EQ(events[1].name, "game_level_finished");
    EXPECT_EQ(Parameter(events[1], "level_cleared_count"), 1.0);
    // The used powerups are emptied before the abandoned attempt is reported.
    EXPECT_EQ(Parameter(events[1], "pu_error_scan_count"), 0.0);
    EXPECT_EQ(Parameter(events[1], "softcurrency_used"), 0.0);
    EXPECT_EQ(events[2].name, "game_level_started");
    EXPECT_EQ(Parameter(events[2], "is_restart"), 1.0);
    // The number of the attempt now starting; it agrees with the AttemptCount of 2 stored below.
    EXPECT_EQ(Parameter(events[2], "attempt"), 2.0);
    EXPECT_NE(scene.graphics->Guid(), firstGuid);
    EXPECT_TRUE(scene.graphics->PowerUpUsed().empty());
    EXPECT_TRUE(scene.graphics->Board()->IsBlank());
    EXPECT_EQ(scene.graphics->HealthController()->HealthState().GetHealth(), 2);  // lives carry over
    // Here a blank board does have a row, unlike a new level on which nothing was done.
    ASSERT_TRUE(State());
    EXPECT_EQ(Progress()->AttemptCount, 2);
    // The tool goes back to the pencil as the last logged step of the restart.
    EXPECT_EQ(log.back(), "SelectPencil");
    Close(scene);
}

// Covers the other kind of restart: after a defeat the lives are filled up again, whereas a
// restart chosen in play keeps what is left of them.
TEST_F(NonogramGraphicsTest, ADefeatRestartBeginsWithFullLivesAndCountsOneAttempt) {
    // One life at most, set before the scene opens, so the first mistake already ends the play.
    remoteConfig->values["DefeatConditionRemoteConfig"] =
        R"({"IsEnabled":true,"DefaultMaxHealth":1,"ExcludePackages":{},"SCCost":100})";
    Scene scene = OpenAndSetUp();
    Paint(2, 0);  // the only life
    ASSERT_TRUE(scene.graphics->HealthController()->HealthState().IsDead());
    auto popup = std::dynamic_pointer_cast<PopupDefeatedSceneArguments>(
        sceneLoader->GetSceneArguments("popup-defeat-condition", "PopupDefeatCondition"));
    ASSERT_TRUE(popup);
    // Stands in for the player's choice in the popup, using the callback the screen passed to it.
    popup->ResolutionCallback(DefeatResolution::Restart);
    // The restart is not assumed to finish inside the callback, so frames are played until the new
    // attempt is stored.
    ASSERT_TRUE(runtime.RunUntil([&] { return Progress() && Progress()->AttemptCount > 1; }, 60));
    // A few more frames give a second, unwanted restart the chance to show itself as a count of 3.
    runtime.RunUntil([] { return false; }, 5);
    EXPECT_EQ(Progress()->AttemptCount, 2);
    EXPECT_EQ(scene.graphics->HealthController()->HealthState().GetHealth(), 1);
    EXPECT_EQ(State()->Health, 1);
    Close(scene);
}

// A skip completes the level, but the time until the skip must not become a record that a real win
// would then have to beat.
TEST_F(NonogramGraphicsTest, ASkippedLevelIsCompletedWithoutABestTime) {
    Scene scene = OpenAndSetUp();
    scene.graphics->ForceComplete(true);
    ASSERT_TRUE(Progress());
    EXPECT_TRUE(Progress()->Completed);
    EXPECT_EQ(Progress()->FastestTimeInSeconds, LevelProgressDao::NoRecordTime);
    const auto events = analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event);
    // Each record marks the skip under its own key: skipped_level in the older one, pu_lvl_skipped
    // in the twin.
    EXPECT_EQ(Parameter(events[events.size() - 2], "skipped_level"), 1.0);
    EXPECT_EQ(Parameter(events.back(), "pu_lvl_skipped"), 1.0);
    Close(scene);
}

// The event's play stores nothing, so its level is never completed: each win earns the event's
// points and neither the first-completion reward nor a star, however often the level is won.
TEST_F(NonogramGraphicsTest, AnErasePlayStartsPaintedAndEveryWinEarnsPointsButNeverTheLevelReward) {
    // The level's classic play left a started board behind; the event's play does not start from it.
    LevelSaveStateDao classicSave;
    classicSave.Id = level->Id;
    classicSave.GridState = "[[1,0,0],[0,0,0],[0,0,0]]";
    database->InsertData(classicSave);
    // Created once outside the loop, so the points of both wins collect in the same list.
    auto erased = std::make_shared<RecordingErasedCampaign>();
    auto args = std::make_shared<NonogramSceneArguments>();
    args->PackageResourcesProvider = package;
    args->CampaignProgression = erased;
    args->GameMode = NonogramGameMode::Erase;
    // Replaces the arguments that SetUp stored for the same scene.
    sceneLoader->SetArgumentsForScene("nonogram", "Nonogram", args);

    for (int win = 1; win <= 2; ++win) {
        log.clear();
        huds.started = false;
        Scene scene = OpenAndSetUp();
        auto& board = *scene.graphics->Board();
        EXPECT_EQ(States(board), (std::vector<std::string>{"PPP", "PPP", "PPP"})) << "win " << win;
        EXPECT_TRUE(board.Cell(0, 0).BlockedByForce()) << "a picture cell is fixed";
        // Painting a fixed picture cell must change nothing, although the same move clears the
        // other painted cells.
        Paint(0, 0);
        EXPECT_TRUE(board.Cell(0, 0).IsPainted());
        // The five cells outside the picture, 9 - 4. Toggling them off leaves just the picture,
        // which is the win.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}) Paint(x, y);
        ASSERT_TRUE(scene.graphics->LevelFinished()) << "win " << win;
        // The parentheses ask for win copies of 5: {5} after the first win and {5, 5} after the
        // second.
        EXPECT_EQ(erased->points, std::vector<int>(win, 5)) << "max(9 x 0.1, 5) points a win";
        EXPECT_EQ(credit->Balance, 300) << "win " << win;
        EXPECT_FALSE(huds.firstTime);
        // Just one signal per win, without a star, and sent after the last analytics record.
        EXPECT_EQ(std::count(log.begin(), log.end(),
                             "Finished GotStar=0 events=" + std::to_string(analytics->Records().size())),
                  1);
        // Passes with no progress row at all or with one that is not completed.
        EXPECT_FALSE(Progress() && Progress()->Completed);
        ASSERT_TRUE(State());
        EXPECT_EQ(State()->GridState, classicSave.GridState) << "the classic board is left as it was";
        Close(scene);
    }
}

// Adds up the increments per condition id and ignores everything else, which is all the rating
// count needs.
class CountingTriggers : public Quintara::GameTriggers::IGameTriggersService {
public:
    KVKit::Task<void> LoadConditionsFromBundle(const std::string&) override { co_return; }
    bool IsTriggered(const Quintara::GameTriggers::GameTrigger&) override { return false; }
    void SetConditionCurrentProgress(const std::string&, int) override {}
    void IncrementConditionCurrentProgress(const std::string& id, int increment) override { progress[id] += increment; }
    void SetConditionTargetProgress(const std::string&, int) override {}
    void Dispose() override {}
    std::map<std::string, int> progress;
};

// Three finishes, one counted: the second has no star, and the third comes after the component
// that listens was destroyed.
TEST_F(NonogramGraphicsTest, OnlyStarredFinishesCountTowardsTheRatingTrigger) {
    auto triggers = std::make_shared<CountingTriggers>();
    GameServices::RegisterService<Quintara::GameTriggers::IGameTriggersService>(triggers);
    auto* object = Engine::GameObject::Create("triggers");
    object->AddComponent<NonogramPopupTriggers>();
    dispatcher->Dispatch(NonogramFinishedSignal(true));
    dispatcher->Dispatch(NonogramFinishedSignal(false));
    Engine::Destroy(object);
    runtime.Step(1.0 / 60);
    dispatcher->Dispatch(NonogramFinishedSignal(true));
    EXPECT_EQ(triggers->progress["RatingStarCountSinceLastSeen"], 1);
}

TEST_F(NonogramGraphicsTest, TheStartingOfferIsFreeOnlyForAPowerupUsedBefore) {
    level->Difficulty = Difficulty::Hard;
    // The first-use cases sit on either side of the price. A balance of 150 pays and drops to 0,
    // while 149 buys nothing and stays as it was.
    const struct {
        const char* name;
        bool usedBefore;
        int balance;
        bool runs;
        int balanceAfter;
    } cases[] = {
        {"used before: free", true, 0, true, 0},
        {"first use, enough", false, 150, true, 0},
        {"first use, too little: the shop opens", false, 149, false, 149},
    };
    for (const auto& c : cases) {
        // Both tables must be empty for each case: an earlier use would make the offer free, and a
        // board left started by the previous case would bring no offer at all.
        database->ClearTable<Quintara::Persistence::PowerupDao>();
        database->ClearTable<LevelSaveStateDao>();
        if (c.usedBefore) Quintara::Persistence::PowerupDao::PersistPowerupUsed(PowerupType::RandomLine);
        credit->Balance = c.balance;
        // Forgets the previous case's popups, so the single load expected below is this case's
        // offer.
        sceneLoader->loads.clear();
        Scene scene = OpenAndSetUp();
        ASSERT_EQ(sceneLoader->loads.size(), 1u) << c.name;
        auto offer = std::dynamic_pointer_cast<PowerupOfferSceneArg>(sceneLoader->loads[0].args);
        ASSERT_TRUE(offer) << c.name;
        offer->ConfirmAction(std::make_shared<PowerupConfig>(PowerupType::RandomLine));
        // Checked straight after the confirmation, without a frame in between, while the powerup
        // is still at work.
        EXPECT_EQ(scene.powerups->IsRunning(), c.runs) << c.name;
        EXPECT_EQ(credit->Balance, c.balanceAfter) << c.name;
        // The shop must be the last scene loaded exactly when the powerup did not run; opening it
        // in a paid or free case fails as well.
        EXPECT_EQ(sceneLoader->loads.back().scene == "PopupShop", !c.runs) << c.name;
        Close(scene);
    }
}

}  // namespace
