#pragma once
#include <memory>
#include <optional>
#include <string>

#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramBoardPreTypedFactory.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

class NonogramCellChangeAttemptSignal;
class PlayerHealthChanged;

// The two stored rows of the level being played: its progress row (completed, attempts, best
// time) and its save-state row (counters, play time, saved grid, health). It loads a saved
// board or starts a new attempt, keeps the counters from the puzzle's signals, writes both
// rows when asked and deletes the save-state row of a finished, blank or lost level.
// A read-only persistence reads the rows but never writes or deletes one.
class NonogramBoardPersistence {
public:
    static constexpr const char* WidthMismatchError =
        "State matrix extracted from JSON doesn't match this level's width. Expected {0}, received {1}.";
    static constexpr const char* HeightMismatchError =
        "State matrix extracted from JSON doesn't match this level's height. Expected {0}, received {1}.";
    static constexpr const char* UnknownStateError = "Tried to deserialize unknown cell state {0}.";
    static constexpr const char* UnknownLegacyStateError = "Tried to deserialize unknown legacy cell state {0}.";

    NonogramBoardPersistence(std::shared_ptr<const BaseLevelConfig> config, bool readOnlyMode);
    ~NonogramBoardPersistence();
    NonogramBoardPersistence(const NonogramBoardPersistence&) = delete;
    NonogramBoardPersistence& operator=(const NonogramBoardPersistence&) = delete;

    void Dispose();

    // The saved board when the level has a saved grid that fits it, else a new attempt. A saved
    // grid that does not fit the level is logged and discarded rather than failing for ever.
    // Without `fromSavedGrid` every call is a new attempt (an erase-mode play starts painted even
    // when the same level has a board saved by its classic play).
    std::shared_ptr<NonogramBoard> LoadOrCreate(std::optional<NonogramBoardPreTypedFactory> factory = std::nullopt,
                                                bool fromSavedGrid = true);
    void Save();
    // A skipped level (bought, not played) is marked completed without a best time.
    void MarkAsCompleted(bool recordBestTime = true);
    void ClearState();
    void RestartLevel();
    void HardRestartLevel();

    bool IsLevelCompleted() const { return progress.Completed; }
    int GetFastestCompletionTime() const { return progress.FastestTimeInSeconds; }
    const Persistence::LevelSaveStateDao* GetState() const { return saveState ? &*saveState : nullptr; }
    Persistence::LevelSaveStateDao* GetState() { return saveState ? &*saveState : nullptr; }
    const Persistence::LevelProgressDao& GetProgress() const { return progress; }
    bool ReadOnly() const { return readOnly; }

    // The saved grid text of the cells: one array per column, states as integers, no spaces.
    static std::string SerializeGrid(const CellMatrix& cells);
    // The cells of a saved grid for the level's solution; GridStateException when it does not fit.
    static CellMatrix DeserializeGrid(const std::string& text, const BidimensionalBooleanMatrix& solution);
    // A previous-generation grid in today's format; empty for an empty text.
    static std::string ConvertLegacyGrid(const std::string& legacyText);
    // A previous-generation solution: rows of cells, a cell in the picture when its text holds a 1.
    static BidimensionalBooleanMatrix LegacyJsonToSolutionMatrix(const std::string& legacyText);

private:
    void SetInitialState();
    void OnCellChange(const NonogramCellChangeAttemptSignal* signal);
    void OnHealthChanged(const PlayerHealthChanged* signal);

    std::shared_ptr<const BaseLevelConfig> levelConfig;
    Persistence::LevelProgressDao progress;
    std::optional<Persistence::LevelSaveStateDao> saveState;
    std::shared_ptr<NonogramBoard> board;
    bool readOnly;
    bool disposed_ = false;
    GameSignals::SignalListenerToken token_ = GameSignals::SignalListenerToken::New();
};

}  // namespace Quintara::Nonogram
