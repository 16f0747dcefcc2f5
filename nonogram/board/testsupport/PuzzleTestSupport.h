#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/ClassicLevelConfig.h"
#include "nonogram/levels/ExpertLevelConfig.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace PuzzleTesting {

using namespace Quintara::Nonogram;
using Quintara::GameSignals::SignalDispatcher;
using Quintara::GameSignals::SignalListenerToken;
using Quintara::ServiceLocator::GameServices;

// Picture rows top to bottom, '#' for a picture cell, anything else for an empty one.
inline BidimensionalBooleanMatrix Picture(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    BidimensionalBooleanMatrix matrix(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) matrix.Set(x, y, rows[y][x] == '#');
    }
    return matrix;
}

inline std::shared_ptr<ClassicLevelConfig> ClassicLevel(const std::vector<std::string>& rows,
                                                        std::string id = "levelId_test") {
    auto level = std::make_shared<ClassicLevelConfig>();
    level->Id = std::move(id);
    level->Solution = Picture(rows);
    return level;
}

// State letters: 'P' painted, 'X' crossed, '.' blank, 'p' painted by powerup, 'x' crossed by powerup.
inline NonogramCellState StateOf(char c) {
    switch (c) {
        case 'P':
            return NonogramCellState::Painted;
        case 'X':
            return NonogramCellState::Crossed;
        case 'p':
            return NonogramCellState::PaintedByPowerup;
        case 'x':
            return NonogramCellState::CrossedByPowerup;
        default:
            return NonogramCellState::Blank;
    }
}

inline char LetterOf(NonogramCellState state) {
    switch (state) {
        case NonogramCellState::Painted:
            return 'P';
        case NonogramCellState::Crossed:
            return 'X';
        case NonogramCellState::PaintedByPowerup:
            return 'p';
        case NonogramCellState::CrossedByPowerup:
            return 'x';
        default:
            return '.';
    }
}

// A saved grid: the picture from the level and the states from rows of state letters.
inline CellMatrix Grid(const BaseLevelConfig& level, const std::vector<std::string>& states) {
    CellMatrix cells(level.Width(), level.Height());
    for (int x = 0; x < level.Width(); ++x) {
        for (int y = 0; y < level.Height(); ++y) {
            cells(x, y) = std::make_shared<NonogramCell>(x, y, StateOf(states[y][x]), level.Solution.Get(x, y), false);
        }
    }
    return cells;
}

// The board's states as rows of state letters.
inline std::vector<std::string> States(const NonogramBoard& board) {
    std::vector<std::string> rows(board.Height(), std::string(board.Width(), '.'));
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) rows[y][x] = LetterOf(board.Cell(x, y).State());
    }
    return rows;
}

// Registers a fresh signal dispatcher for each test and records every cell-change signal.
class PuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = std::make_shared<SignalDispatcher>();
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(dispatcher);
        dispatcher->AddListener<NonogramCellChangeAttemptSignal>(
            recorder, [this](const NonogramCellChangeAttemptSignal* s) {
                signals.push_back({s->Change.X, s->Change.Y, s->Change.State, s->Result});
            });
    }
    void TearDown() override { GameServices::Clear(); }  // before the fixtures' frame loops end

    struct Seen {
        int X, Y;
        NonogramCellState State;
        CellChangeResult Result;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    std::shared_ptr<SignalDispatcher> dispatcher;
    SignalListenerToken recorder = SignalListenerToken::New();
    std::vector<Seen> signals;
};

}  // namespace PuzzleTesting
