// The play measure: the release game binary in a window on a virtual X display (Xvfb, no GPU, so
// the game picks its software renderer), driven with input sent through the display (XTest), as a
// player's mouse would give it. It reports:
//  - a tap on a cell of a 25 x 25 level: from just before the press is sent to the first frame the
//    game presents after it read the press (20 taps, median and range),
//  - a drag across that board: the game's CPU share of one core and its presents a second,
//  - the idle cost of the map, the level selection, the level screen mid-play and the end screen:
//    CPU share, wake-ups and presents a second, over five seconds each,
//  - and, when run alone (`./bench.sh play`), the level screen's frame benchmarks and the start-up
//    measure beside them.
// The times come off the trace the game writes when QUINTARA_STARTUP_TRACE names a file (its
// "present" and "pointer-down" marks, engine/core/StartupTrace.h), on the monotonic clock this
// program also reads.
//
// The screens are reached as a player reaches them. Before the window opens, this program boots
// the game in a process of its own, off screen on a manual clock, twice: the first boot completes
// the levels before the first 25 x 25 level of the classic path and crosses that level's empty
// cells, through the game's own progression and cells (so the board can be painted by any drag
// without a wrong move); the second boot, on a copy, lands on the map, opens the package and the
// level as the window's run will and notes where each button and cell lies on the screen.
//
// Usage: bench_play [--benchmark_filter=REGEX] [--keep]; the measure runs when the filter matches
// "play" (or is not given); `--keep` keeps the scratch folder (traces, logs, screenshots).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/BootScene.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/map/PackageMapButtonGraphics.h"
#include "startup/services/GameServices.h"

// Last: the X headers define macros (None, Status, Success) that the game's headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;
using Engine::StartupTrace;
using Quintara::Nonogram::NonogramCellState;
using Quintara::Nonogram::NonogramScene;
using Quintara::ServiceLocator::GameServices;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540, kHeight = 960;  // the game's window
constexpr int kBoardSize = 25;
constexpr int kTaps = 20;
constexpr auto kIdleSpan = std::chrono::seconds(5);
constexpr auto kDragSpan = std::chrono::seconds(4);
constexpr double kFrame = 1.0 / 60.0;

[[noreturn]] void Fail(const std::string& why);

// ---------------------------------------------------------------------------------------------
// The off-screen boots that prepare the data folder and find where things are on the screen.

// Plays manual frames until the condition holds, giving the game's worker threads a moment of
// real time between frames; false when it never does.
bool RunUntil(Engine::Runtime& runtime, const std::function<bool()>& condition, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        runtime.Step(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return condition();
}

void StepFrames(Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
}

bool TransitionShown() { return Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition"); }

bool MapArrived() {
    const auto* map = Quintara::Map::MapScenes::Find();
    return !TransitionShown() && Engine::SceneManager::IsSceneLoaded("MapClassic") && map && map->IsBuilt() &&
           !Quintara::Campaign::BackgroundPackageDownloader::IsDownloading();
}

bool LevelPlays(const std::string& levelId) {
    const auto p = NonogramScene::Find();
    return !TransitionShown() && p.board && p.board->IsBuilt() && p.screen && p.screen->Board() &&
           p.screen->Board()->LevelConfig() && p.screen->Board()->LevelConfig()->Id == levelId &&
           p.screen->Board()->IsTimerRunning();
}

std::string LoadedScenes() {
    std::string names;
    for (const auto* scene : Engine::SceneManager::GetLoadedScenes())
        names += (names.empty() ? "" : ",") + scene->name();
    return names;
}

// A screen position for a point of a canvas, in the window's pixels (the boot's screen is the
// window's size).
Engine::Vector2 ScreenOf(const Engine::GameObject& object, Engine::Vector2 canvasPoint) {
    const auto* canvas = Engine::Canvas::Of(object);
    return canvas ? canvas->CanvasToScreen(canvasPoint) : Engine::Vector2{-1, -1};
}

bool OnScreen(Engine::Vector2 p) { return p.x >= 1 && p.y >= 1 && p.x < kWidth - 1 && p.y < kHeight - 1; }

// A mouse click in the middle of an object, and a few frames.
void Click(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    const auto* canvas = Engine::Canvas::Of(object);
    const auto rect = Engine::RectLayout::CanvasRectOf(object);
    if (!canvas || !rect) return;
    const Engine::Vector2 at{rect->x + rect->width / 2, rect->y + rect->height / 2};
    constexpr auto kMouse = Engine::InputSystem::kMousePointerId;
    ui.Input().InjectPointerMove(*canvas, at, kMouse);
    ui.Input().InjectPointerDown(*canvas, at, kMouse);
    runtime.Step(kFrame);
    ui.Input().InjectPointerUp(*canvas, at, kMouse);
    StepFrames(runtime, 3);
}

// The first active object of that name under an open canvas, or null.
Engine::GameObject* FindObject(const std::string& name) {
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

// Boots the game as its binary does, off screen, and plays there once `arrived` holds.
void Boot(const fs::path& data, const std::function<bool()>& arrived, const std::string& what,
          const std::function<void(Engine::Runtime&, Engine::UiSystem&)>& play) {
    Engine::Application::Configure({.dataDir = data,
                                    .packagedDataDir = fs::path(QUINTARA_SOURCE_ASSETS),
                                    .version = std::string(QUINTARA_VERSION),
                                    .builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR),
                                    .generatedAudioDir = fs::path(QUINTARA_GENERATED_AUDIO_DIR)});
    Engine::Debug::SetEcho(false);
    Engine::Runtime runtime;
    Engine::NullRenderer renderer(kWidth, kHeight);
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    Quintara::BootScene::Register(QUINTARA_VERSION);
    Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
    if (!RunUntil(runtime, arrived, 6000))
        Fail("the off-screen boot never reached " + what + " (" + LoadedScenes() + ")");
    play(runtime, ui);
    GameServices::Clear();
}

std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> LoadedPackage(
    Engine::Runtime& runtime, Quintara::Campaign::IClassicCampaignProgression& classic, const std::string& id) {
    auto package = classic.GetPackageResourcesProvider(id);
    if (!package) Fail("the classic campaign has no package " + id);
    auto load = package->LoadPack();
    if (!RunUntil(
            runtime, [&] { return load.IsCompleted(); }, 600))
        Fail("the package " + id + " did not load");
    return package;
}

// The first boot, on an empty folder (a new player's first level): every level of the classic path
// before its first 25 x 25 level that is not the last of its package is completed, as the level
// screen completes one, and that level is opened and its empty cells crossed, so that every cell
// left to play belongs to the picture. Writes "level <id> <package>" to `out`.
void Prepare(const fs::path& data, const fs::path& out) {
    Boot(
        data, [] { return !TransitionShown() && Engine::SceneManager::IsSceneLoaded("Nonogram"); }, "the first level",
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            if (!classic || !database) Fail("the off-screen boot has no classic campaign or database");
            std::string levelId, packageId;
            std::vector<std::pair<std::string, std::string>> before;  // (level, package) in path order
            std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> target;
            for (const auto& id : classic->CampaignConfig()->CampaignPackageIds) {
                auto package = LoadedPackage(runtime, *classic, id);
                const auto& levels = package->LevelConfigs();
                for (std::size_t i = 0; i < levels.size() && levelId.empty(); ++i) {
                    if (levels[i]->Width() == kBoardSize && levels[i]->Height() == kBoardSize &&
                        i + 1 < levels.size()) {
                        levelId = levels[i]->Id;
                        packageId = id;
                        target = package;
                    } else {
                        before.emplace_back(levels[i]->Id, id);
                    }
                }
                if (!levelId.empty()) break;
            }
            if (levelId.empty()) Fail("the classic path has no 25x25 level");
            for (const auto& [level, package] : before) {
                Quintara::Persistence::LevelProgressDao::ForceCompletion(
                    *database, Quintara::Campaign::CampaignType::Classic, level);
                classic->MarkLevelAsCompleted(level, package);
            }
            classic->RefreshCurrentProgression();
            StepFrames(runtime, 10);

            auto open = target->GoToLevelScene(levelId, classic);
            if (!RunUntil(
                    runtime, [&] { return LevelPlays(levelId); }, 1200))
                Fail("the off-screen boot could not open " + levelId);
            // A hard level with a blank board offers a powerup first: declined.
            StepFrames(runtime, 60);
            if (auto* close = FindObject("CloseButton")) Click(runtime, ui, *close);
            StepFrames(runtime, 60);
            const auto parts = NonogramScene::Find();
            auto& board = *parts.screen->Board();
            for (int y = 0; y < board.Height(); ++y)
                for (int x = 0; x < board.Width(); ++x)
                    if (!board.Cell(x, y).ShouldBePainted()) board.Cell(x, y).Cross();
            // The level screen writes the board a moment after a change.
            StepFrames(runtime, 150);
            std::ofstream(out) << "level " << levelId << " " << packageId << "\n";
        });
}

// The object shown for a package on the map: the registered button, or the active one beside it
// in the same holder.
Engine::GameObject* ShownPackageButton(const std::string& packageId) {
    auto* map = Quintara::Map::MapScenes::Find();
    if (!map) return nullptr;
    const auto& buttons = map->PackageGraphicsById();
    auto it = buttons.find(packageId);
    if (it == buttons.end() || !it->second.Get()) return nullptr;
    auto* button = it->second.Get()->gameObject();
    if (button->activeInHierarchy()) return button;
    if (auto* holder = button->parent())
        for (const auto& child : holder->children()) {
            auto* shown =
                child->activeInHierarchy() ? child->GetComponent<Quintara::Map::PackageMapButtonGraphics>() : nullptr;
            if (shown && shown->packageResourcesProvider && shown->packageResourcesProvider->Id == packageId)
                return child.get();
        }
    return nullptr;
}

// The second boot, on a copy of the prepared folder (a returning player's map): the package's
// button, the level's tile and the board's cells, where they lie on the screen, written to `out`
// as "map x y", "tile x y" and one "cell x y sx sy picture state" a cell.
void Locate(const fs::path& data, const std::string& levelId, const std::string& packageId, const fs::path& out) {
    Boot(data, MapArrived, "the map", [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        StepFrames(runtime, 120);
        std::ofstream plan(out);
        auto* button = ShownPackageButton(packageId);
        if (!button) Fail("the map shows no button for " + packageId + " (" + LoadedScenes() + ")");
        auto* graphics = button->GetComponent<Quintara::Map::PackageMapButtonGraphics>();
        if (graphics && graphics->packageStatus == Quintara::Map::PackageStatus::Locked)
            Fail("the map shows " + packageId + " locked after its earlier levels were completed");
        const auto rect = Engine::RectLayout::CanvasRectOf(*button);
        const auto at = ScreenOf(*button, {rect->x + rect->width / 2, rect->y + rect->height / 2});
        if (!OnScreen(at)) Fail("the map's button for " + packageId + " lies off the window");
        plan << "map " << at.x << " " << at.y << "\n";
        Click(runtime, ui, *button);

        Quintara::LevelSelect::LevelSelectButtonGraphics* tile = nullptr;
        RunUntil(
            runtime,
            [&] {
                auto* screen = Engine::FindObjectOfType<Quintara::LevelSelect::LevelSelectGraphics>();
                if (!screen || TransitionShown()) return false;
                for (const auto& row : screen->Rows())
                    for (const auto& slot : row->levelSelectors)
                        if (slot)
                            if (auto* t = slot->GetComponent<Quintara::LevelSelect::LevelSelectButtonGraphics>())
                                if (t->LevelConfig() && t->LevelConfig()->Id == levelId) tile = t;
                return tile != nullptr;
            },
            900);
        if (!tile) Fail("the level selection of " + packageId + " shows no tile for " + levelId);
        StepFrames(runtime, 30);
        if (tile->AvailabilityStatus() != Quintara::LevelSelect::LevelAvailability::Available)
            Fail("the tile of " + levelId + " is not the playable one");
        const auto tileRect = Engine::RectLayout::CanvasRectOf(*tile->gameObject());
        const auto tileAt =
            ScreenOf(*tile->gameObject(), {tileRect->x + tileRect->width / 2, tileRect->y + tileRect->height / 2});
        if (!OnScreen(tileAt)) Fail("the tile of " + levelId + " lies off the window");
        plan << "tile " << tileAt.x << " " << tileAt.y << "\n";
        Click(runtime, ui, *tile->gameObject());

        if (!RunUntil(
                runtime, [&] { return LevelPlays(levelId); }, 1200))
            Fail("the tile did not open " + levelId + " (" + LoadedScenes() + ")");
        StepFrames(runtime, 90);
        const auto parts = NonogramScene::Find();
        const auto& board = *parts.screen->Board();
        int blank = 0;
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x) {
                const auto& cell = board.Cell(x, y);
                const auto p = ScreenOf(*parts.canvasRoot, parts.board->CellCanvasCenter(x, y));
                if (!OnScreen(p)) Fail("a cell of the board lies off the window");
                blank += cell.State() == NonogramCellState::Blank;
                if (cell.State() == NonogramCellState::Blank && !cell.ShouldBePainted())
                    Fail("the prepared board of " + levelId + " was not restored");
                plan << "cell " << x << " " << y << " " << p.x << " " << p.y << " " << cell.ShouldBePainted() << " "
                     << static_cast<int>(cell.State()) << "\n";
            }
        if (blank < kTaps + kBoardSize) Fail("the prepared board has too few cells left to play");
        plan << "scenes " << LoadedScenes() << "\n";
    });
}

// ---------------------------------------------------------------------------------------------
// The processes of the windowed run, ended on every way out.

pid_t gGame = -1, gXvfb = -1;

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

void StopAll() {
    Stop(gGame);
    Stop(gXvfb);
}

void OnSignal(int signal) {
    // Only what is safe in a handler: the children get a kill, no waiting.
    if (gGame > 0) kill(gGame, SIGKILL);
    if (gXvfb > 0) kill(gXvfb, SIGKILL);
    _exit(128 + signal);
}

fs::path gScratch;
bool gKeep = false;

void RemoveScratch() {
    if (gScratch.empty() || gKeep) return;
    std::error_code ignored;
    fs::remove_all(gScratch, ignored);
}

[[noreturn]] void Fail(const std::string& why) {
    const bool logs = !gScratch.empty() && !gKeep;
    std::fprintf(stderr, "bench_play: %s%s\n", why.c_str(), logs ? " (--keep keeps the run's logs)" : "");
    StopAll();
    RemoveScratch();
    // Without the static destructors: in the off-screen boots the game's worker threads still run.
    std::fflush(stdout);
    std::_Exit(1);
}

// Stops the run when the game has ended.
void CheckGame() {
    if (gGame > 0 && waitpid(gGame, nullptr, WNOHANG) == gGame) {
        gGame = -1;
        Fail("the game ended during the run (its log: game.log in the scratch folder)");
    }
}

// Starts a program with that environment, its output to `log`; the child ends with this process.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log,
            int keepFd = -1) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, STDIN_FILENO);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd) close(fd);
        execve(argv[0], argv.data(), envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return pid;
}

std::vector<std::string> Environment(const std::vector<std::string>& drop, const std::vector<std::string>& add) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string name(entry.substr(0, entry.find('=')));
        bool dropped = std::find(drop.begin(), drop.end(), name) != drop.end();
        for (const auto& a : add) dropped = dropped || a.substr(0, a.find('=')) == name;
        if (!dropped) env.emplace_back(entry);
    }
    env.insert(env.end(), add.begin(), add.end());
    return env;
}

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name).string();
    return std::nullopt;
}

int RunAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    pid_t pid = Spawn(args, env, log);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tail(const fs::path& log) {
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// ---------------------------------------------------------------------------------------------
// What the game tells: its trace and its process figures.

struct Mark {
    std::int64_t at;
    std::string name;
};

// Reads the lines the game appended since the last read.
class Trace {
public:
    explicit Trace(fs::path file) : file_(std::move(file)) {}
    const std::vector<Mark>& Read() {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0, end;
        while ((end = chunk.find('\n', start)) != std::string::npos) {
            std::istringstream fields(chunk.substr(start, end - start));
            long long at = 0;
            std::string name;
            if (fields >> at >> name) marks_.push_back({at, name});
            start = end + 1;
        }
        offset_ += start;
        return marks_;
    }
    // The first mark of that name at or after `from`, read as it comes; none by the deadline.
    std::optional<std::int64_t> Await(std::string_view name, std::int64_t from, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        std::size_t seen = 0;
        while (true) {
            const auto& marks = Read();
            for (; seen < marks.size(); ++seen)
                if (marks[seen].at >= from && marks[seen].name == name) return marks[seen].at;
            if (Clock::now() >= deadline) return std::nullopt;
            CheckGame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    int Count(std::string_view name, std::int64_t from, std::int64_t to) {
        int n = 0;
        for (const auto& m : Read()) n += m.name == name && m.at >= from && m.at < to;
        return n;
    }

private:
    fs::path file_;
    std::size_t offset_ = 0;
    std::vector<Mark> marks_;
};

// The CPU time of every thread of the process in nanoseconds (the scheduler's own count, finer
// than the clock ticks of /proc/<pid>/stat), and its threads' voluntary context switches (each a
// sleep that ended in a wake-up).
struct ProcessSample {
    std::int64_t at = 0;
    double cpuNs = 0;
    long wakeUps = 0;
};

ProcessSample Sample(pid_t pid) {
    ProcessSample s;
    s.at = StartupTrace::NowNanoseconds();
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream sched(task.path() / "schedstat");
        double ns = 0;
        if (sched >> ns) s.cpuNs += ns;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.wakeUps += std::atol(line.c_str() + 24);
    }
    if (s.cpuNs == 0) {  // no schedstat: utime + stime in clock ticks
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) fields >> skip;
        double utime = 0, stime = 0;
        fields >> utime >> stime;
        s.cpuNs = (utime + stime) * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return s;
}

struct Span {
    double cpuPercent = 0, wakeUpsPerSecond = 0, presentsPerSecond = 0;
};

Span Between(const ProcessSample& a, const ProcessSample& b, Trace& trace) {
    const double seconds = static_cast<double>(b.at - a.at) / 1e9;
    Span s;
    s.cpuPercent = 100.0 * (b.cpuNs - a.cpuNs) / static_cast<double>(b.at - a.at);
    s.wakeUpsPerSecond = static_cast<double>(b.wakeUps - a.wakeUps) / seconds;
    s.presentsPerSecond = trace.Count(StartupTrace::kPresent, a.at, b.at) / seconds;
    return s;
}

// ---------------------------------------------------------------------------------------------
// The display: the game's window, the pointer and pictures of the window.

class GameWindow {
public:
    explicit GameWindow(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (!display_) Fail("cannot open the display " + name);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
            Fail("the display " + name + " has no XTest extension");
    }
    ~GameWindow() {
        if (display_) XCloseDisplay(display_);
    }

    // Finds the mapped top-level window of that process; false when there is none yet.
    bool FindWindow(pid_t pid) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
        if (pidAtom == None) return false;
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &value) == Success &&
                value && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable) {
                    window_ = children[i];
                    width_ = attributes.width;
                    height_ = attributes.height;
                    Window child = 0;
                    XTranslateCoordinates(display_, window_, root, 0, 0, &originX_, &originY_, &child);
                    found = true;
                }
            }
            if (value) XFree(value);
        }
        if (children) XFree(children);
        return found;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pointer to a point of the window, in its pixels.
    void MoveTo(double x, double y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + static_cast<int>(std::lround(x)),
                             originY_ + static_cast<int>(std::lround(y)), CurrentTime);
        XFlush(display_);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XFlush(display_);
    }
    void Focus() {
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }

    bool SavePicture(const fs::path& file) {
        XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        if (!image) return false;
        Engine::PixelBuffer frame{width_, height_, {}};
        frame.pixels.resize(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                frame.pixels[static_cast<std::size_t>(y) * width_ + x] =
                    0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return Engine::Screenshot::SavePng(frame, file);
    }

private:
    ::Display* display_;
    Window window_ = 0;
    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
};

// Starts Xvfb on a display it finds free; its name (":N").
std::string StartXvfb(const std::string& program, const fs::path& log) {
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe failed");
    gXvfb = Spawn(
        {program, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        Environment({}, {}), log, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        if (waitpid(gXvfb, nullptr, WNOHANG) == gXvfb) {
            gXvfb = -1;
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) Fail("Xvfb did not start: " + Tail(log));
    return ":" + number;
}

// ---------------------------------------------------------------------------------------------
// The windowed run.

struct Cell {
    int x = 0, y = 0;
    double sx = 0, sy = 0;
    bool picture = false;
    int state = 0;
};

struct Plan {
    std::string levelId, packageId;
    double mapX = 0, mapY = 0, tileX = 0, tileY = 0;
    std::vector<Cell> cells;  // row by row
    Cell& At(int x, int y) { return cells[static_cast<std::size_t>(y) * kBoardSize + x]; }
};

Plan ReadPlan(const fs::path& level, const fs::path& places) {
    Plan plan;
    std::ifstream a(level), b(places);
    std::string word;
    a >> word >> plan.levelId >> plan.packageId;
    std::string line;
    while (std::getline(b, line)) {
        std::istringstream f(line);
        f >> word;
        if (word == "map") f >> plan.mapX >> plan.mapY;
        if (word == "tile") f >> plan.tileX >> plan.tileY;
        if (word == "cell") {
            Cell c;
            f >> c.x >> c.y >> c.sx >> c.sy >> c.picture >> c.state;
            plan.cells.push_back(c);
        }
    }
    if (plan.levelId.empty() || plan.cells.size() != static_cast<std::size_t>(kBoardSize * kBoardSize))
        Fail("the off-screen boots left no plan of the level");
    return plan;
}

void Sleep(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

struct Figures {
    std::vector<double> tapMs, tapReadMs;
    Span drag, map, levelSelect, level, endScreen;
    bool won = false;
};

// Whether the game's database holds the level as completed.
bool Completed(const fs::path& data, const std::string& levelId) {
    sqlite3* db = nullptr;
    bool completed = false;
    if (sqlite3_open_v2((data / "GamePersistence.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Completed FROM LevelProgressDao WHERE Id = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, levelId.c_str(), -1, SQLITE_TRANSIENT);
            completed = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return completed;
}

Span Idle(Trace& trace) {
    CheckGame();
    const ProcessSample a = Sample(gGame);
    Sleep(std::chrono::duration_cast<std::chrono::milliseconds>(kIdleSpan));
    const ProcessSample b = Sample(gGame);
    CheckGame();
    return Between(a, b, trace);
}

// The pointer from where it is to a point, in small steps a few milliseconds apart, as a hand
// moves a mouse.
struct Pointer {
    GameWindow& display;
    double x = kWidth / 2.0, y = kHeight / 2.0;
    void Glide(double toX, double toY, double stepPx = 4,
               std::chrono::microseconds every = std::chrono::microseconds(4000)) {
        const double length = std::hypot(toX - x, toY - y);
        const int steps = std::max(1, static_cast<int>(length / stepPx));
        const double fromX = x, fromY = y;
        for (int i = 1; i <= steps; ++i) {
            x = fromX + (toX - fromX) * i / steps;
            y = fromY + (toY - fromY) * i / steps;
            display.MoveTo(x, y);
            std::this_thread::sleep_for(every);
        }
    }
    void Jump(double toX, double toY) {
        x = toX;
        y = toY;
        display.MoveTo(x, y);
    }
};

// A row painted in one stroke: pressed on its first blank picture cell, swept to the right edge
// and back to the left edge, released. False when the row has nothing left to paint.
bool PaintRow(Plan& plan, Pointer& pointer, int y) {
    int start = -1;
    for (int x = 0; x < kBoardSize && start < 0; ++x)
        if (plan.At(x, y).picture && plan.At(x, y).state == 0) start = x;
    if (start < 0) return false;
    pointer.Glide(plan.At(start, y).sx, plan.At(start, y).sy);
    pointer.display.Button(true);
    Sleep(std::chrono::milliseconds(8));
    pointer.Glide(plan.At(kBoardSize - 1, y).sx, plan.At(kBoardSize - 1, y).sy);
    pointer.Glide(plan.At(0, y).sx, plan.At(0, y).sy);
    pointer.display.Button(false);
    for (int x = 0; x < kBoardSize; ++x)
        if (plan.At(x, y).picture) plan.At(x, y).state = 1;
    return true;
}

Figures Play(const fs::path& game, const fs::path& data, const std::string& displayName, GameWindow& display) {
    Figures f;
    const fs::path traceFile = gScratch / "play.trace";
    std::ofstream(traceFile).close();
    Trace trace(traceFile);
    const std::int64_t start = StartupTrace::NowNanoseconds();
    gGame = Spawn({game.string(), "--data-dir", data.string()},
                  Environment({"SDL_FRAMEBUFFER_ACCELERATION", "SDL_RENDER_DRIVER", "SDL_DISKAUDIOFILE",
                               "SDL_DISKAUDIODELAY", "WAYLAND_DISPLAY"},
                              {"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               std::string(StartupTrace::kEnvironmentVariable) + "=" + traceFile.string()}),
                  gScratch / "game.log");
    if (!trace.Await(StartupTrace::kMapInteractive, start, std::chrono::seconds(60)))
        Fail("the game did not reach its map within a minute: " + Tail(gScratch / "game.log"));
    const auto found = Clock::now() + std::chrono::seconds(10);
    while (!display.FindWindow(gGame))
        if (Clock::now() > found)
            Fail("the game's window did not appear on the display");
        else
            Sleep(std::chrono::milliseconds(20));
    if (display.Width() != kWidth || display.Height() != kHeight)
        Fail("the game's window is " + std::to_string(display.Width()) + "x" + std::to_string(display.Height()) +
             ", not " + std::to_string(kWidth) + "x" + std::to_string(kHeight));
    Plan plan = ReadPlan(gScratch / "level.txt", gScratch / "places.txt");
    Pointer pointer{display};
    pointer.Jump(kWidth / 2.0, 40);
    display.Focus();

    // The map, then its package's level selection.
    Sleep(std::chrono::seconds(2));
    display.SavePicture(gScratch / "1-map.png");
    f.map = Idle(trace);
    pointer.Glide(plan.mapX, plan.mapY);
    display.Button(true);
    Sleep(std::chrono::milliseconds(60));
    display.Button(false);
    Sleep(std::chrono::seconds(3));
    display.SavePicture(gScratch / "2-level-select.png");
    f.levelSelect = Idle(trace);

    // The level, restored mid-play.
    const std::int64_t opened = StartupTrace::NowNanoseconds();
    pointer.Glide(plan.tileX, plan.tileY);
    display.Button(true);
    Sleep(std::chrono::milliseconds(60));
    display.Button(false);
    if (!trace.Await(StartupTrace::kLevelScreen, opened, std::chrono::seconds(20)))
        Fail("the level selection's tile did not open the level screen (see 2-level-select.png with --keep)");
    Sleep(std::chrono::seconds(3));
    display.SavePicture(gScratch / "3-level.png");
    f.level = Idle(trace);

    // Taps on blank picture cells spread over the board, each given time to settle.
    std::vector<Cell*> blanks;
    for (auto& c : plan.cells)
        if (c.picture && c.state == 0) blanks.push_back(&c);
    for (int i = 0; i < kTaps; ++i) {
        Cell& c = *blanks[static_cast<std::size_t>(i) * blanks.size() / kTaps];
        pointer.Glide(c.sx, c.sy);
        Sleep(std::chrono::milliseconds(250));
        trace.Read();
        const std::int64_t pressed = StartupTrace::NowNanoseconds();
        display.Button(true);
        const auto read = trace.Await(StartupTrace::kPointerDown, pressed, std::chrono::seconds(2));
        const auto shown = read ? trace.Await(StartupTrace::kPresent, *read, std::chrono::seconds(2)) : std::nullopt;
        Sleep(std::chrono::milliseconds(40));
        display.Button(false);
        c.state = 1;
        if (!read) Fail("the game read no press of tap " + std::to_string(i + 1));
        if (!shown) Fail("the game presented no frame after tap " + std::to_string(i + 1));
        f.tapMs.push_back(static_cast<double>(*shown - pressed) / 1e6);
        f.tapReadMs.push_back(static_cast<double>(*read - pressed) / 1e6);
    }
    Sleep(std::chrono::milliseconds(1500));
    display.SavePicture(gScratch / "4-tapped.png");

    // The drag: rows painted stroke after stroke for the span, the pointer never resting.
    int row = 0;
    const ProcessSample a = Sample(gGame);
    const auto dragEnd = Clock::now() + kDragSpan;
    while (Clock::now() < dragEnd && row < kBoardSize) PaintRow(plan, pointer, row++);
    f.drag = Between(a, Sample(gGame), trace);
    CheckGame();

    // The rest of the board, then the end screen once its show has played.
    while (row < kBoardSize) PaintRow(plan, pointer, row++);
    pointer.Glide(kWidth / 2.0, 40);
    Sleep(std::chrono::seconds(10));
    display.SavePicture(gScratch / "5-end-screen.png");
    f.won = Completed(data, plan.levelId);
    f.endScreen = Idle(trace);
    return f;
}

// ---------------------------------------------------------------------------------------------
// The report.

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

void PrintIdle(const char* what, const Span& s, double goal) {
    std::printf("%-40s %7.2f%% of a core  %6.1f wake-ups/s  %5.1f presents/s   goal <= %.1f%%: %s\n", what,
                s.cpuPercent, s.wakeUpsPerSecond, s.presentsPerSecond, goal, Verdict(s.cpuPercent <= goal));
}

// The level screen's frame benchmarks, run in their own program: their counters, or none.
void PrintLevelScreenFrames(const fs::path& self) {
    const fs::path program = self.parent_path() / "bench_level_screen";
    if (access(program.c_str(), X_OK) != 0) {
        std::printf("(no bench_level_screen beside this program: its frame figures are left out)\n");
        return;
    }
    const fs::path json = gScratch / "level-screen.json";
    const int code = RunAndWait(
        {program.string(), "--benchmark_filter=BM_LevelScreen(Paint|Idle)Frame$", "--benchmark_format=json",
         "--benchmark_out=" + json.string(), "--benchmark_out_format=json"},
        Environment({"SDL_DISKAUDIOFILE", "DISPLAY", "WAYLAND_DISPLAY"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_AUDIODRIVER=dummy"}),
        gScratch / "level-screen.log");
    nlohmann::json report;
    try {
        std::ifstream(json) >> report;
    } catch (const std::exception&) {}
    if (code != 0 || !report.contains("benchmarks")) {
        std::printf("(bench_level_screen failed: %s)\n", Tail(gScratch / "level-screen.log").c_str());
        return;
    }
    for (const auto& b : report["benchmarks"]) {
        const std::string name = b.value("name", "");
        const double frameUs = b.value("frame_us", 0.0), share = b.value("of_60hz_frame", 0.0),
                     drawn = b.value("frames_drawn", 0.0);
        if (name == "BM_LevelScreenPaintFrame")
            std::printf("%-40s %7.2f ms = %.3f of a 60 Hz frame%20s goal <= 0.1: %s\n",
                        "BM_LevelScreenPaintFrame (25x25)", frameUs / 1000, share, "", Verdict(share <= 0.1));
        if (name == "BM_LevelScreenIdleFrame")
            std::printf("%-40s %7.3f ms, %.0f%% of frames drawn%22s goal: none drawn: %s\n", "BM_LevelScreenIdleFrame",
                        frameUs / 1000, drawn * 100, "", Verdict(drawn == 0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--prepare") {
        Prepare(fs::path(args[1]), fs::path(args[2]));
        std::_Exit(0);  // the game's worker threads and statics are left as they are
    }
    if (args.size() == 5 && args[0] == "--locate") {
        Locate(fs::path(args[1]), std::string(args[2]), std::string(args[3]), fs::path(args[4]));
        std::_Exit(0);
    }
    bool alone = false;
    for (const auto arg : args) {
        if (arg.rfind("--benchmark_filter=", 0) == 0) {
            const std::string filter(arg.substr(std::strlen("--benchmark_filter=")));
            try {
                if (!filter.empty() && !std::regex_search("play", std::regex(filter))) return 0;
            } catch (const std::regex_error&) {
                return 0;
            }
            alone = filter == "play";
        } else if (arg == "--keep") {
            gKeep = true;
        } else if (arg == "--alone") {
            alone = true;
        }
    }

    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path game = QUINTARA_GAME_BINARY;
    if (access(game.c_str(), X_OK) != 0) Fail("no game binary at " + game.string() + " (build the target quintara)");
    const auto xvfb = FindProgram("Xvfb");
    if (!xvfb) Fail("Xvfb is not installed (scripts/install-deps --bench installs it)");

    char pattern[] = "/tmp/quintara-play-XXXXXX";
    if (mkdtemp(pattern) == nullptr) Fail(std::string("mkdtemp: ") + std::strerror(errno));
    gScratch = pattern;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, OnSignal);

    // The prepared player: a first boot, then a second on a copy to find the places.
    const fs::path prepared = gScratch / "data", probe = gScratch / "data-probe";
    const auto quiet = Environment({"SDL_DISKAUDIOFILE", StartupTrace::kEnvironmentVariable},
                                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    if (RunAndWait({self.string(), "--prepare", prepared.string(), (gScratch / "level.txt").string()}, quiet,
                   gScratch / "prepare.log") != 0)
        Fail("preparing the player failed: " + Tail(gScratch / "prepare.log"));
    std::string levelId, packageId, word;
    std::ifstream(gScratch / "level.txt") >> word >> levelId >> packageId;
    fs::copy(prepared, probe, fs::copy_options::recursive);
    if (RunAndWait({self.string(), "--locate", probe.string(), levelId, packageId, (gScratch / "places.txt").string()},
                   quiet, gScratch / "locate.log") != 0)
        Fail("finding the screens' places failed: " + Tail(gScratch / "locate.log"));

    const std::string displayName = StartXvfb(*xvfb, gScratch / "xvfb.log");
    const std::string loadBefore = LoadAverage();
    Figures f;
    {
        GameWindow display(displayName);
        f = Play(game, prepared, displayName, display);
    }
    Stop(gGame);

    std::printf("play, windowed on Xvfb (%s, software renderer), level %s (%dx%d) of %s; load average before: %s\n",
                displayName.c_str(), levelId.c_str(), kBoardSize, kBoardSize, packageId.c_str(), loadBefore.c_str());
    const double tap = Median(f.tapMs);
    std::printf("%-40s %7.1f ms median (%.1f-%.1f; press read after %.1f ms)   goal <= 4 ms: %s\n",
                "tap on a cell -> first present after it", tap, *std::min_element(f.tapMs.begin(), f.tapMs.end()),
                *std::max_element(f.tapMs.begin(), f.tapMs.end()), Median(f.tapReadMs), Verdict(tap <= 4));
    std::printf("%-40s %7.2f%% of a core  %6.1f wake-ups/s  %5.1f presents/s   goal <= 5%%: %s\n",
                "drag across the 25x25 board", f.drag.cpuPercent, f.drag.wakeUpsPerSecond, f.drag.presentsPerSecond,
                Verdict(f.drag.cpuPercent <= 5));
    PrintIdle("idle on the map", f.map, 0.2);
    PrintIdle("idle on the level selection", f.levelSelect, 0.2);
    PrintIdle("idle on the level screen mid-play", f.level, 2);
    PrintIdle(f.won ? "idle on the end screen" : "idle after the board (NOT WON: no end screen)", f.endScreen, 2);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::fflush(stdout);

    if (alone) {
        PrintLevelScreenFrames(self);
        std::fflush(stdout);
        // The start-up measure, windowed on the same display.
        const fs::path startup = self.parent_path() / "bench_startup";
        if (access(startup.c_str(), X_OK) == 0) {
            std::printf("\n");
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid == 0) {
                const auto env = Environment({"WAYLAND_DISPLAY"}, {"DISPLAY=" + displayName});
                std::vector<char*> envp;
                for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
                envp.push_back(nullptr);
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                char* startupArgv[] = {const_cast<char*>(startup.c_str()), nullptr};
                execve(startup.c_str(), startupArgv, envp.data());
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
        } else {
            std::printf("(run ./bench.sh startup for the start-up figures)\n");
        }
    } else {
        std::printf("(the start-up figures: bench_startup, or ./bench.sh startup)\n");
    }
    StopAll();
    if (gKeep) std::printf("kept: %s\n", gScratch.c_str());
    RemoveScratch();
    return 0;
}
