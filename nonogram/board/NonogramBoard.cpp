/*
 * Builds the clues over the board's shared cells, then keeps the win flag and the clock in step
 * with them. A successful cell-change signal refreshes the two clues crossing that cell, and their
 * results lead either to a full check in CheckVictory or to ClearWin. A win means that all clues
 * are fulfilled, which can also happen with a picture other than the stored solution; that case is
 * reported once per win. Clues are stored one entry per line, so a line index is also a clue
 * index. Dispose, also run by the destructor, ends the listening.
 */
#include "nonogram/board/NonogramBoard.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/errors/InvalidOperationException.h"
#include "nonogram/board/MatrixLibrary.h"
#include "nonogram/clues/ClassicLineClue.h"
#include "nonogram/clues/ExpertLineClue.h"
#include "nonogram/levels/ExpertLevelConfig.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "startup/services/GameServices.h"
#include "startup/services/ICrashReporter.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

namespace {

// Runs while the first constructor prepares its arguments, so a null config is refused here,
// although the constructor taking cells accepts one.
CellMatrix BlankCells(const std::shared_ptr<const BaseLevelConfig>& levelConfig) {
    if (!levelConfig) {
        throw KVKit::ArgumentNullException("levelConfig");
    }
    const Array2D<bool> solution = levelConfig->Solution.ToRegularMatrix();
    CellMatrix cells(solution.Width(), solution.Height());
    for (int x = 0; x < solution.Width(); ++x) {
        for (int y = 0; y < solution.Height(); ++y) {
            cells(x, y) = std::make_shared<NonogramCell>(x, y, NonogramCellState::Blank, solution(x, y), false);
        }
    }
    return cells;
}

// Used for message texts, so a board without a config yields an empty id instead of failing.
std::string LevelId(const std::shared_ptr<const BaseLevelConfig>& levelConfig) {
    return levelConfig ? levelConfig->Id : std::string();
}

}  // namespace

NonogramBoard::NonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig)
    : NonogramBoard(levelConfig, BlankCells(levelConfig), std::chrono::milliseconds(0)) {}

NonogramBoard::NonogramBoard(std::shared_ptr<const BaseLevelConfig> levelConfig, CellMatrix cells,
                             std::chrono::milliseconds previouslySavedTime)
    : levelConfig_(std::move(levelConfig)),
      cells_(std::move(cells)),
      width_(cells_.Width()),
      height_(cells_.Height()),
      previouslySavedTime_(previouslySavedTime) {
    // Everything that can refuse the input runs before the listener is registered.
    if (width_ == 0 || height_ == 0) {
        throw KVKit::ArgumentException("A board needs at least one cell (level '" + LevelId(levelConfig_) + "').",
                                       "cells");
    }
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            const auto& cell = cells_(x, y);
            // Clues and signal handling find cells by position, so a cell carrying other
            // coordinates would refresh the wrong lines.
            if (!cell || cell->X() != x || cell->Y() != y) {
                throw KVKit::ArgumentException("Cell [" + std::to_string(x) + ", " + std::to_string(y) +
                                                   "] is missing or carries other coordinates.",
                                               "cells");
            }
        }
    }
    if (levelConfig_ && (levelConfig_->Width() != width_ || levelConfig_->Height() != height_)) {
        throw KVKit::ArgumentException("The cells (" + std::to_string(width_) + "x" + std::to_string(height_) +
                                           ") do not match the size of level '" + levelConfig_->Id + "'.",
                                       "cells");
    }
    signalDispatcher_ = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (!signalDispatcher_) {
        throw KVKit::InvalidOperationException("NonogramBoard needs an ISignalDispatcher in GameServices.");
    }
    // Must come before the listener is added, because the handler indexes the clue lists.
    BuildClues();
    // The lambda holds a raw this, so the listener has to be removed before the board goes away;
    // Dispose does that with the same token.
    signalDispatcher_->AddListener<NonogramCellChangeAttemptSignal>(
        listenerToken_, [this](const NonogramCellChangeAttemptSignal* signal) { OnCellVisuallyChanged(signal); });
    // Saved cells may already fulfil every clue, so a board can be won as soon as it is built. The
    // clock is not running yet, so it is not marked as stopped by the win.
    CheckVictory();
}

// The qualified name spells out that this class's Dispose runs, as virtual calls in a destructor
// do not reach derived overrides.
NonogramBoard::~NonogramBoard() { NonogramBoard::Dispose(); }

void NonogramBoard::Dispose() {
    // Dropping the dispatcher makes a second call do nothing, so an explicit Dispose followed by
    // the destructor is fine.
    if (signalDispatcher_) {
        signalDispatcher_->RemoveListener<NonogramCellChangeAttemptSignal>(listenerToken_);
        signalDispatcher_.reset();
    }
}

NonogramCell& NonogramBoard::Cell(int x, int y) const {
    // Checked here so that callers get the framework exception naming the coordinate, not the
    // std::out_of_range of Array2D.
    if (x < 0 || x >= width_) throw KVKit::ArgumentOutOfRangeException("x");
    if (y < 0 || y >= height_) throw KVKit::ArgumentOutOfRangeException("y");
    return *cells_(x, y);
}

void NonogramBoard::BuildClues() {
    columnClues_.reserve(static_cast<std::size_t>(width_));
    rowClues_.reserve(static_cast<std::size_t>(height_));
    // With a null config the cast gives null, and the classic clues below are built from the cells
    // alone.
    if (dynamic_cast<const ExpertLevelConfig*>(levelConfig_.get())) {
        BuildExpertClues(LineType::Column);
        BuildExpertClues(LineType::Row);
        return;
    }
    for (int x = 0; x < width_; ++x) {
        columnClues_.push_back(
            std::make_shared<ClassicLineClue>(MatrixLibrary::ColumnToArray(cells_, x), LineType::Column));
    }
    for (int y = 0; y < height_; ++y) {
        rowClues_.push_back(std::make_shared<ClassicLineClue>(MatrixLibrary::RowToArray(cells_, y), LineType::Row));
    }
}

// One clue object per stored clue, standing at every line it covers.
void NonogramBoard::BuildExpertClues(LineType type) {
    const auto& expert = static_cast<const ExpertLevelConfig&>(*levelConfig_);
    const auto& clues = type == LineType::Column ? expert.ColumnClues : expert.RowClues;
    auto& target = type == LineType::Column ? columnClues_ : rowClues_;
    const int lineAmount = GetLineAmount(type);
    const char* what = type == LineType::Column ? "column" : "row";
    // c is the first line not yet covered. Clues with line counts 1, 2, 2 on five lines move it 0,
    // 1, 3, 5 and fill target as A, B, B, C, C.
    int c = 0;
    for (const auto& clue : clues) {
        if (clue.LineCount < 1 || clue.LineCount > 2) {
            throw std::invalid_argument("Unsupported expert line count");
        }
        // Checked before the lines are cut, since GetLine would otherwise read beyond the board.
        if (c + clue.LineCount > lineAmount) {
            throw KVKit::ArgumentException(std::string("The expert ") + what + " clues of level '" + expert.Id +
                                               "' cover more lines than the board has.",
                                           "levelConfig");
        }
        std::vector<CellLine> lines;
        for (int i = 0; i < clue.LineCount; ++i) {
            lines.push_back(MatrixLibrary::GetLine(cells_, type, c + i));
        }
        auto lineClue = std::make_shared<ExpertLineClue>(std::move(lines), clue, type);
        // The same object is pushed for each covered line, so refreshing it through one line also
        // updates what the neighbouring line sees.
        for (int i = 0; i < clue.LineCount; ++i) {
            target.push_back(lineClue);
        }
        c += clue.LineCount;
    }
    // Too few clues would leave target shorter than the board, and lookups by line index would run
    // past its end.
    if (c != lineAmount) {
        throw KVKit::ArgumentException(std::string("The expert ") + what + " clues of level '" + expert.Id +
                                           "' cover " + std::to_string(c) + " of " + std::to_string(lineAmount) +
                                           " lines.",
                                       "levelConfig");
    }
}

// Refused and redundant attempts are skipped because they leave the cells as they were. A signal
// without a sender is accepted on its coordinates alone.
void NonogramBoard::OnCellVisuallyChanged(const NonogramCellChangeAttemptSignal* signal) {
    if (!signal || signal->Result != CellChangeResult::Success) {
        return;
    }
    const int x = signal->Change.X;
    const int y = signal->Change.Y;
    // Only this board's own cells count.
    if (!cells_.Contains(x, y) || (signal->Sender && signal->Sender != cells_(x, y).get())) {
        return;
    }
    // Both clues are refreshed into locals before they are combined; calling them inside the &&
    // would skip the row whenever the column is unfulfilled and leave its flag stale.
    const bool columnFulfilled = columnClues_[x]->RefreshFulfillment();
    const bool rowFulfilled = rowClues_[y]->RefreshFulfillment();
    if (columnFulfilled && rowFulfilled) {
        CheckVictory();
    } else {
        // One unfulfilled line is enough to rule out a win, so the scan over all clues is not
        // needed.
        ClearWin();
    }
}

// Reads the stored Fulfilled flags without refreshing them. Calling it again on a won board keeps
// the win and does not repeat the report.
void NonogramBoard::CheckVictory() {
    if (!AllCluesFulfilled()) {
        ClearWin();
        return;
    }
    const bool wasWon = hasWon_;
    hasWon_ = true;
    // Only a running clock is marked. A clock that was already paused must stay paused when
    // ClearWin later takes the win back.
    if (timer_.IsRunning()) {
        timer_.Stop();
        timerStoppedByWin_ = true;
    }
    // wasWon limits the report to the change from not won to won.
    if (!wasWon && !IsSolved()) {
        ReportAmbiguousSolution();
    }
}

// A change that breaks a solved board takes the win back; a clock the win stopped goes on.
void NonogramBoard::ClearWin() {
    hasWon_ = false;
    // PauseTimer and ResumeTimer clear this flag, so a pause made after the win is not undone
    // here.
    if (timerStoppedByWin_) {
        timerStoppedByWin_ = false;
        timer_.Start();
    }
}

void NonogramBoard::ReportAmbiguousSolution() const {
    std::string message = AmbiguousLevelError;
    // The 3 is the length of "{0}", which the message constant contains.
    message.replace(message.find("{0}"), 3, LevelId(levelConfig_));
    const auto reporter = ServiceLocator::GameServices::GetService<Services::ICrashReporter>();
    // Without a crash reporter the message still reaches the log.
    if (!reporter) {
        Engine::Debug::LogError("[NonogramBoard] " + message);
        return;
    }
    try {
        reporter->RecordNonFatalError(message);
    } catch (const std::exception& error) {
        // The report is a side note of the win; its failure must not undo the win.
        Engine::Debug::LogError(std::string("[NonogramBoard] Error report failed: ") + error.what());
    }
}

bool NonogramBoard::AllCluesFulfilled() const {
    for (const auto& clue : columnClues_) {
        if (!clue->Fulfilled) return false;
    }
    for (const auto& clue : rowClues_) {
        if (!clue->Fulfilled) return false;
    }
    return true;
}

// Asks each cell instead of the clues, so it can be false while AllCluesFulfilled() is true.
bool NonogramBoard::IsSolved() const {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (!cells_(x, y)->IsSolved()) return false;
        }
    }
    return true;
}

void NonogramBoard::DontAllowMistakes() {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) cells_(x, y)->SetDontAllowMistakes(true);
    }
}

void NonogramBoard::AllowMistakes() {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) cells_(x, y)->SetDontAllowMistakes(false);
    }
}

// Cells solved by a powerup keep their state, which is the difference from HardReset. ResetTimer
// comes last, so whatever the clock did during the clearing is discarded.
void NonogramBoard::SoftReset() {
    BeginNewAttempt();
    AllowMistakes();
    ClearNonPowerupCells();
    ResetTimer();
}

// Same steps as SoftReset, but powerup-solved cells are cleared as well.
void NonogramBoard::HardReset() {
    BeginNewAttempt();
    AllowMistakes();
    ForceClearAllCells();
    ResetTimer();
}

void NonogramBoard::ClearNonPowerupCells() {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (!cells_(x, y)->IsPowerupSolved()) cells_(x, y)->ForceClear();
        }
    }
}

void NonogramBoard::ForceClearAllCells() {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) cells_(x, y)->ForceClear();
    }
}

// Leaves the clock running from zero even if it was paused, and drops the time carried over from a
// save.
void NonogramBoard::ResetTimer() {
    previouslySavedTime_ = std::chrono::milliseconds(0);
    timerStoppedByWin_ = false;
    timer_.Restart();
}

std::chrono::milliseconds NonogramBoard::ElapsedTime() const {
    // The running part is cut to whole milliseconds before the saved time is added: 1500.9 ms on
    // the clock plus 60000 ms saved gives 61500 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(timer_.Elapsed()) + previouslySavedTime_;
}

// The clue vectors are indexed without a bounds check of their own, so callers run this first.
void NonogramBoard::CheckIndex(LineType type, int index) const {
    if (index < 0 || index >= GetLineAmount(type)) {
        throw KVKit::ArgumentOutOfRangeException("index",
                                                 "Line index " + std::to_string(index) + " is outside the board.");
    }
}

CellLine NonogramBoard::GetCellLine(LineType type, int index) const {
    // Any value other than Column becomes Row. GetLineAmount treats unknown values as rows but
    // MatrixLibrary::GetLine treats them as columns, so without this step the check and the cut
    // could use different directions.
    const LineType lineType = type == LineType::Column ? LineType::Column : LineType::Row;
    CheckIndex(lineType, index);
    return MatrixLibrary::GetLine(cells_, lineType, index);
}

// The reference belongs to the board. For an expert clue over two lines, both indexes return the
// same object.
LineClue& NonogramBoard::GetClue(LineType type, int index) const {
    const LineType lineType = type == LineType::Column ? LineType::Column : LineType::Row;
    CheckIndex(lineType, index);
    return lineType == LineType::Column ? *columnClues_[index] : *rowClues_[index];
}

std::optional<Line> NonogramBoard::SelectUnsolvedLine(const LineClue& clue, int index, LineType type) const {
    if (clue.Fulfilled) {
        return std::nullopt;
    }
    // An expert clue can be unfulfilled because of its other line. If it covers columns 2 and 3
    // and a powerup has solved all of column 2, then column 2 is left out and column 3 is still
    // returned.
    if (dynamic_cast<const ExpertLineClue*>(&clue)) {
        bool allPowerup = true;
        for (const auto& cell : GetCellLine(type, index)) allPowerup = allPowerup && cell->IsPowerupSolved();
        if (allPowerup) return std::nullopt;
    }
    return Line{type, index};
}

// Columns come first, then rows, each by rising index. An unfulfilled two-line clue can contribute
// both of its lines.
std::vector<Line> NonogramBoard::GetUnsolvedLines() const {
    std::vector<Line> lines;
    for (int x = 0; x < width_; ++x) {
        if (auto line = SelectUnsolvedLine(*columnClues_[x], x, LineType::Column)) lines.push_back(*line);
    }
    for (int y = 0; y < height_; ++y) {
        if (auto line = SelectUnsolvedLine(*rowClues_[y], y, LineType::Row)) lines.push_back(*line);
    }
    return lines;
}

bool NonogramBoard::IsLineSolved(LineType type, int index, bool explicitly) const {
    // Unknown line types answer false here, whereas GetCellLine would read them as rows.
    if (type != LineType::Column && type != LineType::Row) {
        return false;
    }
    for (const auto& cell : GetCellLine(type, index)) {
        if (!(explicitly ? cell->IsExplicitlySolved() : cell->IsSolved())) return false;
    }
    return true;
}

// Uses the explicit test, the one IsLineSolved applies when explicitly is true, not the one behind
// IsSolved(). Cells are listed column by column and shared with the board.
std::vector<std::shared_ptr<NonogramCell>> NonogramBoard::GetUnsolvedCells() const {
    std::vector<std::shared_ptr<NonogramCell>> result;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (!cells_(x, y)->IsExplicitlySolved()) result.push_back(cells_(x, y));
        }
    }
    return result;
}

// Every state other than blank counts as painted, so the list is empty exactly when IsBlank() is
// true.
std::vector<std::shared_ptr<NonogramCell>> NonogramBoard::GetPaintedCells() const {
    std::vector<std::shared_ptr<NonogramCell>> result;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (!cells_(x, y)->IsBlank()) result.push_back(cells_(x, y));
        }
    }
    return result;
}

bool NonogramBoard::IsBlank() const {
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (!cells_(x, y)->IsBlank()) return false;
        }
    }
    return true;
}

}  // namespace Quintara::Nonogram
