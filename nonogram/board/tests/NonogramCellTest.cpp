/*
 * Checks a single cell without a board: the rule order of SetState, the forced changes and the
 * solved queries. The rule test is driven by a table in which each case forces a starting
 * situation, makes one attempt, and compares the result, the final state and the recorded signal.
 * The forced setup is silent, so the one signal counted afterwards must come from the attempt
 * itself.
 */
#include <functional>

#include "nonogram/board/testsupport/PuzzleTestSupport.h"

namespace {

using namespace PuzzleTesting;
using R = CellChangeResult;
using S = NonogramCellState;

class NonogramCellTest : public PuzzleTest {};

// One attempt and its expected outcome. The change is a std::function so that member functions
// such as Paint and small lambdas fit the same field.
struct RuleCase {
    const char* name;
    bool picture;
    bool dontAllowMistakes;
    bool blockedByForce;
    S old;
    std::function<R(NonogramCell&)> change;
    R result;
    S after;
};

// Requests a state directly, for combinations the named methods do not produce. RevealWithPowerup,
// for instance, never asks for a powerup cross on a picture cell.
R Ask(NonogramCell& cell, S state) { return cell.SetState(state); }

TEST_F(NonogramCellTest, RuleOrderDecidesEveryAttemptAndEveryAttemptIsAnnounced) {
    // Several cases are chosen so that a later rule would answer differently, which pins the
    // order. A powerup cross on a powerup paint would succeed if the cross rule came first, and a
    // powerup painting a locked cell would get BlockedByMistake if the lock were tested earlier.
    const std::vector<RuleCase> cases = {
        // 1. same state
        {"paint on painted is redundant", true, false, false, S::Painted, &NonogramCell::Paint, R::Redundant,
         S::Painted},
        // 2. powerup-owned
        {"any change of a powerup paint is refused", true, false, false, S::PaintedByPowerup, &NonogramCell::Clear,
         R::BlockedByPowerup, S::PaintedByPowerup},
        {"a powerup cannot cross a powerup cell", false, false, false, S::PaintedByPowerup,
         [](NonogramCell& c) { return Ask(c, S::CrossedByPowerup); }, R::BlockedByPowerup, S::PaintedByPowerup},
        // 3. painted and crossed never swap in one step; a powerup may cross anything it does not own
        {"toggle paint on crossed asks for painted", true, false, false, S::Crossed, &NonogramCell::TogglePaint,
         R::BlockedByState, S::Crossed},
        {"cross on painted is refused", false, false, false, S::Painted, &NonogramCell::Cross, R::BlockedByState,
         S::Painted},
        {"powerup crosses a wrong paint through every lock", false, true, true, S::Painted,
         &NonogramCell::RevealWithPowerup, R::Success, S::CrossedByPowerup},
        {"powerup crosses a blank locked cell", true, true, true, S::Blank,
         [](NonogramCell& c) { return Ask(c, S::CrossedByPowerup); }, R::Success, S::CrossedByPowerup},
        // 4. powerup paint
        {"powerup paints a locked cell", true, true, true, S::Crossed, &NonogramCell::RevealWithPowerup, R::Success,
         S::PaintedByPowerup},
        // 5. locked by force
        {"a locked cell refuses the player", true, false, true, S::Blank, &NonogramCell::Paint, R::BlockedByMistake,
         S::Blank},
        // 6. mistakes allowed
        {"a wrong paint is allowed with mistakes allowed", false, false, false, S::Blank, &NonogramCell::Paint,
         R::Success, S::Painted},
        {"toggle cross on crossed clears", false, false, false, S::Crossed, &NonogramCell::ToggleCross, R::Success,
         S::Blank},
        // 7.-9. no mistakes
        {"no mistakes: blank to correct paint", true, true, false, S::Blank, &NonogramCell::Paint, R::Success,
         S::Painted},
        {"no mistakes: blank to wrong cross", true, true, false, S::Blank, &NonogramCell::Cross, R::BlockedByMistake,
         S::Blank},
        {"no mistakes: a correct cell stays", true, true, false, S::Painted, &NonogramCell::Clear, R::BlockedByState,
         S::Painted},
        {"no mistakes: clearing a wrong paint is a mistake", false, true, false, S::Painted, &NonogramCell::Clear,
         R::BlockedByMistake, S::Painted},
        {"no mistakes: reveal without powerup cannot turn paint into cross", false, true, false, S::Painted,
         &NonogramCell::RevealWithoutPowerup, R::BlockedByState, S::Painted},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signals.clear();
        // Different values for x and y make a mix-up of the two visible in the signal.
        NonogramCell cell(3, 4, S::Blank, c.picture, c.dontAllowMistakes);
        // The lock can only be set by a forced change, since the constructor has no parameter for
        // it.
        cell.ForceNewState(c.blockedByForce, c.dontAllowMistakes, c.old);
        EXPECT_EQ(c.change(cell), c.result);
        EXPECT_EQ(cell.State(), c.after);
        // Exactly one announcement, carrying the state after the attempt.
        ASSERT_EQ(signals.size(), 1u);
        // For a refused attempt the expected state equals the old one, so this also checks that a
        // refusal announces the unchanged cell.
        EXPECT_EQ(signals[0], (Seen{3, 4, c.after, c.result}));
    }
}

TEST_F(NonogramCellTest, ForcedChangesSkipTheRulesAndOnlyTheDispatchingOnesAnnounce) {
    // Starts in a powerup state, which SetState would refuse to clear, so reaching Blank below
    // proves that the rules were skipped.
    NonogramCell cell(1, 2, S::PaintedByPowerup, true, true);
    cell.ForceNewState(true, true, S::PaintedByPowerup);
    EXPECT_TRUE(signals.empty());

    cell.ForceClear();
    EXPECT_EQ(cell.State(), S::Blank);
    // Clearing by force also drops the lock and the no-mistakes switch, which were both on.
    EXPECT_FALSE(cell.BlockedByForce());
    EXPECT_FALSE(cell.DontAllowMistakes());
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0], (Seen{1, 2, S::Blank, R::Success}));
}

TEST_F(NonogramCellTest, SolvedQueriesSeparateBlankFromExplicitAnswers) {
    struct Case {
        bool picture;
        S state;
        bool solved, explicitlySolved, explicitlyWrong;
    };
    // The rows cover both kinds of cell. Solved only compares painted with the picture, so a blank
    // outside the picture counts as solved, while the explicit answers need a mark: the same blank
    // is neither explicitly solved nor explicitly wrong.
    const std::vector<Case> cases = {
        {true, S::Painted, true, true, false},   {true, S::PaintedByPowerup, true, true, false},
        {true, S::Blank, false, false, false},   {true, S::Crossed, false, false, true},
        {false, S::Blank, true, false, false},   {false, S::Crossed, true, true, false},
        {false, S::Painted, false, false, true}, {false, S::CrossedByPowerup, true, true, false},
    };
    for (const auto& c : cases) {
        // The state is printed as its stored integer, so a powerup cross appears as -2 in a
        // failure.
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " state " << static_cast<int>(c.state));
        NonogramCell cell(0, 0, c.state, c.picture, false);
        EXPECT_EQ(cell.IsSolved(), c.solved);
        EXPECT_EQ(cell.IsExplicitlySolved(), c.explicitlySolved);
        EXPECT_EQ(cell.IsExplicitlyWrong(), c.explicitlyWrong);
    }
}

}  // namespace
