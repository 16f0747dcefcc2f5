/*
 * Plays scripted touches on a 6x6 board and checks the cells, signals and undo state that result.
 * Each test builds a board from rows of characters, puts an interactor on it, then drives it
 * directly or through Play, which mixes touches with events of the board. The fixture counts undo
 * signals, while the signals list holds the cell changes tried, refused ones included. That list
 * is cleared just before the steps whose signals are checked.
 */
#include "nonogram/board/testsupport/PuzzleTestSupport.h"
#include "nonogram/signals/UndoPerformedSignal.h"
#include "puzzle/play/NonogramInteractor.h"
#include "puzzle/play/NonogramToggleCrossMove.h"
#include "puzzle/play/NonogramTogglePaintMove.h"

namespace {

using namespace PuzzleTesting;
using R = CellChangeResult;

// Picture of the 6x6 test board: the left half of every row.
const std::vector<std::string> kPicture = {"###...", "###...", "###...", "###...", "###...", "###..."};

class NonogramInteractorTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        dispatcher->AddListener<UndoPerformedSignal>(undoToken, [this](const UndoPerformedSignal* s) {
            EXPECT_EQ(s, nullptr);  // sent through the type-only dispatch
            ++undoSignals;
        });
    }

    // The picture is the same for every board; states sets the starting cells, one character each.
    // '.' is Blank, 'X' Crossed and 'P' Painted, while 'p' is a different state, so a pencil drag
    // that clears 'P' cells passes over it.
    std::unique_ptr<NonogramBoard> MakeBoard(const std::vector<std::string>& states) {
        auto level = ClassicLevel(kPicture);
        return std::make_unique<NonogramBoard>(level, Grid(*level, states), std::chrono::milliseconds(0));
    }

    SignalListenerToken undoToken = SignalListenerToken::New();
    // Starts at 0 in each test, as the fixture is built anew, but a loop over cases inside one
    // test has to reset it.
    int undoSignals = 0;
};

// The board's own events (lives switched on, a powerup's reveal, a restart) stand among the touches.
enum class Op { Pencil, Cross, Enter, Finish, Lives, Powerup, Restart };
struct Touch {
    Op op;
    int x = 0, y = 0;
};

// Guards each call with IsInteracting, so a press during a running move is ignored, and Enter or
// Finish without a move does nothing. A press whose first cell was refused leaves no move, so the
// next press may start one.
void Play(NonogramBoard& board, NonogramInteractor& interactor, const std::vector<Touch>& touches) {
    for (const auto& touch : touches) {
        switch (touch.op) {
            case Op::Pencil:
                if (!interactor.IsInteracting()) interactor.StartMove<NonogramTogglePaintMove>(touch.x, touch.y);
                break;
            case Op::Cross:
                if (!interactor.IsInteracting()) interactor.StartMove<NonogramToggleCrossMove>(touch.x, touch.y);
                break;
            case Op::Enter:
                if (interactor.IsInteracting()) interactor.ContinueConnectedMove(touch.x, touch.y);
                break;
            case Op::Finish:
                if (interactor.IsInteracting()) interactor.FinishMove();
                break;
            case Op::Lives:
                board.DontAllowMistakes();
                break;
            case Op::Powerup:
                board.Cell(touch.x, touch.y).RevealWithPowerup();
                break;
            case Op::Restart:
                board.SoftReset();
                break;
        }
    }
}

// The attempts field counts refused changes too: the cross tool on a painted cell changes nothing
// yet sends one signal. Cells the move itself turns down, for their state or line, are never asked
// to change and send none.
struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<Touch> touches;
    std::vector<std::string> after;
    std::size_t attempts;  // cell-change signals sent
    bool canUndo;
};

const std::vector<std::string> kBlank(6, "......");

// In the drag back from (2,5) to (2,2) every cell is already Painted while the move wants Blank,
// so each is turned down before it is asked to change. The count stays at 4: one for the press,
// two for the gap at y 3 and 4, one for (2,5).
TEST_F(NonogramInteractorTest, DragsFormOneMoveLockedToARowOrColumn) {
    // Gaps are measured from the last attempted cell, not the last joined one. In the final case
    // the press at (-1,0) starts nothing, the one at (0,0) paints, and entering (9,0) tries x from
    // 1 to 8 and then 9. Only 1 to 5 of these lie on the grid, giving six signals in all.
    const std::vector<MoveCase> cases = {
        {"a pencil drag along a row",
         kBlank,
         {{Op::Pencil, 0, 0}, {Op::Enter, 1, 0}, {Op::Enter, 2, 0}, {Op::Enter, 3, 0}, {Op::Finish}},
         {"PPPP..", "......", "......", "......", "......", "......"},
         4,
         true},
        {"skipped cells are filled from the last attempted one",
         kBlank,
         {{Op::Pencil, 0, 1}, {Op::Enter, 4, 1}, {Op::Finish}},
         {"......", "PPPPP.", "......", "......", "......", "......"},
         5,
         true},
        {"cells in another state are passed over untouched",
         {".X....", "......", "......", "......", "......", "......"},
         {{Op::Pencil, 0, 0}, {Op::Enter, 1, 0}, {Op::Enter, 2, 0}, {Op::Finish}},
         {"PXP...", "......", "......", "......", "......", "......"},
         2,
         true},
        {"the second cell locks the column",
         kBlank,
         {{Op::Pencil, 2, 2}, {Op::Enter, 2, 3}, {Op::Enter, 3, 3}, {Op::Enter, 3, 2}, {Op::Finish}},
         {"......", "......", "..P...", "..P...", "......", "......"},
         2,
         true},
        {"a diagonal cell gets no filling and does not join",
         kBlank,
         {{Op::Pencil, 0, 0}, {Op::Enter, 1, 1}, {Op::Enter, 2, 2}, {Op::Finish}},
         {"P.....", "......", "......", "......", "......", "......"},
         1,
         true},
        {"dragging back over the move's own cells sends nothing",
         kBlank,
         {{Op::Pencil, 2, 2}, {Op::Enter, 2, 5}, {Op::Enter, 2, 2}, {Op::Finish}},
         {"......", "......", "..P...", "..P...", "..P...", "..P..."},
         4,
         true},
        {"the cross tool on a painted cell starts no move",
         {"P.....", "......", "......", "......", "......", "......"},
         {{Op::Cross, 0, 0}, {Op::Enter, 1, 0}, {Op::Finish}},
         {"P.....", "......", "......", "......", "......", "......"},
         1,
         false},
        {"a refused first cell leaves the next one open",
         {"P.....", "......", "......", "......", "......", "......"},
         {{Op::Cross, 0, 0}, {Op::Cross, 1, 0}, {Op::Enter, 2, 0}, {Op::Finish}},
         {"PXX...", "......", "......", "......", "......", "......"},
         3,
         true},
        {"a press and release is a one-cell move",
         kBlank,
         {{Op::Pencil, 5, 5}, {Op::Finish}},
         {"......", "......", "......", "......", "......", ".....P"},
         1,
         true},
        {"the pencil clears painted cells and keeps to them",
         {"PPp...", "......", "......", "......", "......", "......"},
         {{Op::Pencil, 0, 0}, {Op::Enter, 1, 0}, {Op::Enter, 2, 0}, {Op::Enter, 3, 0}, {Op::Finish}},
         {"..p...", "......", "......", "......", "......", "......"},
         2,
         true},
        {"touches outside the grid join nothing",
         kBlank,
         {{Op::Pencil, -1, 0}, {Op::Pencil, 0, 0}, {Op::Enter, 9, 0}, {Op::Finish}},
         {"PPPPPP", "......", "......", "......", "......", "......"},
         6,
         true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The board is declared first, so it is destroyed after the interactor that holds a
        // reference to it.
        auto board = MakeBoard(c.before);
        NonogramInteractor interactor(*board);
        signals.clear();
        Play(*board, interactor, c.touches);
        EXPECT_EQ(States(*board), c.after);
        EXPECT_EQ(signals.size(), c.attempts);
        EXPECT_EQ(interactor.CanUndo(), c.canUndo);
        // False for both outcomes: FinishMove moves the current move out, and a refused StartMove
        // resets it.
        EXPECT_FALSE(interactor.IsInteracting());
    }
}

TEST_F(NonogramInteractorTest, UndoRestoresWholeMovesLastFirst) {
    auto board = MakeBoard(kBlank);
    NonogramInteractor interactor(*board);
    std::vector<bool> finished;
    const auto token = SignalListenerToken::New();
    interactor.AddMoveFinishListener(token, [&](bool canUndo) { finished.push_back(canUndo); });

    interactor.StartMove<NonogramTogglePaintMove>(0, 3);
    // Going from y 3 to 0, the gap is filled as 1, 2 and the touched cell 0 comes last: one move
    // of four cells.
    interactor.ContinueConnectedMove(0, 0);
    interactor.FinishMove();
    interactor.StartMove<NonogramToggleCrossMove>(4, 4);
    interactor.FinishMove();
    // Listeners run after the move is on the stack, so even the first one reports true.
    EXPECT_EQ(finished, (std::vector<bool>{true, true}));
    EXPECT_EQ(States(*board), (std::vector<std::string>{"P.....", "P.....", "P.....", "P.....", "....X.", "......"}));

    interactor.UndoLastMove();
    EXPECT_EQ(board->Cell(4, 4).State(), NonogramCellState::Blank);
    EXPECT_EQ(board->Cell(0, 2).State(), NonogramCellState::Painted);
    EXPECT_EQ(undoSignals, 1);
    EXPECT_TRUE(interactor.CanUndo());

    interactor.UndoLastMove();
    EXPECT_TRUE(board->IsBlank());
    EXPECT_EQ(undoSignals, 2);
    EXPECT_FALSE(interactor.CanUndo());

    interactor.UndoLastMove();  // nothing left: no signal
    EXPECT_EQ(undoSignals, 2);
    EXPECT_EQ(finished.size(), 2u);  // undo raises no move-finished event
}

TEST_F(NonogramInteractorTest, AMoveWhoseUndoIsRefusedIsDroppedAndTheOneBelowIsTried) {
    auto board = MakeBoard({"...X..", "......", "......", "......", "......", "......"});
    NonogramInteractor interactor(*board);
    interactor.StartMove<NonogramToggleCrossMove>(3, 0);  // clears a correct cross
    interactor.FinishMove();
    interactor.StartMove<NonogramTogglePaintMove>(0, 0);  // correct paints
    interactor.ContinueConnectedMove(2, 0);
    interactor.FinishMove();
    interactor.StartMove<NonogramTogglePaintMove>(0, 5);
    interactor.FinishMove();
    board->Cell(0, 5).RevealWithPowerup();  // a powerup takes the last move's cell

    // Switched on only now, after the moves were made: from here a correct paint refuses to go
    // back to Blank.
    board->DontAllowMistakes();
    signals.clear();
    interactor.UndoLastMove();
    // Powerup cell: refused. Correct paints: refused cell by cell. The cross comes back.
    const std::vector<Seen> expected = {{0, 5, NonogramCellState::PaintedByPowerup, R::BlockedByPowerup},
                                        {0, 0, NonogramCellState::Painted, R::BlockedByState},
                                        {1, 0, NonogramCellState::Painted, R::BlockedByState},
                                        {2, 0, NonogramCellState::Painted, R::BlockedByState},
                                        {3, 0, NonogramCellState::Crossed, R::Success}};
    // Refused changes are signalled too, so the list shows the order of the attempts: moves from
    // the top of the stack down, cells within a move as they joined.
    EXPECT_EQ(signals, expected);
    EXPECT_EQ(undoSignals, 1);
    // The two refused moves were popped as well, so the stack is empty.
    EXPECT_FALSE(interactor.CanUndo());
}

// What the undo button shows: whether an undo would change a cell now. Each case checks the
// answer against the undo itself.
TEST_F(NonogramInteractorTest, AnUndoIsOfferedExactlyWhenItWouldChangeACell) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<Touch> touches;
        bool kept;        // a move of this attempt is kept for undo
        bool changesOne;  // undoing would change a cell
    };
    // The flags kept and changesOne differ where a move is on the stack but the rules refuse its
    // undo. With lives on that holds for a wrong paint too: (5,5) is outside the picture's left
    // half, yet it stays painted. Where a refused move lies over one that can be undone, the paint
    // at (0,1) is skipped and the cross at (3,0) returns, so changesOne is true.
    const std::vector<Case> cases = {
        {"nothing played", kBlank, {}, false, false},
        {"a paint without lives", kBlank, {{Op::Pencil, 4, 0}, {Op::Finish}}, true, true},
        {"a correct paint with lives", kBlank, {{Op::Lives}, {Op::Pencil, 0, 0}, {Op::Finish}}, true, false},
        {"a correct cross with lives", kBlank, {{Op::Lives}, {Op::Cross, 5, 0}, {Op::Finish}}, true, false},
        {"a correct run with lives",
         kBlank,
         {{Op::Lives}, {Op::Pencil, 0, 0}, {Op::Enter, 0, 3}, {Op::Finish}},
         true,
         false},
        {"lives switched on after a wrong paint", kBlank, {{Op::Pencil, 5, 5}, {Op::Finish}, {Op::Lives}}, true, false},
        {"a refused move over one that can be undone",
         {"...X..", "......", "......", "......", "......", "......"},
         {{Op::Cross, 3, 0}, {Op::Finish}, {Op::Lives}, {Op::Pencil, 0, 1}, {Op::Finish}},
         true,
         true},
        {"a cell a powerup took over", kBlank, {{Op::Pencil, 1, 1}, {Op::Finish}, {Op::Powerup, 1, 1}}, true, false},
        {"a move of the attempt before a restart",
         kBlank,
         {{Op::Pencil, 1, 1}, {Op::Finish}, {Op::Restart}},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = MakeBoard(c.before);
        NonogramInteractor interactor(*board);
        Play(*board, interactor, c.touches);
        EXPECT_EQ(interactor.CanUndo(), c.kept);
        EXPECT_EQ(interactor.CanUndoChangeACell(), c.changesOne);
        // Taken after the touches, so a difference below can only come from the undo.
        const auto before = States(*board);
        undoSignals = 0;
        interactor.UndoLastMove();
        EXPECT_EQ(States(*board) != before, c.changesOne) << "the undo itself";
        // One signal at most, however many refused moves were thrown away on the way.
        EXPECT_EQ(undoSignals, c.changesOne ? 1 : 0);
    }
}

TEST_F(NonogramInteractorTest, ARestartEndsTheUndoHistoryOfTheAttemptBefore) {
    auto board = MakeBoard(kBlank);
    NonogramInteractor interactor(*board);
    interactor.StartMove<NonogramTogglePaintMove>(0, 0);
    interactor.ContinueConnectedMove(0, 2);
    interactor.FinishMove();
    interactor.StartMove<NonogramTogglePaintMove>(5, 0);  // dragged while the level restarts
    // The running move keeps the attempt number it got in StartMove, so FinishMove finds a
    // mismatch and does not store it.
    board->SoftReset();
    interactor.ContinueConnectedMove(5, 1);
    interactor.FinishMove();

    // The move finished before the restart is still on the stack here, but CanUndo counts only the
    // current attempt.
    EXPECT_FALSE(interactor.CanUndo());
    signals.clear();
    interactor.UndoLastMove();
    // Old moves are dropped by attempt number without their Undo being called, so no cell is even
    // asked to change.
    EXPECT_TRUE(signals.empty());
    EXPECT_EQ(undoSignals, 0);
    EXPECT_EQ(board->Cell(0, 0).State(), NonogramCellState::Blank);

    // The new attempt has its own history.
    interactor.StartMove<NonogramTogglePaintMove>(1, 1);
    interactor.FinishMove();
    EXPECT_TRUE(interactor.CanUndo());
    interactor.UndoLastMove();
    EXPECT_EQ(board->Cell(1, 1).State(), NonogramCellState::Blank);
    EXPECT_EQ(undoSignals, 1);
}

}  // namespace
