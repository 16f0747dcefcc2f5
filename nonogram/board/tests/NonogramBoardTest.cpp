/*
 * Checks boards through their public interface: winning and losing the win, the clock, resets, the
 * factory, line queries, clues that span several lines, and rejected input. Most tests change
 * cells and then read the board, which follows those changes through the cells' signals. Grids are
 * written as rows of text, so character x of string y is cell (x, y). In the pictures # marks a
 * picture cell; in the grids P and X are the player's marks, p and x the powerup marks, and a dot
 * is blank.
 */
#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/errors/InvalidOperationException.h"
#include "nonogram/board/NonogramBoardPreTypedFactory.h"
#include "nonogram/board/PaintedNonogramBoard.h"
#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "nonogram/clues/ExpertLineClue.h"
#include "nonogram/levels/NonogramGameMode.h"
#include "startup/services/ICrashReporter.h"

namespace {

using namespace PuzzleTesting;
using R = CellChangeResult;
using S = NonogramCellState;

// Keeps the messages so that a test can check both their text and how many arrived.
struct RecordingCrashReporter : Quintara::Services::ICrashReporter {
    void RecordNonFatalError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class NonogramBoardTest : public PuzzleTest {
protected:
    // Picture: (0,0) (2,0) (1,1) (2,1).
    std::shared_ptr<ClassicLevelConfig> level = ClassicLevel({"#.#", ".##"}, "levelId_board");
};

TEST_F(NonogramBoardTest, WinFollowsTheCellsAndAChangeThatBreaksThePictureTakesItBack) {
    NonogramBoard board(level);
    // A board is created with its clock stopped, so it must be started for the timer check below
    // to hold from the first step.
    board.ResetTimer();
    struct Step {
        const char* what;
        int x, y;
        S state;
        bool won;
    };
    // The steps build on one another and share one board, so their order matters. The fifth step
    // wins while (0,1) is still blank: a win needs no crosses.
    const std::vector<Step> steps = {
        {"first picture cell", 0, 0, S::Painted, false},
        {"a cross elsewhere", 1, 0, S::Crossed, false},
        {"second", 2, 0, S::Painted, false},
        {"third", 1, 1, S::Painted, false},
        {"the last cell completes its column and row", 2, 1, S::Painted, true},
        {"crossing the last blank keeps the win", 0, 1, S::Crossed, true},
        {"clearing a picture cell breaks it", 2, 0, S::Blank, false},
        {"painting it again wins again", 2, 0, S::Painted, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(board.Cell(step.x, step.y).SetState(step.state), R::Success);
        EXPECT_EQ(board.HasWon(), step.won);
        // The clock stops with the win and goes on when the win is taken back.
        EXPECT_EQ(board.IsTimerRunning(), !step.won);
    }
    EXPECT_TRUE(board.IsSolved());
}

TEST_F(NonogramBoardTest, CluesStartFromTheSolutionAndAnEmptyRowIsFulfilledAtOnce) {
    NonogramBoard board(ClassicLevel({"##", ".."}));
    // The second row has no picture cells, so its clue has no segments and is satisfied before any
    // move.
    EXPECT_EQ(board.RowClues()[1]->Segments.size(), 0u);
    EXPECT_TRUE(board.RowClues()[1]->Fulfilled);
    EXPECT_FALSE(board.RowClues()[0]->Fulfilled);
    EXPECT_FALSE(board.HasWon());
    EXPECT_FALSE(board.IsTimerRunning());  // created stopped
}

TEST_F(NonogramBoardTest, ASavedGridThatIsAlreadySolvedStartsWon) {
    // The painted cells are exactly the four of the picture, so the win has to be found during
    // construction, without any cell signal.
    NonogramBoard board(level, Grid(*level, {"PXP", "XPP"}), std::chrono::milliseconds(65000));
    EXPECT_TRUE(board.HasWon());
    EXPECT_FALSE(board.IsTimerRunning());
    EXPECT_EQ(board.ElapsedTime(), std::chrono::milliseconds(65000));
    board.ResetTimer();
    // An upper bound is enough to show that the saved 65 seconds are gone, without depending on
    // the exact time.
    EXPECT_LT(board.ElapsedTime(), std::chrono::milliseconds(65000));
}

TEST_F(NonogramBoardTest, AnotherSolutionStillWinsAndIsReportedOnceNamingTheLevel) {
    auto reporter = std::make_shared<RecordingCrashReporter>();
    GameServices::RegisterService<Quintara::Services::ICrashReporter>(reporter);
    // Both diagonals of a 2x2 grid give each row and column a single painted cell. Painting (1,0)
    // and (0,1) therefore satisfies the clues although no cell matches the picture.
    auto diagonal = ClassicLevel({"#.", ".#"}, "levelId_diagonal");
    NonogramBoard board(diagonal);
    board.Cell(1, 0).Paint();
    board.Cell(0, 1).Paint();
    EXPECT_TRUE(board.HasWon());
    EXPECT_FALSE(board.IsSolved());
    // A successful change that leaves the painted cells alone, so the clues are still satisfied
    // when the board looks again.
    board.Cell(0, 0).Cross();  // still won: no second report
    ASSERT_EQ(reporter->messages.size(), 1u);
    EXPECT_EQ(reporter->messages[0],
              "All clues were satisfied with an unexpected solution. \u00AF\\_(\u30C4)_/\u00AF\nLevel Id = "
              "'levelId_diagonal'");
}

TEST_F(NonogramBoardTest, SoftResetKeepsPowerupCellsAndAnnouncesEveryClearedCell) {
    // The powerup cells are (0,0) and (2,1). The cross at (2,1) contradicts the picture but stays,
    // because this board is built directly and not through the factory that corrects such marks.
    NonogramBoard board(level, Grid(*level, {"pXP", "X.x"}), std::chrono::milliseconds(0));
    board.DontAllowMistakes();
    const auto attempt = board.AttemptNumber();
    // Drops what was recorded so far, so that the list compared below holds only the reset's
    // announcements.
    signals.clear();
    board.SoftReset();
    EXPECT_EQ(States(board), (std::vector<std::string>{"p..", "..x"}));
    EXPECT_EQ(board.AttemptNumber(), attempt + 1);
    EXPECT_TRUE(board.IsTimerRunning());
    // Column by column, top to bottom, skipping the powerup cells.
    const std::vector<Seen> expected = {{0, 1, S::Blank, R::Success},
                                        {1, 0, S::Blank, R::Success},
                                        {1, 1, S::Blank, R::Success},
                                        {2, 0, S::Blank, R::Success}};
    EXPECT_EQ(signals, expected);
    // The loop includes the two kept powerup cells: the soft reset lifts the no-mistakes switch
    // there as well.
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) EXPECT_FALSE(board.Cell(x, y).DontAllowMistakes());
    }

    board.HardReset();
    // Unlike the soft reset, this one blanks the powerup cells too.
    EXPECT_TRUE(board.IsBlank());
    EXPECT_FALSE(board.HasWon());
}

TEST_F(NonogramBoardTest, ErasePlayStartsPaintedWithThePictureLockedAndItsResetsRepaint) {
    const NonogramBoardPreTypedFactory factory(NonogramGameModeExtension::BoardType(NonogramGameMode::Erase));
    auto board = factory.GetBoardPreTyped(level);
    ASSERT_NE(dynamic_cast<PaintedNonogramBoard*>(board.get()), nullptr);
    EXPECT_EQ(States(*board), (std::vector<std::string>{"PPP", "PPP"}));
    EXPECT_TRUE(board->Cell(0, 0).BlockedByForce());
    EXPECT_FALSE(board->Cell(1, 0).BlockedByForce());
    // The lock gives this answer. Without it, the no-mistakes rule would say BlockedByState,
    // because the cell is already correct.
    EXPECT_EQ(board->Cell(0, 0).Clear(), R::BlockedByMistake);  // a picture cell cannot be erased
    EXPECT_EQ(board->Cell(1, 0).Clear(), R::Success);
    EXPECT_EQ(board->Cell(0, 1).Clear(), R::Success);
    // Cells (1,0) and (0,1) are the only ones outside the picture, so erasing these two leaves
    // exactly the picture.
    EXPECT_TRUE(board->HasWon());

    board->Cell(1, 0).RevealWithPowerup();  // crossed by powerup, kept by the soft reset
    signals.clear();
    board->SoftReset();
    EXPECT_EQ(States(*board), (std::vector<std::string>{"PxP", "PPP"}));
    // Six cells less the one crossed by the powerup.
    EXPECT_EQ(signals.size(), 5u);
    for (const auto& seen : signals) EXPECT_EQ(seen.State, S::Painted);
    // The reset painted (0,1) again, which is not in the picture, so the win is taken back.
    EXPECT_FALSE(board->HasWon());

    board->HardReset();
    EXPECT_EQ(States(*board), (std::vector<std::string>{"PPP", "PPP"}));
    // The repaint restores the lock along with the paint.
    EXPECT_TRUE(board->Cell(2, 1).BlockedByForce());
}

TEST_F(NonogramBoardTest, LoadedPowerupMarksAreMadeCorrectAndLocked) {
    const NonogramBoardPreTypedFactory factory(NonogramBoardType::Black);
    // (1,0) is not in the picture but holds a powerup paint; (1,1) is but holds a powerup cross.
    auto board = factory.GetBoardPreTyped(level, Grid(*level, {"Pp.", "Xx."}), std::chrono::milliseconds(0));
    EXPECT_EQ(States(*board), (std::vector<std::string>{"Px.", "Xp."}));
    EXPECT_TRUE(board->Cell(1, 0).BlockedByForce());
    EXPECT_TRUE(board->Cell(1, 1).BlockedByForce());
    // A plain player's mark is not touched by the correction, so it gets no lock.
    EXPECT_FALSE(board->Cell(0, 0).BlockedByForce());
    // The correction uses the silent forced change, and building the board announces nothing
    // either.
    EXPECT_TRUE(signals.empty());
}

TEST_F(NonogramBoardTest, QueriesReadLinesCellsAndClues) {
    NonogramBoard board(level, Grid(*level, {"PX.", "..P"}), std::chrono::milliseconds(0));
    EXPECT_EQ(board.GetPaintedCells().size(), 3u);   // crossed cells count
    // These are (2,0), (0,1) and (1,1). The blank at (0,1) is right for the picture but is not an
    // explicit answer.
    EXPECT_EQ(board.GetUnsolvedCells().size(), 3u);  // blank cells are not explicitly solved
    EXPECT_FALSE(board.IsBlank());
    EXPECT_EQ(board.GetLineAmount(LineType::Column), 3);
    EXPECT_EQ(board.GetLineAmount(LineType::Row), 2);
    EXPECT_EQ(&board.GetClue(Line{LineType::Row, 1}), board.RowClues()[1].get());
    EXPECT_TRUE(board.IsLineSolved(LineType::Column, 0, false));  // painted + blank non-picture cell
    // The last argument asks for explicit answers, and the blank at (0,1) is not one.
    EXPECT_FALSE(board.IsLineSolved(LineType::Column, 0, true));
    EXPECT_FALSE(board.IsLineSolved(LineType::Column, 1, false));  // a blank picture cell
    const auto unsolved = board.GetUnsolvedLines();
    // Columns come before rows. Column 0 is absent because its blank cell lies outside the
    // picture, so blanks are accepted here.
    const std::vector<Line> expectedUnsolved = {
        {LineType::Column, 1}, {LineType::Column, 2}, {LineType::Row, 0}, {LineType::Row, 1}};
    EXPECT_EQ(unsolved, expectedUnsolved);
    const auto column = board.GetCellLine(LineType::Column, 2);
    ASSERT_EQ(column.size(), 2u);
    // Comparing addresses shows that the line holds the board's own cells, with the row as index
    // in a column.
    EXPECT_EQ(column[1].get(), &board.Cell(2, 1));

    EXPECT_THROW(board.GetClue(LineType::Column, 3), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(board.GetCellLine(LineType::Row, -1), KVKit::ArgumentOutOfRangeException);
    EXPECT_THROW(board.Cell(0, 2), KVKit::ArgumentOutOfRangeException);
}

TEST_F(NonogramBoardTest, AnExpertClueOverTwoLinesStandsAtBothAndRefreshesFromEither) {
    auto expert = std::make_shared<ExpertLevelConfig>();
    expert->Id = "levelId_expert";
    expert->Solution = Picture({"##.", ".#."});
    // The first number of a clue is how many lines it covers. The second column clue covers
    // columns 1 and 2 with two painted cells between them, and the single row clue covers both
    // rows with three.
    expert->ColumnClues = {{1, {{1, 0, 0}}}, {2, {{2, 0, 0}}}};
    expert->RowClues = {{2, {{3, 0, 1}}}};
    NonogramBoard board(expert);
    ASSERT_EQ(board.ColumnClues().size(), 3u);
    ASSERT_EQ(board.RowClues().size(), 2u);
    // Pointers are compared: a clue over two lines is one shared object listed at both positions,
    // which is why two column clues fill three places.
    EXPECT_EQ(board.ColumnClues()[1], board.ColumnClues()[2]);
    EXPECT_EQ(board.RowClues()[0], board.RowClues()[1]);
    EXPECT_TRUE(dynamic_cast<ExpertLineClue&>(*board.RowClues()[0]).IsMultiLined());

    board.Cell(0, 0).Paint();
    board.Cell(1, 0).Paint();
    EXPECT_FALSE(board.RowClues()[1]->Fulfilled);
    board.Cell(1, 1).Paint();  // refreshes through row 1 the clue that also stands at row 0
    EXPECT_TRUE(board.RowClues()[0]->Fulfilled);
    EXPECT_TRUE(board.HasWon());
    // Column 2 is still empty but belongs to the pair (1, 2): unfulfilled once it is painted.
    board.Cell(2, 0).Paint();
    // Columns 1 and 2 now hold three painted cells where their shared clue asks for two.
    EXPECT_FALSE(board.ColumnClues()[1]->Fulfilled);
    EXPECT_FALSE(board.HasWon());
}

TEST_F(NonogramBoardTest, ANestedChangeReachesEveryListenerBeforeTheOuterDeliveryGoesOn) {
    NonogramBoard board(level);
    std::vector<std::string> tail;
    auto helper = SignalListenerToken::New();
    auto last = SignalListenerToken::New();
    // Registered after the board, like the lives rule: it completes the picture from inside the delivery.
    dispatcher->AddListener<NonogramCellChangeAttemptSignal>(helper, [&](const NonogramCellChangeAttemptSignal* s) {
        // Reacting to (0,0) alone keeps the helper from answering the signals of its own paints.
        if (s->Change.X == 0 && s->Change.Y == 0 && s->Result == R::Success) {
            board.Cell(2, 0).Paint();
            board.Cell(1, 1).Paint();
            board.Cell(2, 1).Paint();
        }
    });
    dispatcher->AddListener<NonogramCellChangeAttemptSignal>(last, [&](const NonogramCellChangeAttemptSignal* s) {
        tail.push_back(std::to_string(s->Change.X) + std::to_string(s->Change.Y));
    });
    board.Cell(0, 0).Paint();
    // Each nested paint is delivered in full, down to the last listener, before the helper
    // returns. The outer signal for (0,0) reaches that listener only afterwards, so it is recorded
    // last.
    EXPECT_EQ(tail, (std::vector<std::string>{"20", "11", "21", "00"}));
    EXPECT_TRUE(board.HasWon());
}

TEST_F(NonogramBoardTest, BoardsOnlyFollowTheirOwnCellsAndStopWhenDisposed) {
    NonogramBoard first(level);
    NonogramBoard second(level);
    // Both boards share the level and the coordinates, so only the cell itself tells whose change
    // it was.
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}, {2, 1}}) first.Cell(x, y).Paint();
    EXPECT_TRUE(first.HasWon());
    EXPECT_FALSE(second.HasWon());
    EXPECT_FALSE(second.ColumnClues()[0]->Fulfilled);

    second.Dispose();
    // The cells still accept the paint after Dispose, but the board no longer reacts to it.
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}, {2, 1}}) second.Cell(x, y).Paint();
    EXPECT_FALSE(second.HasWon());
}

TEST_F(NonogramBoardTest, RejectsCellsThatDoNotFitAndAMissingDispatcher) {
    auto other = ClassicLevel({"##", "##"});
    // A 2x2 grid for a picture that is 3 wide and 2 high.
    EXPECT_THROW(NonogramBoard(level, Grid(*other, {"..", ".."}), std::chrono::milliseconds(0)),
                 KVKit::ArgumentException);
    EXPECT_THROW(NonogramBoard(nullptr, CellMatrix(0, 0), std::chrono::milliseconds(0)), KVKit::ArgumentException);
    CellMatrix swapped = Grid(*other, {"..", ".."});
    // Both swapped cells belong to the picture, so size and picture flags still fit. Only the
    // coordinates stored in the cells disagree with their places.
    std::swap(swapped(0, 0), swapped(1, 1));
    EXPECT_THROW(NonogramBoard(other, std::move(swapped), std::chrono::milliseconds(0)), KVKit::ArgumentException);
    EXPECT_THROW(NonogramBoard{std::shared_ptr<ClassicLevelConfig>()}, KVKit::ArgumentNullException);
    EXPECT_THROW(NonogramBoard{ClassicLevel({})}, KVKit::ArgumentException);

    auto broken = std::make_shared<ExpertLevelConfig>();
    broken->Id = "levelId_broken";
    broken->Solution = Picture({"##"});
    // The column clues cover 2 + 1 = 3 columns, but the picture is only 2 wide.
    broken->ColumnClues = {{2, {{2, 0, 1}}}, {1, {}}};
    broken->RowClues = {{1, {{2, 0, 0}}}};
    EXPECT_THROW(NonogramBoard{broken}, KVKit::ArgumentException);

    // Comes last because it removes the registered dispatcher, which the boards above need.
    GameServices::Clear();
    EXPECT_THROW(NonogramBoard{level}, KVKit::InvalidOperationException);
}

}  // namespace
