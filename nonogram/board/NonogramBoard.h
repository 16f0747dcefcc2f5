#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nonogram/board/Array2D.h"
#include "nonogram/board/MonotonicStopwatch.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/clues/Line.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/clues/LineType.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::GameSignals {
class ISignalDispatcher;
}

namespace Quintara::Nonogram {

class NonogramCellChangeAttemptSignal;

using CellMatrix = Array2D<std::shared_ptr<NonogramCell>>;

// The model of one play of one level: the cells, the clue of every column and row, the win
// flag and the play time. It listens to the cell-change signal to refresh the clues of the
// changed cell's column and row and to decide the win.
//
// The win flag always reflects the cells: a change that leaves its column or row unfulfilled
// clears a win. Every reset starts a new attempt (AttemptNumber), which the interactor uses
// to drop the undo history of the attempt before.
class NonogramBoard {
public:
    static constexpr const char* AmbiguousLevelError =
        "All clues were satisfied with an unexpected solution. \u00AF\\_(\u30C4)_/\u00AF\nLevel Id = '{0}'";
    static constexpr const char* TimerFormat = "mm\\:ss";

    // A blank board from the level's solution. Needs an ISignalDispatcher in GameServices.
    explicit NonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig);
    // A board over given cells (a saved grid): cells[x, y] must be non-null with X() == x and
    // Y() == y. The level config may be null (classic clues are then built from the cells).
    NonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig, CellMatrix cells,
                  std::chrono::milliseconds previouslySavedTime);
    virtual ~NonogramBoard();
    NonogramBoard(const NonogramBoard&) = delete;
    NonogramBoard& operator=(const NonogramBoard&) = delete;

    virtual void Dispose();
    virtual void SoftReset();
    virtual void HardReset();
    virtual void ClearNonPowerupCells();
    virtual void ForceClearAllCells();

    const std::shared_ptr<const BaseLevelConfig>& LevelConfig() const { return levelConfig_; }
    const CellMatrix& Cells() const { return cells_; }
    NonogramCell& Cell(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::shared_ptr<LineClue>>& ColumnClues() const { return columnClues_; }
    const std::vector<std::shared_ptr<LineClue>>& RowClues() const { return rowClues_; }
    bool HasWon() const { return hasWon_; }
    // Counts the resets of this board; a new attempt starts with each.
    std::uint64_t AttemptNumber() const { return attemptNumber_; }

    // Rules switches.
    void DontAllowMistakes();
    void AllowMistakes();

    // Timer.
    void ResetTimer();
    void PauseTimer() {
        timerStoppedByWin_ = false;
        timer_.Stop();
    }
    void ResumeTimer() {
        timerStoppedByWin_ = false;
        timer_.Start();
    }
    bool IsTimerRunning() const { return timer_.IsRunning(); }
    std::chrono::milliseconds ElapsedTime() const;

    // Win.
    void CheckVictory();
    bool AllCluesFulfilled() const;
    bool IsSolved() const;
    void ForceWin() { hasWon_ = true; }

    // Queries. Indexes out of range throw ArgumentOutOfRangeException.
    int CellCount() const { return width_ * height_; }
    int GetLineAmount(LineType type) const { return type == LineType::Column ? width_ : height_; }
    CellLine GetCellLine(LineType type, int index) const;
    LineClue& GetClue(LineType type, int index) const;
    LineClue& GetClue(const Line& line) const { return GetClue(line.Type, line.Index); }
    std::vector<Line> GetUnsolvedLines() const;
    std::optional<Line> SelectUnsolvedLine(const LineClue& clue, int index, LineType type) const;
    bool IsLineSolved(LineType type, int index, bool explicitly) const;
    std::vector<std::shared_ptr<NonogramCell>> GetUnsolvedCells() const;
    std::vector<std::shared_ptr<NonogramCell>> GetPaintedCells() const;
    bool IsBlank() const;

protected:
    // Marks the start of a new attempt; every reset calls it.
    void BeginNewAttempt() { ++attemptNumber_; }

private:
    void BuildClues();
    void BuildExpertClues(LineType type);
    void OnCellVisuallyChanged(const NonogramCellChangeAttemptSignal* signal);
    void ClearWin();
    void ReportAmbiguousSolution() const;
    void CheckIndex(LineType type, int index) const;

    std::shared_ptr<const BaseLevelConfig> levelConfig_;
    CellMatrix cells_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::shared_ptr<LineClue>> columnClues_;
    std::vector<std::shared_ptr<LineClue>> rowClues_;
    bool hasWon_ = false;
    bool timerStoppedByWin_ = false;
    MonotonicStopwatch timer_;
    std::chrono::milliseconds previouslySavedTime_{0};
    std::uint64_t attemptNumber_ = 0;

    std::shared_ptr<GameSignals::ISignalDispatcher> signalDispatcher_;
    GameSignals::SignalListenerToken listenerToken_ = GameSignals::SignalListenerToken::New();
};

}  // namespace Quintara::Nonogram
