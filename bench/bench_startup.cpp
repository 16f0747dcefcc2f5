// The start-up measure: runs the real game binary on a scratch data folder, windowed when a
// display is there and off screen otherwise, and reports the medians of five runs of
//  - process start to the first presented frame, and to the first frame with the boot scene drawn,
//  - process start to the first frame of the classic map that takes input, on a second boot,
//  - process start to the first frame of the level screen, on a first boot,
//  - the waits the start-up sequence asks for, apart, so that the rest is the overhead,
//  - the peak resident memory on the level screen and on the map,
// beside a bare SDL window opened as the engine opens the game's, in the same run, as baseline.
// The times come off the start-up trace (engine/core/StartupTrace.h): the game appends marks on
// the monotonic clock to a file this measure names, and this measure takes the same clock just
// before it starts the process.
//
// Usage: bench_startup [--benchmark_filter=REGEX] [--runs N]; bench.sh passes its argument as the
// filter, and the measure runs when the filter matches "startup" (or is not given).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/StartupTrace.h"

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;
using Engine::StartupTrace;

// How long a run stays after its mark before its memory is read: the scene's first frames.
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr auto kMarkTimeout = std::chrono::seconds(60);

struct Launch {
    std::string program;
    std::vector<std::string> args;
    std::string awaitedMark;
};

struct Outcome {
    bool ok = false;
    std::string error;
    double firstFrameMs = 0;
    double bootScreenMs = 0;
    double markMs = 0;
    double askedWaitMs = 0;  // what the start-up sequence asked to wait before the mark
    double waitedMs = 0;     // how long those waits took
    double peakMb = 0;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double PeakResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

std::vector<std::string> ChildEnvironment(bool windowed, const fs::path& trace, const fs::path& scratch) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto name = entry.substr(0, entry.find('='));
        if (name == StartupTrace::kEnvironmentVariable || name == "SDL_DISKAUDIOFILE") continue;
        // On a display the game chooses its renderer as it does for a player: nothing set.
        if (windowed &&
            (name == "SDL_VIDEODRIVER" || name == "SDL_FRAMEBUFFER_ACCELERATION" || name == "SDL_RENDER_DRIVER"))
            continue;
        env.emplace_back(entry);
    }
    env.push_back(std::string(StartupTrace::kEnvironmentVariable) + "=" + trace.string());
    env.push_back("SDL_DISKAUDIOFILE=" + (scratch / "audio.raw").string());
    return env;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

Outcome Run(const Launch& launch, bool windowed, const fs::path& scratch, const std::string& tag) {
    Outcome out;
    const fs::path trace = scratch / (tag + ".trace");
    const fs::path log = scratch / (tag + ".log");
    std::ofstream(trace).close();
    const auto env = ChildEnvironment(windowed, trace, scratch);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const auto& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const std::int64_t start = StartupTrace::NowNanoseconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        out.error = "cannot start " + launch.program + ": " + std::strerror(spawned);
        return out;
    }

    std::optional<double> firstFrame, bootScreen, mark;
    double asked = 0, waited = 0;
    const auto deadline = std::chrono::steady_clock::now() + kMarkTimeout;
    while (!mark && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            out.error = tag + ": the process ended before \"" + launch.awaitedMark + "\" (see " + log.string() + ")";
            return out;
        }
        std::ifstream in(trace);
        std::string line;
        std::int64_t waitBegin = -1;
        asked = waited = 0;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            long long at = 0, value = -1;
            std::string name;
            if (!(fields >> at >> name)) continue;
            fields >> value;
            const double ms = static_cast<double>(at - start) / 1e6;
            if (name == StartupTrace::kFirstFrame && !firstFrame) firstFrame = ms;
            if (name == StartupTrace::kBootScreen && !bootScreen) bootScreen = ms;
            if (name == StartupTrace::kWaitBegin) {
                asked += static_cast<double>(value);
                waitBegin = at;
            }
            if (name == StartupTrace::kWaitEnd && waitBegin >= 0) {
                waited += static_cast<double>(at - waitBegin) / 1e6;
                waitBegin = -1;
            }
            if (name == launch.awaitedMark) {
                mark = ms;
                break;
            }
        }
    }
    if (!mark) {
        Stop(pid);
        out.error = tag + ": no \"" + launch.awaitedMark + "\" within a minute (see " + log.string() + ")";
        return out;
    }
    std::this_thread::sleep_for(kSettle);
    out.peakMb = PeakResidentMb(pid);
    Stop(pid);
    out.ok = true;
    out.firstFrameMs = firstFrame.value_or(*mark);
    out.bootScreenMs = bootScreen.value_or(out.firstFrameMs);
    out.markMs = *mark;
    out.askedWaitMs = asked;
    out.waitedMs = waited;
    return out;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> firstFrame, bootScreen, mark, asked, waited, peak;
    void Add(const Outcome& o) {
        firstFrame.push_back(o.firstFrameMs);
        bootScreen.push_back(o.bootScreenMs);
        mark.push_back(o.markMs);
        asked.push_back(o.askedWaitMs);
        waited.push_back(o.waitedMs);
        peak.push_back(o.peakMb);
    }
};

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.rfind("--benchmark_filter=", 0) == 0) {
            const std::string filter(arg.substr(std::strlen("--benchmark_filter=")));
            try {
                if (!filter.empty() && !std::regex_search("startup", std::regex(filter))) return 0;
            } catch (const std::regex_error&) {
                return 0;
            }
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        }
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool windowed = (display && *display) || (wayland && *wayland);
    char pattern[] = "/tmp/quintara-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    const fs::path scratch(pattern);
    std::vector<std::string> mode;
    if (!windowed) mode.push_back("--headless");

    std::printf("start-up, %s, medians of %d runs; load average before: %s\n",
                windowed ? "windowed on the display" : "off screen (no display)", runs, LoadAverage().c_str());
    Series bare, firstBoot, secondBoot;
    for (int r = 0; r < runs; ++r) {
        const std::string n = std::to_string(r + 1);
        const Outcome b = Run({QUINTARA_BARE_WINDOW, mode, StartupTrace::kFirstFrame}, windowed, scratch, "bare-" + n);
        const fs::path data = scratch / ("data-" + n);
        std::vector<std::string> gameArgs = mode;
        gameArgs.insert(gameArgs.end(), {"--data-dir", data.string()});
        const Outcome first =
            Run({QUINTARA_GAME_BINARY, gameArgs, StartupTrace::kLevelScreen}, windowed, scratch, "first-boot-" + n);
        const Outcome second = first.ok ? Run({QUINTARA_GAME_BINARY, gameArgs, StartupTrace::kMapInteractive}, windowed,
                                              scratch, "second-boot-" + n)
                                        : Outcome{};
        for (const Outcome* o : {&b, &first, &second})
            if (!o->ok && !o->error.empty()) {
                std::fprintf(stderr, "bench_startup: %s\n", o->error.c_str());
                return 1;
            }
        bare.Add(b);
        firstBoot.Add(first);
        secondBoot.Add(second);
    }

    const double bareFrame = Median(bare.firstFrame), bareRss = Median(bare.peak);
    std::vector<double> gameFrames = firstBoot.firstFrame;
    gameFrames.insert(gameFrames.end(), secondBoot.firstFrame.begin(), secondBoot.firstFrame.end());
    const double gameFrame = Median(gameFrames);
    std::vector<double> bootScreens = firstBoot.bootScreen;
    bootScreens.insert(bootScreens.end(), secondBoot.bootScreen.begin(), secondBoot.bootScreen.end());
    const double bootScreen = Median(bootScreens);
    const double map = Median(secondBoot.mark), asked = Median(secondBoot.asked), waited = Median(secondBoot.waited);
    const double level = Median(firstBoot.mark), levelAsked = Median(firstBoot.asked);
    const double mapRss = Median(secondBoot.peak), levelRss = Median(firstBoot.peak);

    std::printf("%-52s %9.1f ms   peak RSS %6.1f MB\n", "bare window: start -> first presented frame", bareFrame,
                bareRss);
    std::printf("%-52s %9.1f ms   %.2f x bare (goal <= 1.2: %s)\n", "game: start -> first presented frame", gameFrame,
                gameFrame / bareFrame, Verdict(gameFrame <= 1.2 * bareFrame));
    std::printf("%-52s %9.1f ms   %.2f x bare\n", "game: start -> boot scene drawn", bootScreen,
                bootScreen / bareFrame);
    std::printf("%-52s %9.1f ms   asked-for waits %.0f ms (took %.1f ms), rest %.1f ms = %.2f x bare (goal <= 2: %s)\n",
                "second boot: start -> map taking input", map, asked, waited, map - asked, (map - asked) / bareFrame,
                Verdict(map <= asked + 2 * bareFrame));
    std::printf("%-52s %9.1f ms   asked-for waits %.0f ms, rest %.1f ms = %.2f x bare\n",
                "first boot: start -> level screen", level, levelAsked, level - levelAsked,
                (level - levelAsked) / bareFrame);
    std::printf("%-52s %9.1f MB   bare + %.1f MB (goal <= 10: %s)\n", "peak RSS on the map (second boot)", mapRss,
                mapRss - bareRss, Verdict(mapRss <= bareRss + 10));
    std::printf("%-52s %9.1f MB   bare + %.1f MB (goal <= 10: %s)\n", "peak RSS on the level screen (first boot)",
                levelRss, levelRss - bareRss, Verdict(levelRss <= bareRss + 10));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
