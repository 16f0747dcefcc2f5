/*
 * Runs powerups through PowerupSystemGraphics over a real board, with a fake screen, a recording
 * view and fake effects around it. The view, the lockers, the effects and the screen write into
 * one shared list of calls, which is what lets a test compare the order of steps across all of
 * them. A run takes its locks, pays unless it is free, plays its splash, changes the board and
 * sends the used signal, animates, lets the screen resolve, unlocks and sends the finished signal.
 * Tests start it as a coroutine and advance the runtime in small time steps, mostly until that
 * last signal is noted.
 */
#include "economy/SoftCurrencyLib.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "persistence/dao/PowerupDao.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/powerups/RandomLineGraphics.h"
#include "puzzle/powerups/ScatterRevealGraphics.h"
#include "puzzle/powerups/TutorialRandomLineGraphics.h"
#include "nonogram/signals/ClueHolderPressedSignal.h"
#include "nonogram/signals/ClueHolderReleasedInSignal.h"
#include "nonogram/signals/ClueHolderReleasedOutSignal.h"
#include "nonogram/signals/PowerupFinishedSignal.h"
#include "nonogram/signals/PowerupUsedSignal.h"
#include "puzzle/testsupport/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using Quintara::Economy::Testing::SoftCurrencyTestCredit;
using Quintara::Persistence::PowerupDao;

// The screen writes its resolves into the view's log so the order of a run can be read whole.
class LoggingScreen : public FakeScreen {
public:
    void ResolveBoardChanges() override {
        FakeScreen::ResolveBoardChanges();
        // Noted after the base has resolved. The pointer is null until the fixture sets it, which
        // happens only after the component has been created.
        if (view) view->Note("Screen.Resolve");
    }
    RecordingBoardView* view = nullptr;
};

// A ten by ten picture without a single painted cell, so any solved line consists of crosses only.
std::vector<std::string> Rows10() { return std::vector<std::string>(10, std::string(10, '.')); }

class PowerupSystemTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // One object serves both lock services, so back key and touch locks land in the same log
        // in their true order.
        GameServices::RegisterService<Quintara::SceneManagement::IBackKeyLocker>(lockers);
        GameServices::RegisterService<Quintara::SceneManagement::ITouchLocker>(lockers);
        credit->Install();
        credit->Balance = 1000;
        auto* object = Engine::GameObject::Create("level");
        screen = object->AddComponent<LoggingScreen>();
        screen->view = &view;
        system = object->AddComponent<PowerupSystemGraphics>();
        // The effects and the screen's view are set before Use, because Use initialises the system
        // with the level.
        system->SceneEffects = &effects;
        Use(level);
        // The first row is noted at the moment the signal arrives, which shows whether the board
        // had already changed by then.
        dispatcher->AddListener<PowerupUsedSignal>(
            token, [this](const PowerupUsedSignal*) { view.Note("UsedSignal board=" + States(*board)[0]); });
        dispatcher->AddListener<PowerupFinishedSignal>(
            token, [this](const PowerupFinishedSignal*) { view.Note("FinishedSignal"); });
    }
    // Replacing the board destroys the old one, so the screen's raw pointer and the view's size
    // are renewed and the system is initialised again. This must happen before a run starts, since
    // a run works on a reference to the board.
    void Use(std::shared_ptr<ClassicLevelConfig> l) {
        board = std::make_unique<NonogramBoard>(l);
        screen->board = board.get();
        view.width = l->Width();
        view.height = l->Height();
        system->Init(*screen, view);
    }
    bool Run(PowerupType type, bool free, int maxFrames = 600) {
        system->StartRoutine(system->Run(*board, std::make_shared<PowerupConfig>(type), nullptr, free));
        // The finished signals are counted over the whole log, so the second condition only tells
        // something about the first run of a test. 600 frames of 0.02 make 12 seconds of simulated
        // time at most.
        return runtime.RunUntil([&] { return !system->IsRunning() && view.Count("FinishedSignal") > 0; }, maxFrames,
                                0.02);
    }
    // Searching backwards from position 0 can match only at the start, so this is a plain prefix
    // test. The space in "Push " matters: it drops those entries but keeps "PushBackKeyLock".
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : view.calls)
            if (c.rfind(prefix, 0) != 0) out.push_back(c);
        return out;
    }

    Engine::Runtime runtime;
    // Declared before the lockers and the effects because both are built from its call list, and
    // members are initialised in the order of their declaration.
    RecordingBoardView view;
    std::shared_ptr<RecordingLockers> lockers = std::make_shared<RecordingLockers>(view.calls);
    FakeEffects effects{view.calls};
    std::shared_ptr<SoftCurrencyTestCredit> credit = std::make_shared<SoftCurrencyTestCredit>();
    // 1 x 2 board with its picture at (0,0): two unsolved cells.
    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"#", "."}, "levelId_powerups");
    std::unique_ptr<NonogramBoard> board;
    LoggingScreen* screen = nullptr;
    PowerupSystemGraphics* system = nullptr;
    SignalListenerToken token = SignalListenerToken::New();
};

// Touch is locked only around the payment, while the grid and the back key stay locked until the
// screen has resolved.
TEST_F(PowerupSystemTest, APaidRunLocksPaysPlaysAndUnlocksInOrder) {
    ASSERT_TRUE(Run(PowerupType::ScatterReveal, false));
    EXPECT_EQ(credit->Balance, 900);
    ASSERT_EQ(credit->Transactions.size(), 1u);
    EXPECT_EQ(credit->Transactions[0].Reason, "Powerup Activation");
    EXPECT_TRUE(PowerupDao::WasPowerupUsed(PowerupType::ScatterReveal));
    // One of the two unsolved cells is revealed (ceil(2 / 40)); the board changed before the
    // used signal, the animation shows it afterwards, and the level screen resolves only then.
    const auto calls = Without("Push ");
    const std::vector<std::string> expected = {
        "LockGrid",     "PushBackKeyLock", "LockTouch",      "Coins 100",  "ReleaseTouch",   "Splash ScatterReveal",
        calls[6],  // the used signal, with the changed board
        "ResolveCells", "ResolveClues",    "Screen.Resolve", "UnlockGrid", "PopBackKeyLock", "FinishedSignal"};
    EXPECT_EQ(calls, expected);
    // Which cell is revealed is random, and only the first row is noted: the picture cell there
    // becomes "p", while crossing out the other cell leaves this row at ".".
    EXPECT_TRUE(calls[6] == "UsedSignal board=p" || calls[6] == "UsedSignal board=.") << calls[6];
    EXPECT_NE(States(*board), (std::vector<std::string>{".", "."}));
    EXPECT_FALSE(system->IsRunning());
    EXPECT_TRUE(screen->autoUpdate);
    EXPECT_TRUE(screen->pauseInteractable);
    EXPECT_EQ(audio->played.front(), std::make_pair(std::string("snd_booster_present"), false));
}

TEST_F(PowerupSystemTest, APlayerWhoCannotPayGetsNothingStartedAndKeepsTheInput) {
    credit->Balance = 99;  // ScatterReveal costs 100
    // Started directly and not through the helper, because no finished signal is awaited when the
    // payment is refused; a fixed 30 frames give any late effect time to show.
    system->StartRoutine(
        system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::ScatterReveal), nullptr, false));
    Engine::Testing::StepFrames(runtime, 30);
    EXPECT_FALSE(system->IsRunning());
    EXPECT_EQ(credit->Balance, 99);
    EXPECT_TRUE(credit->Transactions.empty());
    EXPECT_FALSE(PowerupDao::WasPowerupUsed(PowerupType::ScatterReveal));
    // The balance must be checked before any lock is taken, so not even a short lock and release
    // may appear in the log.
    EXPECT_EQ(view.Count("LockGrid"), 0);
    EXPECT_EQ(view.Count("LockTouch"), 0);
    EXPECT_TRUE(screen->autoUpdate);
    EXPECT_TRUE(screen->pauseInteractable);
    EXPECT_EQ(States(*board), (std::vector<std::string>{".", "."}));
}

TEST_F(PowerupSystemTest, AFreeRunSpendsNothingAndASecondRunWhileRunningDoesNothing) {
    system->StartRoutine(system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::ErrorScan), nullptr, true));
    // True without a single frame stepped: starting the routine already carries it as far as
    // claiming the system.
    EXPECT_TRUE(system->IsRunning());
    EXPECT_FALSE(screen->autoUpdate);
    EXPECT_FALSE(screen->pauseInteractable);
    int activations = 0;
    system->OnPowerUpActivated.Subscribe([&](std::shared_ptr<PowerupConfig>, bool) { ++activations; });
    // This second run is a paid one, so if it got through, the balance would fall to 900 and the
    // grid would be locked twice.
    system->StartRoutine(
        system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::ScatterReveal), nullptr, false));
    // Subscribed after the first run began and checked before any frame passes, so only the second
    // start could have raised this count.
    EXPECT_EQ(activations, 0);
    ASSERT_TRUE(runtime.RunUntil([&] { return view.Count("FinishedSignal") > 0; }, 600, 0.02));
    EXPECT_EQ(credit->Balance, 1000);
    EXPECT_EQ(view.Count("LockGrid"), 1);
    EXPECT_EQ(States(*board), (std::vector<std::string>{".", "."}));  // a scan changes nothing
    EXPECT_EQ(view.Count("AllNotWrong"), 3);                          // no errors: three flashes
}

TEST_F(PowerupSystemTest, RandomLineSolvesTheLineTenStepsAfterTheOneLitAtTheTouch) {
    Use(ClassicLevel(Rows10(), "levelId_random"));
    system->StartRoutine(system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::RandomLine), nullptr, true));
    auto* strategy = dynamic_cast<RandomLineGraphics*>(system->Strategy(PowerupType::RandomLine));
    ASSERT_TRUE(strategy);
    // Counting columns 0 to 9 and then rows 0 to 9, column 3 is place 3. Ten steps further is
    // place 13, which is row 3, the line expected to be solved.
    ASSERT_TRUE(runtime.RunUntil([&] { return strategy->currentLine() == Line{LineType::Column, 3}; }, 600, 0.01));
    effects.pointerDown = true;
    // The pointer is down for one short frame only, so the lottery sees a single touch.
    runtime.Step(0.01);
    effects.pointerDown = false;
    ASSERT_TRUE(runtime.RunUntil([&] { return view.Count("FinishedSignal") > 0; }, 5000, 0.02));
    EXPECT_EQ(States(*board)[3], "xxxxxxxxxx");
    for (int y = 0; y < 10; ++y) {
        if (y != 3) {
            EXPECT_EQ(States(*board)[y], "..........") << y;
        }
    }
    EXPECT_EQ(strategy->currentLine(), (Line{LineType::Row, 3}));  // the lottery stopped on it
    EXPECT_EQ(view.Count("HandOn"), 1);
    EXPECT_EQ(view.Count("HandOff"), 1);
}

TEST_F(PowerupSystemTest, ErrorScanSweepsThenMarksTheLinesOfAWrongCell) {
    // 2 x 4: the sweep has max(2, 4) steps; the wrong paint at (1,2) marks column 1 and row 2.
    Use(ClassicLevel({"#.", "..", "..", ".#"}, "levelId_scan"));
    // The picture is empty at this cell, so painting it is an error; States writes it as "P",
    // while a correct paint reads "p".
    board->Cell(1, 2).Paint();
    // Sounds played earlier would spoil the counts below, which must cover this run alone.
    audio->played.clear();
    ASSERT_TRUE(Run(PowerupType::ErrorScan, true));
    int sweepSteps = 0;
    int errorSounds = 0;
    for (const auto& [name, additive] : audio->played) {
        // Each comparison adds 1 when true and 0 otherwise; the additive flag is part of the
        // condition, so the same sound played the other way does not count as a step.
        sweepSteps += name == "snd_booster_tile_highlight" && additive;
        errorSounds += name == "snd_booster_errorscan_error";
    }
    EXPECT_EQ(sweepSteps, 4);
    // One sound for each marked line, not for each wrong cell: a single cell marks its column and
    // its row.
    EXPECT_EQ(errorSounds, 2);
    EXPECT_EQ(view.Count("Wrong C1"), 1);
    EXPECT_EQ(view.Count("Wrong R2"), 1);
    EXPECT_EQ(view.Count("AllNotWrong"), 0);
    EXPECT_EQ(view.Count("HighlightClue R3"), 1);  // the sweep reaches the row past the last column
    // The board has only columns 0 and 1, so the steps left over for the longer side must not ask
    // for a column that does not exist.
    EXPECT_EQ(view.Count("HighlightClue C3"), 0);
    EXPECT_EQ(States(*board), (std::vector<std::string>{"..", "..", ".P", ".."}));
}

TEST_F(PowerupSystemTest, ChooseLineWaitsForAReleaseInsideAClueHolder) {
    Use(ClassicLevel({"#.", ".#"}, "levelId_choose"));
    system->StartRoutine(system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::ChooseLine), nullptr, true));
    // The condition is never true, so this simply steps five frames; its result carries no meaning
    // and is ignored.
    runtime.RunUntil([] { return false; }, 5, 0.02);
    EXPECT_EQ(view.Count("FullHighlightUp C0") + view.Count("FullHighlightUp R0"), 2);

    dispatcher->Dispatch(ClueHolderPressedSignal(LineType::Column, 0));
    // Released outside the holder, the press is taken back: the run goes on waiting and the board
    // stays as it was.
    dispatcher->Dispatch(ClueHolderReleasedOutSignal(LineType::Column, 0));
    runtime.RunUntil([] { return false; }, 5, 0.02);
    EXPECT_TRUE(system->IsRunning());  // slid off: nothing chosen
    EXPECT_EQ(States(*board), (std::vector<std::string>{"..", ".."}));

    dispatcher->Dispatch(ClueHolderPressedSignal(LineType::Row, 1));
    dispatcher->Dispatch(ClueHolderReleasedInSignal(LineType::Row, 1));
    ASSERT_TRUE(runtime.RunUntil([&] { return view.Count("FinishedSignal") > 0; }, 200, 0.02));
    // Row 1 of the picture is ".#", so solving it crosses the first cell and paints the second;
    // row 0 stays untouched.
    EXPECT_EQ(States(*board), (std::vector<std::string>{"..", "xp"}));
    EXPECT_EQ(view.Count("HighlightDown C0"), 1);
    // Lowered by the first press (another line was pressed) and again at the end of the run.
    EXPECT_EQ(view.Count("Unhighlight R1"), 2);
    // Further clue signals after the run reach no listener.
    dispatcher->Dispatch(ClueHolderPressedSignal(LineType::Row, 0));
    EXPECT_EQ(view.Count("HighlightDown R0"), 0);
}

TEST_F(PowerupSystemTest, ATutorialRandomLineAlwaysSolvesItsOwnLine) {
    Use(ClassicLevel({"#..", ".#.", "..#"}, "levelId_tutorial"));
    // Swapped in before the run starts, so this run already uses the fixed line.
    system->SwitchRandomLinePowerup(std::make_shared<TutorialRandomLineGraphics>(LineType::Column, 2));
    system->StartRoutine(system->Run(*board, std::make_shared<PowerupConfig>(PowerupType::RandomLine), nullptr, true));
    runtime.RunUntil([] { return false; }, 3, 0.02);
    // The touch comes after three frames, with no wait for a particular lit line, because here the
    // moment of the touch must not influence the result.
    effects.pointerDown = true;
    runtime.Step(0.02);
    effects.pointerDown = false;
    ASSERT_TRUE(runtime.RunUntil([&] { return view.Count("FinishedSignal") > 0; }, 3000, 0.02));
    // Column 2 of the diagonal picture is empty, empty, painted, so it solves to two crosses and
    // one paint.
    EXPECT_EQ(States(*board), (std::vector<std::string>{"..x", "..x", "..p"}));
    EXPECT_EQ(dynamic_cast<RandomLineGraphics*>(system->Strategy(PowerupType::RandomLine))->currentLine(),
              (Line{LineType::Column, 2}));
}

}  // namespace
