#pragma once
// The boot harness of the end-to-end tests: the real game booted off screen on the manual clock,
// played with injected input, its databases read after. Header-only: it reads the test programs'
// asset and content folders.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/BootScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "persistence/files/PersistentDataFolder.h"
#include "puzzle/levels/BaseLevelConfig.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"

namespace BootHarness {

namespace fs = std::filesystem;

// Back to a process that never booted: every layer's statics and the start-up's injected hooks.
inline void ResetProcessState() {
    Engine::Testing::TestResets::RunAll();
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
    Quintara::Initialization::GameInitialization::SetContentSteps(nullptr);
}

// A new player's first scene: the first level, once the loading transition has gone.
inline bool FirstLevelArrived() {
    return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
           Engine::SceneManager::IsSceneLoaded("Nonogram");
}

struct BootOptions {
    fs::path assets = QUINTARA_TEST_ASSETS;
    fs::path builtContent = QUINTARA_BUILT_CONTENT_DIR;
    // The title of the drawing renderer's window.
    std::string title = "boot";
    // When the boot has reached the scene the test plays on.
    std::function<bool()> arrived = FirstLevelArrived;
    // Run after the process reset, before the game is configured (switches, clocks).
    std::function<void()> before;
    // Asked once the boot arrived: false stops the test before it plays (it reports its own failure).
    std::function<bool()> ready;
};

using Play = std::function<void(Engine::Runtime&, Engine::UiSystem&)>;

// The renderer of the boot in progress, for screenshots.
inline Engine::IRenderer* currentRenderer = nullptr;

// Boots the real game off screen on the manual clock up to options.arrived and plays there;
// an SdlRenderer draws real frames for the screenshots and, as in the game, hands its window to
// the UI, which then reads that window's SDL events (pushed ones among them) every frame.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const BootOptions& options, const Play& play) {
    ResetProcessState();
    if (options.before) options.before();
    Engine::Application::Configure({.dataDir = dataDir,
                                    .packagedDataDir = options.assets,
                                    .version = std::string("1.2.3"),
                                    .builtContentDir = options.builtContent,
                                    .generatedAudioDir = fs::path(QUINTARA_GENERATED_AUDIO_DIR)});
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    Engine::Debug::SetEcho(false);
    {
        Engine::Runtime runtime;
        auto renderer = [&] {
            if constexpr (std::is_same_v<Renderer, Engine::NullRenderer>)
                return Renderer(540, 960);
            else
                return Renderer({options.title.c_str(), 540, 960, true});
        }();
        SDL_Window* window = nullptr;
        if constexpr (std::is_base_of_v<Engine::SdlRenderer, Renderer>) window = renderer.Window();
        Engine::UiSystem ui{renderer, window};
        ui.Attach(runtime);
        currentRenderer = &renderer;
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        const bool arrived = Engine::Testing::RunUntilAnswered(runtime, options.arrived, 3000, Engine::Testing::kFrame,
                                                               std::chrono::microseconds(500));
        EXPECT_TRUE(arrived) << "the boot never reached the scene the test plays on";
        if (arrived && (!options.ready || options.ready()) && play) play(runtime, ui);
        Quintara::ServiceLocator::GameServices::Clear();
        currentRenderer = nullptr;
    }
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
}

// The first row of a query on a database file, each column as text; empty when there is none.
inline std::vector<std::string> QueryRow(const fs::path& database, const std::string& sql) {
    std::vector<std::string> row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

// The first active object of that name under any open canvas, or null.
inline Engine::GameObject* FindObject(const std::string& name) {
    std::function<Engine::GameObject*(Engine::GameObject*)> walk = [&](Engine::GameObject* o) -> Engine::GameObject* {
        if (o->name == name && o->activeInHierarchy()) return o;
        for (const auto& child : o->children())
            if (auto* hit = walk(child.get())) return hit;
        return nullptr;
    };
    for (Engine::Canvas* canvas : Engine::Canvas::ActiveCanvases())
        if (auto* hit = walk(canvas->gameObject())) return hit;
    return nullptr;
}

// The runs of painted cells of each row of a level's solution, as (row, first, last).
inline std::vector<std::tuple<int, int, int>> RowRuns(const Quintara::Nonogram::BaseLevelConfig& level) {
    std::vector<std::tuple<int, int, int>> runs;
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0, start = -1; x <= level.Width(); ++x) {
            const bool painted = x < level.Width() && level.Solution.Get(x, y);
            if (painted && start < 0) start = x;
            if (!painted && start >= 0) {
                runs.emplace_back(y, start, x - 1);
                start = -1;
            }
        }
    return runs;
}

// The middle of an object's rectangle on its canvas.
inline Engine::Vector2 Middle(Engine::GameObject& object) {
    const auto rect = Engine::RectLayout::CanvasRectOf(object);
    return rect ? Engine::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2} : Engine::Vector2{0, 0};
}

// A tap of the mouse in the middle of an object, and one frame.
inline void Click(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    const auto* canvas = Engine::Canvas::Of(object);
    ASSERT_TRUE(canvas && Engine::RectLayout::CanvasRectOf(object));
    const auto middle = Middle(object);
    ui.Input().InjectPointerMove(*canvas, middle, Engine::InputSystem::kMousePointerId);
    ui.Input().InjectPointerDown(*canvas, middle, Engine::InputSystem::kMousePointerId);
    ui.Input().InjectPointerUp(*canvas, middle, Engine::InputSystem::kMousePointerId);
    runtime.Step(Engine::Testing::kFrame);
}

// After `frames` frames, draws every open canvas of a drawing boot, lowest first, and saves the
// frame as a PNG file.
inline void Shoot(Engine::Runtime& runtime, const fs::path& file, int frames = 3) {
    auto* renderer = dynamic_cast<Engine::SdlRenderer*>(currentRenderer);
    ASSERT_TRUE(renderer) << "only a boot with an SdlRenderer draws";
    Engine::Testing::StepFrames(runtime, frames);
    auto canvases = Engine::Canvas::ActiveCanvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Engine::Canvas* a, const Engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    renderer->BeginFrame(Engine::Color::black());
    for (auto* canvas : canvases) {
        canvas->UpdateLayout();
        canvas->Render(*renderer);
    }
    auto frame = renderer->ReadPixels();
    renderer->EndFrame();
    std::string error;
    EXPECT_TRUE(Engine::Screenshot::SavePng(frame, file, &error)) << error;
}

}  // namespace BootHarness
