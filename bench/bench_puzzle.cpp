// Hot paths of the puzzle model.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "puzzle/ClassicLevelConfig.h"
#include "puzzle/NonogramBoard.h"
#include "startup/GameServices.h"
#include "startup/SignalDispatcher.h"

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
BENCHMARK(BM_CellChange)->Arg(10)->Arg(20)->Arg(40)->Complexity();

}  // namespace

BENCHMARK_MAIN();
