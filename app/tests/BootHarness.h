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
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/BootScene.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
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
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/files/PersistentDataFolder.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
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

// A returning player's first scene: the classic map, built, and the package loads it started ended.
inline bool MapArrived() {
    const auto* map = Quintara::Map::MapScenes::Find();
    return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
           Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
           !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading();
}

// Either first scene: a new player's first level or a returning player's map.
inline bool FirstSceneArrived() { return FirstLevelArrived() || MapArrived(); }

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
    // When given, every line of the run's console is added to it, in order.
    std::vector<std::string>* console = nullptr;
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
    const int listener =
        options.console
            ? Engine::Debug::AddListener(
                  [console = options.console](Engine::LogType, const std::string& text) { console->push_back(text); })
            : -1;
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
    if (options.console) Engine::Debug::RemoveListener(listener);
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
}

// What one run of the game showed: the first scene it arrived on, its console in order and the
// texts of the first frame there (of a NullRenderer boot).
struct BootRun {
    std::string firstScene;
    std::vector<std::string> console;
    std::vector<std::string> texts;
};

// Boots as Boot does, by default up to either first scene, plays one frame there and then `play`;
// answers what the run showed.
template <class Renderer = Engine::NullRenderer>
BootRun WatchedBoot(const fs::path& dataDir, const Play& play = nullptr,
                    BootOptions options = {.arrived = FirstSceneArrived}) {
    BootRun run;
    options.console = &run.console;
    Boot<Renderer>(dataDir, options, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        run.firstScene = Engine::SceneManager::IsSceneLoaded("Nonogram") ? "Nonogram" : "MapClassic";
        runtime.Step(Engine::Testing::kFrame);
        if (const auto* recorder = dynamic_cast<Engine::NullRenderer*>(currentRenderer))
            for (const auto& c : recorder->Commands())
                if (c.kind == Engine::NullRenderer::Command::Kind::Text) run.texts.push_back(c.text);
        if (play) play(runtime, ui);
    });
    return run;
}

// The positions of the first console lines containing each part, in order; -1 for a missing one.
inline std::vector<long> Positions(const std::vector<std::string>& console, const std::vector<std::string>& parts) {
    std::vector<long> positions;
    for (const auto& part : parts) {
        auto it = std::find_if(console.begin(), console.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
        positions.push_back(it == console.end() ? -1 : static_cast<long>(it - console.begin()));
    }
    return positions;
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

// The number a counting query answers on a database file; -1 when it answers no row.
inline int CountRows(const fs::path& database, const std::string& sql) {
    const auto row = QueryRow(database, sql);
    return row.empty() ? -1 : std::stoi(row[0]);
}

// The object of that name under root, root itself included, active or not; null when there is none.
inline Engine::GameObject* FindUnder(Engine::GameObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (const auto& child : root.children())
        if (auto* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// The button of the menu bar whose object has that name, or null (also when there is no bar).
inline Quintara::MenuBar::UIMainMenuButton* BarButton(const std::string& name) {
    auto* menu = Quintara::MenuBar::UIMainMenu::Instance();
    if (!menu) return nullptr;
    for (const auto& ref : menu->menuButtons)
        if (ref->gameObject()->name == name) return ref.Get();
    return nullptr;
}

// The special campaign's carousel map once it has built its cards and markers, with no level open
// over it; null when it never does.
inline Quintara::Special::MapSpecialLoaderGraphics* WaitForCarouselMap(Engine::Runtime& runtime) {
    using Quintara::Special::MapSpecialLoaderGraphics;
    MapSpecialLoaderGraphics* map = nullptr;
    runtime.RunUntil(
        [&] {
            map = Engine::FindObjectOfType<MapSpecialLoaderGraphics>();
            return map && map->IsReady() && !Engine::SceneManager::IsSceneLoaded("Nonogram");
        },
        600);
    return map && map->IsReady() ? map : nullptr;
}

// Plays frames, at most `frames`, until a popup of type T is open; while it is not, waits `pause`
// of real time before each frame (for a popup that waits on another thread). The open popup, or
// null.
template <class T>
T* WaitForOpen(Engine::Runtime& runtime, int frames = 240, std::chrono::microseconds pause = {}) {
    T* popup = nullptr;
    Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            popup = Engine::FindObjectOfType<T>();
            return popup && popup->IsOpen();
        },
        frames, Engine::Testing::kFrame, pause);
    return popup && popup->IsOpen() ? popup : nullptr;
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
    ASSERT_TRUE(canvas && Engine::RectLayout::CanvasRectOf(object)) << object.name;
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

// The screen as it is, in English and in German, each drawn by a drawing boot on a frame of its
// own and saved where `file` names for the language; English again after. The files asked for.
inline std::vector<fs::path> ShootInEachLanguage(Engine::Runtime& runtime, Engine::UiSystem& ui,
                                                 const std::function<fs::path(const std::string&)>& file) {
    using OstrelLocalization::UI::Localization;
    std::vector<fs::path> taken;
    auto* screen = dynamic_cast<Engine::SdlRenderer*>(currentRenderer);
    EXPECT_TRUE(screen) << "only a boot with an SdlRenderer draws";
    if (!screen) return taken;
    for (const char* language : {"en", "de"}) {
        Localization::SetCurrentLanguage(language);
        Engine::Testing::StepFrames(runtime, 2);
        taken.push_back(file(language));
        screen->RequestScreenshot(taken.back());
        ui.SetRedrawNeeded();
        runtime.Step(Engine::Testing::kFrame);
        EXPECT_TRUE(screen->ScreenshotWritten()) << taken.back();
    }
    Localization::SetCurrentLanguage("en");
    return taken;
}

}  // namespace BootHarness
