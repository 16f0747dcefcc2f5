// Hot paths of the puzzle model.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "persistence/dao/GameTables.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/ClassicLevelConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using namespace Quintara::Nonogram;
using Quintara::ServiceLocator::GameServices;

std::shared_ptr<ClassicLevelConfig> RandomLevel(int side) {
    auto level = std::make_shared<ClassicLevelConfig>();
    level->Id = "levelId_bench_" + std::to_string(side);
    level->Solution = BidimensionalBooleanMatrix(side, side);
    std::mt19937 random(1234);
    std::bernoulli_distribution picture(0.55);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) level->Solution.Set(x, y, picture(random));
    }
    return level;
}

// One cell change on a side x side board: NonogramCell::SetState, the cell-change signal,
// the board's refresh of the cell's column and row clues and the win check.
void BM_CellChange(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    GameServices::Clear();
    GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(
        std::make_shared<Quintara::GameSignals::SignalDispatcher>());
    NonogramBoard board(RandomLevel(side));
    board.ResetTimer();

    // Walks the cells in a scattered order so every column and row is touched.
    int x = 0;
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.Cell(x, y).TogglePaint());
        x = (x + 7) % side;
        y = (y + (x < 7 ? 3 : 0)) % side;
    }
    benchmark::DoNotOptimize(board.HasWon());
    state.SetComplexityN(side);
    GameServices::Clear();
}

// A game database in a fresh folder of its own, registered for the row classes.
class BenchDatabase {
public:
    BenchDatabase() {
        folder_ = std::filesystem::temp_directory_path() / ("quintara-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        database_ = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", (folder_ / "GamePersistence.db").string(), Quintara::Persistence::GameTables::All());
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([db = database_] { return db; });
    }
    ~BenchDatabase() {
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        database_->Dispose();
        database_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database_;
};

// A 40 x 40 board in play: every other cell marked, painted or crossed.
std::unique_ptr<NonogramBoardPersistence> PlayedBoard(const std::shared_ptr<ClassicLevelConfig>& level) {
    auto persistence = std::make_unique<NonogramBoardPersistence>(level, false);
    auto board = persistence->LoadOrCreate();
    for (int x = 0; x < board->Width(); ++x) {
        for (int y = (x % 2); y < board->Height(); y += 2) {
            if ((x + y) % 3) {
                board->Cell(x, y).Paint();
            } else {
                board->Cell(x, y).Cross();
            }
        }
    }
    return persistence;
}

void RegisterDispatcher() {
    GameServices::Clear();
    GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(
        std::make_shared<Quintara::GameSignals::SignalDispatcher>());
}

// Board state save: counters, play time and the saved grid, written with the progress row.
void BM_BoardStateSave(benchmark::State& state) {
    RegisterDispatcher();
    BenchDatabase database;
    const auto level = RandomLevel(40);
    auto persistence = PlayedBoard(level);
    for (auto _ : state) persistence->Save();
    persistence.reset();
    GameServices::Clear();
}

// Board state restore: both rows read, the saved grid parsed and the board rebuilt.
void BM_BoardStateRestore(benchmark::State& state) {
    RegisterDispatcher();
    BenchDatabase database;
    const auto level = RandomLevel(40);
    PlayedBoard(level)->Save();
    for (auto _ : state) {
        NonogramBoardPersistence persistence(level, false);
        benchmark::DoNotOptimize(persistence.LoadOrCreate());
    }
    GameServices::Clear();
}

BENCHMARK(BM_CellChange)->Arg(10)->Arg(20)->Arg(40)->Complexity();
BENCHMARK(BM_BoardStateSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardStateRestore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
