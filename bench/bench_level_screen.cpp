// Frames of the real level screen (the puzzle scene) on a 25 x 25 level, drawn off screen:
// "paint" frames tap one cell each through injected input, so a move runs, the cell, its two
// clue holders and the mini map change and the frame is drawn; "idle" frames have nothing to do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/LevelConfigReader.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramLevelArguments.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using Quintara::SceneManagement::SceneArguments;
using Quintara::ServiceLocator::GameServices;

// The level JSON below spells out its width and height as 25, so a change here must be made in
// that literal too, or the number of values no longer matches the size.
constexpr int kSize = 25;

// Hands the scene its arguments; nothing else is opened.
class ArgumentsOnlyLoader : public Quintara::SceneManagement::ISceneLoader {
public:
    const std::string& CurrentSingleScene() const override { return current_; }
    void SetArgumentsForScene(const std::string& bundle, const std::string& scene,
                              std::shared_ptr<SceneArguments> args) override {
        // Stored under "bundle/scene", here "nonogram/Nonogram"; a second call with the same names
        // replaces the first arguments.
        arguments_[bundle + "/" + scene] = std::move(args);
    }
    void LoadScene(const std::string&, const std::string&, Engine::LoadSceneMode,
                   std::shared_ptr<SceneArguments>) override {}
    // A coroutine that finishes without loading anything, so an awaiting caller simply carries on.
    KVKit::Task<void> LoadSceneWithLoading(const std::string&, const std::string&,
                                           std::shared_ptr<SceneArguments>) override {
        co_return;
    }
    void UnloadScene(const std::string&, const std::string&) override {}
    std::shared_ptr<SceneArguments> GetSceneArguments(const std::string& bundle,
                                                      const std::string& scene) const override {
        auto it = arguments_.find(bundle + "/" + scene);
        // Null when nothing was stored under these names, or once UnloadSceneArguments has erased
        // them.
        return it == arguments_.end() ? nullptr : it->second;
    }
    void UnloadSceneArguments(const std::string& bundle, const std::string& scene) override {
        arguments_.erase(bundle + "/" + scene);
    }
    bool IsSceneLoaded(const std::string&) const override { return false; }
    void Dispose() override {}

private:
    std::string current_;
    std::map<std::string, std::shared_ptr<SceneArguments>> arguments_;
};

// A 25 x 25 picture: rings around the centre, every third one filled.
std::string LevelJson() {
    std::string values;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The ring number is the larger of the two distances from the centre cell (12, 12), so
            // it runs from 0 to 12.
            const int ring = std::max(std::abs(x - kSize / 2), std::abs(y - kSize / 2));
            // Rings 1, 4, 7 and 10 stay empty except where x == y. For example, (13, 12) lies on
            // ring 1 and is false, while (13, 13) on the same ring is true. The values go row by
            // row, with a comma before each one but the first.
            values += std::string(values.empty() ? "" : ",") + ((ring % 3 != 1 || x == y) ? "true" : "false");
        }
    return R"({"Id": "levelId_bench", "Difficulty": "Easy", "Solution": {"width": 25, "height": 25, "values": [)" +
           values + "]}}";
}

// Owns everything a run needs. Members are destroyed in reverse order, so the UI goes before the
// renderer it was built on, and both go before the runtime.
struct LevelScreen {
    // The random suffix gives each run its own folder, so a run doesn't start from another's saved
    // progress.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quintara-bench-level-" + std::to_string(std::random_device{}()));
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    Engine::Runtime runtime;
    // The screen_drawn counter divides by the same 540 x 960, so both must change together.
    Engine::SdlRenderer renderer{{"bench", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    Quintara::Nonogram::NonogramScene::Parts parts;
    // Borrowed from the scene, and null until the constructor has found the canvas.
    Engine::Canvas* canvas = nullptr;

    LevelScreen() {
        std::filesystem::create_directories(folder);
        Engine::Application::Configure({.dataDir = folder, .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        database = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", (folder / "GamePersistence.db").string(), Quintara::Persistence::GameTables::All());
        // The lambda holds its own reference to the database, which lasts until the destructor
        // resets the locator.
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
        GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(
            std::make_shared<Quintara::GameSignals::SignalDispatcher>());
        auto loader = std::make_shared<ArgumentsOnlyLoader>();
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
        // The picture is made for the measure, not checked as a shipped level is.
        loader->SetArgumentsForScene(
            "nonogram", "Nonogram",
            Quintara::Nonogram::NonogramLevelArguments::FromLevel(
                Quintara::Nonogram::LevelConfigReader::ReadUnchecked(LevelJson(), "bench"), "Bench"));

        ui.Attach(runtime);
        Quintara::Nonogram::NonogramScene::Register();
        // Only starts the load; the frames run below carry it on. The names must be the ones the
        // arguments were stored under.
        Engine::SceneManager::LoadSceneAsync("nonogram", "Nonogram");
        runtime.RunUntil([] { return Quintara::Nonogram::NonogramScene::Find().screen != nullptr; }, 30);
        parts = Quintara::Nonogram::NonogramScene::Find();
        parts.screen->IsFrameworkInitialized = [] { return true; };
        // Measuring waits for a built board and a running timer, the same signs of a playable
        // level that the play measure looks for.
        runtime.RunUntil([&] { return parts.board->IsBuilt() && parts.screen->Board()->IsTimerRunning(); }, 120);
        canvas = parts.canvasRoot->GetComponent<Engine::Canvas>();
        // Ten more frames, a sixth of a second of game time, keep work left over from the opening
        // out of the first measured frame.
        for (int i = 0; i < 10; ++i) runtime.Step(1.0 / 60.0);
    }
    // The database is closed before its folder is deleted, and the error code keeps a failed
    // delete from throwing out of the destructor.
    ~LevelScreen() {
        GameServices::Clear();
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        database->Dispose();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// The library may call this several times with growing iteration counts. Each call builds a fresh
// level outside the timed loop, so painted cells don't carry over.
void RunFrames(benchmark::State& state, bool paint) {
    Engine::Debug::SetEcho(false);
    LevelScreen screen;
    long frames = 0, drawn = 0, graphics = 0, elements = 0;
    double pixels = 0, layout = 0, draw = 0;
    int turn = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (paint) {
            // A tap: press and release in the same frame on the next cell.
            const int cell = (turn++ * 7) % (kSize * kSize);
            // Steps of 7 share no factor with 625, so 625 taps reach each cell once before any
            // repeats. Turn 4 gives cell 28, which is column 3 of row 1.
            const auto at = screen.parts.board->CellCanvasCenter(cell % kSize, cell / kSize);
            screen.ui.Input().InjectPointerDown(*screen.canvas, at);
            screen.ui.Input().InjectPointerUp(*screen.canvas, at);
        }
        screen.runtime.Step(1.0 / 60.0);
        // Stops before the statistics are read, so frame_us covers only the injected input and the
        // step.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto& stats = screen.ui.LastFrameStats();
        drawn += stats.drawn ? 1 : 0;
        pixels += static_cast<double>(stats.pixelsDrawn);
        graphics += stats.graphicsDrawn;
        layout += stats.layoutSeconds;
        draw += stats.drawSeconds;
        // Summed over all active canvases, not just the one that is tapped.
        for (const Engine::Canvas* c : Engine::Canvas::ActiveCanvases()) elements += c->LastLayoutStats().elements;
        ++frames;
    }
    // The play measure reads frame_us, frames_drawn and of_60hz_frame from the JSON report by
    // these names; a renamed counter would read there as 0.
    state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["frames_drawn"] = static_cast<double>(drawn) / static_cast<double>(frames);
    // What a frame drew, on average: the share of the screen's pixels and the graphics drawn.
    state.counters["screen_drawn"] = pixels / static_cast<double>(frames) / (540.0 * 960.0);
    state.counters["graphics_drawn"] = static_cast<double>(graphics) / static_cast<double>(frames);
    // Where a frame's time goes: the layout walk with the damage, and the drawing.
    state.counters["layout_us"] = layout * 1e6 / static_cast<double>(frames);
    state.counters["draw_us"] = draw * 1e6 / static_cast<double>(frames);
    state.counters["elements"] = static_cast<double>(elements) / static_cast<double>(frames);
    // A share of 1/60 s: a frame of 1.67 ms gives about 0.1, the play measure's limit for paint
    // frames.
    state.counters["of_60hz_frame"] = seconds / static_cast<double>(frames) / (1.0 / 60.0);
    // A finished level no longer takes moves as a running one does, so the run is reported as an
    // error instead of a figure.
    if (paint && screen.parts.screen->LevelFinished()) state.SkipWithError("the level ended while painting");
}

void BM_LevelScreenPaintFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_LevelScreenIdleFrame(benchmark::State& state) { RunFrames(state, false); }

// The play measure selects and compares these two names exactly. Options that add a suffix to a
// benchmark's name would make it miss them.
BENCHMARK(BM_LevelScreenPaintFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelScreenIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
