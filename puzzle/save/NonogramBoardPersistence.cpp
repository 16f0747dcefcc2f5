/*
 * Loads a nonogram board from its stored grid, tallies play from dispatched signals and turns the
 * board back into database rows. The work shares three pieces of in-memory state: the progress
 * row, the optional save-state row and the board. LoadOrCreate has to run first, because until it
 * fills the save-state row the signal handlers and Save do nothing. Play then changes the counters
 * in memory only, and saving, restarting, completing or clearing carries the result to the
 * database. Grid text is read strictly: a shape or state that doesn't fit the level raises
 * GridStateException, which LoadOrCreate turns into a new attempt.
 */
#include "puzzle/save/NonogramBoardPersistence.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "accounts/ICloudSaveClient.h"
#include "campaigns/NonogramSceneArguments.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Debug.h"
#include "framework/util/TextFormat.h"
#include "persistence/sql/DatabaseUtils.h"
#include "nonogram/board/GridStateException.h"
#include "nonogram/board/NonogramBoardSerializer.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "nonogram/signals/PowerupUsedSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "nonogram/signals/UndoPerformedSignal.h"
#include "nonogram/signals/ZoomChangedSignal.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using Campaign::NonogramSceneArguments;
using GameSignals::ISignalDispatcher;
using Persistence::DatabaseUtils;
using Persistence::LevelProgressDao;
using Persistence::LevelSaveStateDao;
using ServiceLocator::GameServices;

namespace {

// Runs on the wide integer before the cast to NonogramCellState, so 3 or -3 is refused instead of
// becoming an enum value outside the known states.
bool IsKnownState(long long value) { return value >= -2 && value <= 2; }

// Falls back to Classic when the scene loader, its arguments or the campaign progression is
// absent. LoadOrCreate asks for the type only when the level has no stored progress row.
Campaign::CampaignType CampaignTypeOfCurrentPlay() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) return Campaign::CampaignType::Classic;
    auto args = loader->GetSceneArguments<NonogramSceneArguments>(NonogramSceneArguments::BundleName,
                                                                  NonogramSceneArguments::SceneName);
    if (!args || !args->CampaignProgression) return Campaign::CampaignType::Classic;
    return args->CampaignProgression->Type();
}

}  // namespace

// The listeners capture `this`, so the object must stay at one address and unsubscribe before it
// dies. All six share one token, which is what Dispose passes to remove them. Without a dispatcher
// the object still loads and saves, but its counters don't follow play.
NonogramBoardPersistence::NonogramBoardPersistence(std::shared_ptr<const BaseLevelConfig> config, bool readOnlyMode)
    : levelConfig(std::move(config)), readOnly(readOnlyMode) {
    auto dispatcher = GameServices::GetService<ISignalDispatcher>();
    if (!dispatcher) return;
    dispatcher->AddListener<UndoPerformedSignal>(token_, [this](const UndoPerformedSignal*) {
        if (saveState) saveState->UndosUsed += 1;
    });
    dispatcher->AddListener<PowerupUsedSignal>(token_, [this](const PowerupUsedSignal*) {
        if (saveState) saveState->PowerupsUsed += 1;
    });
    dispatcher->AddListener<ZoomChangedSignal>(token_, [this](const ZoomChangedSignal*) {
        if (saveState) saveState->ZoomChanges += 1;
    });
    dispatcher->AddListener<ToolChangedSignal>(token_, [this](const ToolChangedSignal*) {
        if (saveState) saveState->ToolChangesCount += 1;
    });
    dispatcher->AddListener<NonogramCellChangeAttemptSignal>(
        token_, [this](const NonogramCellChangeAttemptSignal* s) { OnCellChange(s); });
    dispatcher->AddListener<PlayerHealthChanged>(token_, [this](const PlayerHealthChanged* s) { OnHealthChanged(s); });
}

NonogramBoardPersistence::~NonogramBoardPersistence() { Dispose(); }

// Only the listeners are dropped; the rows and the board stay usable. The flag makes a second call
// harmless, which matters because the destructor calls this again after an explicit Dispose.
void NonogramBoardPersistence::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto dispatcher = GameServices::GetService<ISignalDispatcher>();
    if (!dispatcher) return;
    // Keep this list in step with the constructor: a signal type added there but not removed here
    // would leave a callback holding a dangling `this`.
    dispatcher->RemoveListener<UndoPerformedSignal>(token_);
    dispatcher->RemoveListener<PowerupUsedSignal>(token_);
    dispatcher->RemoveListener<ZoomChangedSignal>(token_);
    dispatcher->RemoveListener<ToolChangedSignal>(token_);
    dispatcher->RemoveListener<NonogramCellChangeAttemptSignal>(token_);
    dispatcher->RemoveListener<PlayerHealthChanged>(token_);
}

// Totals count actions, not the present board, so clearing a cell later doesn't lower them. With
// the picture row "#.", painting (1,0) adds one painted tile and one mistake, while crossing it
// adds one crossed tile and no mistake.
void NonogramBoardPersistence::OnCellChange(const NonogramCellChangeAttemptSignal* signal) {
    if (!signal || !saveState || !board) return;
    const auto& change = signal->Change;
    // The bounds test must precede the Cell lookup, since a signal about a larger board can carry
    // coordinates this one lacks.
    if (change.X < 0 || change.Y < 0 || change.X >= board->Width() || change.Y >= board->Height()) return;
    const NonogramCell& cell = board->Cell(change.X, change.Y);
    // Compared by address; a signal without a sender is accepted on its coordinates alone.
    if (signal->Sender && signal->Sender != &cell) return;  // a cell of another board
    const bool inPicture = cell.ShouldBePainted();
    // A blocked change left the cell as it was, so it costs a mistake but adds to neither tile
    // total.
    if (signal->Result == CellChangeResult::BlockedByMistake) {
        saveState->Mistakes += 1;
        return;
    }
    if (signal->Result != CellChangeResult::Success) return;
    if (change.State == NonogramCellState::Painted) {
        saveState->TotalPaintedTiles += 1;
        if (!inPicture) saveState->Mistakes += 1;
    } else if (change.State == NonogramCellState::Crossed) {
        saveState->TotalCrossedTiles += 1;
        if (inPicture) saveState->Mistakes += 1;
    }
}

void NonogramBoardPersistence::OnHealthChanged(const PlayerHealthChanged* signal) {
    if (signal && saveState) saveState->Health = signal->HealthPoints;
}

// Reads both rows by level id, then either resumes the stored state or begins a new attempt.
// Nothing is written here: a new attempt's count lives in memory until Save or MarkAsCompleted
// stores it.
std::shared_ptr<NonogramBoard> NonogramBoardPersistence::LoadOrCreate(
    std::optional<NonogramBoardPreTypedFactory> factory, bool fromSavedGrid) {
    const NonogramBoardPreTypedFactory boardFactory =
        factory.value_or(NonogramBoardPreTypedFactory(NonogramBoardType::Black));
    auto database = DatabaseUtils::LocateDatabase();

    std::optional<LevelProgressDao> storedProgress;
    std::optional<LevelSaveStateDao> storedState;
    if (database) {
        storedProgress = database->GetObjectOrDefault<LevelProgressDao>("Id", levelConfig->Id);
        storedState = database->GetObjectOrDefault<LevelSaveStateDao>("Id", levelConfig->Id);
    }
    progress =
        storedProgress ? *storedProgress : LevelProgressDao::FromLevelId(CampaignTypeOfCurrentPlay(), levelConfig->Id);

    // Stays empty when there is no stored row, no grid text, no wish to use it, or a grid that is
    // refused; all of these lead to the new-attempt branch below.
    std::optional<CellMatrix> savedCells;
    if (fromSavedGrid && storedState && !storedState->GridState.empty()) {
        try {
            savedCells = DeserializeGrid(storedState->GridState, levelConfig->Solution);
        } catch (const GridStateException& e) {
            // A grid from another version of the level would otherwise block the level for ever.
            Engine::Debug::LogError(std::string("[NonogramBoardPersistence] Discarding the saved board of ") +
                                    levelConfig->Id + ": " + e.what());
        }
    }

    if (savedCells) {
        saveState = *storedState;
        // Rounding matters because the seconds are a float: 95.7f is slightly below 95.7, and
        // truncating its product would give 95699 ms instead of 95700.
        const auto savedTime = std::chrono::milliseconds(
            static_cast<long long>(std::llround(static_cast<double>(saveState->PlaytimeInSeconds) * 1000.0)));
        board = std::shared_ptr<NonogramBoard>(
            boardFactory.GetBoardPreTyped(levelConfig, std::move(*savedCells), savedTime));
    } else {
        // A fresh row drops the counters of a discarded grid, so they can't leak into the new
        // attempt. The id has to be set again because Save and ClearState address the row by it.
        saveState = LevelSaveStateDao{};
        saveState->Id = levelConfig->Id;
        progress.AttemptCount += 1;
        board = std::shared_ptr<NonogramBoard>(boardFactory.GetBoardPreTyped(levelConfig));
    }
    return board;
}

// The tile counts, play time and grid are derived from the board at this moment, while the action
// counters were kept up to date by the signals. The cloud upload is requested last, after both
// rows have been inserted.
void NonogramBoardPersistence::Save() {
    if (readOnly || !board || !saveState) return;
    int painted = 0, crossed = 0, picture = 0;
    for (int x = 0; x < board->Width(); ++x) {
        for (int y = 0; y < board->Height(); ++y) {
            const auto& cell = board->Cell(x, y);
            if (cell.IsPainted()) ++painted;
            if (cell.IsCrossed()) ++crossed;
            // Counts picture cells whatever their state, so this number depends on the level and
            // not on progress.
            if (cell.ShouldBePainted()) ++picture;
        }
    }
    saveState->CurrentPaintedTiles = painted;
    saveState->CurrentCrossedTiles = crossed;
    saveState->TilesFromSolution = picture;
    saveState->PlaytimeInSeconds = static_cast<float>(board->ElapsedTime().count()) / 1000.0f;
    saveState->GridState = SerializeGrid(board->Cells());
    if (auto database = DatabaseUtils::LocateDatabase()) {
        database->InsertData(*saveState);
        database->InsertData(progress);
    }
    if (auto cloud = GameServices::GetService<Accounts::ICloudSaveClient>()) cloud->Upload();
}

// The time must be read before ClearState drops the saved row. A read-only play skips the progress
// change but still has its in-memory counters reset.
void NonogramBoardPersistence::MarkAsCompleted(bool recordBestTime) {
    if (!readOnly && board) {
        progress.Completed = true;
        // Integer division keeps whole seconds: 95700 ms becomes 95 and beats a record of 120,
        // while an equal time changes nothing.
        const long long seconds = board->ElapsedTime().count() / 1000;
        if (recordBestTime && seconds < progress.FastestTimeInSeconds)
            progress.FastestTimeInSeconds = static_cast<int>(seconds);
        if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(progress);
    }
    ClearState();
}

// Deletes the stored row but keeps the board and the in-memory state, so a later Save would insert
// a row again.
void NonogramBoardPersistence::ClearState() {
    if (!readOnly && saveState) {
        if (auto database = DatabaseUtils::LocateDatabase()) database->DeleteData(*saveState);
    }
    SetInitialState();
}

// Saves at once, so the stored grid and attempt count match the restarted board. The counters are
// zeroed first, since Save writes them as they stand.
void NonogramBoardPersistence::RestartLevel() {
    SetInitialState();
    if (board) board->SoftReset();
    progress.AttemptCount += 1;
    Save();
}

// Unlike RestartLevel, this stores nothing; the reset board and the new attempt reach the database
// only with a later write.
void NonogramBoardPersistence::HardRestartLevel() {
    SetInitialState();
    if (board) board->HardReset();
    progress.AttemptCount += 1;
}

// Zeroes only what the signals accumulate. Play time, current tile counts and grid text are left
// alone because Save derives them from the board.
void NonogramBoardPersistence::SetInitialState() {
    if (!saveState) return;
    saveState->UndosUsed = 0;
    saveState->PowerupsUsed = 0;
    saveState->ZoomChanges = 0;
    saveState->ToolChangesCount = 0;
    saveState->TotalPaintedTiles = 0;
    saveState->TotalCrossedTiles = 0;
    saveState->Mistakes = 0;
}

// The outer index is x, so in "[[-2,-1,0],[0,1,2]]" the cell (1,2) is the last number, 2. A matrix
// of zero width gives "[]".
std::string NonogramBoardPersistence::SerializeGrid(const CellMatrix& cells) {
    std::string text = "[";
    for (int x = 0; x < cells.Width(); ++x) {
        if (x) text += ',';
        text += '[';
        for (int y = 0; y < cells.Height(); ++y) {
            if (y) text += ',';
            text += std::to_string(static_cast<int>(cells(x, y)->State()));
        }
        text += ']';
    }
    text += ']';
    return text;
}

// Checks go from nesting to JSON types, then sizes, then state values, and each failure is a
// GridStateException, the one type LoadOrCreate catches.
CellMatrix NonogramBoardPersistence::DeserializeGrid(const std::string& text,
                                                     const BidimensionalBooleanMatrix& solution) {
    if (const auto tooDeep = Engine::RefusedJsonNesting(text))
        throw GridStateException("The saved grid is " + *tooDeep + ".");
    // The last argument makes a syntax error return a discarded value; a thrown parse error would
    // slip past the handler in LoadOrCreate.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        throw GridStateException("The saved grid is not an array of arrays of integers.");
    for (const auto& column : parsed) {
        if (!column.is_array()) throw GridStateException("The saved grid is not an array of arrays of integers.");
        // Settling types first keeps the later get calls from throwing. An integer too large for
        // 64 bits is parsed as a floating-point number, so it is refused here too.
        for (const auto& value : column) {
            if (!value.is_number_integer())
                throw GridStateException("The saved grid is not an array of arrays of integers.");
        }
    }
    const int width = solution.Width();
    const int height = solution.Height();
    if (parsed.size() != static_cast<size_t>(width))
        throw GridStateException(KVKit::TextFormat::Format(WidthMismatchError, width, static_cast<int>(parsed.size())));
    CellMatrix cells(width, height);
    for (int x = 0; x < width; ++x) {
        const auto& column = parsed[x];
        if (column.size() != static_cast<size_t>(height))
            throw GridStateException(
                KVKit::TextFormat::Format(HeightMismatchError, height, static_cast<int>(column.size())));
        for (int y = 0; y < height; ++y) {
            // Unsigned JSON integers above the signed range are not states either.
            const long long value = column[y].is_number_unsigned() &&
                                            column[y].get<unsigned long long>() >
                                                static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                        ? std::numeric_limits<long long>::max()
                                        : column[y].get<long long>();
            // The message prints the JSON value itself, so a number clamped above still appears as
            // it was saved.
            if (!IsKnownState(value))
                throw GridStateException(KVKit::TextFormat::Format(UnknownStateError, column[y].dump()));
            // Position comes from the loops and picture membership from the solution; the saved
            // text supplies the state alone.
            cells(x, y) =
                std::make_shared<NonogramCell>(x, y, static_cast<NonogramCellState>(value), solution.Get(x, y), false);
        }
    }
    return cells;
}

std::string NonogramBoardPersistence::ConvertLegacyGrid(const std::string& legacyText) {
    return NonogramBoardSerializer::LegacyJsonToNewJson(legacyText);
}

// The outer array holds rows here, the reverse of the saved grid, hence parsed[y] with Set(x, y).
// For [[1,0,"1"],[0,"0",11]] the matrix is 3 wide and 2 high, with (0,0), (2,0) and (2,1) in the
// picture.
BidimensionalBooleanMatrix NonogramBoardPersistence::LegacyJsonToSolutionMatrix(const std::string& legacyText) {
    // Its cells are printed to be read: a deep one would recurse through the print.
    if (const auto tooDeep = Engine::RefusedJsonNesting(legacyText))
        throw GridStateException("The legacy solution is " + *tooDeep + ".");
    const nlohmann::json parsed = nlohmann::json::parse(legacyText, nullptr, false);
    // The emptiness test must come before parsed[0], which is undefined on an empty constant
    // array. The first row alone fixes the width.
    if (parsed.is_discarded() || !parsed.is_array() || parsed.empty() || !parsed[0].is_array())
        throw GridStateException("The legacy solution is not an array of rows.");
    const int height = static_cast<int>(parsed.size());
    const int width = static_cast<int>(parsed[0].size());
    BidimensionalBooleanMatrix matrix(width, height);
    for (int y = 0; y < height; ++y) {
        const auto& row = parsed[y];
        if (!row.is_array()) throw GridStateException("The legacy solution is not an array of rows.");
        // A short row leaves its missing cells outside the picture; extra cells are ignored.
        for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x)
            matrix.Set(x, y, row[x].dump().find('1') != std::string::npos);
    }
    return matrix;
}

}  // namespace Quintara::Nonogram
