/*
 * Runs the tutorial hand's demonstrations over column 0 of an opened level and checks the order in
 * which cells, clue strip, animator states and fingertip change. Play starts a demonstration and
 * hands over to Watch, which steps frames; after a frame, Scan compares the views with the last
 * values seen and turns a difference into a text in events. Three tests compare the whole event
 * list, so an extra, lacking or misplaced change fails them. The tests of closing and of too few
 * cells call MoveOnCells themselves and read the views directly.
 */
#include "tutorial/visuals/PaintingHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/testsupport/LogCapture.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "tutorial/visuals/UiPlacement.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Quintara::Art::UiStyle;
using Quintara::Nonogram::ClassicNonogramClueHolderGraphics;
using Quintara::Nonogram::NonogramCellGraphics;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Tutorial::PaintingHand;
using VisualsTesting::VisualsTest;

class PaintingHandTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        parts = OpenLevel();
        ASSERT_TRUE(parts.board && parts.board->IsBuilt());
        hand = &PaintingHand::Create(*tutorialLayer);
        clue = parts.board->CluesViews().ColumnHolders[0];
        // Scan logs changes, not colours: had the strip started in its initial colour, the reset
        // in the run without colouring would leave no entry.
        clue->ApplyErrorColor();  // a colour that neither the solved nor the initial one is
        Frame();
    }
    std::vector<NonogramCellGraphics*> Column(int x, int count) {
        std::vector<NonogramCellGraphics*> cells;
        for (int y = 0; y < count; ++y) cells.push_back(parts.board->Cell(x, y));
        return cells;
    }
    // Plays frames until the hand has gone (or for `seconds`), noting what the views show when
    // it changes: the cells painted and cleared (and whether the hand was over the cell), the
    // clue's colours, the hand's looks, and where the fingertip went.
    void Watch(double seconds = 12.0) {
        shown.assign(watched.size(), NonogramCellState::Blank);
        strip = clue->StripColor();
        std::string look;
        // Stepping stops when the hand hides or, by default, after 12 * 60 = 720 frames. The
        // counter is the member frame, as Scan stamps solvedAt and initialAt with it.
        for (frame = 0; frame < static_cast<int>(seconds * 60) && hand->gameObject()->activeSelf(); ++frame) {
            Frame();
            Scan();
            const std::string now = hand->handAnimator->GetCurrentAnimatorStateInfo(0).name;
            // The state is sampled once a frame and kept when it differs from the last one, so a
            // held state gives one entry. The frame in which the hand hides adds none.
            if (now != look && hand->gameObject()->activeSelf()) looks.push_back(look = now);
        }
        if (!hand->gameObject()->activeSelf()) events.push_back("hidden");
    }
    void Scan() {
        const auto tip = Quintara::Tutorial::UiPlacement::WorldPosition(*hand->handObject);
        tips.push_back(tip);
        // Cells are compared before the clue, so changes falling in the same frame are logged
        // cells first, by index, whatever their order within it.
        for (std::size_t i = 0; i < watched.size(); ++i) {
            const auto state = watched[i]->visualState();
            if (state == shown[i]) continue;
            shown[i] = state;
            events.push_back((state == NonogramCellState::Painted ? "paint " : "clear ") + std::to_string(i));
            // Over the cell it changes (the next move may have begun in the same frame).
            const auto rect = Engine::RectLayout::CanvasRectOf(*watched[i]->gameObject());
            // The extra entry breaks the expected list, so a cell that changes with the fingertip
            // outside it fails the test without a check of its own.
            if (!rect || !rect->Contains(tip)) events.push_back("off the cell " + std::to_string(i));
        }
        if (clue->StripColor() != strip) {
            strip = clue->StripColor();
            if (strip == UiStyle::ClueStripSolved) {
                events.push_back("solved");
                solvedAt = frame;
            } else {
                events.push_back("initial");
                initialAt = frame;
            }
        }
    }
    // The finish action: notes what the views show first, so the order is the sequence's.
    std::function<void()> Finished() {
        // The sequence calls this inside Frame, before Watch scans that frame. Without the Scan
        // here, a cell cleared in the same frame would be logged after "finished"; with it,
        // Watch's later Scan finds nothing new for that cell.
        return [this] {
            Scan();
            events.push_back("finished");
        };
    }
    void Play(std::vector<NonogramCellGraphics*> cells, bool multi, bool preventClueColorize) {
        watched = std::move(cells);
        // shown runs parallel to watched and Scan indexes both, so the sizes must agree before
        // MoveOnCells can lead to the finish action.
        shown.assign(watched.size(), NonogramCellState::Blank);
        hand->MoveOnCells(watched, clue, multi, Finished(), preventClueColorize);
        Watch();
    }
    bool Visited(int x, int y) const {
        const auto centre = parts.board->CellCanvasCenter(x, y);
        for (const auto& tip : tips)
            if (std::abs(tip.x - centre.x) < 1.0f && std::abs(tip.y - centre.y) < 1.0f) return true;
        return false;
    }

    Quintara::Nonogram::NonogramScene::Parts parts;
    PaintingHand* hand = nullptr;
    ClassicNonogramClueHolderGraphics* clue = nullptr;
    std::vector<NonogramCellGraphics*> watched;
    std::vector<NonogramCellState> shown;
    std::vector<Engine::Vector2> tips;
    Engine::Color strip;
    int frame = 0;
    std::vector<std::string> events;
    std::vector<std::string> looks;
    // Minus one means not seen. If neither colour change comes, the difference is 0 and the check
    // for 90 frames fails.
    int solvedAt = -1, initialAt = -1;
    int finished = 0;
};

TEST_F(PaintingHandTest, AFullLineOverThreeCellsPaintsThemThumbsUpAndWalksBackClearingThem) {
    Play(Column(0, 3), false, false);
    const std::vector<std::string> expected = {"paint 0", "paint 1", "paint 2", "solved",   "initial",
                                               "clear 2", "clear 1", "clear 0", "finished", "hidden"};
    EXPECT_EQ(events, expected);
    // 1.5 s at 60 frames a second is 90 frames; two either way are allowed for.
    EXPECT_NEAR(initialAt - solvedAt, 90, 2) << "the clue shows solved for 1.5 s";
    // On, a tap before cell 0, idle, one more tap before cell 1 only, thumbs up, lifted.
    const std::vector<std::string> expectedLooks = {"HandHidden",   "HandComeOn",    "HandIdling", "HandPress",
                                                    "HandHold",     "HandIdling",    "HandPress",  "HandHold",
                                                    "HandThumbsUp", "HandThumbHold", "HandLift",   "HandIdling"};
    EXPECT_EQ(looks, expectedLooks);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(parts.screen->Board()->Cell(0, y).State(), NonogramCellState::Blank) << "the model never changed";
    EXPECT_FALSE(hand->IsPlaying());
}

TEST_F(PaintingHandTest, WithTheClueColouringPreventedTheClueIsNeverSolvedButStillReset) {
    Play(Column(0, 3), false, true);
    // The flag drops the "solved" entry and nothing else; the strip goes from the error colour set
    // in SetUp straight to its initial one.
    const std::vector<std::string> expected = {"paint 0", "paint 1", "paint 2",  "initial", "clear 2",
                                               "clear 1", "clear 0", "finished", "hidden"};
    EXPECT_EQ(events, expected);
}

TEST_F(PaintingHandTest, TheTwoStrokeDemonstrationPaintsFourCellsAndVisitsTheRestOnTheWayBack) {
    Play(Column(0, 5), true, false);
    const std::vector<std::string> expected = {"paint 0", "paint 1", "paint 2", "paint 3", "solved",   "initial",
                                               "clear 3", "clear 2", "clear 1", "clear 0", "finished", "hidden"};
    EXPECT_EQ(events, expected);
    EXPECT_NEAR(initialAt - solvedAt, 90, 2);
    // An unpainted cell leaves no entry in events, so the recorded fingertip positions have to
    // prove this visit.
    EXPECT_TRUE(Visited(0, 4)) << "the fifth cell is visited though never painted";
    // Two strokes: a press for each, and off between the second stroke and the thumbs-up.
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "HandPress"), 2);
    EXPECT_NE(std::find(looks.begin(), looks.end(), "HandGoOff"), looks.end());
}

TEST_F(PaintingHandTest, ClosedMidwayTheHandUndoesItsViewsAndItsLastStepsNeverRun) {
    const auto cells = Column(0, 3);
    hand->MoveOnCells(
        cells, clue, false, [this] { events.push_back("finished"); }, false);
    // Cells are painted in order, so cells 0 and 1 are both painted here and Close has something
    // to undo.
    ASSERT_TRUE(runtime.RunUntil([&] { return cells[1]->visualState() == NonogramCellState::Painted; }, 400));
    hand->Close();
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    for (auto* cell : cells) EXPECT_EQ(cell->visualState(), NonogramCellState::Blank);
    EXPECT_FALSE(hand->TweenSequence()->IsActive()) << "killed";
    Seconds(8);
    for (auto* cell : cells) EXPECT_EQ(cell->visualState(), NonogramCellState::Blank);
    EXPECT_TRUE(events.empty()) << "the finish action never ran";
}

TEST_F(PaintingHandTest, TooFewCellsForTheirDemonstration) {
    // No cells: the hand shows and nothing moves, for good.
    hand->MoveOnCells(
        {}, clue, false, [this] { ++finished; }, false);
    Seconds(10);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_EQ(finished, 0);
    // The two strokes need four cells: three are refused, said in the log, and nothing shows.
    Engine::Testing::LogCapture log;
    hand->MoveOnCells(
        Column(0, 3), clue, true, [this] { ++finished; }, false);
    EXPECT_TRUE(log.Contains("four cells"));
    // The hand was still showing from the call without cells, so the refusal has to hide it, not
    // just leave it hidden.
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    Seconds(6);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(parts.board->Cell(0, y)->visualState(), NonogramCellState::Blank);
    EXPECT_EQ(finished, 0);
}

}  // namespace
